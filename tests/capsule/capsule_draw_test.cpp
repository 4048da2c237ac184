// The capsule draw: opening and closing the screen, the choice of the
// picture, the booking of each draw, the unlock tiers and the backdrop's
// achievements.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "capsule_fixture.h"
#include "collection/capsule_state.h"

namespace velk::testing {
namespace {

using Draw = CapsuleFixture;

// Drives the capsule machine through its fixture: a test arranges coins, counts, flags and picture
// lists, opens the screen, draws, and then compares the fields of root(), the stored values and
// the clips. The collection lives both in root() and in the store, and the long run at the end
// checks after every draw that the two agree. The screen has to be open before a draw, and a test
// that opens it repeatedly closes it in between. This first list is compared as a set, since the
// draw order is random.
const TextList kFirstPool = {"p1", "p16", "p71", "p72", "p73", "p74", "p87"};
// Compared as a list with the undrawn pictures once the tier opens, so the order of the names
// matters here.
const TextList kNormal1 = {"p17", "p20", "p22", "p24", "p29", "p31", "p38"};

TEST_F(Draw, OpeningMovesTheGameAwayAndClosingBringsItBack) {
  enterNormal();
  grant(2);
  // Read before the screen opens, because opening moves the "all" clip to x = -1000 and closing
  // must bring back exactly these values.
  const double allX = root().all_x, panelX = root().panel_x;
  openScreen();
  EXPECT_EQ(root().game_joutai, GameJoutai::gacha);
  EXPECT_TRUE(root().gacha_on);
  EXPECT_EQ(stage->frameRate(), 17);
  EXPECT_EQ(root().fps_i, 17u);
  EXPECT_EQ(clip("all")->x, -1000);
  EXPECT_FALSE(clip("all")->visible);
  EXPECT_FALSE(clip("panel")->visible);
  EXPECT_FALSE(clip("coin_all.gacha_btn")->listening());

  ASSERT_TRUE(tap("footer.gacha_all.gacha.close_btn"));
  EXPECT_EQ(screen().currentLabel(), "off");
  EXPECT_EQ(root().game_joutai, GameJoutai::tsuujou);
  EXPECT_FALSE(root().gacha_on);
  EXPECT_EQ(stage->frameRate(), 21);
  EXPECT_EQ(clip("all")->x, allX);
  EXPECT_EQ(clip("panel")->x, panelX);
  EXPECT_TRUE(clip("all")->visible && clip("panel")->visible);
  EXPECT_TRUE(clip("coin_all.gacha_btn")->listening());
  EXPECT_FALSE(openArmed()) << "a closed machine offers no draw";

  // The back key closes it the same way.
  openScreen();
  stage->backKey();
  EXPECT_EQ(screen().currentLabel(), "off");
  EXPECT_EQ(clip("all")->x, allX);
  EXPECT_EQ(root().game_joutai, GameJoutai::tsuujou);
  expectClean();
}

TEST_F(Draw, WithoutCoinsNoArrowIsOffered) {
  enterNormal();
  openScreen();
  // Time for an arrow that is merely late to appear; a check right after opening could miss it.
  stage->ticks(100);
  EXPECT_FALSE(openArmed());
  EXPECT_FALSE(root().gacha_open_ready);
  grant(1);
  // The coin is granted while the screen is open, so the screen is closed and opened again before
  // the draw.
  ASSERT_TRUE(tap("footer.gacha_all.gacha.close_btn"));
  openScreen();
  drawOnce();
  EXPECT_EQ(root().local_G_coin_i, 0u);
  stage->ticks(100);
  EXPECT_FALSE(openArmed()) << "the last coin spent, the arrow is not offered again";
  expectClean();
}

TEST_F(Draw, TheFirstSevenDrawsGiveTheFirstPoolOnceEachThenTheNextTierOpens) {
  enterNormal();
  grant(8);
  openScreen();
  std::vector<std::string> drawn;
  for (int i = 0; i < 7; ++i) {
    drawn.push_back(drawOnce());
    // The tier must stay shut through the sixth draw; the seventh, at i = 6, is left out because
    // it opens it.
    if (i < 6) EXPECT_FALSE(store().getBool("normal1Arr_kaihou")) << "after draw " << i + 1;
  }
  // Seven draws that fill a set of seven names cannot hold a repeat.
  EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()), std::set<std::string>(kFirstPool.begin(), kFirstPool.end()));
  EXPECT_NE(drawn, kFirstPool) << "the order is random";
  EXPECT_TRUE(store().getBool("normal1Arr_kaihou"));
  EXPECT_EQ(root().local_kaihouArr_mada, kNormal1);
  EXPECT_TRUE(root().local_normal_saishoArr_mada.empty());
  EXPECT_EQ(root().local_G_get_i, 7u);
  // Seven new pictures at 10 points each make 70, which also needs the score to start at 0.
  EXPECT_EQ(root().local_score, 70u);
  expectClean();
}

TEST_F(Draw, ADuplicateCanComeWhileUndrawnPicturesRemain) {
  enterNormal();
  // Enough for the 7 draws of the first pool and the 30 at most that follow.
  grant(40);
  openScreen();
  for (int i = 0; i < 7; ++i) drawOnce();
  int duplicates = 0, draws = 0;
  while (!root().local_kaihouArr_mada.empty() && draws < 30) {
    // Taken before the draw, because a new picture leaves the undrawn list during it.
    size_t undrawn = root().local_kaihouArr_mada.size();
    std::string name = drawOnce();
    ++draws;
    // The count is read after the draw: 1 means the picture was new, anything above is a
    // duplicate.
    if (root().getCount(pictureNumber(name)) > 1) {
      ++duplicates;
      EXPECT_EQ(root().local_kaihouArr_mada.size(), undrawn) << "a duplicate leaves the undrawn list alone";
    }
  }
  EXPECT_GT(duplicates, 0) << "no duplicate in " << draws << " draws with undrawn pictures left";
  // Seven pictures drawn without a repeat would take exactly 7 draws.
  EXPECT_GT(draws, 7);
  expectClean();
}

TEST_F(Draw, PlacementTiersFallOnTheExactCountsOnlyBelowTheSecretClear) {
  struct Case {
    GameMode mode;
    unsigned panels;
    int64_t before;  // placements counted so far
    int cong;
    const char* opens;  // "" for none
  };
  // Each row makes one call. In normal mode a count of 39 opens the first tier while 38 and 40
  // open nothing, so the check is for equality, not for a minimum. The rows with cong_lvl 2 or 3
  // use counts that would open a tier at a lower level.
  const Case cases[] = {
      {GameMode::tsuujou, 8, 38, 0, ""},
      {GameMode::tsuujou, 8, 39, 0, "normal1Arr_kaihou"},
      {GameMode::tsuujou, 8, 40, 1, ""},
      {GameMode::tsuujou, 8, 79, 1, "normal2Arr_kaihou"},
      {GameMode::tsuujou, 8, 80, 0, ""},
      {GameMode::tsuujou, 8, 39, 2, ""},
      {GameMode::tsuujou, 8, 79, 3, ""},
      {GameMode::himitsu, 5, 24, 1, "secret1Arr_kaihou"},
      {GameMode::himitsu, 5, 23, 1, ""},
      {GameMode::himitsu, 5, 49, 0, "secret2Arr_kaihou"},
      {GameMode::himitsu, 5, 50, 1, ""},
      {GameMode::himitsu, 5, 24, 2, ""},
  };
  enterNormal();
  const char* flags[] = {"normal1Arr_kaihou", "normal2Arr_kaihou", "secret1Arr_kaihou", "secret2Arr_kaihou"};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(toText(c.mode)) + " after " + std::to_string(c.before) + ", cong_lvl " + std::to_string(c.cong));
    auto& r = root();
    // All rows run on one game, so a flag opened by an earlier row would otherwise still be set.
    for (const char* f : flags) setFlag(f, false);
    setNumber("cong_lvl", c.cong);
    r.mode_i = c.mode;
    r.panel_i = c.panels;
    // Both counters get the same value, so only the mode and the panel count tell the stages
    // apart.
    r.local_tsuujou_panel_push_i = r.local_himitsu_panel_push_i = static_cast<unsigned>(c.before);
    r.kaihou_panel_F();
    // All four flags are compared, so opening a wrong tier fails too; with "" no name matches and
    // every flag must be false.
    for (const char* f : flags) EXPECT_EQ(store().getBool(f), std::string(f) == c.opens) << f;
  }
}

TEST_F(Draw, AHundredPicturesScoreTheCollectionOnceAndCountsStopAt101) {
  enterNormal();
  auto& r = root();
  TextList all;
  for (int n = 1; n <= 100; ++n) all.push_back("p" + std::to_string(n));
  // Every picture is in the collection's list but only p1 is still undrawn, so the next draw has
  // to be p1.
  setCollection(all, {"p1"}, {"p1"});
  setFlag("normal1Arr_kaihou", true);
  // The count of picture n sits at index n - 1; p1 at index 0 is left out.
  for (int n = 2; n <= 100; ++n) r.local_getArr[n - 1] = 1;
  setCount(100, 1);
  // One short of the full collection, in the field and in the store, so that a single new picture
  // makes it 100.
  r.local_G_get_i = 99;
  r.save_F(r.S_iroiro, "G_get_i", int64_t{99});
  // Without every one of these scenes the backdrop would stay at h9 even with 100 pictures.
  for (const char* k : kSidePathPictures) setFlag(std::string("waki_") + k, true);
  // One coin for each of the three draws below.
  grant(3);
  openScreen();
  const unsigned before = r.local_score;
  EXPECT_EQ(drawOnce(), "p1");
  EXPECT_EQ(r.local_G_get_i, 100u);
  EXPECT_EQ(store().getInt("cong_lvl"), 3);
  // 10 points for a new picture and 100000000 for the complete collection.
  EXPECT_EQ(r.local_score, before + 10 + 100000000u);
  EXPECT_EQ(clip("footer.gacha_all.gacha.haikei")->currentLabel(), "h10");
  EXPECT_NE(std::find(services.unlocked.begin(), services.unlocked.end(), "achievement_gacha_100"), services.unlocked.end());

  // Nothing is undrawn any more, so this draw is a duplicate: 5 points and no second bonus.
  drawOnce();
  EXPECT_EQ(r.local_G_get_i, 100u);
  EXPECT_EQ(r.local_score, before + 10 + 100000000u + 5) << "the collection scores once";

  // A count at 101 stays there.
  setCollection({"p5"}, {}, {});
  setCount(5, 101);
  setNumber("cong_lvl", 3);
  drawOnce();
  EXPECT_EQ(r.getCount(5), 101);
  EXPECT_EQ(store().getIntList("get_arr")[4], 101);
  EXPECT_EQ(r.local_G_get_i, 100u);
  expectClean();
}

TEST_F(Draw, TheBackdropUnlocksTheAchievementOfItsTens) {
  struct Case {
    unsigned got;
    bool allScenes;
    const char* state;
    const char* achievement;  // nullptr: none
  };
  // The state follows the tens: 57 / 10 gives h5, and 9 gives h0, which has no achievement. 100
  // without every scene is held at h9.
  const Case cases[] = {
      {9, false, "h0", nullptr},
      {10, false, "h1", "achievement_gacha_10"},
      {57, false, "h5", "achievement_gacha_50"},
      {99, false, "h9", "achievement_gacha_90"},
      {100, false, "h9", "achievement_gacha_90"},
      {100, true, "h10", "achievement_gacha_100"},
  };
  enterNormal();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.got) + (c.allScenes ? " with every scene" : ""));
    root().local_G_get_i = c.got;
    for (const char* k : kSidePathPictures) setFlag(std::string("waki_") + k, c.allScenes);
    // Cleared before opening, so the list holds only what this opening unlocks.
    services.unlocked.clear();
    openScreen();
    EXPECT_EQ(clip("footer.gacha_all.gacha.haikei")->currentLabel(), c.state);
    if (c.achievement) EXPECT_EQ(services.unlocked, std::vector<std::string>{c.achievement});
    else EXPECT_TRUE(services.unlocked.empty());
    ASSERT_TRUE(tap("footer.gacha_all.gacha.close_btn"));
  }

  // Every draw enters the state again: a duplicate that leaves the tens as
  // they were unlocks their achievement once more, a new picture that
  // reaches the next tens unlocks that one.
  struct DrawCase {
    unsigned got;
    int count;  // of the drawn picture before the draw
    const char* state;
    const char* achievement;
  };
  // A drawn count of 0 makes the picture new, so 59 becomes 60 and the state moves to h6; with a
  // count of 1 or 4 the draw is a duplicate and the total stays.
  const DrawCase draws[] = {
      {57, 1, "h5", "achievement_gacha_50"},
      {59, 0, "h6", "achievement_gacha_60"},
      {60, 4, "h6", "achievement_gacha_60"},
  };
  for (const auto& d : draws) {
    SCOPED_TRACE(std::to_string(d.got) + " collected, drawn count " + std::to_string(d.count));
    root().local_G_get_i = d.got;
    setCollection({"p1"}, {}, {});
    setCount(1, d.count);
    grant(1);
    openScreen();
    // Cleared after opening this time, because opening unlocks an achievement by itself and only
    // the draw's own is wanted.
    services.unlocked.clear();
    ASSERT_EQ(drawOnce(), "p1");
    EXPECT_EQ(clip("footer.gacha_all.gacha.haikei")->currentLabel(), d.state);
    EXPECT_EQ(services.unlocked, std::vector<std::string>{d.achievement});
    ASSERT_TRUE(tap("footer.gacha_all.gacha.close_btn"));
  }
  // The last row of the first table left every scene flag set, so nothing is outstanding until one
  // flag is cleared.
  root().wakimichi_check_F();
  EXPECT_EQ(root().wakimichi_nokori, 0);
  setFlag("waki_p58", false);
  root().wakimichi_check_F();
  EXPECT_EQ(root().wakimichi_nokori, 1);
}

TEST_F(Draw, TheBackKeyDoesNothingWhileADrawRuns) {
  enterNormal();
  grant(2);
  openScreen();
  // The draw is started by hand, so that the test has control while it is still running.
  ASSERT_TRUE(runUntil([&] { return openArmed(); }));
  ASSERT_TRUE(tap(kOpenBtn));
  EXPECT_EQ(root().game_joutai, GameJoutai::gacha_now);
  int presses = 0;
  // The condition also does the work: at each box frame divisible by 7 it presses the back key,
  // and it ends the wait once gacha_chu is off.
  ASSERT_TRUE(runUntil(
      [&] {
        if (!root().gacha_chu) return true;
        if (box().currentFrame() % 7 == 0) {
          stage->backKey();
          ++presses;
          EXPECT_TRUE(isOpen()) << "closed at box frame " << box().currentFrame();
          EXPECT_TRUE(root().gacha_on);
        }
        return false;
      },
      2000));
  // Makes sure the key really was pressed several times during the draw; with no presses the
  // checks above would prove nothing.
  EXPECT_GT(presses, 5);
  EXPECT_TRUE(isOpen());
  EXPECT_EQ(root().game_joutai, GameJoutai::gacha);
  stage->backKey();
  EXPECT_FALSE(isOpen());
  expectClean();
}

TEST_F(Draw, ThreeHundredSeededDrawsKeepTheCollectionConsistent) {
  enterNormal();
  grant(300);
  openScreen();
  auto& r = root();
  // Later tiers come into the draw as the player would open them.
  int draws = 0;
  for (; draws < 300; ++draws) {
    if (draws == 40) {
      setNumber("cong_lvl", 1);
      r.kaihou_F("local_normal_wakimichiArr");
      r.kaihou_F("local_secret_saishoArr");
    }
    if (draws == 150) {
      setNumber("cong_lvl", 2);
      r.kaihou_F("local_secret_wakimichiArr");
    }
    const unsigned purse = r.local_G_coin_i;
    std::string name = drawOnce();
    // ASSERT stops here, since the checks below need a picture's name.
    ASSERT_FALSE(name.empty()) << "draw " << draws;
    SCOPED_TRACE("draw " + std::to_string(draws + 1) + ": " + name);

    unsigned nonZero = 0;
    for (auto c : r.local_getArr) nonZero += c != 0;
    // The running total must equal the number of pictures with a count above zero, however often
    // each was drawn.
    ASSERT_EQ(r.local_G_get_i, nonZero);
    ASSERT_LE(r.local_G_get_i, 100u);
    // Rebuilt from the counts in the order of the open list, so the kept list must match in order
    // as well as in content.
    TextList undrawn;
    for (const auto& p : r.local_kaihouArr)
      if (r.getCount(pictureNumber(p)) == 0) undrawn.push_back(p);
    ASSERT_EQ(r.local_kaihouArr_mada, undrawn);
    // A set drops repeats, so equal sizes mean that no picture was added to the list twice.
    ASSERT_EQ(std::set<std::string>(r.local_kaihouArr.begin(), r.local_kaihouArr.end()).size(),
              r.local_kaihouArr.size());
    // Written as a sum to avoid an unsigned subtraction: from 300 coins at least 299 must remain,
    // and a draw may also leave the purse unchanged or fuller.
    ASSERT_GE(r.local_G_coin_i + 1, purse) << "one coin per draw at most";
    ASSERT_EQ(store().getInt("G_coin_i"), r.local_G_coin_i);
    ASSERT_EQ(store().getIntList("get_arr"), r.local_getArr);
    ASSERT_EQ(store().getTextList("kaihouArr"), r.local_kaihouArr);
    ASSERT_EQ(store().getTextList("kaihouArr_mada"), r.local_kaihouArr_mada);
    ASSERT_EQ(store().getTextList("normal_saishoArr_mada"), r.local_normal_saishoArr_mada);
    ASSERT_EQ(store().getInt("G_get_i"), r.local_G_get_i);
    ASSERT_EQ(store().getText("G_page_C"), book().p_C_now);
    if (r.local_G_coin_i == 0) break;
  }
  // If each draw costs its coin, the 300th runs at draws = 299 and the break skips the increment;
  // if coins remain, the loop ends at 300.
  EXPECT_GE(draws, 299);
  EXPECT_TRUE(store().getBool("normal2Arr_kaihou")) << "the draws themselves opened the second tier";
  expectClean();
}

}  // namespace
}  // namespace velk::testing
