// The game's sound on the desktop: the mixer played through an SDL2 audio
// device (16-bit stereo, 44.1 kHz, mixed in SDL's callback).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/audio.h"

namespace velk {

class SdlAudio : public AudioBackend {
 public:
  // Opens the default output device for the rendered sounds. Returns nullptr
  // and sets `error` when there is no device; the game then runs silent.
  static std::unique_ptr<SdlAudio> open(std::shared_ptr<const RenderedSounds> sounds, std::string* error);
  ~SdlAudio() override;

  void playEffect(std::string_view name) override { mixer_.playEffect(name); }
  void startMusic(std::string_view name) override { mixer_.startMusic(name); }
  void stopMusic() override { mixer_.stopMusic(); }
  void stopAll() override { mixer_.stopAll(); }

  MixingAudio& mixer() { return mixer_; }

 private:
  explicit SdlAudio(std::shared_ptr<const RenderedSounds> sounds) : mixer_(std::move(sounds)) {}
  static void callback(void* self, uint8_t* stream, int len);

  MixingAudio mixer_;
  uint32_t device_ = 0;
};

// Loads the game's sound data, renders it and opens the device. Any problem
// (bad data, no device) is written to `error` and gives nullptr.
std::unique_ptr<SdlAudio> openGameAudio(std::string* error);

}  // namespace velk
