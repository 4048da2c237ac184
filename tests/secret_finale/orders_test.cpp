// Whole secret rounds on the real world, for orders whose turns decide a
// devil's level, a bear round or a side path: each order is played from its
// first tap to its ending board and watched tick by tick.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "finale_fixture.h"
#include "round/turn_sequencer.h"
#include "worlds/secret/cloud.h"

namespace velk::testing {
namespace {

struct Orders : FinaleFixture {
  // Taps the slots of the order ("p5p3p4p2p1"), each once it takes a tap,
  // and runs the round to its ending; `watch` runs after every tick.
  void play(const std::string& order, const std::function<void()>& watch = nullptr) {
    startSecretRound();
    // The cases of one test share the data directory: the side-path keys start unset.
    for (const char* key : {"waki_p51", "waki_p52", "waki_p58", "waki_p59"}) store().remove(key);
    route.clear();
    auto step = [&] {
      stage->tick();
      // The true ending takes the world away: keep what its hero walked through.
      if (auto* h = root().findAs<SecretHero>("all.yuusha"); h && !h->route.empty()) route = h->route;
      if (watch && root().find("all")) watch();
    };
    auto until = [&](const std::function<bool()>& done, int max) {
      for (int i = 0; i < max && !done(); ++i) step();
      return done();
    };
    for (size_t i = 1; i < order.size(); i += 2) {
      int k = order[i] - '0';
      ASSERT_TRUE(until([&] { return slotTappable(*stage, k); }, 5000)) << "p" << k << ": " << roundSituation(*stage);
      ASSERT_TRUE(tapSlot(*stage, k));
    }
    ASSERT_TRUE(until([&] { return roundEnded(root()); }, 30000)) << roundSituation(*stage);
  }
  // The turn being played, 1 to 5 (the one after the last ended).
  unsigned turn() { return world().kkk + 1; }
  std::string routeOf(const std::string& who) {
    for (const auto& row : route)
      if (row.find(" " + who + ": ") != std::string::npos) return row.substr(row.find(": ") + 2);
    return "";
  }
  std::vector<std::string> route;  // the hero's march and sweep rows
};

TEST_F(Orders, TheFifthPointChangesTheDevilInTheTurnItComesIn) {
  // Two sparks in one step bring the 5th point: the devil turns into its
  // level-2 form before the turn goes on, and takes its level-2 step (the
  // new backgrounds) at the end of that turn.
  for (const char* order : {"p4p1p2p3p5", "p2p3p1p5p4", "p3p2p1p5p4"}) {
    SCOPED_TRACE(order);
    unsigned fifthPoint = 0, levelTwo = 0, backgrounds = 0;
    play(order, [&] {
      auto& r = root();
      if (!fifthPoint && r.boss_exp >= 5) fifthPoint = turn();
      if (!levelTwo && r.boss_lvl >= 2) levelTwo = turn();
      if (!backgrounds && r.haikei_on) backgrounds = turn();
    });
    ASSERT_NE(fifthPoint, 0u);
    EXPECT_EQ(levelTwo, fifthPoint);
    EXPECT_EQ(backgrounds, fifthPoint);
    expectClean();
  }
}

TEST_F(Orders, AfterTheFifteenthPointNoElementStepsBeforeTheLastChangeEndsTheTurn) {
  // The 15th point comes in the last turn, with sparks still in flight: the
  // sequencer hands out no further step, so the iceberg does not rise.
  for (const char* order : {"p5p3p4p2p1", "p5p3p4p1p2"}) {
    SCOPED_TRACE(order);
    unsigned lastPointTurn = 0, stepsThen = 0;
    bool stepAfter = false, roundOver = false;
    int level = 0;
    std::string m2;
    bool peak = true;
    play(order, [&] {
      auto& r = root();
      if (world().kkk >= 5) {
        // As the last turn left the world (the true ending later resets it).
        if (!roundOver) {
          roundOver = true;
          level = r.boss_lvl;
          m2 = r.m(2).text();
          peak = r.hyouzan;
        }
        return;
      }
      unsigned k = world().sequencer()->k;
      if (!lastPointTurn && r.boss_exp == 15) {
        lastPointTurn = turn();
        stepsThen = k;
      } else if (lastPointTurn == turn() && k != stepsThen) {
        stepAfter = true;
      }
    });
    EXPECT_EQ(lastPointTurn, 5u);
    EXPECT_FALSE(stepAfter);
    ASSERT_TRUE(roundOver);
    EXPECT_EQ(level, 4);
    EXPECT_EQ(m2, "2");
    EXPECT_FALSE(peak);
    EXPECT_FALSE(store().getBool("waki_p51"));
    EXPECT_EQ(routeOf("iceberg"), "on_lvl2");
    expectClean();
  }
}

TEST_F(Orders, P5P4P3P1P2EndsInTheBearRoundThatTheCloudStartsInTheLastTurn) {
  unsigned bearTurn = 0;
  int cloudFrame = 0;
  play("p5p4p3p1p2", [&] {
    if (bearTurn || !root().kuma_chan) return;
    bearTurn = turn();
    cloudFrame = clip("all.p4")->currentFrame();
  });
  EXPECT_EQ(bearTurn, 5u);
  EXPECT_TRUE(cloudFrame == Cloud::kOnEnd || cloudFrame == Cloud::kRainEnd || cloudFrame == Cloud::kHandFormed ||
              cloudFrame == Cloud::kFist)
      << "the bear round begins where the cloud's step ends, not at frame " << cloudFrame;
  EXPECT_EQ(endingOf(root()), "bear_over");
  EXPECT_TRUE(store().getBool("waki_p52"));  // it reached the iceberg
  EXPECT_NE(root().m(2).text(), "0");         // the bear's path, not the gathering
  for (int k = 1; k <= 5; ++k) {
    auto* level = root().findAs<TextField>("panel.p" + std::to_string(k) + ".lvl_txt");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->text, "Lv.BEAR") << k;
  }
  expectClean();
}

TEST_F(Orders, P2P4P5P1P3SendsTheCyclopsToTheHotSpring) {
  // The cloud rains into the empty crater in turn 4; the devil leaves its
  // flask out; the volcano, placed last, turns the water into a hot spring
  // and the egg's next errand is the bath.
  play("p2p4p5p1p3");
  auto& r = root();
  EXPECT_TRUE(r.onsen_kansei);
  EXPECT_EQ(r.ike_kazan_lvl, 3);
  EXPECT_FALSE(r.haikei_on);
  EXPECT_TRUE(store().getBool("waki_p58"));
  EXPECT_EQ(routeOf("cyclops"), "hot spring");
  expectClean();
}

}  // namespace
}  // namespace velk::testing
