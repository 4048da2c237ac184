// Achievements kept pending in the save store and reported one at a time;
// sign-in, the reserved views and the sign-in button.
#include <gtest/gtest.h>

#include "online/online_state.h"
#include "platform/game_services.h"
#include "platform/google_play_game_services.h"
#include "platform_fixture.h"

namespace velk::testing {
namespace {

// Checks how earned achievements wait as bits in the save store until the service confirms them,
// and how sign-in, the reserved views and the phone adapter behave. An earning sets its bit and,
// when signed in with no report in flight, sends the lowest pending one. A success status clears
// that bit and sends the next; a failure keeps it and sends nothing until another earning. The
// tests play the service by setting games.signedIn and passing status codes through
// stage->external. The last tests replace the extension behind the adapter with one that logs each
// call and can raise statuses.
class GameServicesTest : public PlatformFixture {
 protected:
  void SetUp() override { launchWithServices(); }
  void earn(const char* id) {
    root().GameService_UnlockAchievement(id);
    stage->drain();
  }
  // Answers the report now in flight, so one call clears one achievement and lets the next report
  // go out.
  void confirm() { stage->external([&] { games.status(ON_ACHIEVEMENT_SUCCESS); }); }
  void fail() { stage->external([&] { games.status(ON_ACHIEVEMENT_FAIL, 7); }); }
  // Bit i belongs to the achievement of index i. The 64-bit one matches the width of the pending
  // mask, which reaches past bit 31.
  uint64_t bit(int i) { return uint64_t{1} << i; }
};

TEST_F(GameServicesTest, OfflineEarningsStayPendingAndAreFlushed) {
  earn(achievement_gacha_30);
  earn(achievement_go_to_quorvith);
  EXPECT_TRUE(games.reports.empty());
  // Indexes 4 and 14 of the two earned achievements.
  EXPECT_EQ(pending(), bit(4) | bit(14));
  // Flushed at once: a new run still has them.
  relaunchWithServices();
  EXPECT_EQ(pending(), bit(4) | bit(14));
}

TEST_F(GameServicesTest, EarningAPendingOneAgainChangesNothing) {
  games.signedIn = true;
  earn(achievement_gacha_10);
  ASSERT_EQ(games.reports, std::vector<std::string>{achievement_gacha_10});
  earn(achievement_gacha_10);  // its report is still in flight
  // The bit was already set, so the second earning neither changes the mask nor sends a second
  // report.
  EXPECT_EQ(games.reports.size(), 1u);
  EXPECT_EQ(pending(), bit(2));
}

TEST_F(GameServicesTest, EarningAgainAfterAConfirmedReportReportsAgain) {
  games.signedIn = true;
  earn(achievement_normal_mode_clear);
  confirm();
  EXPECT_EQ(pending(), 0u);
  // The confirmation cleared the bit, so this counts as a new earning. Nothing here remembers that
  // the service already has the achievement.
  earn(achievement_normal_mode_clear);
  EXPECT_EQ(games.reports, (std::vector<std::string>{achievement_normal_mode_clear, achievement_normal_mode_clear}));
}

TEST_F(GameServicesTest, OfflineEarningsAreReportedLowestFirstOneAtATime) {
  earn(achievement_go_to_tamsu);  // 12
  earn(achievement_gacha_50);     // 6
  earn(achievement_gacha_20);     // 3
  // Setting the flag alone sends nothing; the next earning starts the reports.
  games.signedIn = true;
  earn(achievement_sigma_mode_clear);  // 1
  ASSERT_EQ(games.reports.size(), 1u) << "one report at a time";
  for (int i = 0; i < 3; ++i) confirm();
  // With bits 1, 3, 6 and 12 pending, the first report is 1 and the three confirmations bring out
  // 3, 6 and 12, whatever the order of earning.
  EXPECT_EQ(games.reports, (std::vector<std::string>{achievement_sigma_mode_clear, achievement_gacha_20,
                                                     achievement_gacha_50, achievement_go_to_tamsu}));
  // The fourth confirmation answers the last report. Only then is the mask empty and the in-flight
  // flag down.
  confirm();
  EXPECT_EQ(pending(), 0u);
  EXPECT_FALSE(root().GameServices_SendedUnlockAchivement);
}

TEST_F(GameServicesTest, AFailedReportStaysPendingUntilTheNextEarning) {
  games.signedIn = true;
  earn(achievement_gacha_40);
  fail();
  EXPECT_EQ(pending(), bit(5));
  // A failure must lower the in-flight flag, or no later earning could send a report.
  EXPECT_FALSE(root().GameServices_SendedUnlockAchivement);
  earn(achievement_gacha_60);
  // Bits 5 and 7 are pending after the second earning, and the lowest goes first, so the failed
  // one is repeated and the new one waits.
  EXPECT_EQ(games.reports, (std::vector<std::string>{achievement_gacha_40, achievement_gacha_40}));
}

TEST_F(GameServicesTest, AConfirmationNotYetFlushedIsReportedAgainNextRun) {
  games.signedIn = true;
  earn(achievement_gacha_90);
  confirm();
  EXPECT_EQ(pending(), 0u);
  relaunchWithServices();  // the app ended before the store's next flush
  // The earning was flushed but its confirmation was not, so the stored bit 10 comes back. An
  // achievement may thus be reported twice but is not lost.
  EXPECT_EQ(pending(), bit(10));
  games.reports.clear();
  games.signedIn = true;
  // Starts the reports for what an earlier run left pending, without a new earning.
  root().GameService_UnlockAchievementDone();
  EXPECT_EQ(games.reports, std::vector<std::string>{achievement_gacha_90});
}

TEST_F(GameServicesTest, HighPendingBitsAndForeignIds) {
  // A bit of the second key (as a data transfer may bring) beyond the 15
  // achievements is dropped, not reported; an unknown id records nothing.
  root().save_F(root().S_iroiro, "achievement_save2", int64_t{1});
  earn("achievement_from_elsewhere");
  // The second key holds the upper half of the mask, so its value 1 appears as bit 32.
  EXPECT_EQ(pending(), uint64_t{1} << 32);
  games.signedIn = true;
  earn(achievement_gacha_100);
  EXPECT_EQ(games.reports, std::vector<std::string>{achievement_gacha_100});
  confirm();
  // One confirmation empties the whole mask: bit 11 was confirmed, and bit 32, which has no
  // achievement, went without a report.
  EXPECT_EQ(pending(), 0u);
}

TEST_F(GameServicesTest, AchievementIndexAndCode) {
  EXPECT_EQ(PlatformState::GameServices_GetAchievementIndex(achievement_go_to_quorvith), 14);
  EXPECT_EQ(PlatformState::GameServices_GetAchievementIndex("nope"), -1);
  EXPECT_EQ(PlatformState::GameServices_GetAchievementCode(0), achievement_normal_mode_clear);
  // Valid indexes run from 0 to 14. Outside them the code is an empty text, and an unknown id
  // gives index -1.
  EXPECT_EQ(PlatformState::GameServices_GetAchievementCode(15), "");
  EXPECT_EQ(PlatformState::GameServices_GetAchievementCode(-1), "");
}

TEST_F(GameServicesTest, LeaderboardScoreOnlyWhenSignedIn) {
  root().score_mugen_F(100);
  EXPECT_TRUE(games.calls.empty());
  games.signedIn = true;
  root().score_mugen_F(50);
  // The score of 100 made while signed out was not sent but still counted, so the next submission
  // carries the total, 100 + 50 = 150.
  EXPECT_EQ(games.calls, std::vector<std::string>{"leaderboard leaderboard_total_score 150"});
}

TEST_F(GameServicesTest, AViewOpenedSignedOutIsReservedAndOpensAfterSignIn) {
  root().gameServices().showLeaderboard();
  // Signed out, the request is kept as a command and a sign-in is started in its place. The
  // success status then opens the view and clears the command.
  EXPECT_EQ(root().GameServices_reserveCommand, PlatformState::Command_GameServices_ShowLeaderBoard);
  ASSERT_EQ(games.calls, std::vector<std::string>{"signIn"});
  games.signedIn = true;
  stage->external([&] { games.status(ON_SIGN_IN_SUCCESS); });
  EXPECT_EQ(games.calls.back(), "showLeaderboards leaderboard_total_score");
  EXPECT_EQ(root().GameServices_reserveCommand, PlatformState::Command_GameServices_None);
  // Signed in, the view opens at once.
  root().gameServices().showAchievements();
  EXPECT_EQ(games.calls.back(), "showAchievements");
}

TEST_F(GameServicesTest, AFailedSignInShowsTheNetworkMessageOnlyForAView) {
  auto* text = root().findAs<TextField>("error_dialog.error_txt");
  ASSERT_NE(text, nullptr);
  // No view is reserved here, which is what keeps the failure below silent.
  root().GameService_SignIn();
  stage->external([&] { games.status(ON_SIGN_IN_FAIL, 3); });
  EXPECT_EQ(clip("error_dialog")->currentLabel(), "stay") << "a plain sign-in fails quietly";

  root().gameServices().showAchievements();
  stage->external([&] { games.status(ON_SIGN_IN_FAIL, 3); });
  EXPECT_EQ(clip("error_dialog")->currentLabel(), "on");
  EXPECT_EQ(text->text, ErrorMessage_Network);
  // The failure also drops the reserved view, so a later sign-in does not open it unasked.
  EXPECT_EQ(root().GameServices_reserveCommand, PlatformState::Command_GameServices_None);
  expectClean();
}

TEST_F(GameServicesTest, TheSignInButtonFollowsTheSignIn) {
  // On the title, with supported services.
  relaunch();
  // The adapter arrives after the relaunch has already run the button's first frame, so that frame
  // has to be played again below.
  root().setGamesAdapter(&games);
  Clip* button = clip("GooglePlay_btn");
  ASSERT_NE(button, nullptr);
  button->gotoAndStop("on");  // its first frame again, now with the services supported
  button->gotoAndStop(1);
  stage->drain();
  EXPECT_TRUE(button->visible);
  EXPECT_EQ(button->currentFrame(), 1);
  ASSERT_TRUE(tap("GooglePlay_btn.g_btn"));
  EXPECT_EQ(games.calls, std::vector<std::string>{"signIn"});
  stage->tick();
  ASSERT_FALSE(audio.events().empty());
  EXPECT_EQ(audio.events().back().name, "p_push");
  games.signedIn = true;
  stage->external([&] { games.status(ON_SIGN_IN_SUCCESS); });
  EXPECT_EQ(button->currentLabel(), "out");
  expectClean();
}

// The phone's services are not here: nothing is reported and the button hides.
class PhoneServicesTest : public GameFixture {};

TEST_F(PhoneServicesTest, UnsupportedHereReportsNothingAndHidesTheButton) {
  launch();
  Clip* button = clip("GooglePlay_btn");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->visible);
  EXPECT_FALSE(root().GameService_IsSignIn());
  root().GameService_UnlockAchievement(achievement_go_to_pelinor);
  // The earning is recorded even where the services are unsupported; only the report is left out.
  EXPECT_EQ(root().pendingAchievements(), uint64_t{1} << 13);
  EXPECT_EQ(GooglePlayGameServices::getInstance().error(), GooglePlayGameServices::kNoContextError);
  EXPECT_FALSE(GooglePlayGameServices::getInstance().isSupported());
  expectClean();
}

// --- the phone adapter over its extension ------------------------------------------

class FakeExtension : public ExtensionContext {
 public:
  // The log is borrowed, so the test's vector must outlive the extension.
  explicit FakeExtension(std::vector<std::string>* log) : log_(log) {}
  std::string call(const std::string& fn, const std::vector<std::string>& args) override {
    std::string line = fn;
    for (const auto& a : args) line += " " + a;
    log_->push_back(line);
    // authenticated() reads its answer from this text, so "true" makes the client count as signed
    // in.
    return fn == "isSigned" ? "true" : "";
  }
  void raise(const std::string& code, const std::string& level) { status(code, level); }

 private:
  std::vector<std::string>* log_;
};

TEST(GooglePlayGameServicesTest, OneInstanceCallsItsExtensionAndTranslatesStatus) {
  // An earlier test may have created the shared instance. Without releasing it,
  // getInstance(&android) would not open the fake extension.
  GooglePlayGameServices::releaseInstance();
  std::vector<std::string> log;
  FakeExtension* ext = nullptr;
  std::string openedId;
  PhonePlatform android{"Android Linux", [&](const std::string& id) {
                          openedId = id;
                          auto e = std::make_unique<FakeExtension>(&log);
                          // Ownership moves to the adapter on return; this plain pointer lets the
                          // test raise statuses and is valid only while the instance lives.
                          ext = e.get();
                          return std::unique_ptr<ExtensionContext>(std::move(e));
                        }};
  GooglePlayGameServices& gp = GooglePlayGameServices::getInstance(&android);
  EXPECT_EQ(&GooglePlayGameServices::getInstance(), &gp);
  EXPECT_EQ(openedId, GooglePlayGameServices::kExtensionId);
  std::string error;
  // While one instance exists, create() returns null and puts the reason in the error text.
  EXPECT_EQ(GooglePlayGameServices::create(android, &error), nullptr);
  EXPECT_EQ(error, GooglePlayGameServices::kSingletonError);

  auto client = std::make_unique<GameServicesClient>(gp);
  EXPECT_TRUE(client->authenticated());
  client->signin();
  client->submitAchievement(achievement_gacha_10, 0);
  client->submitLeaderboard(leaderboard_total_score, 1234);
  client->showLeaderboards(leaderboard_total_score);
  client->showAchievements();
  // The texts are compared literally, so "reportAchievemnt" has to be spelled exactly as the
  // adapter sends it.
  EXPECT_EQ(log, (std::vector<std::string>{"isSigned", "signIn", "reportAchievemnt achievement_gacha_10 0",
                                           "reportLeaderboard leaderboard_total_score 1234",
                                           "showLeaderboards leaderboard_total_score", "showAchievements"}));

  std::vector<std::string> events;
  for (const char* type : {"signInComplete", "signInError", "achievementsError", "leaderboardComplete"})
    client->addEventListener(type, [&events](const GameClinetEvent& e) {
      events.push_back(e.type + " " + std::to_string(e.errorCode));
    });
  struct Case {
    const char* code;
    const char* level;
  } cases[] = {{ON_SIGN_IN_SUCCESS, "0"}, {ON_SIGN_IN_FAIL, "12"}, {ON_ACHIEVEMENT_FAIL, "x9"},
               {ON_LEADERBOARD_SUCCESS, ""}, {"ON_SOMETHING_ELSE", "5"}};
  for (const Case& c : cases) ext->raise(c.code, c.level);
  // Five statuses give four events: the unknown code is dropped. A level that is not a number,
  // "x9" or empty, becomes error code 0.
  EXPECT_EQ(events, (std::vector<std::string>{"signInComplete 0", "signInError 12", "achievementsError 0",
                                              "leaderboardComplete 0"}));
  client.reset();  // the client lets go of the instance first
  GooglePlayGameServices::releaseInstance();
}

TEST(GooglePlayGameServicesTest, WithoutAndroidOrExtensionNothingIsCalled) {
  GooglePlayGameServices::releaseInstance();
  std::vector<std::string> log;
  // An opener is supplied, so the empty log below shows that the platform name alone keeps the
  // extension from being called.
  PhonePlatform ios{"Apple iOS", [&](const std::string&) {
                      return std::unique_ptr<ExtensionContext>(std::make_unique<FakeExtension>(&log));
                    }};
  std::string error;
  auto gp = GooglePlayGameServices::create(ios, &error);
  ASSERT_NE(gp, nullptr);
  EXPECT_EQ(gp->error(), "");
  {
    // The inner block ends the client before gp is reset, since the client refers to the instance.
    GameServicesClient client(*gp);
    client.signin();
    client.submitAchievement(achievement_gacha_10, 0);
    client.showAchievements();
  }
  EXPECT_EQ(log, std::vector<std::string>{}) << "not supported: no extension calls";
  // The instance must be gone before the next create(), which refuses to make a second one.
  gp.reset();

  PhonePlatform noExtension{"Android Linux", nullptr};
  auto bare = GooglePlayGameServices::create(noExtension, &error);
  // Having no way to open an extension still yields an object. The failure shows in error(), and
  // the queries answer false.
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->error(), GooglePlayGameServices::kNoContextError);
  EXPECT_FALSE(bare->isSupported());
  EXPECT_FALSE(bare->authenticated());
}

}  // namespace
}  // namespace velk::testing
