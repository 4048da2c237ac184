// The mixer behind the audio device: effects over a looping music, stop-all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "runtime/audio.h"

namespace velk::testing {
namespace {

// A constant tone of `frames` frames at `level`.
Pcm flat(size_t frames, int16_t level, bool loop = false) {
  Pcm p;
  p.samples.assign(frames * 2, level);
  p.loop = loop;
  return p;
}

struct Mixer : ::testing::Test {
  std::shared_ptr<RenderedSounds> sounds = [] {
    auto s = std::make_shared<RenderedSounds>();
    s->effects["short"] = flat(100, 1000);
    s->effects["long"] = flat(10000, 2000);
    s->music["tune"] = flat(300, 100, true);
    s->music["other"] = flat(300, 50, true);
    return s;
  }();
  MixingAudio mixer{sounds};
  std::vector<int16_t> out;

  MixingAudio& unity() {
    mixer.setEffectsGain(1);
    mixer.setMusicGain(1);
    return mixer;
  }
  // Mixes n frames; returns the left channel.
  std::vector<int16_t> mix(int n) {
    out.assign(size_t(n) * 2, 12345);
    mixer.mix(out.data(), n);
    std::vector<int16_t> left;
    for (int i = 0; i < n; ++i) left.push_back(out[size_t(i) * 2]);
    return left;
  }
};

TEST_F(Mixer, AnEffectPlaysOnceOverTheLoopingMusic) {
  unity();
  mixer.startMusic("tune");
  mixer.playEffect("short");
  auto a = mix(250);
  EXPECT_EQ(a[0], 1100);
  EXPECT_EQ(a[99], 1100);
  EXPECT_EQ(a[100], 100);  // the effect is over
  EXPECT_EQ(mixer.voicesSounding(), 1);
  auto b = mix(1000);  // the music goes round its 300 frames
  EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](int16_t s) { return s == 100; }));
}

TEST_F(Mixer, StartingAMusicReplacesTheOneSounding) {
  unity();
  mixer.startMusic("tune");
  mix(10);
  mixer.startMusic("other");
  EXPECT_EQ(mix(1)[0], 50);
  mixer.stopMusic();
  EXPECT_EQ(mix(1)[0], 0);
}

TEST_F(Mixer, StopAllSilencesEffectsAndMusicButNotLaterEffects) {
  unity();
  mixer.startMusic("tune");
  mixer.playEffect("long");
  mix(10);
  mixer.stopAll();
  auto quiet = mix(50);
  EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](int16_t s) { return s == 0; }));
  EXPECT_EQ(mixer.voicesSounding(), 0);
  mixer.playEffect("short");
  EXPECT_EQ(mix(1)[0], 1000);
}

TEST_F(Mixer, ANinthEffectReplacesTheOldestAndALoudSumIsLimited) {
  unity();
  for (int i = 0; i < MixingAudio::kEffectVoices; ++i) mixer.playEffect("long");
  EXPECT_EQ(mix(1)[0], MixingAudio::kEffectVoices * 2000);
  mixer.playEffect("short");
  EXPECT_EQ(mixer.voicesSounding(), MixingAudio::kEffectVoices);
  EXPECT_EQ(mix(1)[0], (MixingAudio::kEffectVoices - 1) * 2000 + 1000);

  auto loud = std::make_shared<RenderedSounds>();
  loud->effects["max"] = flat(10, 30000);
  MixingAudio m{loud};
  m.setEffectsGain(1);
  m.playEffect("max");
  m.playEffect("max");
  std::vector<int16_t> o(4);
  m.mix(o.data(), 2);
  EXPECT_EQ(o[0], static_cast<int16_t>(MixingAudio::kCeiling)) << "held at the ceiling, not clipped";
  EXPECT_EQ(m.limiterStats().clipped, 0u);
  EXPECT_EQ(m.limiterStats().overFull, 4u) << "the sum was beyond full scale";
}

// A burst far beyond full scale: no output sample reaches full scale, both
// channels are turned down by one gain, and once the burst is over the gain comes
// back so that quiet sounds are heard at their own level again.
TEST_F(Mixer, TheLimiterKeepsEveryBurstBelowFullScaleAndRecovers) {
  auto s = std::make_shared<RenderedSounds>();
  Pcm burst = flat(4410, 0);
  for (size_t f = 0; f < burst.frames(); ++f) {
    burst.samples[f * 2] = static_cast<int16_t>(f % 2 ? 30000 : -30000);  // a square at full level, left
    burst.samples[f * 2 + 1] = static_cast<int16_t>(f % 2 ? 15000 : -15000);
  }
  s->effects["burst"] = burst;
  s->music["hum"] = flat(441, 4000, true);
  MixingAudio m{s};
  m.setEffectsGain(1);
  m.setMusicGain(1);
  m.startMusic("hum");
  for (int i = 0; i < 5; ++i) m.playEffect("burst");
  std::vector<int16_t> o(4410 * 2);
  m.mix(o.data(), 4410);
  int16_t loudest = 0;
  for (size_t f = 0; f < 4410; ++f) {
    loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(o[f * 2])));
    ASSERT_LE(std::abs(o[f * 2]), MixingAudio::kCeiling + 1) << f;
    ASSERT_LE(std::abs(o[f * 2 + 1]), MixingAudio::kCeiling + 1) << f;
  }
  // One gain for both channels: the quieter right stays quieter.
  EXPECT_LT(std::abs(o[2000 * 2 + 1]), std::abs(o[2000 * 2]));
  EXPECT_GT(loudest, 20000) << "limited, not silenced";
  auto st = m.limiterStats();
  EXPECT_EQ(st.clipped, 0u);
  EXPECT_GT(st.overFull, 4000u);
  EXPECT_LT(st.lowestGain, 0.3);

  // A second after the burst the hum is back at its own level.
  std::vector<int16_t> later(44100 * 2);
  m.mix(later.data(), 44100);
  EXPECT_NEAR(later[later.size() - 2], 4000, 40);
}

TEST_F(Mixer, UnknownNamesAreNotedAndSilent) {
  mixer.playEffect("nope");
  mixer.startMusic("nada");
  mixer.playEffect("nope");
  EXPECT_EQ(mixer.unknownNames(), (std::vector<std::string>{"nope", "nada"}));
  EXPECT_EQ(mixer.voicesSounding(), 0);
  MixingAudio empty{nullptr};
  empty.playEffect("x");
  std::vector<int16_t> o(2, 7);
  empty.mix(o.data(), 1);
  EXPECT_EQ(o[0], 0);
}

TEST_F(Mixer, GainsScaleEffectsAndMusicApart) {
  mixer.setEffectsGain(0.5);
  mixer.setMusicGain(0.25);
  mixer.startMusic("tune");
  mixer.playEffect("short");
  EXPECT_EQ(mix(1)[0], 500 + 25);
}

}  // namespace
}  // namespace velk::testing
