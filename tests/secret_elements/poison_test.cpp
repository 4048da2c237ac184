// The poison swamp: its appearance by the corner, the shot bottle's blood
// pool and the flask's poison pool soaking into the orb with one hand-on per
// step, rain under a placed bottle, and the hand at the top level.
#include "elements_fixture.h"

namespace velk::testing {
namespace {

struct Poison : ElementsFixture {};

TEST_F(Poison, TheAppearanceFollowsTheCornerAndTheWater) {
  struct Case {
    const char* name;
    std::string ld;
    bool snow, water;
    std::vector<int> order;
    std::string swamp, top;  // the swamp's and the mound top's labels after the round so far
    std::string m1;
  };
  const Case cases[] = {
      {"level ground: shot, blood pool, soak", "FLAT", false, false, {1, 4, 5}, "bin_ware", "stay", "3"},
      {"dry hollow", "BOKO", false, false, {1, 4, 5}, "on_boko", "stay", "1"},
      {"bare mound", "DEKO", false, false, {1, 4, 5}, "bin_nomi", "bin_nomi", "1"},
      {"snowy mound", "DEKO", true, false, {1, 4, 5}, "bin_to_yuki", "bin_on_yuki", "1"},
      {"rain water, the egg placed: floats", "BOKO", false, true, {5, 1, 4}, "on_mizu", "stay", "1"},
      {"rain water, no egg: sinks", "BOKO", false, true, {1, 4, 5}, "on_mizu_shizumu", "stay", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startElementsRound();
    auto& r = root();
    r.dekoboko_LD_ST = c.ld;
    r.yuki_doku = c.snow;
    r.ike_doku_lvl = c.water ? 1 : 0;
    ASSERT_TRUE(play(c.order));
    settle();
    EXPECT_EQ(labelOf("p1"), c.swamp);
    EXPECT_EQ(labelOf("p1.dekoboko.yuki"), c.top);
    EXPECT_EQ(level(1), c.m1);
    EXPECT_FALSE(r.dekoboko_LD);
    EXPECT_EQ(r.dekoboko_LD_ST, c.ld);
    expectClean();
  }
}

TEST_F(Poison, TheBloodPoolHandsOnThroughTheCornerThenTheSoakWithOnePassEach) {
  startElementsRound();
  auto* cutIn = root().findAs<ScriptedCutIn>("all.anime_sogeki");
  ASSERT_NE(cutIn, nullptr);
  ASSERT_TRUE(play({1}));
  EXPECT_EQ(cutIn->plays, 1);
  EXPECT_EQ(labelOf("p1.dekoboko"), "chi_no_ike");
  EXPECT_EQ(level(1), "2");  // the pool's marker
  EXPECT_EQ(labelOf("velk.velk"), "stay");
  ASSERT_TRUE(play({4}));  // the swamp's next step: the blood soaks into the orb
  EXPECT_EQ(labelOf("velk.velk"), "chi");
  EXPECT_EQ(level(1), "3");
  EXPECT_EQ(at("p1").currentFrame(), PoisonSwamp::kBloodRest);
  ASSERT_TRUE(play({5, 2}));  // later steps idle
  EXPECT_EQ(at("p1").currentFrame(), PoisonSwamp::kBloodIdle - 1);
  EXPECT_EQ(cutIn->plays, 1);
  expectClean();
}

TEST_F(Poison, RainUnderAPlacedBottleSinksItWithoutASecondHandOn) {
  neighbours[4] = {nothing(), rainOn("LD"), nothing()};
  startElementsRound();
  root().dekoboko_LD_ST = "BOKO";
  ASSERT_TRUE(play({1, 4, 5}));  // the cloud rains in the third turn
  auto& r = root();
  EXPECT_EQ(r.ike_doku_lvl, 1);
  EXPECT_EQ(labelOf("p1"), "hanbun");
  EXPECT_EQ(at("p1").currentFrame(), PoisonSwamp::kHanbunGone);
  EXPECT_EQ(level(1), "0");
  ASSERT_TRUE(play({2}));  // its next step leads on to its idle
  EXPECT_EQ(at("p1").currentFrame(), PoisonSwamp::kHanbunIdle - 1);
  expectClean();
}

TEST_F(Poison, TheFlaskMakesAPoisonPoolAndTheHandReachesTheTopLevel) {
  // The egg's errand: the flask is shot over the swamp; the poison clips hand on.
  neighbours[5] = {nothing(), {[](GameRoot& r) { r.at("all").at("anime_sogeki2").gotoAndPlay("on"); }, true},
                   nothing(), nothing()};
  startElementsRound();
  root().dekoboko_LD_ST = "BOKO";
  ASSERT_TRUE(play({1, 5, 4}));
  // Third turn: the flask broke, the corner's pool handed on, its soak did not.
  EXPECT_EQ(labelOf("p1.dekoboko"), "doku_ike");
  EXPECT_EQ(level(1), "4");
  settle();
  EXPECT_EQ(labelOf("velk.velk"), "doku");
  EXPECT_EQ(labelOf("shimikomi"), "on");
  ASSERT_TRUE(play({2}));  // the hand is born and hands on
  EXPECT_EQ(level(1), "5");
  EXPECT_FALSE(root().doku_hand_tanjou_chu);
  EXPECT_EQ(labelOf("doku_hand"), "on");
  ASSERT_TRUE(play({3}));
  EXPECT_EQ(level(1), "MAX");
  expectClean();
}

TEST_F(Poison, TheFlaskNeverLowersThePoison) {
  startElementsRound();
  root().m(1) = Level{4};
  ASSERT_TRUE(play({1}));  // level ground: shot, +1
  settle();
  EXPECT_EQ(level(1), "5");
  expectClean();
}

TEST_F(Poison, SmokeAndBubblesRestDuringATurnAndWhileTheHandIsBorn) {
  startElementsRound();
  ASSERT_TRUE(play({1, 4}));  // the blood pool smokes
  auto* smoke = root().findAs<PoisonSmoke>("all.p1.dekoboko.kemuri1");
  ASSERT_NE(smoke, nullptr);
  auto& r = root();
  r.doku_hand_tanjou_chu = true;
  stage->ticks(3000);
  EXPECT_EQ(smoke->currentLabel(), "stay");
  r.doku_hand_tanjou_chu = false;
  r.velkchu = 1;
  stage->ticks(3000);
  EXPECT_EQ(smoke->currentLabel(), "stay");
  r.velkchu = 0;
  EXPECT_TRUE(runUntil([&] { return smoke->currentLabel() == "on"; }, 6000));
  expectClean();
}

}  // namespace
}  // namespace velk::testing
