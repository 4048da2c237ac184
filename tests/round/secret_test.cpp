// The secret world's container: a hand-on while the devil levels up parks
// the turn until the level-up calls junbanNext again; its end of turn clears
// velkchu; its hero's hearts and flash.
#include <gtest/gtest.h>

#include "round_fixture.h"

namespace velk::testing {
namespace {

struct Secret : RoundFixture {};

TEST_F(Secret, AHandOnDuringTheDevilsLevelUpParksTheTurnUntilItIsCalledAgain) {
  script.parksForDevil = {4};
  startSecretRound();
  ASSERT_TRUE(placeAndRun(2));
  // p4's appearance hands on while the devil levels up.
  script.log.clear();
  ASSERT_TRUE(tapSlot(*stage, 4));
  ASSERT_TRUE(runUntil([&] { return root().boss_machi; }));
  EXPECT_TRUE(world().parked());
  stage->ticks(100);  // the turn waits for the devil
  EXPECT_EQ(sequencer().currentLabel(), "be");
  EXPECT_FALSE(sequencer().playing());
  EXPECT_EQ(script.log, (std::vector<std::string>{"p4:on"}));

  // The devil's band ending with sparks still flying parks it once more.
  world().junbanNext();
  stage->ticks(20);
  EXPECT_EQ(script.log, (std::vector<std::string>{"p4:on"}));
  // The level-up ends: the turn goes on.
  root().boss_lvl_up_chu = false;
  world().junbanNext();
  EXPECT_FALSE(root().boss_machi);
  ASSERT_TRUE(runUntil([&] { return anySlotTappable(); }, kRoundTicks));
  EXPECT_EQ(script.log, (std::vector<std::string>{"p4:on", "p2:step", "boss"}));
  EXPECT_EQ(root().velkchu, 0u);
  expectClean();
}

TEST_F(Secret, ARoundPlaysToTheHerosEndingWithItsHearts) {
  script.ending = "bear_over";
  startSecretRound();
  EXPECT_EQ(root().heart_full, 42);
  // Drawn when the world was built, after the set-up.
  EXPECT_EQ(clip("all.yuusha_st.heart42")->currentLabel(), "on");
  root().damage_F(1);
  EXPECT_EQ(root().heart, 41);
  EXPECT_EQ(clip("all.yuusha_st.heart42")->currentLabel(), "off");
  root().y_damage_on_F("aka");
  EXPECT_EQ(clip("all.yuusha.ppp")->currentLabel(), "aka");
  root().y_damage_off_F();
  EXPECT_EQ(clip("all.yuusha.ppp")->currentLabel(), "stay");

  ASSERT_TRUE(playOrder({5, 4, 3, 2, 1}));
  EXPECT_EQ(endingOf(root()), "bear_over");
  EXPECT_EQ(script.log.back(), "finale");
  EXPECT_TRUE(root().S_iroiro->getBool("secret_saishoArr_kaihou"));
  // With no heart left damage does nothing.
  root().heart = 0;
  root().damage_F(1);
  EXPECT_EQ(root().heart, 0);
  expectClean();
}

}  // namespace
}  // namespace velk::testing
