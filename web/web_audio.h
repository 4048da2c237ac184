// The game's sound in the browser: each sound rendered by the game's synth
// and handed once to the page's WebAudio as a buffer; effects and music start
// buffer sources. Rendering waits until the first frames are out: prepare()
// renders a few sounds at a time between frames, and a sound asked for before
// its turn is rendered there and then (an effect) or at the next prepare()
// (a music, which then starts).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "runtime/audio.h"
#include "runtime/synth.h"

namespace velk {

class WebAudio : public AudioBackend {
 public:
  // Reads the game's sound file; nullptr with `error` on bad data.
  static std::unique_ptr<WebAudio> open(std::string* error);

  // Renders sounds not yet handed to the page until `budgetMs` have passed
  // (at least one); true once every sound is there.
  bool prepare(double budgetMs);
  double renderMs() const { return renderMs_; }

  void playEffect(std::string_view name) override;
  void startMusic(std::string_view name) override;
  void stopMusic() override;
  void stopAll() override;

 private:
  struct Sound {
    const SoundDef* def;
    int id = -1;  // the page's buffer, -1 until rendered
  };
  int ready(Sound& s);

  SoundBank bank_;
  std::map<std::string, Sound, std::less<>> effects_, music_;
  std::map<std::string, Sound, std::less<>>::iterator nextEffect_, nextMusic_;
  Sound* wantedMusic_ = nullptr;  // asked for before it was rendered
  double renderMs_ = 0;
};

}  // namespace velk
