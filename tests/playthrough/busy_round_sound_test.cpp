// A whole busy round heard through the mixer: the game's own sounds, every
// effect and music the round starts, mixed tick by tick as the audio device
// would take them. Fast-forward stacks the level-up sounds of a turn.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "core/game_fixture.h"
#include "core/sound.h"
#include "game/round_driver.h"
#include "runtime/audio.h"

namespace velk::testing {
namespace {

struct BusyRound : GameFixture {
  std::shared_ptr<const RenderedSounds> sounds() {
    SoundBank bank;
    std::vector<std::string> errors;
    EXPECT_TRUE(loadGameSounds(defaultSoundFile(), bank, errors)) << (errors.empty() ? "" : errors[0]);
    return std::make_shared<const RenderedSounds>(renderAll(bank));
  }
};

struct BusyOrder : BusyRound, ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(BusyOrder, NoSampleClipsWithEveryTurnFastForwarded) {
  MixingAudio mixer{sounds()};
  env.audio = &mixer;
  launch();
  root().itsumo_hayaokuri = true;
  startNormal();

  std::vector<int16_t> out;
  double owed = 0;  // audio frames the ticks so far have asked for
  uint64_t lastOver = 0;
  int bursts = 0;
  bool inBurst = false;
  auto tick = [&] {
    stage->tick();
    owed += kAudioRate / stage->frameRate();
    int frames = static_cast<int>(owed);
    owed -= frames;
    out.resize(size_t(frames) * kAudioChannels);
    mixer.mix(out.data(), frames);
    uint64_t over = mixer.limiterStats().overFull;
    if (over > lastOver && !inBurst) ++bursts;
    inBurst = over > lastOver;
    lastOver = over;
  };
  auto runTo = [&](const std::function<bool()>& done, int max) {
    for (int i = 0; i < max && !done(); ++i) tick();
    return done();
  };
  for (int k : GetParam()) {
    ASSERT_TRUE(runTo([&] { return slotTappable(*stage, k); }, 5000)) << "p" << k;
    ASSERT_TRUE(tapSlot(*stage, k));
  }
  ASSERT_TRUE(runTo([&] { return roundEnded(root()); }, 20000)) << roundSituation(*stage);

  auto st = mixer.limiterStats();
  std::cout << "busy round: " << st.samples << " samples mixed, " << st.overFull
            << " beyond full scale before the limiter in " << bursts << " bursts, " << st.clipped
            << " clipped, deepest gain " << st.lowestGain << "\n";
  // Always fast, a round lasts well under a minute, but more than 20 s.
  EXPECT_GT(st.samples, uint64_t(20) * kAudioRate * kAudioChannels) << "a whole round was heard";
  EXPECT_GT(st.overFull, 0u) << "the round is busy enough to need the limiter";
  EXPECT_EQ(st.clipped, 0u);
  EXPECT_TRUE(mixer.unknownNames().empty());
}

// A first order, the clear, and the order of the most level-ups at once.
INSTANTIATE_TEST_SUITE_P(Orders, BusyOrder,
                         ::testing::Values(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8},
                                           std::vector<int>{3, 1, 6, 7, 8, 2, 4, 5},
                                           std::vector<int>{3, 1, 2, 8, 4, 5, 6, 7}),
                         [](const auto& info) {
                           std::string name = "p";
                           for (int k : info.param) name += std::to_string(k);
                           return name;
                         });

// The round's music does not come round again for well over half a minute.
TEST_F(BusyRound, TheRoundsMusicRunsLongBeforeItRepeats) {
  auto s = sounds();
  auto it = s->music.find("game_start");
  ASSERT_NE(it, s->music.end());
  double seconds = double(it->second.frames()) / kAudioRate;
  EXPECT_GT(seconds, 45.0);
  // Its quarters differ: not one phrase copied four times.
  const auto& pcm = it->second.samples;
  size_t q = it->second.frames() / 4;
  auto difference = [&](size_t i) {
    double diff = 0, level = 0;
    for (size_t f = 0; f < q; f += 3) {
      diff += std::abs(pcm[(i * q + f) * 2] - pcm[f * 2]);
      level += std::abs(pcm[f * 2]);
    }
    return diff / level;
  };
  for (size_t i = 1; i < 4; ++i) EXPECT_GT(difference(i), 0.3) << "quarter " << i + 1;
}

}  // namespace
}  // namespace velk::testing
