// The egg's steps in a round: the hatchings with their cut-ins, the Cyclops's
// errands in their order of preference, the gathering on the iceberg or the
// bear round, and the cut-ins' skip button.
#include <gtest/gtest.h>

#include "elements_fixture.h"

namespace velk::testing {
namespace {

struct EggSteps : ElementsFixture {
  GameRoot& r() { return root(); }
};

TEST_F(EggSteps, HatchingsRaiseTheLevelOnceEachAndAnEggPlacedLastHatchesOnlyTheLilliputians) {
  startRound();
  ASSERT_TRUE(turn(5));
  EXPECT_EQ(r().m(5), 1);
  EXPECT_EQ(clip("all.anime_lilliput")->currentFrame(), 56);
  ASSERT_TRUE(turn(1));
  EXPECT_EQ(r().m(5), 2);
  EXPECT_TRUE(r().cyclops_kougeki_ok);
  EXPECT_EQ(clip("all.cyclops")->currentLabel(), "iwa_on");
  ASSERT_TRUE(turn(2));
  EXPECT_EQ(r().m(5), 3);
  EXPECT_TRUE(r().bomboy_kougeki_ok);
  EXPECT_EQ(clip("all.bomboy")->currentLabel(), "tousekiki_on");
  EXPECT_EQ(clip("all.bomboy.t1")->currentLabel(), "on");
  ASSERT_TRUE(turn(3));
  ASSERT_TRUE(turn(4));
  EXPECT_EQ(r().m(5).text(), "MAX");
  EXPECT_EQ(errorsExcept("non_hurasuko"), std::vector<std::string>{}) << stage->diagnostics().summary();

  startRound();
  for (int k : {1, 2, 3, 4, 5}) ASSERT_TRUE(turn(k));
  EXPECT_EQ(r().m(5), 1);
  EXPECT_FALSE(r().cyclops_kougeki_ok);
  EXPECT_FALSE(r().bomboy_kougeki_ok);
  EXPECT_EQ(errorsExcept("non_hurasuko"), std::vector<std::string>{});
}

TEST_F(EggSteps, TheCyclopsFetchesTheFlaskFirstThenSitsAtTheBonfireAndTheBombBoyHatchesAfter) {
  startRound();
  ASSERT_TRUE(turn(5));
  ASSERT_TRUE(turn(1));
  ASSERT_TRUE(untilTappable());
  r().hurasuko = 1;  // the devil's level-2 change has put the flask up
  r().takibi_go_ok = true;
  ASSERT_TRUE(turn(2));
  EXPECT_EQ(r().hurasuko, 0);
  EXPECT_GE(r().m(1).n, 3);  // the flask poisoned the swamp
  EXPECT_EQ(clip("all.cyclops")->currentLabel(), "hurasuko_stay");
  EXPECT_FALSE(r().bomboy_kougeki_ok);
  ASSERT_TRUE(turn(3));
  EXPECT_TRUE(r().takibi_cyclops);
  EXPECT_FALSE(r().cyclops_kougeki_ok);
  EXPECT_EQ(store().get("waki_p59"), StoreValue{true});
  EXPECT_FALSE(r().bomboy_kougeki_ok);
  ASSERT_TRUE(turn(4));
  EXPECT_TRUE(r().bomboy_kougeki_ok);
  // The mountains have no flask-less frame yet: the only complaint allowed.
  EXPECT_EQ(errorsExcept("non_hurasuko"), std::vector<std::string>{}) << stage->diagnostics().summary();
}

TEST_F(EggSteps, TheHotSpringTripHandsOnThroughTheVolcanoCorner) {
  startRound();
  ASSERT_TRUE(turn(5));
  ASSERT_TRUE(turn(1));
  ASSERT_TRUE(untilTappable());
  r().ike_kazan_lvl = 2;
  ASSERT_TRUE(turn(3));
  EXPECT_TRUE(r().onsen_kansei);
  EXPECT_EQ(r().ike_kazan_lvl, 3);
  EXPECT_FALSE(r().cyclops_kougeki_ok);
  EXPECT_EQ(clip("all.p3.dekoboko.mizu")->currentLabel(), "cyclops_on");
  expectClean();
}

TEST_F(EggSteps, OnTheRisenIcebergTheCreaturesGatherOrWithTheCyclopsAtTheBonfireABearRoundBegins) {
  for (bool atBonfire : {false, true}) {
    SCOPED_TRACE(atBonfire ? "the Cyclops at the bonfire" : "the three gather");
    startRound();
    ASSERT_TRUE(turn(5));
    ASSERT_TRUE(turn(1));
    ASSERT_TRUE(turn(2));  // the BombBoy hatches
    ASSERT_TRUE(untilTappable());
    r().hyouzan = true;
    r().takibi_cyclops = atBonfire;
    ASSERT_TRUE(turn(3));  // the tip ends this turn
    EXPECT_EQ(r().kuma_chan, atBonfire);
    EXPECT_EQ(clip("all.p2.hyouzan")->currentLabel(), atBonfire ? "bear" : "gathered");
    if (!atBonfire) {
      EXPECT_EQ(r().m(2), 0);
    }
    EXPECT_EQ(clip("all.p5")->currentFrame(), 42);
    ASSERT_TRUE(turn(4));  // later steps idle
    EXPECT_EQ(world().kkk, 5u);
    expectClean();
  }
}

TEST_F(EggSteps, ASkippedCutInJumpsToItsEndingAndStillHandsOnOnce) {
  struct Case {
    const char* name;
    const char* scene;
    int slotBefore;  // placed before the egg's step that starts the scene (0: the egg's own)
    int skipAt;      // 0: no skip
  };
  const Case cases[] = {
      {"Lilliputians, watched", "all.anime_lilliput", 0, 0},
      {"Lilliputians, skipped before the dance", "all.anime_lilliput", 0, 15},
      {"Lilliputians, skipped in the dance", "all.anime_lilliput", 0, 24},
      {"BombBoy, skipped", "all.anime_bomboy", 2, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startRound();
    if (c.slotBefore) {
      ASSERT_TRUE(turn(5));
      ASSERT_TRUE(turn(1));
      ASSERT_TRUE(untilTappable());
    }
    unsigned before = world().kkk;
    ASSERT_TRUE(tapSlot(*stage, c.slotBefore ? c.slotBefore : 5));
    Clip& scene = *clip(c.scene);
    if (c.skipAt) {
      ASSERT_TRUE(runUntil([&] { return scene.currentFrame() == c.skipAt; }));
      ASSERT_TRUE(tap(std::string(c.scene) + ".skip_b"));
      EXPECT_EQ(scene.currentLabel(), "owari");
      EXPECT_FALSE(tap(std::string(c.scene) + ".skip_b"));  // one skip only
      for (const char* dancer : {"lp1", "lp2", "lp3", "all"}) EXPECT_EQ(scene.child(dancer), nullptr) << dancer;
    }
    ASSERT_TRUE(runUntil([&] { return turnOver(before + 1); }, kTurnTicks)) << roundSituation(*stage);
    EXPECT_EQ(scene.currentFrame(), dynamic_cast<CutInScene&>(scene).pattern().end);
    EXPECT_FALSE(clip(std::string(c.scene) + ".skip_b")->listening());
    stage->ticks(200);  // nothing comes back from the scene
    EXPECT_EQ(scene.currentFrame(), dynamic_cast<CutInScene&>(scene).pattern().end);
    expectClean();
  }
}

}  // namespace
}  // namespace velk::testing
