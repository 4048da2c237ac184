// The sign-up and the game services together: pending achievements go up
// after a successful sign-up, an id the server no longer knows is replaced
// by a fresh sign-up (once), and the title shows the id.
#include "online/id_display.h"
#include "tests/net/scripted_server.h"
#include "tests/platform_desktop/desktop_fixture.h"

namespace velk::testing {
namespace {

using SignUpAndServices = DesktopFixture;

// Earned while the server could not be reached; the next sign-up (a title,
// or the first touch after the app was away) reports them when the player
// had signed in before. A player who never signed in keeps them pending
// until the sign-in, which reports them on completion.
TEST_F(SignUpAndServices, PendingAchievementsAreReportedAfterTheSignUpSucceeds) {
  struct Case {
    const char* what;
    bool signedInBefore;
  } cases[] = {{"signed in on an earlier run", true}, {"never signed in", false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    online.reset();
    stage.reset();
    env.dataDir = dataDir / ("player" + std::to_string(++n));  // a fresh save store
    std::filesystem::create_directories(env.dataDir);
    signedUp();
    const std::string id = *usrId();
    if (c.signedInBefore) {
      root().GameService_SignIn();
      settleAll();
    }
    // The app ends; the next run finds no server: the title's check fails
    // and the player is not signed in this run.
    online.reset();
    stage.reset();
    server.stop();
    bootOnline();
    settleAll();
    ASSERT_FALSE(root().GameService_IsSignIn());
    earn(achievement_gacha_30);
    earn(achievement_go_to_quorvith);
    EXPECT_EQ(pending(), bits({4, 14}));

    ASSERT_TRUE(server.start());
    root().deactivate_F();
    root().activate_F();  // the first touch after the app was away signs up
    settleAll();
    if (c.signedInBefore) {
      EXPECT_EQ(pending(), 0u);
      EXPECT_EQ(server.achievementsOf(id), (std::vector<int>{4, 14}));
    } else {
      EXPECT_EQ(pending(), bits({4, 14}));
      EXPECT_EQ(server.achievementsOf(id), std::vector<int>{});
      root().GameService_SignIn();
      settleAll();
      EXPECT_EQ(pending(), 0u);
      EXPECT_EQ(server.achievementsOf(id), (std::vector<int>{4, 14}));
    }
    expectClean();
    online.reset();
    stage.reset();
    server.stop();
  }
}

TEST_F(SignUpAndServices, TheStoredTotalScoreGoesUpWithTheSignIn) {
  signedUp();
  root().score_mugen_F(1234);  // signed out: not sent
  settleAll();
  EXPECT_EQ(server.count("submit_score"), 0u);
  root().GameService_SignIn();
  settleAll();
  EXPECT_EQ(server.bestScoreOf(*usrId()), 1234);
}

TEST_F(SignUpAndServices, AnIdTheServerLostIsReplacedByAFreshSignUp) {
  signedIn();
  const std::string old = *usrId();
  root().GameService_UnlockAchievement(achievement_gacha_60);
  settleAll();
  server.forgetUser(old);
  const size_t signups = server.count("signup");
  // Two checks on their way at once (a title and a return to the app):
  // one fresh sign-up.
  online->signUp().ReqSignUp();
  online->signUp().ReqSignUp();
  settleAll();
  ASSERT_TRUE(usrId());
  EXPECT_NE(*usrId(), old);
  EXPECT_EQ(usrId()->size(), 20u);
  EXPECT_EQ(server.count("status_check"), 2u);
  EXPECT_EQ(server.count("signup"), signups + 1);
  EXPECT_EQ(clip("error_dialog")->currentLabel(), "stay") << "mended quietly";
  EXPECT_EQ(text("usr_id_disp.g_id_txt"), idDisplayText(*usrId()));
  EXPECT_TRUE(root().GameService_IsSignIn()) << "signed in again with the new id";

  // The new id was flushed: the next run checks it.
  relaunchOnline();
  EXPECT_EQ(server.count("status_check"), 3u);
  EXPECT_EQ(server.count("signup"), signups + 1);
  EXPECT_EQ(server.requests().back().code, 200);
  expectClean();
}

// However the server answers, a 101 to the check brings one sign-up, and
// that sign-up's own answer is final.
TEST_F(SignUpAndServices, AnUnknownIdGivesOneFreshSignUpAndNoLoop) {
  ScriptedServer scripted;
  serverUrl = scripted.url();
  bootOnline();
  settleAll();  // the title's sign-up: a success without an id stores none
  store().save("s_usrId", std::string("12345678901234567890"));
  const size_t before = scripted.seen().size();
  const std::string unknown = R"({"result_code":101,"message":"ユーザー情報が見つかりませんでした。"})";
  scripted.answer(unknown);
  scripted.answer(unknown);
  scripted.answer(unknown);
  online->signUp().ReqSignUp();
  settleAll();
  auto seen = scripted.seen();
  std::vector<std::string> paths;
  for (size_t i = before; i < seen.size(); ++i) paths.push_back(seen[i].path);
  EXPECT_EQ(paths, (std::vector<std::string>{"/rizerir/tool/status_check", "/rizerir/tool/signup"}));
  EXPECT_FALSE(usrId());
  EXPECT_EQ(text("usr_id_disp.g_id_txt"), "") << "no stale id on the title";
}

TEST_F(SignUpAndServices, TheTitleShowsTheIdWhileNothingCoversIt) {
  signedUp();
  const std::string shown = idDisplayText(*usrId());
  EXPECT_EQ(shown.size(), std::string("ID: 123 456 789").size());
  EXPECT_EQ(text("usr_id_disp.g_id_txt"), shown);
  Clip* display = clip("usr_id_disp");
  ASSERT_NE(display, nullptr);
  stage->tick();
  EXPECT_TRUE(display->visible);
  ASSERT_TRUE(tap("footer.sonota.sonota_btn"));
  stage->tick();
  EXPECT_FALSE(display->visible) << "the menu is open";
  stage->backKey();
  stage->tick();
  EXPECT_TRUE(display->visible);
  enterRound();
  stage->tick();
  EXPECT_FALSE(display->visible) << "only on the title";
  expectClean();
}

}  // namespace
}  // namespace velk::testing
