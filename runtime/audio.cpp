/*
 * Offers two ways to answer the same play and stop calls: one logs them as events, the other turns
 * them into 16-bit stereo. In the mixer, a play call only points a voice at rendered samples;
 * mix() later advances the voices, sums them in float, applies the limiter and writes the output.
 * Both sides meet in the voices, which the play, stop and mix calls touch under mu_.
 */
#include "runtime/audio.h"

#include <algorithm>
#include <cmath>

namespace velk {

// --- RecordingAudio -----------------------------------------------------------

void RecordingAudio::playEffect(std::string_view name) {
  events_.push_back({Kind::Effect, std::string(name)});
  sounding_.emplace_back(name);
}

void RecordingAudio::startMusic(std::string_view name) {
  events_.push_back({Kind::Music, std::string(name)});
  music_ = name;
}

void RecordingAudio::stopMusic() {
  events_.push_back({Kind::StopMusic, {}});
  music_.clear();
}

void RecordingAudio::stopAll() {
  events_.push_back({Kind::StopAll, {}});
  music_.clear();
  sounding_.clear();
}

std::vector<std::string> RecordingAudio::effectsPlayed() const {
  std::vector<std::string> out;
  for (const auto& e : events_)
    if (e.kind == Kind::Effect) out.push_back(e.name);
  return out;
}

// --- MixingAudio --------------------------------------------------------------

MixingAudio::MixingAudio(std::shared_ptr<const RenderedSounds> sounds) : sounds_(std::move(sounds)) {}

// The caller must hold mu_, because a miss writes to unknown_. The result points into the table
// itself, so it stays valid as long as sounds_ is held. A missing name is noted once, however
// often it is asked for.
const Pcm* MixingAudio::find(const std::map<std::string, Pcm, std::less<>>* table, std::string_view name) {
  if (table) {
    auto it = table->find(name);
    if (it != table->end()) return &it->second;
  }
  if (std::find(unknown_.begin(), unknown_.end(), name) == unknown_.end()) unknown_.emplace_back(name);
  return nullptr;
}

void MixingAudio::playEffect(std::string_view name) {
  std::lock_guard lock(mu_);
  const Pcm* pcm = find(sounds_ ? &sounds_->effects : nullptr, name);
  if (!pcm) return;
  // A free voice, or else the one that started first.
  Voice* slot = &effects_[0];
  // With all eight voices busy and start counts 5 to 12, the voice with 5 is cut off and reused.
  for (auto& v : effects_) {
    if (!v.pcm) {
      slot = &v;
      break;
    }
    if (v.started < slot->started) slot = &v;
  }
  *slot = {pcm, 0, ++startCount_};
}

void MixingAudio::startMusic(std::string_view name) {
  std::lock_guard lock(mu_);
  const Pcm* pcm = find(sounds_ ? &sounds_->music : nullptr, name);
  // An unknown name still ends the music that was playing, as the voice is emptied.
  music_ = pcm ? Voice{pcm, 0, ++startCount_} : Voice{};
}

void MixingAudio::stopMusic() {
  std::lock_guard lock(mu_);
  music_ = {};
}

void MixingAudio::stopAll() {
  std::lock_guard lock(mu_);
  music_ = {};
  for (auto& v : effects_) v = {};
}

int MixingAudio::voicesSounding() const {
  std::lock_guard lock(mu_);
  int n = music_.pcm ? 1 : 0;
  for (const auto& v : effects_) n += v.pcm ? 1 : 0;
  return n;
}

std::vector<std::string> MixingAudio::unknownNames() const {
  std::lock_guard lock(mu_);
  return unknown_;
}

void MixingAudio::mix(int16_t* out, int frames) {
  std::lock_guard lock(mu_);
  const size_t n = static_cast<size_t>(frames) * kAudioChannels;
  if (acc_.size() < n) acc_.resize(n);
  std::fill(acc_.begin(), acc_.begin() + n, 0.0f);
  float* acc = acc_.data();

  auto add = [&](Voice& v, float gain) {
    if (!v.pcm) return;
    const auto& s = v.pcm->samples;
    const size_t total = v.pcm->frames();
    // An empty sound must be dropped here: a looping one would wrap to frame 0 and read a sample
    // that does not exist.
    if (total == 0) {
      v = {};
      return;
    }
    for (int f = 0; f < frames; ++f) {
      if (v.pos >= total) {
        if (!v.pcm->loop) {
          v = {};
          return;
        }
        v.pos = 0;
      }
      acc[f * 2] += gain * s[v.pos * 2];
      acc[f * 2 + 1] += gain * s[v.pos * 2 + 1];
      ++v.pos;
    }
    // A one-shot that ends exactly with the buffer frees its voice now, so it is neither counted
    // as sounding nor kept from reuse until the next mix.
    if (!v.pcm->loop && v.pos >= total) v = {};
  };

  add(music_, static_cast<float>(musicGain_));
  for (auto& v : effects_) add(v, static_cast<float>(effectsGain_));

  // The limiter, one gain for both channels so the stereo image holds.
  static const float release = static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * kAudioRate)));
  for (int f = 0; f < frames; ++f) {
    float& l = acc[f * 2];
    float& r = acc[f * 2 + 1];
    float peak = std::max(std::abs(l), std::abs(r));
    stats_.overFull += (std::abs(l) > 32767.0f) + (std::abs(r) > 32767.0f);
    // The gain first recovers by a small share of its distance to 1, then is cut if the peak would
    // pass the ceiling. A peak of 58980.6 against the ceiling of 29490.3 gives a gain of 0.5.
    float g = limiterGain_ + (1.0f - limiterGain_) * release;
    if (peak * g > kCeiling) g = kCeiling / peak;
    limiterGain_ = g;
    if (g < stats_.lowestGain) stats_.lowestGain = g;
    l *= g;
    r *= g;
  }
  for (size_t i = 0; i < n; ++i) {
    // The clamp also keeps the cast below in range, since converting a float that does not fit
    // int16_t is undefined.
    float s = std::clamp(acc[i], -32768.0f, 32767.0f);
    stats_.clipped += s >= 32767.0f || s <= -32768.0f;
    out[i] = static_cast<int16_t>(s);
  }
  stats_.samples += n;
}

MixingAudio::LimiterStats MixingAudio::limiterStats() const {
  std::lock_guard lock(mu_);
  return stats_;
}

}  // namespace velk
