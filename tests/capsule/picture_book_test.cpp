// The picture book: the ring of pages under swipes, the automatic scroll of
// a draw, the duplicate view and counters with their coins, the side-path
// pictures and the hint window.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "capsule_fixture.h"
#include "collection/capsule_state.h"
#include "collection/picture_book_counter.h"
#include "collection/picture_book_hint.h"
#include "collection/picture_book_picture.h"

namespace velk::testing {
namespace {

// Drives the picture book through taps, swipes and frame ticks, then reads the outcome from the
// clips, the store and the recorded sounds. Tests set the collection and counts first, open the
// screen, and act on the page in the centre, CCC. expectRing compares the three page names in the
// store, so it belongs after a swipe or scroll has settled. Tests that check sounds clear the
// audio record just before the step they measure.
struct Book : CapsuleFixture {
  // The neighbours wrap at both ends of 1 to 7: with p7 in the centre the left must be p6 and the
  // right p1. The ASSERT leaves just this helper, and the calling test runs on.
  void expectRing() {
    int c = pictureNumber(store().getText("G_page_C"));
    int l = pictureNumber(store().getText("G_page_L"));
    int rr = pictureNumber(store().getText("G_page_R"));
    ASSERT_GE(c, 1);
    EXPECT_EQ(l, c == 1 ? 7 : c - 1);
    EXPECT_EQ(rr, c == 7 ? 1 : c + 1);
  }
  std::string shownPage() { return std::string(clip("footer.gacha_all.page.CCC")->currentLabel()); }
  // Waits for two things, the end of the movement and the new centre page reaching the store,
  // since either alone could leave the next swipe or a relaunch with the old page. The extra tick
  // is the frame in which the buttons listen again.
  void swipeAndSettle(double dx) {
    stage->swipe(dx);
    ASSERT_TRUE(runUntil([&] { return !book().swipe_chu && store().getText("G_page_C") == book().p_C_now; }, 50));
    stage->tick();
  }
  std::vector<std::string> effects() { return audio.effectsPlayed(); }
};

TEST_F(Book, SwipesTurnTheRingOfSevenPages) {
  enterNormal();
  openScreen();
  EXPECT_EQ(shownPage(), "p1");
  swipeAndSettle(120);  // finger to the right: the lower page
  EXPECT_EQ(shownPage(), "p7");
  expectRing();
  swipeAndSettle(-120);
  EXPECT_EQ(shownPage(), "p1");
  swipeAndSettle(-120);
  swipeAndSettle(-120);
  EXPECT_EQ(shownPage(), "p3");
  expectRing();
  // Four turns to the left from p3 pass p4, p5 and p6 and end on p7, the last page before the ring
  // closes.
  for (int i = 0; i < 4; ++i) swipeAndSettle(-90);
  EXPECT_EQ(shownPage(), "p7");
  swipeAndSettle(-90);
  EXPECT_EQ(shownPage(), "p1") << "left on p7 comes round to p1";
  expectRing();
  EXPECT_EQ(clip("footer.gacha_all.page.CCC")->x, 0);
  EXPECT_FALSE(clip("footer.gacha_all.page.LLL")->visible);
  EXPECT_EQ(root().stage_quality, "best");

  // The book opens again on the page saved last, also after a new launch.
  swipeAndSettle(80);
  // The swipe to the right just before this moved p1 to p7, so p7 is the page the new launch must
  // find in the store.
  relaunch();
  installScreen();
  startNormal();
  openScreen();
  EXPECT_EQ(shownPage(), "p7");
  expectRing();
  expectClean();
}

// The coin is granted before the screen opens because openScreen waits for the open arrow when the
// purse is not empty. That way the swipe is seen to disarm an arrow that was listening.
TEST_F(Book, ASwipeMovesAtFallingSpeedAndRearmsTheButtonsAfterIt) {
  enterNormal();
  grant(1);
  openScreen();
  stage->swipe(100);
  EXPECT_TRUE(book().swipe_chu);
  EXPECT_EQ(root().stage_quality, "autolow");
  EXPECT_FALSE(openArmed());
  EXPECT_FALSE(clip("footer.gacha_all.gacha.close_btn")->listening());
  EXPECT_FALSE(clip("footer.gacha_all.page.daburi_btn")->listening());
  std::vector<double> xs;
  while (book().swipe_chu) {
    stage->tick();
    xs.push_back(clip("footer.gacha_all.page.CCC")->x);
    // Bounds the loop, so a swipe that never ends fails the test instead of hanging it.
    ASSERT_LT(xs.size(), 20u);
  }
  ASSERT_GE(xs.size(), 3u);
  // The first frame moves 190 and the second 0.7 of that, 133, which puts the page at 323.
  EXPECT_DOUBLE_EQ(xs[0], 190);
  EXPECT_DOUBLE_EQ(xs[1] - xs[0], 190 * 0.7);
  EXPECT_EQ(clip("footer.gacha_all.page.LLL")->x, 0);
  // The buttons are not expected back in the frame that ends the swipe but in the one after it.
  stage->tick();
  EXPECT_TRUE(openArmed());
  EXPECT_TRUE(clip("footer.gacha_all.gacha.close_btn")->listening());
  EXPECT_TRUE(clip("footer.gacha_all.page.daburi_btn")->listening());
  expectClean();
}

// The open arrow comes up a few frames after the screen opens; a swipe made
// at once is still moving when it does, and the draw it starts must keep the
// close and duplicate buttons shut until the draw itself ends.
TEST_F(Book, ADrawStartedWhileASwipeStillMovesKeepsTheButtonsShutToItsEnd) {
  // With a count of 2 and p1 as the one picture in the list, this draw brings the count to 3. The
  // purse goes from 1 to 0 for the draw and back to 1 from the counter.
  enterNormal();
  setCount(1, 2);  // the third draw of p1 pays a coin from its counter
  setCollection({"p1"}, {}, {});
  setFlag("normal1Arr_kaihou", true);
  grant(1);
  // Tapped directly rather than through openScreen, which would wait for the arrow and so lose the
  // moment when the swipe and the arrow overlap.
  ASSERT_TRUE(tap("coin_all.gacha_btn"));
  ASSERT_FALSE(openArmed());
  stage->swipe(-100);
  ASSERT_TRUE(runUntil([&] { return openArmed(); }, 20));
  ASSERT_TRUE(book().swipe_chu) << "the arrow came up while the page moves";
  ASSERT_TRUE(tap(kOpenBtn));
  ASSERT_TRUE(runUntil([&] { return !book().swipe_chu; }, 20));
  // Two frames go past the point where a plain swipe would arm the buttons again, so a re-arm that
  // ignores the running draw would show here.
  stage->ticks(2);
  EXPECT_TRUE(root().gacha_chu);
  EXPECT_FALSE(clip("footer.gacha_all.gacha.close_btn")->listening());
  EXPECT_FALSE(clip("footer.gacha_all.page.daburi_btn")->listening());
  EXPECT_FALSE(tap("footer.gacha_all.gacha.close_btn"));
  ASSERT_TRUE(runUntil([&] { return !root().gacha_chu && box().currentFrame() == 1; }, 2000));
  EXPECT_EQ(root().getCount(1), 3);
  EXPECT_EQ(root().local_G_coin_i, 1u) << "the draw's coin paid, the counter's coin given";
  EXPECT_TRUE(clip("footer.gacha_all.gacha.close_btn")->listening());
  EXPECT_TRUE(clip("footer.gacha_all.page.daburi_btn")->listening());
  expectClean();
}

// From p1 to p6 the way down the ring takes two steps, by p7, while the way up would take five.
// The test records the centre page's movement frame by frame and splits it into steps afterwards.
TEST_F(Book, ADrawOnAnotherPageScrollsTheShorterWayAndSlowsOnTheLastStep) {
  enterNormal();
  setCollection({"p80"}, {"p80"}, {"p80"});  // a picture of page 6
  grant(1);
  openScreen();
  ASSERT_EQ(shownPage(), "p1");
  ASSERT_TRUE(runUntil([&] { return openArmed(); }));
  ASSERT_TRUE(tap(kOpenBtn));
  ASSERT_TRUE(runUntil([&] { return book().scroll_chu; }, 200));
  std::vector<std::string> pages{shownPage()};
  std::vector<double> steps;
  // Holds the page's previous position, so that each entry in steps is a distance per frame. It
  // returns to 0 with the page at the end of a step, and the next distance is again measured from
  // rest.
  double last = 0;
  while (book().scroll_chu) {
    stage->tick();
    double x = clip("footer.gacha_all.page.CCC")->x;
    if (x == 0) {
      if (pages.back() != shownPage()) pages.push_back(shownPage());
      // The value -1 is a marker, not a distance: this scroll moves the page to the right, so real
      // distances are positive.
      steps.push_back(-1);  // a step ended
    } else {
      steps.push_back(x - last);
    }
    last = x;
    ASSERT_LT(steps.size(), 40u);
  }
  EXPECT_EQ(pages, (std::vector<std::string>{"p1", "p7", "p6"}));
  // First step: 167 a frame, three frames; the last step slows.
  ASSERT_GE(steps.size(), 5u);
  EXPECT_DOUBLE_EQ(steps[0], 167);
  EXPECT_DOUBLE_EQ(steps[1], 167);
  // Finds the first marker and goes one past it, to the opening frame of the second and last step.
  // Its distances should be 167, then 116.9, then 81.83.
  auto lastStep = std::find(steps.begin(), steps.end(), -1.0) + 1;
  ASSERT_LT(lastStep + 2, steps.end());
  EXPECT_DOUBLE_EQ(lastStep[0], 167);
  EXPECT_NEAR(lastStep[1], 167 * 0.7, 1e-9);
  EXPECT_NEAR(lastStep[2], 167 * 0.49, 1e-9);
  EXPECT_EQ(box().currentFrame() <= 73, true) << "the box waits for the page";
  ASSERT_TRUE(runUntil([&] { return !root().gacha_chu; }, 600));
  EXPECT_EQ(store().getText("G_page_C"), "p6");
  EXPECT_EQ(clip("footer.gacha_all.page.CCC.ppp6.p80")->currentLabel(), "hamekomi");
  expectRing();
  expectClean();
}

// Covers the button on a page with nothing drawn, then with counts of 7, 42 and 100, then switched
// off again. The fourth picture stays undrawn to show that the view skips it.
TEST_F(Book, TheDuplicateButtonShowsTheCountsOfDrawnPicturesOnly) {
  enterNormal();
  openScreen();
  audio.clear();
  // Nothing drawn on page 1: nothing changes, nothing sounds.
  ASSERT_TRUE(tap("footer.gacha_all.page.daburi_btn"));
  EXPECT_FALSE(book().daburi_state);
  EXPECT_TRUE(effects().empty());
  EXPECT_EQ(clip("footer.gacha_all.page.CCC.ppp1.p1.daburi")->currentLabel(), "stay");

  // Drawn pictures show their counts, two digits, the flower from 100.
  setCount(1, 7);
  setCount(2, 42);
  setCount(3, 100);
  // The counts were changed while the screen was open, so it is closed and opened again before the
  // view is tried.
  ASSERT_TRUE(tap("footer.gacha_all.gacha.close_btn"));
  openScreen();
  audio.clear();
  ASSERT_TRUE(tap("footer.gacha_all.page.daburi_btn"));
  EXPECT_TRUE(book().daburi_state);
  EXPECT_EQ(effects(), std::vector<std::string>{"egg_go"});
  stage->ticks(20);
  // Joins the tens field n2 and the units field n1, so 7 reads as 07. The path is fixed to ppp1,
  // so it serves pictures of page 1 alone.
  auto digits = [&](int n) {
    std::string base = "footer.gacha_all.page.CCC.ppp1.p" + std::to_string(n) + ".daburi.suuzi.";
    return static_cast<TextField*>(clip(base + "n2.n_txt"))->text + static_cast<TextField*>(clip(base + "n1.n_txt"))->text;
  };
  EXPECT_EQ(digits(1), "07");
  EXPECT_EQ(digits(2), "42");
  EXPECT_EQ(clip("footer.gacha_all.page.CCC.ppp1.p3.daburi.suuzi")->currentLabel(), "flower");
  EXPECT_EQ(clip("footer.gacha_all.page.CCC.ppp1.p4.daburi")->currentLabel(), "stay");
  audio.clear();
  ASSERT_TRUE(tap("footer.gacha_all.page.daburi_btn"));
  EXPECT_FALSE(book().daburi_state);
  EXPECT_EQ(effects(), std::vector<std::string>{"f_push"});
  stage->ticks(20);
  EXPECT_EQ(clip("footer.gacha_all.page.CCC.ppp1.p1.daburi")->currentLabel(), "stay");
  // The counts 42 and 100 are ones that pay when a draw reaches them; looking at them must leave
  // the purse at 0.
  EXPECT_EQ(root().local_G_coin_i, 0u) << "the view pays nothing";
  expectClean();
}

// The count after the draw decides: 2 becomes 3 and pays 1, 9 becomes 10 and pays nothing, 99
// becomes 100 and pays 9. Beyond that the count stops at 101, which is no multiple of three, so
// nothing more is paid.
TEST_F(Book, RepeatedDrawsPayAtEveryThirdAndNineAtTheHundredth) {
  struct Case {
    int before;  // the count before the draw
    unsigned pays;
  };
  const Case cases[] = {{1, 0}, {2, 1}, {3, 0}, {5, 1}, {9, 0}, {29, 1}, {59, 1}, {98, 1}, {99, 9}, {100, 0}, {101, 0}};
  enterNormal();
  setNumber("cong_lvl", 2);  // no tier left to open
  setFlag("normal1Arr_kaihou", true);
  grant(1);
  openScreen();
  // Each count straight away, then again with the counts looked at (the
  // duplicate view on, and off again by the draw) just before the draw: a
  // counter left on its flower by the view must bloom again for the draw.
  for (bool lookFirst : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE("count " + std::to_string(c.before) + (lookFirst ? ", counts looked at first" : ""));
      // The lists and the count are set afresh for every case, so no case depends on what the draw
      // before it did to them.
      setCollection({"p16"}, {}, {});
      setCount(16, c.before);
      grant(1);
      const unsigned purse = root().local_G_coin_i;
      if (lookFirst) {
        ASSERT_EQ(book().p_C_now, "p2") << "the page of p16 is shown";
        ASSERT_TRUE(tap("footer.gacha_all.page.daburi_btn"));
        ASSERT_TRUE(book().daburi_state);
        stage->ticks(20);
      }
      audio.clear();
      ASSERT_EQ(drawOnce(), "p16");
      // The purse was read after the grant, so the draw's own coin comes off first. A purse of 2
      // with a count of 2 before the draw ends at 2 - 1 + 1 = 2.
      EXPECT_EQ(root().local_G_coin_i, purse - 1 + c.pays);
      EXPECT_EQ(root().getCount(16), std::min(c.before + 1, 101));
      auto fx = effects();
      // The pay sound goes with the single coin only; the nine coins of the hundredth draw come
      // with sp_get, which also sounds for draws past it.
      EXPECT_EQ(std::count(fx.begin(), fx.end(), "pay"), c.pays == 1 ? 1 : 0);
      EXPECT_EQ(std::count(fx.begin(), fx.end(), "sp_get"), c.before >= 99 ? 1 : 0);
      EXPECT_EQ(std::count(fx.begin(), fx.end(), "daburi_on"), 1);
      EXPECT_TRUE(clip("footer.gacha_all.page.daburi_btn")->listening()) << "the pop-in ended";
    }
  }
  expectClean();
}

// Two stored values select the state: a count of 0 gives the empty one, a count of 1 the grey one
// with its hint, and the waki_p23 flag on top of that count the plain one.
TEST_F(Book, ASidePathPictureIsEmptyThenGreyWithAHintThenPlain) {
  enterNormal();
  const char* p23 = "footer.gacha_all.page.CCC.ppp2.p23";
  const char* hint = "footer.gacha_all.page.CCC.ppp2.p23.hint_btn";
  // The page is saved before the screen opens because the book starts on the saved page. An open
  // screen has to be closed first, or its button could not open it anew.
  auto reopenOnPage2 = [&] {
    root().save_F(root().S_iroiro, "G_page_C", std::string("p2"));
    if (isOpen()) ASSERT_TRUE(tap("footer.gacha_all.gacha.close_btn"));
    openScreen();
  };
  reopenOnPage2();
  auto* pic = root().findAs<SidePathPictureClip>(p23);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->currentLabel(), "stay");
  EXPECT_EQ(pic->grey, 0);
  EXPECT_FALSE(tap(hint));

  setCount(23, 1);
  reopenOnPage2();
  // The clip is looked up again after each reopening, so no check depends on a pointer taken from
  // the earlier showing.
  pic = root().findAs<SidePathPictureClip>(p23);
  EXPECT_EQ(pic->currentLabel(), "on");
  EXPECT_TRUE(pic->wakimichi_on);
  EXPECT_EQ(pic->grey, 1);
  EXPECT_NEAR(clip(std::string(p23) + ".kage")->alpha, 60.0 / 255, 1e-9);
  audio.clear();
  ASSERT_TRUE(tap(hint));
  EXPECT_EQ(effects(), std::vector<std::string>{"egg_go"});
  Clip* window = clip("footer.gacha_all.hint_w");
  EXPECT_EQ(window->currentLabel(), "p23");
  EXPECT_TRUE(window->visible);
  EXPECT_FALSE(static_cast<TextField*>(clip("footer.gacha_all.hint_w.hint_txt"))->text.empty());
  ASSERT_TRUE(tap("footer.gacha_all.hint_w"));
  EXPECT_EQ(window->currentLabel(), "stay");
  EXPECT_FALSE(window->visible);

  setFlag("waki_p23", true);
  reopenOnPage2();
  pic = root().findAs<SidePathPictureClip>(p23);
  EXPECT_EQ(pic->currentLabel(), "on");
  EXPECT_FALSE(pic->wakimichi_on);
  EXPECT_EQ(pic->grey, 0);
  EXPECT_FALSE(tap(hint));
  expectClean();
}

// The saved page and the drawn picture p16 are both on p2, so p20 stays in the centre while the
// draw runs. Its count of 1 without a waki flag is the state that offers a hint.
TEST_F(Book, HintsWaitWhileADrawRuns) {
  enterNormal();
  setCount(20, 1);
  root().save_F(root().S_iroiro, "G_page_C", std::string("p2"));
  setCollection({"p16"}, {}, {});
  setFlag("normal1Arr_kaihou", true);
  setNumber("cong_lvl", 2);
  grant(1);
  openScreen();
  ASSERT_TRUE(runUntil([&] { return openArmed(); }));
  ASSERT_TRUE(tap(kOpenBtn));
  stage->ticks(10);
  // The tap's result is left unchecked, since what counts is that the hint window stays shut.
  tap("footer.gacha_all.page.CCC.ppp2.p20.hint_btn");
  EXPECT_EQ(clip("footer.gacha_all.hint_w")->currentLabel(), "stay");
  expectClean();
}

TEST_F(Book, EveryHintTextIsThereAndABadFileLosesNothingElse) {
  const auto& texts = hintTexts(nullptr);
  for (const char* name : kSidePathPictures) {
    ASSERT_TRUE(texts.count(name)) << name;
    // The size is in bytes: in UTF-8 a kana or common kanji takes three, so seven such characters
    // are enough to pass.
    EXPECT_GT(texts.at(name).size(), 20u) << name;
  }
  auto file = std::filesystem::temp_directory_path() / "velk-hints-test.json";
  {
    std::ofstream out(file);
    out << R"({"p20": "ひとつめ", "p23": 5})";
  }
  Diagnostics diag;
  auto some = loadHintTexts(file, &diag);
  // The number under p23 is dropped while p20 survives. The size is checked before some["p20"] is
  // read, because that operator would add a missing entry.
  EXPECT_EQ(some.size(), 1u);
  EXPECT_EQ(some["p20"], "ひとつめ");
  {
    std::ofstream out(file);
    out << "{ not json";
  }
  EXPECT_TRUE(loadHintTexts(file, &diag).empty());
  std::filesystem::remove(file);
  // A missing file gives an empty map, just as the unparsable one did.
  EXPECT_TRUE(loadHintTexts(file, &diag).empty());
}

// The puff is counted as a child of the root, as the last one and so on top. Its reference must
// not be used after the seventeenth tick, when it has removed itself; from there the number of
// children is the evidence.
TEST_F(Book, PuffsAppearOnTopAndRemoveThemselves) {
  enterNormal();
  size_t before = root().children().size();
  root().dupli_basun(120, 300);
  stage->drain();
  ASSERT_EQ(root().children().size(), before + 1);
  Clip& puff = *root().children().back();
  EXPECT_EQ(puff.x, 120);
  EXPECT_EQ(puff.currentLabel(), "on");
  EXPECT_TRUE(puff.visible);
  stage->ticks(16);  // frames 2 .. 18
  EXPECT_EQ(root().children().size(), before + 1);
  stage->tick();
  EXPECT_EQ(root().children().size(), before);
  expectClean();
}

}  // namespace
}  // namespace velk::testing
