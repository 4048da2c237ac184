// The score panel's share button, the message, the daily share reward, the
// hidden order numbers and the desktop's shares folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "collection/coins.h"
#include "platform/desktop_sharing.h"
#include "platform/score_panel.h"
#include "platform_fixture.h"

namespace velk::testing {
namespace {

// --- the message ---------------------------------------------------------------------

struct SubCase {
  // The facts carry no language of their own here: the loop sets it and checks the same state
  // against both texts.
  const char* what;
  ShareFacts facts;
  const char* ja;
  const char* en;
};

// Eight panels is the default for the normal rows, while the himitsu and kyouzon rows pass five.
// "All max" means max equals panels, so 8 of 8 or 5 of 5. The flags and the picture count keep
// their defaults until a test sets them.
ShareFacts facts(const char* mode, bool over, unsigned max, unsigned panels = 8) {
  ShareFacts f;
  f.mode = mode;
  f.roundOver = over;
  f.maxPanels = max;
  f.panels = panels;
  return f;
}

TEST(ShareMessage, SubTextByStateInBothLanguages) {
  // The round is over with 8 of 8 at max, yet the capsule text is expected: an open capsule screen
  // goes before the other states.
  ShareFacts capsule = facts("tsuujou", true, 8);
  capsule.capsuleOpen = true;
  capsule.pictures = 42;
  // Also 8 of 8 at max, so this row shows that the panda's ending goes before "all max". The bear
  // below does the same with 5 of 5.
  ShareFacts panda = facts("tsuujou", true, 8);
  panda.panda = true;
  ShareFacts bear = facts("himitsu", true, 5, 5);
  bear.bear = true;
  // Some panels at max gives a text in Japanese and an empty one in English, so the empty strings
  // in those rows are expected results.
  const SubCase cases[] = {
      {"capsule screen open", capsule, "ガチャ…42/100 ", "Gacha>>42/100 "},
      {"normal, round going on", facts("tsuujou", false, 3), "", ""},
      {"normal, panda", panda, "パンダエンド！ ", "PANDA OVER!! "},
      {"normal, all max", facts("tsuujou", true, 8), "オールＭＡＸ！ ", "ALL MAX！ "},
      {"normal, some max", facts("tsuujou", true, 5), "MAXパネル5枚 ", ""},
      {"secret, round going on", facts("himitsu", false, 1, 5), "", ""},
      {"secret, bear", bear, "くまちゃんエンド！ ", "BEAR OVER!! "},
      {"coexistence, all max", facts("kyouzon", true, 5, 5), "dizモードオールＭＡＸ！ ", "SIGMA MODE ALL MAX！ "},
      {"secret, some max", facts("himitsu", true, 2, 5), "dizモードMAXパネル2枚 ", ""},
      {"title", facts("title", true, 0), "", ""},
  };
  for (const SubCase& c : cases) {
    // A copy, since the rows are const and the language changes between the two checks.
    ShareFacts f = c.facts;
    f.lang = "ja";
    EXPECT_EQ(shareSubText(f), c.ja) << c.what;
    f.lang = "en";
    EXPECT_EQ(shareSubText(f), c.en) << c.what;
  }
}

// Spells out the whole layout: title, bars, sub text and score, bars, link and tags. The sub text
// brings its own trailing space, so the English message, whose sub text is empty for 5 of 8, has
// no double space before the score.
TEST(ShareMessage, TheWorkedExample) {
  ShareFacts f = facts("tsuujou", true, 5);
  std::string link = "https://www.tamsu.example/product/rizerir/";
  EXPECT_EQ(composeShareMessage(shareTitle("ja"), shareSubText(f), shareScorePart("ja", "1234"), link,
                                "#RIZERIR #たむすべり"),
            "【ＶＥＬＫ ＲＰＧ Σ 】|| MAXパネル5枚 スコア1234 || " + link + " #RIZERIR #たむすべり");
  f.lang = "en";
  EXPECT_EQ(composeShareMessage(shareTitle("en"), shareSubText(f), shareScorePart("en", "1234"), "S", "#RIZERIR #Tamsu"),
            "[VELK RPG SIGMA] || SCORE>>1234 || S #RIZERIR #Tamsu");
}

// --- the button ---------------------------------------------------------------------

class ScorePanelTest : public PlatformFixture {
 protected:
  void SetUp() override { launchWithServices(); }
  ScorePanel& panel() { return *root().findAs<ScorePanel>("score_all"); }
  // Offers the button and runs until it is up (or times out).
  bool offer(const char* form) {
    // The call queues work that drain carries out. After that the panel needs frames to rise, and
    // tweet_on becomes 1 when it is up.
    root().tweet_on_F(form);
    stage->drain();
    return runUntil([&] { return panel().tweet_on == 1; }, 200);
  }
  bool runUntilStay() { return runUntil([&] { return panel().currentLabel() == "stay"; }, 200); }
  // Stores today's date under the key a rewarded share writes, so the panel takes the reward as
  // already given and a prominent offer shows no coin variant.
  void takeTodaysReward() { root().save_F(root().S_iroiro, "tweet_day", stage->clock().localDateText()); }
};

// The withdrawal sets the root's state at once, while the panel still has to play its way down, so
// its own values are checked after it is back at "stay".
TEST_F(ScorePanelTest, ModestButtonRisesArmsAndLeaves) {
  EXPECT_EQ(panel().currentLabel(), "stay");
  EXPECT_FALSE(clip("score_all.tweet_btn")->listening());
  ASSERT_TRUE(offer("hikaeme"));
  EXPECT_EQ(panel().currentFrame(), ScorePanel::kHikaemeUp);
  EXPECT_EQ(root().tweet_joutai, "hikaeme");
  EXPECT_TRUE(clip("score_all.tweet_btn")->listening());
  EXPECT_EQ(panel().scoreColour(), ScorePanel::kColourModest);

  root().tweet_off_F();
  stage->drain();
  EXPECT_EQ(root().tweet_ok, 0);
  EXPECT_EQ(root().tweet_joutai, "off");
  ASSERT_TRUE(runUntilStay());
  EXPECT_EQ(panel().tweet_on, 0);
  EXPECT_FALSE(clip("score_all.tweet_btn")->listening());
  expectClean();
}

TEST_F(ScorePanelTest, OfferingWhileUpChangesNothingNotEvenTheLook) {
  takeTodaysReward();
  ASSERT_TRUE(offer("hikaeme"));
  root().tweet_on_F("hakkiri");
  stage->drain();
  // Thirty more frames give a wrongly accepted second offer time to show.
  stage->ticks(30);
  EXPECT_EQ(panel().currentFrame(), ScorePanel::kHikaemeUp);
  EXPECT_EQ(root().tweet_joutai, "hikaeme");
  expectClean();
}

TEST_F(ScorePanelTest, AWithdrawalWhileRisingSendsItStraightDown) {
  root().tweet_on_F("hikaeme");
  stage->drain();
  stage->ticks(5);
  root().tweet_off_F();  // the button is not up yet: only tweet_ok changes
  stage->drain();
  // No second withdrawal is sent, so the panel has to notice the cleared tweet_ok by itself once
  // it has risen.
  ASSERT_TRUE(runUntilStay());
  EXPECT_EQ(panel().tweet_on, 0);
  EXPECT_FALSE(clip("score_all.tweet_btn")->listening());
  expectClean();
}

TEST_F(ScorePanelTest, TheProminentButtonShowsTheCoinVariantWhileTodaysRewardIsOpen) {
  // Nothing has been shared in this fresh game, so the reward is open and "hakkiri" comes up as
  // the coin variant.
  ASSERT_TRUE(offer("hakkiri"));
  EXPECT_EQ(panel().currentLabel(), "coin_get_on");
  EXPECT_EQ(panel().currentFrame(), ScorePanel::kCoinUp);
  EXPECT_EQ(panel().scoreColour(), ScorePanel::kColourProminent);
  // It leaves through the prominent segment.
  root().tweet_off_F();
  stage->drain();
  EXPECT_EQ(panel().currentLabel(), "hakkiri_off");
  ASSERT_TRUE(runUntilStay());

  takeTodaysReward();
  ASSERT_TRUE(offer("hakkiri"));
  EXPECT_EQ(panel().currentLabel(), "hakkiri_on");
  EXPECT_EQ(panel().currentFrame(), ScorePanel::kHakkiriUp);
  expectClean();
}

TEST_F(ScorePanelTest, TheCapsuleScreenBringsAProminentButtonBackModest) {
  takeTodaysReward();
  ASSERT_TRUE(offer("hakkiri"));
  root().gacha_on_F();
  stage->drain();
  // Both conditions are needed: tweet_on is already 1 from the prominent button, so alone it could
  // end the wait before the change.
  ASSERT_TRUE(runUntil([&] { return panel().tweet_on == 1 && panel().currentLabel() == "hikaeme_on"; }, 200));
  EXPECT_EQ(root().tweet_joutai, "hikaeme");
  EXPECT_EQ(panel().scoreColour(), ScorePanel::kColourModest);
}

// The button stays up after a share, so one offer serves all three taps. The first pays and stores
// the date, the second finds that date, and the third comes on a new day and pays again.
TEST_F(ScorePanelTest, TheFirstShareOfADayGivesTheRouletteASecondNothing) {
  ASSERT_TRUE(offer("hikaeme"));
  root().score_mugen_F(1234);
  ASSERT_TRUE(tap("score_all.tweet_btn"));
  ASSERT_EQ(sharing.shared.size(), 1u);
  EXPECT_EQ(shooter.shots, 1);
  // The four bytes of the fake shooter, handed on to the sharing service.
  EXPECT_EQ(sharing.shared[0].png.size(), 4u);
  EXPECT_NE(sharing.shared[0].message.find("スコア1234 || "), std::string::npos) << sharing.shared[0].message;
  EXPECT_EQ(clip("coin_get_panel")->currentLabel(), "on_tweet");
  EXPECT_EQ(store().getText("tweet_day"), stage->clock().localDateText());

  // Puts the roulette back at rest, so a second reward on the same day would show as a change of
  // label.
  send("coin_get_panel", "stay");
  ASSERT_TRUE(tap("score_all.tweet_btn"));
  EXPECT_EQ(sharing.shared.size(), 2u);
  EXPECT_EQ(clip("coin_get_panel")->currentLabel(), "stay");

  setDay(2026, 12, 23);  // a new day, a new reward
  ASSERT_TRUE(tap("score_all.tweet_btn"));
  EXPECT_EQ(clip("coin_get_panel")->currentLabel(), "on_tweet");
}

TEST_F(ScorePanelTest, AShareAfterTheRoundHidesTheOrderNumbers) {
  startNormal();
  Clip* bar = clip("panel");
  ASSERT_NE(bar, nullptr);
  // Checked up front, because the loop after the share uses these pointers without a test.
  for (int k = 1; k <= 8; ++k) ASSERT_NE(bar->find("p" + std::to_string(k) + ".junban_txt"), nullptr);
  root().game_owari = true;
  // With 5 of the 8 panels at max and the round over, the sub text must be the "some max" one.
  root().t_max_i = 5;
  panel().share();
  stage->drain();
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(bar->find("p" + std::to_string(k) + ".junban_txt")->alpha, 0) << k;
  EXPECT_EQ(bar->find("junban_saihyouzi")->currentLabel(), "on");
  EXPECT_EQ(panel().t_bun_sub, "MAXパネル5枚 ");
  // Hiding is not final: the button that came on with the share brings the numbers back, checked
  // on the third panel.
  ASSERT_TRUE(tap("panel.junban_saihyouzi.junban_btn"));
  EXPECT_EQ(bar->find("p3.junban_txt")->alpha, 1);
}

// --- the desktop's shares folder ---------------------------------------------------------

struct RecordingClipboard : Clipboard {
  std::string text;
  // Keeps the latest text, so after several shares it holds the last message.
  bool setText(const std::string& t) override {
    text = t;
    return true;
  }
};

// Binary mode keeps the bytes as they are on disk, with no line-end conversion, so the same helper
// reads texts and pictures.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// These tests need the fixture's data directory. The game itself is launched just in the one that
// shows a notice.
class DesktopSharingTest : public GameFixture {};

TEST_F(DesktopSharingTest, WritesAPairPerShareAndPutsTheMessageOnTheClipboard) {
  RecordingClipboard clipboard;
  std::vector<std::string> notices;
  DesktopSharing sharing(dataDir / "shares", &clipboard, [&](const std::string& n) { notices.push_back(n); });
  // The zero byte in the middle would cut the file short if the picture were written as a C
  // string.
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0, 1, 2};
  sharing.share("一回目 #RIZERIR", png);
  sharing.share("二回目", png);
  // The image and the text are reported separately, and the problem text is printed if either is
  // missing.
  ASSERT_TRUE(sharing.last().image && sharing.last().text) << sharing.last().problem;
  EXPECT_EQ(slurp(dataDir / "shares" / "velk-share-1.txt"), "一回目 #RIZERIR");
  EXPECT_EQ(slurp(dataDir / "shares" / "velk-share-2.txt"), "二回目");
  EXPECT_EQ(slurp(dataDir / "shares" / "velk-share-2.png"), std::string(png.begin(), png.end()));
  EXPECT_EQ(clipboard.text, "二回目");
  EXPECT_EQ(notices, (std::vector<std::string>{DesktopSharing::kSavedNotice, DesktopSharing::kSavedNotice}));
}

TEST_F(DesktopSharingTest, AFolderThatCannotBeMadeIsReportedAndTheClipboardStillGetsIt) {
  // The temporary stream closes at the end of the statement, leaving a plain file where a parent
  // directory is needed, so "blocked/shares" cannot be created.
  std::ofstream(dataDir / "blocked") << "a file where the folder should be";
  RecordingClipboard clipboard;
  std::string notice;
  DesktopSharing sharing(dataDir / "blocked" / "shares", &clipboard, [&](const std::string& n) { notice = n; });
  sharing.share("msg", {1, 2, 3});
  EXPECT_FALSE(sharing.last().image);
  EXPECT_FALSE(sharing.last().problem.empty());
  EXPECT_EQ(notice, DesktopSharing::kFailedNotice);
  // The message reaches the clipboard although nothing could be saved, so the player can still
  // paste it.
  EXPECT_EQ(clipboard.text, "msg");
}

TEST_F(DesktopSharingTest, TheNoticeShowsOnTheStageAndGoes) {
  launch();
  showShareNotice(root(), DesktopSharing::kSavedNotice);
  stage->drain();
  // Counts the notices among the root's direct children, adding 1 for each child of that type.
  auto count = [&] {
    int n = 0;
    for (auto& c : root().children()) n += dynamic_cast<ShareNotice*>(c.get()) != nullptr;
    return n;
  };
  EXPECT_EQ(count(), 1);
  // Two ticks beyond the notice's length leave room for it to take itself off the root.
  stage->ticks(ShareNotice::kFrames + 2);
  EXPECT_EQ(count(), 0);
  expectClean();
}

}  // namespace
}  // namespace velk::testing

namespace velk::testing {
namespace {

// The settings are passed as arguments, so the test does not have to change the process
// environment. The home is a scratch directory, emptied first in case an earlier run left files
// behind.
TEST(SharesFolder, IsInThePicturesDirectoryOfTheUser) {
  std::filesystem::path home = std::filesystem::temp_directory_path() / "velk-shares-home";
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home / ".config");
  std::filesystem::create_directories(home / "conf");
  struct Case {
    const char* name;
    const char* env;         // XDG_PICTURES_DIR
    // Works as a switch: a non-null value makes the loop pass the scratch "conf" directory, and
    // the text itself is not used.
    const char* configHome;  // XDG_CONFIG_HOME
    const char* userDirs;    // the user-dirs.dirs file in ~/.config, or none
    std::filesystem::path expected;
  };
  // The rows go from no setting to each source in turn. "$HOME/Bilder" must come out as home /
  // "Bilder", and the carriage return after the closing quote must not end up in the path.
  const Case cases[] = {
      {"no setting at all", nullptr, nullptr, nullptr, home / "Pictures" / "velk-shares"},
      {"the environment", "/srv/pics", nullptr, nullptr, "/srv/pics/velk-shares"},
      {"a relative environment value is ignored", "pics", nullptr, nullptr, home / "Pictures" / "velk-shares"},
      {"the user's folder file", nullptr, nullptr, "# made by xdg-user-dirs\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       home / "Bilder" / "velk-shares"},
      {"an absolute folder, CR LF", nullptr, nullptr, "XDG_PICTURES_DIR=\"/data/photos\"\r\n",
       "/data/photos/velk-shares"},
      {"the folder file under XDG_CONFIG_HOME", nullptr, "CONF", nullptr, home / "Fotos" / "velk-shares"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the previous row wrote, so each row sees just its own folder file.
    std::filesystem::remove(home / ".config" / "user-dirs.dirs");
    if (c.userDirs) std::ofstream(home / ".config" / "user-dirs.dirs") << c.userDirs;
    // Declared outside the branch because its c_str() is handed to the call below and must still
    // be valid there.
    std::string conf;
    if (c.configHome) {
      // This row has no file in .config, so "Fotos" can come from this directory alone.
      std::ofstream(home / "conf" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
      conf = (home / "conf").string();
    }
    EXPECT_EQ(sharesFolder(home, c.env, c.configHome ? conf.c_str() : nullptr), c.expected);
  }
  // The checks above do not stop the test when they fail, so the clean-up is still reached.
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace velk::testing
