// The iceberg and the volcano: their appearances, rain and snow from the
// cloud without second hand-ons, the rise to the horn, the gathering on the
// peak, the fire on water or dry ground, and the horn's end of the devil's
// step.
#include "elements_fixture.h"

namespace velk::testing {
namespace {

struct Elements : ElementsFixture {
  void creatureStandIns() {
    extraPieces["lilliput"] = [] {
      return std::make_unique<RestingStandIn>(
          RestingStandIn::Labels{"stay", "on", "hyouzan_go", "hyouzan_go2", "kuma_chan"});
    };
    extraPieces["bomboy"] = [] {
      auto b = std::make_unique<RestingStandIn>(RestingStandIn::Labels{"stay", "on", "hyouzan_go", "hyouzan_go2"});
      b->addPart("t2", {"stay", "kuma_chan"});
      return std::unique_ptr<Clip>(std::move(b));
    };
  }
};

TEST_F(Elements, AnIcebergInADryHollowShowsTheShardWhichHandsOnThenRainMakesOneExtraStep) {
  neighbours[4] = {nothing(), rainOn("LU"), nothing()};
  startElementsRound();
  root().dekoboko_LU_ST = "BOKO";
  ASSERT_TRUE(play({2}));
  EXPECT_EQ(labelOf("p2"), "on_boko");
  EXPECT_EQ(labelOf("p2.dekoboko.koori"), "on");
  ASSERT_TRUE(play({4, 5}));  // the cloud rains under the placed iceberg
  EXPECT_TRUE(root().ike_hyouzan);
  EXPECT_EQ(labelOf("p2"), "on_ike_stay");
  EXPECT_FALSE(root().findAs<Iceberg>("all.p2")->junban_nashi);
  ASSERT_TRUE(play({1, 3}));  // later steps idle at the same cue
  EXPECT_EQ(at("p2").currentFrame(), Iceberg::kPeakIdle - 1);
  EXPECT_EQ(level(2), "1");  // rain under it changes where it stands, not its level
  expectClean();
}

TEST_F(Elements, OnASnowyMoundTheSnowBlinksAndTheIcebergRisesToItsHorn) {
  startElementsRound();
  root().dekoboko_LU_ST = "DEKO";
  root().yuki_hyouzan = true;
  ASSERT_TRUE(play({2, 4, 5}));
  settle();
  auto& r = root();
  EXPECT_TRUE(r.tsuno_hyouzan);
  EXPECT_EQ(at("p2").currentFrame(), Iceberg::kHornIdle - 1);
  EXPECT_EQ(level(2), "4");  // landed on snow, then risen: the top level
  EXPECT_GE(r.boss_exp, 1);  // the rise fed the devil
  expectClean();
}

TEST_F(Elements, SnowOnAPlacedIcebergRaisesItsPeak) {
  neighbours[4] = {nothing(), snowOn("LU"), nothing()};
  startElementsRound();
  root().dekoboko_LU_ST = "DEKO";
  ASSERT_TRUE(play({2, 4, 5, 1}));
  EXPECT_TRUE(root().hyouzan);
  EXPECT_EQ(labelOf("p2"), "on_ike_stay");  // resting by its idle cue
  EXPECT_EQ(level(2), "3");  // the snow piles up and the peak rises
  EXPECT_EQ(root().S_iroiro->get("waki_p51"), StoreValue(true));
  expectClean();
}

TEST_F(Elements, TheCreaturesGatheringOnThePeakEndTheTurnAndUseTheIcebergUp) {
  creatureStandIns();
  neighbours[5] = {nothing(), {[](GameRoot& r) { r.at("all").at("p2.hyouzan").gotoAndPlay("lilliput2"); }, true}};
  startElementsRound();
  ASSERT_TRUE(play({2}));
  ASSERT_TRUE(untilTappable());
  ASSERT_TRUE(placeAndRun(5));
  ASSERT_TRUE(untilTappable());
  ASSERT_TRUE(tapSlot(*stage, 4));
  Clip& tip = at("p2.hyouzan");
  ASSERT_TRUE(runUntil([&] { return tip.currentFrame() == 49; }, kTurnTicks));
  tip.play();  // the bomb boy arrives
  ASSERT_TRUE(runUntil([&] { return turnOver(3); }, kTurnTicks));
  EXPECT_EQ(level(2), "0");
  expectClean();
}

TEST_F(Elements, SnowOnALitVolcanoPutsItOutAndTheCornerIsStompedAgain) {
  neighbours[4] = {nothing(), snowOn("RU"), nothing()};
  startElementsRound();
  root().dekoboko_RU_ST = "DEKO";
  ASSERT_TRUE(play({3, 4, 5}));
  auto& r = root();
  EXPECT_TRUE(r.takibi);
  EXPECT_TRUE(r.takibi_go_ok);
  EXPECT_EQ(level(3), "0");
  EXPECT_TRUE(r.dekoboko_RU);
  EXPECT_FALSE(root().findAs<Volcano>("all.p3")->kumo_chu);
  ASSERT_TRUE(play({1}));  // its next step idles; the devil stomps RU again
  EXPECT_EQ(at("p3").currentFrame(), Volcano::kPutOutIdle - 1);
  expectClean();
}

TEST_F(Elements, TheFireMakesAHotSpringOnRainWaterAndReadiesTheHornOnDryGround) {
  struct Case {
    bool water;
    int ike;
    bool tsuno;
    std::string corner;
  };
  for (const Case& c : {Case{true, 2, false, "stay"}, Case{false, 0, true, "fire_on"}}) {
    SCOPED_TRACE(c.water ? "rain water" : "dry");
    startElementsRound();
    auto& r = root();
    r.dekoboko_RU_ST = "BOKO";
    r.ike_kazan_lvl = c.water ? 1 : 0;
    ASSERT_TRUE(play({3}));
    EXPECT_EQ(r.ike_kazan_lvl, c.ike);
    EXPECT_EQ(r.kazan_tsuno_ready, c.tsuno);
    EXPECT_EQ(labelOf("p3.dekoboko"), c.corner);
    EXPECT_EQ(at("p3").currentFrame(), Volcano::kFireRest);
    ASSERT_TRUE(play({4, 5}));
    EXPECT_EQ(at("p3").currentFrame(), Volcano::kFireIdle - 1);
    settle();
    EXPECT_EQ(level(3), "2");
    EXPECT_GE(r.boss_exp, 1);
    expectClean();
  }
}

TEST_F(Elements, TheHornEndsTheDevilsLevelThreeStepOnceWithOrWithoutTheIcebergsAnswer) {
  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer ? "the iceberg answers" : "no iceberg horn");
    startElementsRound();
    auto& r = root();
    presetDevil(3, 10);
    r.dekoboko_RU_ST = "BOKO";
    r.tsuno_hyouzan = answer;
    ASSERT_TRUE(play({3}));  // the fire on dry ground, then the devil's level-3 step
    EXPECT_EQ(world().kkk, 1u);
    ASSERT_TRUE(play({2}));
    settle();
    EXPECT_TRUE(r.haikei_aka);
    EXPECT_EQ(labelOf("p3.dekoboko"), "non");
    EXPECT_EQ(level(3), answer ? "4" : "3");  // "MAX" only after the last turn
    EXPECT_EQ(level(2), answer ? "2" : "1");
    EXPECT_EQ(world().kkk, 2u);
    ASSERT_TRUE(play({1, 4, 5}));
    expectClean();
  }
}

TEST_F(Elements, AnIcebergRisenOntoItsBaseByTheHornIdlesThereInTheLaterTurns) {
  startElementsRound();
  auto& r = root();
  r.tsuno_hyouzan = true;  // its horn has formed
  ASSERT_TRUE(play({2}));  // it stands on level ground
  presetDevil(3, 10);
  r.dekoboko_RU_ST = "BOKO";
  ASSERT_TRUE(play({3}));  // the fire on dry ground; the horn, answered: the iceberg rises onto its base
  settle();
  EXPECT_EQ(at("p2").currentFrame(), Iceberg::kDodaiEnd);
  EXPECT_EQ(level(2), "2");
  // Each later step hands on once from its base; its attack waits for the finale.
  ASSERT_TRUE(play({1, 4, 5}));
  EXPECT_EQ(world().kkk, 5u);
  EXPECT_EQ(at("p2").currentFrame(), Iceberg::kDodaiIdle - 1);
  EXPECT_EQ(labelOf("p2.ice_cat"), "stay");
  EXPECT_EQ(labelOf("uzumaki"), "stay");
  EXPECT_EQ(r.heart, 42);
  EXPECT_EQ(level(2), "2");
  expectClean();
}

TEST_F(Elements, EveryOrderPlaysToTheEndWithStandInNeighbours) {
  std::vector<int> order{1, 2, 3, 4, 5};
  int rounds = 0;
  do {
    SCOPED_TRACE(::testing::PrintToString(order));
    startElementsRound();
    ASSERT_TRUE(play(order));
    EXPECT_EQ(world().kkk, 5u);
    expectClean();
    ++rounds;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(rounds, 120);
}

}  // namespace
}  // namespace velk::testing
