// The reporting loop through the desktop game services: every earned
// achievement reaches the game server, one at a time, lowest index first,
// and its pending bit is cleared only once the server has confirmed it.
#include "tests/platform_desktop/desktop_fixture.h"

namespace velk::testing {
namespace {

using Achievements = DesktopFixture;

TEST_F(Achievements, EarningOneStillPendingChangesNothing) {
  signedIn();
  earn(achievement_gacha_10);
  ASSERT_EQ(net().http().inFlight(), 1u) << "the report is under way";
  earn(achievement_gacha_10);
  EXPECT_EQ(net().http().inFlight(), 1u) << "no second report";
  EXPECT_EQ(pending(), bits({2}));
  settleAll();
  EXPECT_EQ(pending(), 0u);
  EXPECT_EQ(server.achievementsOf(*usrId()), std::vector<int>{2});
  EXPECT_EQ(server.count("unlock_achievement"), 1u);
  expectClean();
}

TEST_F(Achievements, EarningAgainAfterAConfirmedReportReportsAgain) {
  signedIn();
  earn(achievement_normal_mode_clear);
  settleAll();
  ASSERT_EQ(pending(), 0u);
  earn(achievement_normal_mode_clear);
  EXPECT_EQ(pending(), bits({0}));
  settleAll();
  EXPECT_EQ(pending(), 0u);
  EXPECT_EQ(server.count("unlock_achievement"), 2u);
  EXPECT_EQ(server.achievementsOf(*usrId()), std::vector<int>{0}) << "kept once";
  expectClean();
}

TEST_F(Achievements, ThreeEarnedOfflineAndOneSignedInAreAllReportedLowestFirstOneAtATime) {
  signedIn();
  const std::string id = *usrId();
  server.stop();
  for (const char* a : {achievement_go_to_tamsu, achievement_gacha_50, achievement_gacha_20}) {
    earn(a);
    settleAll();  // the report fails: the bit stays
  }
  EXPECT_EQ(pending(), bits({3, 6, 12}));
  EXPECT_FALSE(root().GameServices_SendedUnlockAchivement);
  EXPECT_EQ(clip("error_dialog")->currentLabel(), "stay") << "reports fail quietly";

  ASSERT_TRUE(server.start());
  earn(achievement_sigma_mode_clear);
  EXPECT_EQ(pendingSteps(), (std::vector<uint64_t>{bits({1, 3, 6, 12}), bits({3, 6, 12}), bits({6, 12}),
                                                   bits({12}), 0}));
  EXPECT_EQ(server.achievementsOf(id), (std::vector<int>{1, 3, 6, 12}));
  EXPECT_FALSE(root().GameServices_SendedUnlockAchivement);
  expectClean();
}

// The bit is cleared in memory when the server confirms; it reaches the file
// with the store's next flush. An app that ends before that flush still has
// it pending and reports it again; the server keeps it once.
TEST_F(Achievements, AnEndingBeforeTheNextFlushLeavesTheConfirmedOnePending) {
  signedIn();
  const std::string id = *usrId();
  earn(achievement_gacha_90);
  settleAll();
  ASSERT_EQ(pending(), 0u);
  ASSERT_EQ(server.achievementsOf(id), std::vector<int>{10});

  relaunchOnline();  // no flush since the confirmation
  EXPECT_EQ(server.count("unlock_achievement"), 2u) << "reported again once signed in again";
  EXPECT_EQ(pending(), 0u);
  EXPECT_EQ(server.achievementsOf(id), std::vector<int>{10});

  // After a flush (any saved value) the cleared bit is on disk: nothing to
  // report at the next start.
  earn(achievement_gacha_80);
  settleAll();
  root().save_F(root().S_iroiro, "how_to_shoki", true);
  relaunchOnline();
  EXPECT_EQ(server.count("unlock_achievement"), 3u);
  EXPECT_EQ(pending(), 0u);
  EXPECT_EQ(server.achievementsOf(id), (std::vector<int>{9, 10}));
  expectClean();
}

// A report the server refuses for an unknown id stays pending and ends the
// sign-in; the next sign-up brings a new id that reports it.
TEST_F(Achievements, AReportForAnIdTheServerLostWaitsForTheNewId) {
  signedIn();
  const std::string old = *usrId();
  server.forgetUser(old);
  earn(achievement_go_to_pelinor);
  settleAll();
  EXPECT_EQ(pending(), bits({13}));
  EXPECT_FALSE(root().GameService_IsSignIn());

  online->signUp().ReqSignUp();  // as the next title does
  settleAll();
  ASSERT_TRUE(usrId());
  EXPECT_NE(*usrId(), old);
  EXPECT_TRUE(root().GameService_IsSignIn()) << "signed in again with the new id";
  EXPECT_EQ(pending(), 0u);
  EXPECT_EQ(server.achievementsOf(*usrId()), std::vector<int>{13});
  expectClean();
}

TEST_F(Achievements, TheTotalScoreGoesUpOnceAtATimeWithTheBestOfWhatCameMeanwhile) {
  signedIn();
  root().score_mugen_F(10);
  root().score_mugen_F(20);
  root().score_mugen_F(30);
  settleAll();
  EXPECT_EQ(server.count("submit_score"), 2u) << "the first, then the best of the other two";
  EXPECT_EQ(server.bestScoreOf(*usrId()), 60);
  expectClean();
}

}  // namespace
}  // namespace velk::testing
