// The retry, also in the middle of a turn, and the endings' footer state.
#include <gtest/gtest.h>

#include "round_fixture.h"

namespace velk::testing {
namespace {

// Plays rounds on the scripted fixture world to check what a retry resets and how the footer looks
// after each ending. The script decides how long an element's appearance lasts and which ending
// the finale goes to, and its log tells which clips acted. Settings that the elements read while
// being built must be in the script before the round starts.
struct Retry : RoundFixture {};

TEST_F(Retry, ARetryInTheMiddleOfATurnFreezesTheWorldAndStartsAFreshRound) {
  // The appearance starts at frame 3 and hands on at 3 + 40 = 43, which leaves the turn open long
  // enough to retry inside it.
  script.appear[6] = 40;
  startNormalRound();
  ASSERT_TRUE(placeAndRun(2));
  ASSERT_TRUE(tapSlot(*stage, 6));
  ASSERT_TRUE(runUntil([&] { return clip("all.p6")->currentLabel() == "on"; }));
  // The new world has the same name "all", so only the uid tells the two apart.
  uint64_t oldWorld = clip("all")->uid();
  root().retry_F();
  stage->drain();
  EXPECT_EQ(clip("footer.f_skip")->currentLabel(), "off");
  EXPECT_EQ(clip("footer.retry")->currentLabel().substr(0, 3), "off");
  EXPECT_TRUE(root().junban.empty());
  // Frozen behind the curtain, then rebuilt.
  ASSERT_TRUE(runUntil([&] { return clip("all") && clip("all")->uid() != oldWorld; }));
  ASSERT_TRUE(waitTappable());
  EXPECT_TRUE(allSlotsTappable());
  EXPECT_EQ(world().kkk, 0u);
  EXPECT_EQ(root().panel_zumi_i, 0u);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(root().ppp(k), 1);
  EXPECT_FALSE(stage->turns().inTurn());
  // The turn of panel 2 before the retry has already logged a "boss"; clearing leaves just the
  // eight turns of the new round to count.
  script.log.clear();
  ASSERT_TRUE(playOrder({6, 2, 1, 3, 4, 5, 7, 8}));
  EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "boss"), 8);
  expectClean();
}

TEST_F(Retry, EndingsPutTheFooterIntoItsEndOfRoundState) {
  struct Case {
    const char* ending;
    int cong_lvl;
    const char* retry;
    const char* music;
  } cases[] = {{"on", 0, "tenmetsu", "lvl0"}, {"panda_over", 1, "tenmetsu", "lvl0"},
               {"cong", 0, "off", "game_start"}, {"cong", 1, "tenmetsu", "game_start"}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.ending) + " with cong_lvl " + std::to_string(c.cong_lvl));
    script = {};
    script.ending = c.ending;
    // A data directory for each case, such as "cong0" and "cong1", keeps one case's saves out of
    // the next.
    env.dataDir = dataDir / (std::string(c.ending) + std::to_string(c.cong_lvl));
    startNormalRound();
    root().save_F(root().S_iroiro, "cong_lvl", int64_t{c.cong_lvl});
    ASSERT_TRUE(playOrder({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(clip("footer.retry")->currentLabel().substr(0, std::string_view(c.retry).size()), c.retry);
    EXPECT_EQ(root().now_bgm, c.music);
    EXPECT_FALSE(root().cong_kara);
    EXPECT_EQ(clip("footer.f_skip")->currentLabel(), "off");
    EXPECT_EQ(clip("coin_all")->currentLabel(), "gacha_on");  // the new order's coin is in the purse
    expectClean();
  }
}

}  // namespace
}  // namespace velk::testing
