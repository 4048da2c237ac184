// The how-to overlay: opening, turning the pages, closing through "off", and
// the page texts read from the asset folder.
#include <fstream>

#include "core/footer.h"
#include "core/how_to.h"
#include "footer_fixture.h"

namespace velk::testing {
namespace {

// Follows the how-to overlay from its opening on the first visit to a stage, through page turns,
// to its closing, and checks the parser of its text file apart from the game. The overlay moves
// from "on" through "off" to "stay", while how_to_on in the root tells whether it counts as open.
// The stored flag how_to_shoki decides whether it opens by itself, so a test that wants it shut at
// first sets that flag before entering the stage. The expected page texts are read from the loaded
// panel, and the parser tests feed small JSON strings.
class HowTo : public FooterFixture {
 protected:
  HowToPages& pages() {
    auto* p = root().findAs<HowToPages>("footer.how_to.ppp");
    EXPECT_NE(p, nullptr);
    return *p;
  }
  // A missing field gives "(absent)", so a comparison fails with a readable value and no null
  // pointer is followed.
  std::string text(const char* field) {
    auto* t = root().findAs<TextField>(std::string("footer.how_to.ppp.") + field);
    return t ? t->text : "(absent)";
  }
  bool anySlotTappableNow() {
    for (int k = 1; k <= 8; ++k)
      if (tappable("panel.p" + std::to_string(k) + ".p_btn")) return true;
    return false;
  }
};

TEST_F(HowTo, TheFirstRoundOpensItAndItsPagesTurnWithinTheSet) {
  start();
  normalRound();  // the very first intro opens the overlay
  EXPECT_TRUE(store().getBool("how_to_shoki"));
  ASSERT_EQ(label("footer.how_to"), "on");
  EXPECT_EQ(root().how_to_on, 1);

  auto* panel = root().findAs<HowToPanel>("footer.how_to");
  ASSERT_NE(panel, nullptr);
  // A load error has to stop the test here, because the lines below index the page list without
  // checking its size.
  ASSERT_EQ(panel->textError(), "");
  const auto& ja = panel->text().ja;
  const int n = static_cast<int>(ja.size());
  EXPECT_EQ(label("footer.how_to.ppp"), "ja");
  EXPECT_EQ(pages().pageCount(), n);
  EXPECT_EQ(text("title_txt"), ja[0].title);
  EXPECT_EQ(text("body_txt"), ja[0].body);
  EXPECT_EQ(text("page_txt"), "1 / " + std::to_string(n));

  EXPECT_EQ(text("goal_txt"), panel->text().goalJa) << "the goal stands above every page";
  EXPECT_EQ(clip("footer.how_to.next_btn")->lookKey(), "how_to.next_btn");

  // The button still takes the tap on the first page; it is the page index that stays at 0.
  EXPECT_TRUE(tap("footer.how_to.prev_btn"));
  EXPECT_EQ(pages().page(), 0) << "no page before the first";
  // Makes n - 1 taps, since one more on the last page would close the overlay. With four pages, i
  // runs 1, 2, 3 and ends on the page shown as "4 / 4".
  for (int i = 1; i < n; ++i) {
    ASSERT_TRUE(tap("footer.how_to.next_btn"));
    EXPECT_EQ(pages().page(), i);
    EXPECT_EQ(text("goal_txt"), panel->text().goalJa) << i;
    EXPECT_EQ(clip("footer.how_to.ppp.picture")->lookKey(), ja[static_cast<size_t>(i)].picture) << i;
  }
  EXPECT_EQ(text("title_txt"), ja[static_cast<size_t>(n - 1)].title);
  EXPECT_EQ(text("page_txt"), std::to_string(n) + " / " + std::to_string(n));
  EXPECT_EQ(clip("footer.how_to.next_btn")->lookKey(), "how_to.start_btn") << "the last page ends on はじめる";
  ASSERT_TRUE(tap("footer.how_to.prev_btn"));
  EXPECT_EQ(text("title_txt"), ja[static_cast<size_t>(n - 2)].title);
  EXPECT_EQ(clip("footer.how_to.next_btn")->lookKey(), "how_to.next_btn");
  expectClean();
}

// First launch: the pages are open when the stage arrives, before its first
// panel intro has ended; "はじめる" on the last page closes them and the
// panels take taps. Later visits open nothing by themselves.
TEST_F(HowTo, OnFirstLaunchItOpensBeforeTheRoundAndEndsOnStart) {
  start();
  startNormal();
  ASSERT_EQ(label("footer.how_to"), "on");
  EXPECT_NE(label("footer.retry"), "on") << "the intro has not ended yet";
  // Looks at the slots at this moment, without ticking, because the intro is still running.
  EXPECT_FALSE(anySlotTappableNow());
  EXPECT_TRUE(store().getBool("how_to_shoki"));
  ASSERT_TRUE(runUntil([&] { return label("footer.retry") == "on"; }));
  ASSERT_EQ(label("footer.how_to"), "on") << "still open when the panels are ready";

  const int n = pages().pageCount();
  for (int i = 1; i < n; ++i) ASSERT_TRUE(tap("footer.how_to.next_btn"));
  audio.clear();
  ASSERT_TRUE(tap("footer.how_to.next_btn"));  // はじめる
  EXPECT_EQ(label("footer.how_to"), "off");
  EXPECT_EQ(effectCount("f_push"), 1);
  EXPECT_FALSE(tap("footer.how_to.next_btn")) << "released on closing";
  ASSERT_TRUE(runUntil([&] { return label("footer.how_to") == "stay"; }));
  EXPECT_TRUE(tappable("panel.p1.p_btn"));

  // The recorders are set by hand because start() would launch the game once more. The overlay is
  // expected to stay shut now that how_to_shoki has been stored by the first visit.
  relaunch();
  root().setLinks(&links);
  root().setGameServices(&services);
  startNormal();
  ASSERT_TRUE(runUntil([&] { return label("footer.retry") == "on"; }));
  EXPECT_NE(label("footer.how_to"), "on");
  EXPECT_EQ(root().how_to_on, 0);
  expectClean();
}

// Closing takes two steps. The tap moves the clip to "off" and removes the buttons at once, but
// how_to_on stays 1 until frame 25, and the pages are gone when the clip rests on "stay".
TEST_F(HowTo, ClosingPlaysOffAndClearsTheOpenFlagOnItsWay) {
  start();
  normalRound();
  ASSERT_EQ(label("footer.how_to"), "on");
  audio.clear();
  ASSERT_TRUE(tap("footer.how_to.close_btn"));
  EXPECT_EQ(effectCount("f_push"), 1);
  EXPECT_EQ(label("footer.how_to"), "off");
  EXPECT_TRUE(clip("footer.how_to")->playing());
  EXPECT_FALSE(tap("footer.how_to.close_btn"));
  // Stops one frame early so that the single tick below pins the clearing of the flag to frame 25.
  ASSERT_TRUE(runUntilFrame("footer.how_to", 24));
  EXPECT_EQ(root().how_to_on, 1);
  stage->tick();
  EXPECT_EQ(frame("footer.how_to"), 25);
  EXPECT_EQ(root().how_to_on, 0);
  ASSERT_TRUE(runUntil([&] { return label("footer.how_to") == "stay"; }));
  EXPECT_FALSE(clip("footer.how_to")->playing());
  EXPECT_EQ(clip("footer.how_to.ppp"), nullptr);

  // Sent home directly (as the capsule draw does), it is closed all the same.
  send("footer.how_to", "on");
  ASSERT_EQ(root().how_to_on, 1);
  // This jump skips frame 25, so the flag must also be cleared on the way into "stay".
  send("footer.how_to", "stay");
  EXPECT_EQ(root().how_to_on, 0);
  expectClean();
}

TEST_F(HowTo, AnotherLanguageShowsTheEnglishPages) {
  start();
  // Marks the first visit as done, so the overlay stays shut during the intro and is opened below,
  // after the language has changed.
  root().save_F(root().S_iroiro, "how_to_shoki", true);
  normalRound();
  root().lang_i = "fr";
  send("footer.how_to", "on");
  EXPECT_EQ(label("footer.how_to.ppp"), "en");
  auto* panel = root().findAs<HowToPanel>("footer.how_to");
  EXPECT_EQ(text("title_txt"), panel->text().en[0].title);
  expectClean();
}

TEST(HowToText, TheGamesPagesAreThreeToFiveInBothLanguages) {
  HowToText t;
  std::string error;
  ASSERT_TRUE(loadHowToText(howToTextFile(), t, error)) << error;
  EXPECT_GE(t.ja.size(), HowToText::kMinPages);
  EXPECT_LE(t.ja.size(), HowToText::kMaxPages);
  EXPECT_EQ(t.ja.size(), t.en.size());
  EXPECT_FALSE(t.goalJa.empty());
  EXPECT_FALSE(t.goalEn.empty());
  // Pictures on the same pages in both languages.
  for (size_t i = 0; i < t.ja.size() && i < t.en.size(); ++i) EXPECT_EQ(t.ja[i].picture, t.en[i].picture) << i;
  // The pages speak of the round, the order, the elements, the levels and the footer.
  std::string all;
  // Joins the Japanese pages alone, as the words searched for are those of the Japanese text.
  for (auto& p : t.ja) all += p.title + p.body;
  for (const char* word : {"ラウンド", "順番", "要素", "MAX", "スキップ", "リトライ"})
    EXPECT_NE(all.find(word), std::string::npos) << word;
}

struct BadText {
  const char* name;
  const char* json;
  const char* says;  // part of the error
};

class HowToTextErrors : public ::testing::TestWithParam<BadText> {};

// A rejected text must name its source and its problem, and must not touch the caller's object.
// The single "keep" page put in beforehand would be lost or joined by others if the parser wrote
// pages before it had checked everything.
TEST_P(HowToTextErrors, AreNamedAndLeaveTheTextAlone) {
  const BadText& c = GetParam();
  HowToText t;
  t.ja = {{"keep", "me"}};
  std::string error;
  EXPECT_FALSE(parseHowToText("how_to.json", c.json, t, error));
  EXPECT_NE(error.find("how_to.json"), std::string::npos) << error;
  EXPECT_NE(error.find(c.says), std::string::npos) << error;
  ASSERT_EQ(t.ja.size(), 1u);
  EXPECT_EQ(t.ja[0].title, "keep");
}

// Joins adjacent string literals at compile time, so the argument must itself be a literal.
#define PAGE(t) "{\"title\": \"" t "\", \"body\": \"b\"}"
// Has no brackets of its own, so lists can be extended: THREE "," THREE is a list of six pages.
#define THREE PAGE("1") "," PAGE("2") "," PAGE("3")

// Each text is meant to break one rule, so that the expected message can be told from the others.
// "Mismatch" has four Japanese pages and three English ones: both counts are allowed by
// themselves, and the comparison between them is what fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, HowToTextErrors,
    ::testing::Values(
        BadText{"NotJson", "{\"ja\": [", "not valid JSON"},
        BadText{"NotAnObject", "[1, 2]", "must be an object"},
        BadText{"NoEnglish", "{\"ja\": [" THREE "]}", "\"en\" must be a list"},
        BadText{"TooFew", "{\"ja\": [" PAGE("1") "," PAGE("2") "], \"en\": [" THREE "]}", "has 2 pages"},
        BadText{"TooMany", "{\"ja\": [" THREE "," THREE "], \"en\": [" THREE "]}", "has 6 pages"},
        BadText{"Mismatch", "{\"ja\": [" THREE "," PAGE("4") "], \"en\": [" THREE "]}", "both languages"},
        BadText{"EmptyBody", "{\"ja\": [" THREE "], \"en\": [" PAGE("1") "," PAGE("2") ", {\"title\": \"3\", \"body\": \"\"}]}",
                "\"en\" page 3 needs a non-empty text \"body\""},
        BadText{"UnknownField", "{\"ja\": [" THREE "], \"en\": [" THREE "], \"fr\": []}", "unknown field \"fr\""},
        BadText{"GoalInOneLanguage", "{\"goal\": {\"ja\": \"g\"}, \"ja\": [" THREE "], \"en\": [" THREE "]}",
                "\"goal\" must give"},
        BadText{"PictureNotALook", "{\"ja\": [{\"title\": \"1\", \"body\": \"b\", \"picture\": 3}," PAGE("2") "," PAGE("3") "], \"en\": [" THREE "]}",
                "\"picture\" must name a look"},
        BadText{"UnknownPageField", "{\"ja\": [{\"title\": \"1\", \"body\": \"b\", \"img\": 1}," PAGE("2") "," PAGE("3") "], \"en\": [" THREE "]}",
                "unknown field \"img\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HowToText, AMissingFileSaysWhichAndWhy) {
  HowToText t;
  std::string error;
  // The folder is missing as well as the file, so the test needs no set-up or clean-up on disk.
  auto missing = std::filesystem::temp_directory_path() / "velk-no-such-dir" / "how_to.json";
  EXPECT_FALSE(loadHowToText(missing, t, error));
  EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
  EXPECT_TRUE(t.ja.empty());
}

TEST(HowToText, CommentsAreAllowed) {
  HowToText t;
  std::string error;
  // The line break ends the comment; without it the whole object would be part of the comment.
  EXPECT_TRUE(parseHowToText("x", "// pages\n{\"ja\": [" THREE "], \"en\": [" THREE "]}", t, error)) << error;
  EXPECT_EQ(t.en.size(), 3u);
}

}  // namespace
}  // namespace velk::testing

namespace velk::testing {
namespace {

// The open pages are modal: a tap on them does not reach the panel bar
// beneath, while the overlay's own buttons stay usable.
TEST_F(HowTo, TapsOnTheOpenPagesDoNotReachThePanelBarBeneath) {
  start();
  normalRound();
  ASSERT_EQ(label("footer.how_to"), "on");
  Clip* slot = clip("panel.p1.p_btn");
  ASSERT_NE(slot, nullptr);
  // The slot counts as tappable even while the pages cover it. The tap below therefore fails to
  // place the panel because of what lies on top, not because the slot was not ready.
  ASSERT_TRUE(stage->tappable(*slot));
  // The point is taken once and used for both taps, so the open overlay is the difference between
  // them.
  Point onSlot = slot->localToGlobal({0, 0});
  stage->tap(onSlot);
  // Gives a placement time to show before the slot is checked; a placed panel makes its slot
  // untappable, as the end of the test confirms.
  stage->ticks(30);
  EXPECT_TRUE(tappable("panel.p1.p_btn")) << "the panel was placed through the pages";
  // The close button still closes; then the same tap places the panel.
  ASSERT_TRUE(stage->tap(clip("footer.how_to.close_btn")->localToGlobal({0, 0})));
  // Waits for "stay" and not just "off", so the second tap comes after the closing has played out.
  ASSERT_TRUE(runUntil([&] { return label("footer.how_to") == "stay"; }));
  ASSERT_TRUE(tappable("panel.p1.p_btn"));
  stage->tap(onSlot);
  stage->ticks(30);
  EXPECT_FALSE(tappable("panel.p1.p_btn")) << "once closed, the slot takes the tap";
  expectClean();
}

}  // namespace
}  // namespace velk::testing
