// The true ending: from the duel's last hit through the final blow, the
// king and the handshake into the coexistence stage, its fireworks and the
// ways out of it.
#include <gtest/gtest.h>

#include "finale_fixture.h"
#include "round/round_util.h"
#include "worlds/coexistence/coexistence_world.h"

namespace velk::testing {
namespace {

struct TrueEnding : FinaleFixture {
  std::string where(std::string_view path) {
    Clip* c = clip(path);
    if (!c) return std::string(" ") + std::string(path) + " absent;";
    return " " + describeClip(*c) + (c->playing() ? " playing;" : " stopped;");
  }
  bool inCoexistence() {
    return root().currentFrame() == GameRoot::kCoexistenceFrame && curtainAtRest() &&
           root().findAs<CoexistenceWorld>("all") != nullptr;
  }
  // Ticks the stage and counts how often the fireworks start.
  int fireworksIn(int ticks) {
    int starts = 0;
    int last = clip("all.hanabi")->currentFrame();
    for (int i = 0; i < ticks; ++i) {
      stage->tick();
      int now = clip("all.hanabi")->currentFrame();
      if (now == Fireworks::kOn && last != Fireworks::kOn) ++starts;
      last = now;
    }
    return starts;
  }
};

TEST_F(TrueEnding, TheHandshakeOpensTheCoexistenceStageAndItsFirstEntryRewardsTheClear) {
  startSecretRound();
  auto& r = root();
  r.save_F(r.S_iroiro, "cong_lvl", int64_t{1});
  unsigned score = r.local_score;
  startDuel(4, 42);
  ASSERT_TRUE(duelOver()) << stage->diagnostics().summary();
  ASSERT_TRUE(trueEndingStarted());
  ASSERT_TRUE(runUntil([&] { return inCoexistence(); }, 8000))
      << stage->diagnostics().summary() << where("all.yuusha") << where("all.anime_saigo")
      << where("all.anime_saigo.sousai") << where("all.yuusha.king") << where("all.anime_akushu") << where("maku");

  EXPECT_EQ(r.mode_i, GameMode::kyouzon);
  EXPECT_EQ(store().getInt("cong_lvl"), 2);
  EXPECT_EQ(r.local_score, score + GameRoot::scoreCong_himitsu);
  EXPECT_EQ(r.now_bgm, "congratulation");
  expectClean();
}

TEST_F(TrueEnding, TheFireworksNeverEndAndStartAgainFromTheCatapultOnReEntry) {
  startSecretRound();
  auto& r = root();
  r.save_F(r.S_iroiro, "cong_lvl", int64_t{2});
  unsigned score = r.local_score;
  curtainSegment("new_world_on");
  ASSERT_TRUE(inCoexistence());
  // A second clear: no score, but the colours and the music.
  EXPECT_EQ(r.local_score, score);
  EXPECT_EQ(store().getInt("cong_lvl"), 2);
  EXPECT_EQ(static_cast<TextField*>(clip("coin_all.coin_i_txt"))->color, 0xff515151u);
  EXPECT_EQ(r.now_bgm, "congratulation");

  // One round of the loop takes under 200 ticks: ten of them go on and on.
  EXPECT_GE(fireworksIn(2000), 10);
  ASSERT_NE(clip("all.bomboy"), nullptr);

  // Leaving and entering again builds the loop afresh, from the catapult.
  curtainSegment("new_world_on");
  ASSERT_TRUE(inCoexistence());
  Clip* catapult = clip("all.bomboy.tama_nage");
  ASSERT_NE(catapult, nullptr);
  EXPECT_LT(catapult->currentFrame(), CoexistenceCatapult::kThrow);
  EXPECT_EQ(clip("all.hanabi")->currentLabel(), "stay");
  EXPECT_GE(fireworksIn(400), 1);
  expectClean();
}

TEST_F(TrueEnding, RetryFromTheCoexistenceStageStartsASecretRound) {
  startSecretRound();
  curtainSegment("new_world_on");
  ASSERT_TRUE(inCoexistence());
  ASSERT_TRUE(runUntil([&] { return stage->tapPath("footer.retry.retry_btn"); }, 600));
  ASSERT_TRUE(runUntil([&] { return root().currentFrame() == GameRoot::kSecretFrame && curtainAtRest(); }));
  EXPECT_EQ(root().mode_i, GameMode::himitsu);
  EXPECT_NE(root().findAs<SecretWorld>("all"), nullptr);
  expectClean();
}

}  // namespace
}  // namespace velk::testing
