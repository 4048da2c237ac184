// A whole first session as a player would have it, on the real worlds:
// the title, a normal round that clears the stage, the reveal of the secret
// stage, a visit to it, and the way back to the title through the dialog.
#include <gtest/gtest.h>

#include <iostream>

#include "core/game_fixture.h"
#include "game/round_driver.h"
#include "worlds/secret/secret_world.h"

namespace velk::testing {
namespace {

struct Playthrough : GameFixture {
  // Taps the slots of an order, each once it takes a tap, and runs the round
  // to its ending board.
  void playRound(const std::vector<int>& order) {
    for (int k : order) {
      ASSERT_TRUE(runUntil([&] { return slotTappable(*stage, k); })) << "p" << k << " never became tappable";
      ASSERT_TRUE(tapSlot(*stage, k));
    }
    ASSERT_TRUE(runUntil([&] { return roundEnded(root()); }, 20000)) << roundSituation(*stage);
  }
};

TEST_F(Playthrough, FromTheTitleThroughAFirstClearIntoTheSecretStageAndBack) {
  launch();
  startNormal();
  unsigned before = root().local_score;

  // Harbour first, forest second, castle third, sea fourth, tower fifth:
  // the ship, the bomb tree, the soldiers' orb, the bomb and the armour.
  playRound({3, 1, 6, 7, 8, 2, 4, 5});
  EXPECT_EQ(endingOf(root()), "cong");
  expectClean();

  // The first clear reveals the secret stage: 1000 points once, the progress
  // mark, and the stage switch offering the secret stage.
  ASSERT_TRUE(runUntil([&] { return clip("footer.f_mode_change")->currentLabel() == "secret"; }, 2000));
  EXPECT_EQ(store().getInt("cong_lvl"), 1);
  EXPECT_EQ(store().getInt("himitsu_ari"), 1);
  EXPECT_GE(root().local_score, before + 1000);
  ASSERT_TRUE(runUntil([&] { return stage->tappable(*clip("footer.f_mode_change.secret_btn")); }, 2000));

  ASSERT_TRUE(tap("footer.f_mode_change.secret_btn"));
  ASSERT_TRUE(runCurtain());
  EXPECT_EQ(root().mode_i, GameMode::himitsu);
  EXPECT_EQ(root().panel_i, 5u);
  EXPECT_NE(dynamic_cast<SecretWorld*>(clip("all")), nullptr);
  EXPECT_EQ(store().getInt("himitsu_ari"), 0);

  // Back to the title: the back key opens the dialog, its OK plays the way back.
  stage->backKey();
  ASSERT_EQ(root().game_joutai, GameJoutai::dialog_title);
  ASSERT_TRUE(tap("title_dialog.ok_btn"));
  ASSERT_TRUE(runCurtain());
  EXPECT_TRUE(onTitle());
  EXPECT_EQ(root().mode_i, GameMode::title);
  expectClean();
}

// The seconds a player waits through a whole normal round, from its first
// tap to its ending board, with and without "いつも早送り".
struct RoundLength : Playthrough {
  double secondsOfARound(bool alwaysFast, std::string& ending) {
    launch();
    root().itsumo_hayaokuri = alwaysFast;
    startNormal();
    double seconds = 0;
    const std::vector<int> order{3, 1, 6, 7, 8, 2, 4, 5};
    auto wait = [&](const std::function<bool()>& done, int max) {
      for (int i = 0; i < max && !done(); ++i) {
        seconds += 1.0 / stage->frameRate();
        stage->tick();
      }
      return done();
    };
    for (int k : order) {
      if (!wait([&] { return slotTappable(*stage, k); }, 5000)) return -1;
      if (!tapSlot(*stage, k)) return -1;
    }
    if (!wait([&] { return roundEnded(root()); }, 20000)) return -1;
    ending = endingOf(root());
    return seconds;
  }
};

// Every turn and the finale run at the switch's skip rate; only the reveal,
// the coin award and the ending board keep the stage's own.
TEST_F(RoundLength, AlwaysFastPlaysTheTurnsAndTheFinaleAtTheSkipsRate) {
  std::string normalEnding, fastEnding;
  double normal = secondsOfARound(false, normalEnding);
  relaunch();
  double fast = secondsOfARound(true, fastEnding);
  ASSERT_GT(normal, 0);
  ASSERT_GT(fast, 0);
  std::cout << "round p3p1p6p7p8p2p4p5: " << normal << " s, always fast " << fast << " s\n";
  EXPECT_EQ(fastEnding, normalEnding) << "the speed changes nothing of what happens";
  EXPECT_LT(fast, normal * 0.4) << "normal speed " << normal << " s, always fast " << fast << " s";
  EXPECT_LT(fast, 50) << "always fast: well under a minute";
  expectClean();
}

}  // namespace
}  // namespace velk::testing
