// The normal world's elements played through whole rounds: each case places
// the eight panels in an order that exercises one element's course and
// checks the levels, flags and resting frames its cue tables lead to.
#include <cmath>

#include "normal_fixture.h"
#include "worlds/normal/boss.h"
#include "worlds/normal/tower.h"

namespace velk::testing {
namespace {

struct Elements : NormalFixture {
  // Plays the order to the round's end and lets the last tails run out.
  void play(const std::vector<int>& order) {
    startRound();
    // The cases of one test share the data directory: the side-path keys start unset.
    store().remove("waki_p20");
    store().remove("waki_p30");
    ASSERT_TRUE(placeAll(order));
    settle();
    EXPECT_EQ(world().kkk, 8u) << "one end of turn per boss turn";
    expectClean();
  }
  std::string lv(int k) { return level(k).text(); }
};

// --- forest --------------------------------------------------------------------

TEST_F(Elements, ForestWithTheBombWindowOpenAndSeaWaterGrowsTheBombTreeToItsFruit) {
  // Forest 1st (its trees fall in turn 2), the third stomp opens the window,
  // the sea comes in in turn 4 and stops the boss: three bomb-tree runs.
  play({1, 2, 3, 7, 4, 5, 6, 8});
  EXPECT_EQ(lv(1), "MAX");
  EXPECT_EQ(flags().bomb_ready_ok, 1);  // the fourth stomp never came
  EXPECT_EQ(flags().woodsfoll, 1);
  EXPECT_EQ(w("p1.woods.bomb.flower.mi").currentFrame(), 18);
  EXPECT_EQ(w("p1").currentFrame(), 22);  // resting in front of "end"
}

TEST_F(Elements, ForestCourses) {
  struct Case {
    std::vector<int> order;
    std::string m1;
    int woodsAt, bomb_ready_ok, woodsfoll, korokoro_ok;
  } cases[] = {
      // Second step after the third stomp: the trees fall into the ditch.
      {{2, 3, 1, 4, 5, 6, 7, 8}, "2", 50, 0, 0, 1},
      // Trees fallen, the third stomp shows the seedling, the fourth closes
      // the window: no bomb tree, but the seedling counts.
      {{1, 2, 3, 4, 5, 6, 8, 7}, "3", 23, 0, 1, 1},
      // Forest placed last: it only comes in.
      {{2, 3, 4, 5, 6, 7, 8, 1}, "1", 1, 0, 0, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.order));
    play(c.order);
    EXPECT_EQ(lv(1), c.m1);
    EXPECT_EQ(w("p1.woods").currentFrame(), c.woodsAt);
    EXPECT_EQ(flags().bomb_ready_ok, c.bomb_ready_ok);
    EXPECT_EQ(flags().woodsfoll, c.woodsfoll);
    EXPECT_EQ(flags().korokoro_ok, c.korokoro_ok);
    EXPECT_EQ(w("p1.woods.bomb").currentFrame(), 1) << "no bomb-tree run without sea water";
  }
}

// --- harbour and the rolling log -------------------------------------------------

TEST_F(Elements, HarbourPlacedFirstWithTheLogAndSeaInTheDitchCompletesAllSevenEvents) {
  play({3, 1, 7, 2, 4, 5, 6, 8});
  EXPECT_EQ(lv(3), "MAX");
  EXPECT_EQ(flags().hashike, 1);
  EXPECT_EQ(flags().ikada, 1);
  EXPECT_EQ(flags().hosen, 1);
  EXPECT_EQ(w("p1.korokoro").currentFrame(), 41);  // the log rolled in
  EXPECT_EQ(w("imin").currentFrame(), 65);         // the settlers went to the forest
  EXPECT_EQ(w("p1.woods.log").currentFrame(), 12);  // and built the log house
  EXPECT_EQ(w("p3").currentFrame(), 45);            // the settlers' step was the last
}

TEST_F(Elements, HarbourWaitsAndPassesWhileItsConditionsFail) {
  struct Case {
    std::vector<int> order;
    std::string m3;
    int harbourAt;
  } cases[] = {
      // The sea drains into the lake: the barge never comes; log only.
      {{7, 3, 1, 2, 4, 5, 6, 8}, "4", 38},
      // No forest before the end: it waits for the log at 36.
      {{3, 2, 4, 5, 6, 7, 8, 1}, "3", 36},
      // Placed last: level 1.
      {{1, 2, 4, 5, 6, 7, 8, 3}, "1", 16},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.order));
    play(c.order);
    EXPECT_EQ(lv(3), c.m3);
    EXPECT_EQ(flags().hashike, 0);
    EXPECT_EQ(w("p3").currentFrame(), c.harbourAt);
  }
}

// --- rock, treasure and stairs ---------------------------------------------------

TEST_F(Elements, RockMovesOffThePlacedTreasureThenBlocksThePath) {
  struct Case {
    std::vector<int> order;
    std::string m2, m4, m5;
    int tosenbo, chestAt;
  } cases[] = {
      // Treasure, then rock: moves at its first step, blocks at its second.
      {{5, 4, 1, 3, 6, 7, 8, 2}, "1", "MAX", "MAX", 1, 27},
      // Rock first: it passes until the treasure comes, then moves at once.
      {{4, 1, 5, 3, 6, 7, 8, 2}, "1", "MAX", "MAX", 1, 27},
      // The stairs placed before the blockade reach their last stage; the
      // rock steps before the stairs in the turn of the blockade.
      {{4, 2, 1, 6, 3, 7, 5, 8}, "2", "MAX", "MAX", 1, 27},
      {{4, 2, 5, 1, 3, 6, 7, 8}, "2", "MAX", "MAX", 1, 27},
      // Rock placed last never moves; the treasure stays at 1.
      {{5, 1, 2, 3, 6, 7, 8, 4}, "1", "1", "1", 0, 17},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.order));
    play(c.order);
    EXPECT_EQ(lv(2), c.m2);
    EXPECT_EQ(lv(4), c.m4);
    EXPECT_EQ(lv(5), c.m5);
    EXPECT_EQ(flags().tosenbo, c.tosenbo);
    EXPECT_EQ(w("p4.ooiwa.ooiwa.takara").currentFrame(), c.chestAt);
  }
}

// --- the ditch and the sea -------------------------------------------------------

TEST_F(Elements, TheSeaFillsTheDitchOrDrainsIntoTheLake) {
  struct Case {
    std::vector<int> order;
    std::string m7;
    int mizo, sea, waterAt;
  } cases[] = {
      // First: no ditch, into the lake, which dries up; four stomps.
      {{7, 1, 2, 3, 4, 5, 6, 8}, "0", 4, 0, 100},
      // After one stomp: the water stands and the boss stops at once.
      {{1, 7, 2, 3, 4, 5, 6, 8}, "MAX", 1, 1, 26},
      // After the fourth stomp: the deepest water.
      {{1, 2, 3, 4, 7, 5, 6, 8}, "MAX", 4, 1, 84},
      // Placed last, after four stomps: it only comes in, into the deepest ditch.
      {{1, 2, 3, 4, 5, 6, 8, 7}, "MAX", 4, 1, 84},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.order));
    play(c.order);
    EXPECT_EQ(lv(7), c.m7);
    EXPECT_EQ(flags().mizo, c.mizo);
    EXPECT_EQ(flags().sea, c.sea);
    EXPECT_EQ(w("boss.sea").currentFrame(), c.waterAt);
    EXPECT_EQ(w("boss.boss").currentFrame(), 84);  // the eighth turn ended at 84
    EXPECT_EQ(flags().zako, 3);                     // three raids whatever the stomps
  }
}

// --- the tower -------------------------------------------------------------------

TEST_F(Elements, TowerCollapsesFallsSinksOrStands) {
  struct Case {
    std::vector<int> order;
    std::string m8;
    bool wakiP30;
    int bodyAt;
  } cases[] = {
      // Standing at the fourth stomp: collapses.
      {{8, 1, 2, 3, 4, 5, 6, 7}, "0", true, 49},
      // Into a ditch four deep, dry: falls in.
      {{1, 2, 3, 4, 8, 5, 6, 7}, "0", true, 92},
      // Into the ditch with sea water: sinks, nothing saved.
      {{1, 2, 3, 4, 7, 8, 5, 6}, "0", false, 78},
      // The sea stopped the boss early: all four storeys.
      {{1, 7, 8, 2, 3, 4, 5, 6}, "MAX", false, 16},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.order));
    play(c.order);
    EXPECT_EQ(lv(8), c.m8);
    EXPECT_EQ(store().getBool("waki_p30"), c.wakiP30);
    EXPECT_EQ(w("boss.castle").currentFrame(), c.bodyAt);
  }
}

// --- the castle and the third raid -------------------------------------------------

TEST_F(Elements, TheThirdRaidBurnsTheCastleOrLosesToItsSoldiers) {
  struct Case {
    std::vector<int> order;
    std::string m6;
    int houkai, saishu_ok, husho;
    bool wakiP20;
    int soldiersAt, leadAt;
  } cases[] = {
      // Five storeys: the soldiers win and march out at the castle's next step.
      {{6, 1, 2, 3, 5, 7, 8, 4}, "MAX", 0, 1, 1, false, 340, 261},
      // Four storeys: burnt.
      {{1, 2, 3, 6, 4, 5, 7, 8}, "0", 1, 0, 0, true, 272, 356},
      // Two storeys: the king's stretch, then burnt.
      {{1, 2, 3, 4, 5, 6, 7, 8}, "0", 1, 0, 0, true, 272, 356},
      // One storey at the raid: no attack; the eighth turn adds the second.
      {{1, 2, 3, 4, 5, 7, 6, 8}, "2", 0, 0, 0, false, 1, 14},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.order));
    play(c.order);
    EXPECT_EQ(lv(6), c.m6);
    EXPECT_EQ(flags().houkai, c.houkai);
    EXPECT_EQ(flags().saishu_ok, c.saishu_ok);
    EXPECT_EQ(flags().zako01_husho, c.husho);
    EXPECT_EQ(store().getBool("waki_p20"), c.wakiP20);
    EXPECT_EQ(w("p6.heitai").currentFrame(), c.soldiersAt);
    if (c.houkai) EXPECT_EQ(w("p6.shiro3").currentLabel(), "houkai");
    EXPECT_EQ(w("zako.zako01").currentFrame(), c.leadAt);
  }
}

TEST_F(Elements, SoldiersThroughTheBlockedPathOpenTheStairsAndBringOutTheOrb) {
  // Castle first (five storeys), treasure and rock early: the path is blocked
  // in turn 5 before the stairs are placed; the sortie goes through the stairs.
  play({6, 5, 4, 1, 3, 7, 8, 2});
  EXPECT_TRUE(flags().orb_ok);
  EXPECT_EQ(flags().tosenbo, 1);
  EXPECT_EQ(lv(2), "2");  // one stage by the soldiers, none by the blockade
  EXPECT_EQ(w("p6.heitai").currentFrame(), 470);
}

// --- the boss's turns -------------------------------------------------------------

TEST_F(Elements, TheBossStompsFourTimesThenRaidsAndEndsEveryTurnOnce) {
  startRound();
  auto& boss = wAs<NormalBoss>("boss.boss");
  std::vector<int> order{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int> mizo, zako;
  for (int k : order) {
    ASSERT_TRUE(place(k)) << roundSituation(*stage);
    mizo.push_back(flags().mizo);
    zako.push_back(flags().zako);
  }
  EXPECT_EQ(mizo, (std::vector<int>{1, 2, 3, 4, 4, 4, 4, 4}));
  EXPECT_EQ(zako, (std::vector<int>{0, 0, 0, 0, 1, 2, 3, 3}));
  EXPECT_EQ(boss.currentFrame(), 84);
  EXPECT_EQ(w("zako.zako03").currentFrame(), 19);  // the small minion came with the third raid
  expectClean();
}

TEST_F(Elements, SeaWaterStopsTheStompsAndTheFourthPlacementStartsTheRaids) {
  startRound();
  auto& boss = wAs<NormalBoss>("boss.boss");
  ASSERT_TRUE(place(1));
  ASSERT_TRUE(place(7));  // one stomp dug: the water stands
  EXPECT_EQ(boss.currentLabel(), "taiki");
  ASSERT_TRUE(place(2));
  EXPECT_EQ(boss.currentLabel(), "taiki");
  ASSERT_TRUE(place(3));
  EXPECT_EQ(boss.currentFrame(), boss.frameOf("zako"));
  EXPECT_EQ(flags().mizo, 1);
  ASSERT_TRUE(placeAll({4, 5, 6, 8}));
  EXPECT_EQ(flags().zako, 3);
  expectClean();
}

// --- the screen shake -------------------------------------------------------------

TEST_F(Elements, TheShakeReturnsTheWorldToItsRestPositionNotWhereItWasMoved) {
  startRound();
  auto& quake = wAs<QuakeScript>("boss.boss.zishin");
  double restX = root().all_x, restY = world().y;
  world().x = -1000;  // the capsule screen's position
  quake.gotoAndPlay("on");
  stage->drain();
  ASSERT_TRUE(runUntil([&] { return quake.currentLabel() == "stay"; }, 400));
  EXPECT_EQ(world().x, restX);
  EXPECT_EQ(world().y, restY);
  expectClean();
}

TEST_F(Elements, TheShakeJoltsAlternatelyAndStopsAtOnceInFastForward) {
  startRound();
  auto& quake = wAs<QuakeScript>("boss.boss.zishin");
  double restX = root().all_x;
  quake.gotoAndPlay("on");
  stage->drain();
  std::vector<double> xs;
  for (int i = 0; i < 40 && quake.currentLabel() != "stay"; ++i) {
    stage->tick();
    if (quake.currentFrame() == 9) xs.push_back(world().x);
  }
  ASSERT_GE(xs.size(), 3u);
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_NE(xs[i] > restX, xs[i - 1] > restX) << "jolt " << i;

  stage->setFrameRate(CoreState::fps_fff);
  quake.gotoAndPlay("on");
  stage->drain();
  int jolts = 0;
  for (int i = 0; i < 40 && quake.currentLabel() != "stay"; ++i) {
    stage->tick();
    if (quake.currentFrame() == 9) ++jolts;
  }
  EXPECT_EQ(jolts, 1);
  EXPECT_EQ(world().x, restX);
}

TEST_F(Elements, TheShakeShrinksAfterTheThirdRaidAndASlowDeviceSkipsIt) {
  startRound();
  auto& quake = wAs<QuakeScript>("boss.boss.zishin");
  // The meter would measure the rate itself; the cases set it.
  root().find("fps_check")->clearEnterFrame();
  const double restX = root().all_x, restY = world().y;
  const double kStart = CoreState::fps_normal * 0.5;
  struct Case {
    const char* what;
    int zako;
    double nowFps;
    double firstJolt;  // how far the first jolt moves the world sideways; 0: no jolt
  } cases[] = {
      {"before the third raid: a quarter of the count", 2, CoreState::fps_normal, kStart / 4},
      {"from the third raid on: an eighth", 3, CoreState::fps_normal, kStart / 8},
      {"just above 80 % of the rate: still shakes", 0, CoreState::fps_normal * 0.8 + 0.1, kStart / 4},
      {"at 80 % of the rate: no shake at all", 0, CoreState::fps_normal * 0.8, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    flags().zako = c.zako;
    root().now_fps = c.nowFps;
    quake.gotoAndPlay("on");
    stage->drain();
    while (quake.currentFrame() < 9 && quake.currentLabel() != "stay") stage->tick();
    EXPECT_DOUBLE_EQ(std::abs(world().x - restX), c.firstJolt);
    if (c.firstJolt == 0) {
      EXPECT_EQ(quake.currentLabel(), "stay");
      EXPECT_EQ(world().y, restY);
    }
    ASSERT_TRUE(runUntil([&] { return quake.currentLabel() == "stay"; }, 400));
    EXPECT_EQ(world().x, restX);
  }
  expectClean();
}

}  // namespace
}  // namespace velk::testing
