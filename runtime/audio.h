// Audio: where the sound players' effects and music are heard. The game uses
// the mixer behind the SDL device; tests and the simulator record.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/synth.h"

namespace velk {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a one-shot effect; it plays over whatever is sounding.
  virtual void playEffect(std::string_view name) = 0;
  // Starts a music from its beginning, looping; it replaces the music playing.
  virtual void startMusic(std::string_view name) = 0;
  virtual void stopMusic() = 0;
  // Stops every sound, effects and music.
  virtual void stopAll() = 0;
  // The ambient audio mode: the game's sound mixes with other apps' audio.
  // A desktop has no such mode; it is kept so that the phone build can honour it.
  virtual void setAmbient(bool on) {}
};

// Headless: remembers what was started and stopped.
class RecordingAudio : public AudioBackend {
 public:
  enum class Kind { Effect, Music, StopMusic, StopAll };
  struct Event {
    Kind kind;
    std::string name;  // effects and music
    bool operator==(const Event&) const = default;
  };

  void playEffect(std::string_view name) override;
  void startMusic(std::string_view name) override;
  void stopMusic() override;
  void stopAll() override;
  void setAmbient(bool on) override { ambient_ = on; }

  const std::vector<Event>& events() const { return events_; }
  void clear() { events_.clear(); }
  // The music sounding now ("" when none).
  const std::string& music() const { return music_; }
  // Effects started since the last stop of everything (a recording has no
  // lengths, so an effect counts as sounding until then).
  const std::vector<std::string>& sounding() const { return sounding_; }
  // Names of the effects started, in order (the whole recording).
  std::vector<std::string> effectsPlayed() const;
  bool ambient() const { return ambient_; }

 private:
  std::vector<Event> events_;
  std::string music_;
  std::vector<std::string> sounding_;
  bool ambient_ = false;
};

// Mixes rendered sounds: a few effect voices over one music voice. Safe to
// call from the game thread (play, stop) and an audio thread (mix) at once.
// A limiter on the sum keeps every output sample below full scale: the gain
// drops at once to what the loudest moment allows and recovers over
// kReleaseSeconds, so stacked effects get quieter instead of clipping.
class MixingAudio : public AudioBackend {
 public:
  static constexpr int kEffectVoices = 8;  // a further effect replaces the oldest
  static constexpr float kCeiling = 0.9f * 32767.0f;  // the limiter's ceiling
  static constexpr double kReleaseSeconds = 0.15;

  // What the limiter has done since the start.
  struct LimiterStats {
    uint64_t samples = 0;      // output samples mixed
    uint64_t overFull = 0;     // samples the sum put beyond full scale (they would have clipped)
    uint64_t clipped = 0;      // output samples at full scale (0 with the limiter)
    double lowestGain = 1.0;   // the deepest gain reduction
  };

  explicit MixingAudio(std::shared_ptr<const RenderedSounds> sounds);

  void playEffect(std::string_view name) override;
  void startMusic(std::string_view name) override;
  void stopMusic() override;
  void stopAll() override;

  // Fills `frames` stereo frames (2 × frames samples) of output.
  void mix(int16_t* out, int frames);
  // Effects and music now sounding (music counts as one).
  int voicesSounding() const;
  // Names asked for that have no rendered sound (start-up checks should make
  // this stay empty).
  std::vector<std::string> unknownNames() const;

  void setEffectsGain(double g) { effectsGain_ = g; }
  void setMusicGain(double g) { musicGain_ = g; }
  LimiterStats limiterStats() const;

 private:
  struct Voice {
    const Pcm* pcm = nullptr;
    size_t pos = 0;   // frame
    uint64_t started = 0;
  };

  // The named sound of a table, or nullptr (and the name is noted as unknown).
  const Pcm* find(const std::map<std::string, Pcm, std::less<>>* table, std::string_view name);

  std::shared_ptr<const RenderedSounds> sounds_;
  mutable std::mutex mu_;
  Voice effects_[kEffectVoices];
  Voice music_;
  uint64_t startCount_ = 0;
  double effectsGain_ = 1.0, musicGain_ = 0.6;  // music sits under the effects
  std::vector<std::string> unknown_;
  std::vector<float> acc_;  // mixing scratch, kept between calls
  float limiterGain_ = 1.0f;
  LimiterStats stats_;
};

}  // namespace velk
