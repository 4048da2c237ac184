// The two views of the desktop game services against the real server: the
// achievements as earned, the board with the submitted score's rank, their
// loading and error states, and how they open and close.
#include "online/id_display.h"
#include "runtime/looks.h"
#include "tests/platform_desktop/desktop_fixture.h"

namespace velk::testing {
namespace {

// Drives the achievements view and the ranking view against a running test server and reads back
// their labels and texts. A test first puts the player into a state with signedIn or signedUp,
// then opens a view through the footer menu or straight through gameServices(). Opening only
// starts the load, so settleAll has to run before a loaded page can be checked. A view's label
// names its page: "yomikomi" while loading, "on" when loaded, "error" after a failure and "stay"
// when closed.
struct Views : DesktopFixture {
  void openMenuEntry(const char* entry) {
    ASSERT_TRUE(tap("footer.sonota.sonota_btn"));
    ASSERT_TRUE(tap(std::string("footer.sonota.list.") + entry)) << entry;
  }
  void openAchievements() {
    root().gameServices().showAchievements();
    settleAll();
  }
  void openRanking() {
    root().gameServices().showLeaderboard();
    settleAll();
  }
};

TEST_F(Views, TheAchievementsShowWhatWasEarnedAndWhatAwaitsItsReport) {
  signedIn();
  earn(achievement_normal_mode_clear);
  settleAll();
  earn(achievement_gacha_10);
  settleAll();
  // Earned here but not yet on the server (as a restore brings it).
  root().save_F(root().S_iroiro, "achievement_save1", int64_t{1} << 14);

  openAchievements();
  ASSERT_EQ(label("jisseki_view"), "on");
  auto* view = root().findAs<AchievementsView>("jisseki_view");
  ASSERT_NE(view, nullptr);
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE(i);
    const std::string row = "jisseki_view.row" + std::to_string(i);
    // The two earn calls account for rows 0 and 2. Row 14 is set only in the local save, by 1 <<
    // 14, so it shows "machi", and the other twelve rows are "mada".
    const char* state = i == 0 || i == 2 ? "tassei" : i == 14 ? "machi" : "mada";
    EXPECT_EQ(label(row), state);
    EXPECT_EQ(text(row + ".name_txt"), achievementTitle(i));
    EXPECT_FALSE(text(row + ".joken_txt").empty());
  }
  // The one still awaiting its report counts as achieved too: rows 0 and 2 plus row 14 make 3.
  EXPECT_EQ(text("jisseki_view.summary_txt"), "達成 3 / 15");
  EXPECT_EQ(achievementTitle(0), "ノーマルモード クリア");
  EXPECT_EQ(achievementTitle(11), "絵あつめ コンプリート");
  // The rows end at index 14, so 15 is the first index past them and must give an empty title.
  EXPECT_EQ(achievementTitle(15), "");
  expectClean();
}

TEST_F(Views, TheBoardShowsTheSubmittedScoresRank) {
  signedIn();
  // Of these, 500 and 300 beat the player's 250 and 100 does not, which makes the player third of
  // four.
  for (int64_t s : {500, 300, 100}) ASSERT_FALSE(otherPlayerWithScore(s).empty());
  root().score_mugen_F(250);
  settleAll();

  openRanking();
  ASSERT_EQ(label("ranking_view"), "on");
  EXPECT_EQ(text("ranking_view.mine_txt"), "あなたの順位  3位 / 4人");
  EXPECT_EQ(text("ranking_view.detail_txt"), "トータルスコア 250");
  EXPECT_EQ(text("ranking_view.id_txt"), idDisplayText(*usrId()));
  const char* rows[][3] = {{"on", "1位", "500"}, {"on", "2位", "300"}, {"mine", "3位", "250"}, {"on", "4位", "100"}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const std::string row = "ranking_view.row" + std::to_string(i);
    EXPECT_EQ(label(row), rows[i][0]);
    EXPECT_EQ(text(row + ".rank_txt"), rows[i][1]);
    EXPECT_EQ(text(row + ".score_txt"), rows[i][2]);
  }
  EXPECT_EQ(text("ranking_view.row2.player_txt"), "あなた");
  EXPECT_EQ(text("ranking_view.row1.player_txt").rfind("プレイヤー ", 0), 0u);
  // Four entries fill rows 0 to 3; the row after the last entry must remain at "stay".
  EXPECT_EQ(label("ranking_view.row4"), "stay");
  EXPECT_EQ(text("ranking_view.page_txt"), "1 / 1");
  EXPECT_FALSE(clip("ranking_view.next_btn")->visible);
  expectClean();
}

TEST_F(Views, TheBoardComesInPagesOfTenUpToFifty) {
  signedIn();
  // The scores fall in tens from 10,000 to 9,460, so all 55 players rank above the 5 points
  // submitted next.
  for (int i = 0; i < 55; ++i) ASSERT_FALSE(otherPlayerWithScore(10000 - i * 10).empty());
  root().score_mugen_F(5);
  settleAll();
  openRanking();
  ASSERT_EQ(label("ranking_view"), "on");
  auto* view = root().findAs<RankingView>("ranking_view");
  ASSERT_NE(view, nullptr);
  // There are 56 entries, but the list stops at rank 50, which gives five pages of ten.
  EXPECT_EQ(view->pages(), 5);
  EXPECT_EQ(text("ranking_view.mine_txt"), "あなたの順位  56位 / 56人") << "below the top 50, still ranked";
  EXPECT_FALSE(clip("ranking_view.prev_btn")->visible);
  EXPECT_EQ(text("ranking_view.row0.score_txt"), "10,000");
  // page() counts from 0 and page_txt from 1. Four taps lead from page 0 to page 4, shown as "5 /
  // 5", where row 9 holds rank 4 * 10 + 9 + 1 = 50.
  for (int page = 1; page < 5; ++page) ASSERT_TRUE(tap("ranking_view.next_btn")) << page;
  EXPECT_EQ(view->page(), 4);
  EXPECT_EQ(text("ranking_view.page_txt"), "5 / 5");
  EXPECT_FALSE(clip("ranking_view.next_btn")->visible);
  EXPECT_EQ(text("ranking_view.row9.rank_txt"), "50位");
  ASSERT_TRUE(tap("ranking_view.prev_btn"));
  EXPECT_EQ(view->page(), 3);
  expectClean();
}

TEST_F(Views, LoadingAndFailuresAreShownInTheViewAndARetryLoadsIt) {
  // breakIt makes the next load fail and mendIt undoes it, so the retry can succeed and the
  // following case starts from a working server. shown is the text expected on the error page: the
  // general network message when the server is down, the server's own notice under maintenance.
  struct Case {
    const char* what;
    std::function<void()> breakIt, mendIt;
    std::string shown;
  } cases[] = {
      {"server down", [this] { server.stop(); }, [this] { ASSERT_TRUE(server.start()); }, ErrorMessage_Network},
      {"maintenance", [this] { server.service().setMaintenance("ただいまメンテナンス中です。"); },
       [this] { server.service().setMaintenance(std::nullopt); }, "ただいまメンテナンス中です。"},
  };
  signedIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.breakIt();
    root().gameServices().showAchievements();
    // Only drain here: settleAll would run on to the load's result and the loading page could no
    // longer be seen.
    stage->drain();
    EXPECT_EQ(label("jisseki_view"), "yomikomi");
    EXPECT_EQ(text("jisseki_view.message_txt"), "読み込み中…");
    settleAll();
    EXPECT_EQ(label("jisseki_view"), "error");
    EXPECT_EQ(text("jisseki_view.message_txt"), c.shown);
    EXPECT_EQ(clip("error_dialog")->currentLabel(), "stay") << "the view says it, not a dialog";
    c.mendIt();
    ASSERT_TRUE(tap("jisseki_view.retry_btn"));
    EXPECT_EQ(label("jisseki_view"), "yomikomi");
    settleAll();
    EXPECT_EQ(label("jisseki_view"), "on");
    ASSERT_TRUE(tap("jisseki_view.close_btn"));
  }
  EXPECT_FALSE(net().state().Flag_Maintenance) << "the views leave the maintenance state alone";
  expectClean();
}

TEST_F(Views, TheBackKeyAndTheCloseButtonReturnToWhereTheViewWasOpened) {
  signedIn();
  // From the other menu, by its entries; the back key closes.
  openMenuEntry("ranking_btn");
  settleAll();
  ASSERT_EQ(label("ranking_view"), "on");
  EXPECT_EQ(root().game_joutai, GameJoutai::sonota_ranking);
  // The view covers the menu: a tap on an entry reaches the view.
  Point entry = clip("footer.sonota.list.zisseiki_btn")->localToGlobal(Point{0, 0});
  ASSERT_NE(stage->hitTest(entry), nullptr);
  // rfind with position 0 is a prefix test: the clip hit may be any part inside the ranking view.
  EXPECT_EQ(stage->hitTest(entry)->path().rfind("ranking_view", 0), 0u) << stage->hitTest(entry)->path();
  stage->backKey();
  EXPECT_EQ(label("ranking_view"), "stay");
  EXPECT_EQ(root().game_joutai, GameJoutai::sonota);
  // The tick has to come before the check of the closing sound in the audio events.
  stage->tick();
  EXPECT_EQ(audio.events().back().name, "f_push");
  stage->backKey();  // the menu's own back key again
  EXPECT_EQ(root().game_joutai, GameJoutai::title_gamen);

  // From the title, by the signed-in sign-in button; the close button closes.
  ASSERT_TRUE(clip("GooglePlay_btn")->visible);
  ASSERT_TRUE(tap("GooglePlay_btn.g_btn"));
  settleAll();
  ASSERT_EQ(label("jisseki_view"), "on");
  ASSERT_TRUE(tap("jisseki_view.close_btn"));
  EXPECT_EQ(label("jisseki_view"), "stay");
  EXPECT_EQ(root().game_joutai, GameJoutai::title_gamen);
  expectClean();
}

TEST_F(Views, AViewOpenedSignedOutSignsInByTheStoredIdFirst) {
  signedUp();
  ASSERT_FALSE(root().GameService_IsSignIn());
  Clip* button = clip("GooglePlay_btn");
  ASSERT_TRUE(button->visible) << "the desktop offers the sign-in";
  EXPECT_EQ(button->currentFrame(), 1);
  openMenuEntry("zisseiki_btn");
  settleAll();
  EXPECT_TRUE(root().GameService_IsSignIn());
  // Exactly one sign-in request: opening the view triggers it, since signedUp leaves the player
  // signed out.
  EXPECT_EQ(server.count("signin"), 1u);
  EXPECT_EQ(label("jisseki_view"), "on");
  EXPECT_EQ(button->currentLabel(), "out");
  expectClean();
}

TEST_F(Views, WithoutAUserIdTheSignInFailsAndAViewWaitingForItShowsTheNetworkMessage) {
  signedUp();
  // A stored id of 0 stands for no id, so the sign-in has nothing to send.
  root().save_F(root().S_iroiro, "s_usrId", int64_t{0});
  // Counted after signedUp, so that its own requests don't disturb the comparison below.
  size_t before = server.requests().size();
  root().gameServices().showLeaderboard();
  EXPECT_EQ(games().deferredEvents(), 1u) << "the failure comes with the next tick";
  settleAll();
  EXPECT_FALSE(root().GameService_IsSignIn());
  EXPECT_EQ(server.requests().size(), before) << "nothing sent without an id";
  EXPECT_EQ(clip("error_dialog")->currentLabel(), "on");
  EXPECT_EQ(text("error_dialog.error_txt"), ErrorMessage_Network);
  // The view was never placed, which is why the message appears in the error dialog here and not
  // on an error page.
  EXPECT_EQ(clip("ranking_view"), nullptr);
  expectClean();
}

TEST_F(Views, EveryPageOfBothViewsHasItsLooks) {
  LookBook book;
  book.load(std::string(VELK_ASSET_DIR) + "/looks");
  // Only load errors that mention games.json fail this test; those of other look files are passed
  // over.
  for (const auto& e : book.errors()) EXPECT_EQ(e.find("games.json"), std::string::npos) << e;
  signedIn();
  root().score_mugen_F(10);
  settleAll();
  std::function<void(const Clip&)> walk = [&](const Clip& c) {
    // Text fields are exempt from having a look, but the walk still goes on into their children.
    if (!dynamic_cast<const TextField*>(&c)) {
      EXPECT_FALSE(c.lookKey().empty()) << c.path();
      EXPECT_TRUE(book.find(c.lookKey())) << c.path() << " -> " << c.lookKey();
    }
    for (const auto& k : c.children()) walk(*k);
  };
  openAchievements();
  openRanking();
  for (const char* view : {"jisseki_view", "ranking_view"})
    for (const char* page : {"yomikomi", "on", "error"}) {
      SCOPED_TRACE(std::string(view) + " " + page);
      // Both views were opened above so that their clips exist; each is now sent to every page
      // directly, without needing a real load or failure.
      send(view, page);
      walk(*clip(view));
    }
}

}  // namespace
}  // namespace velk::testing
