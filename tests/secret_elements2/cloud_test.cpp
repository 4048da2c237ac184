// The cloud's steps in a round: rain into the first hollow, snow on the first
// mound, the fist that waits for the moon, the night, and the lightning.
#include <gtest/gtest.h>

#include <cstdio>

#include "elements_fixture.h"

namespace velk::testing {
namespace {

struct CloudSteps : ElementsFixture {
  Cloud& cloud() { return *root().findAs<Cloud>("all.p4"); }
  void corners(const char* ld, const char* lu, const char* ru) {
    setCorner(Corner::LD, ld);
    setCorner(Corner::LU, lu);
    setCorner(Corner::RU, ru);
  }
};

TEST_F(CloudSteps, RainFillsTheFirstHollowInTheOrderLdLuRuAndRuOnlyWhileTheVolcanoIsAway) {
  struct Case {
    const char *name, *ld, *lu, *ru;
    int placed;  // the slot placed in the cloud's second turn
    int ikeDoku, ikeKazan;
    bool ikeHyouzan;
    int cloudFrame, m4;
  };
  const Case cases[] = {
      {"LD first", "BOKO", "BOKO", "BOKO", 1, 1, 0, false, Cloud::kRainEnd, 2},
      {"LU next", "FLAT", "BOKO", "BOKO", 1, 0, 0, true, Cloud::kRainEnd, 2},
      {"LU under a standing iceberg", "DEKO", "BOKO", "FLAT", 2, 0, 0, true, Cloud::kRainEnd, 2},
      {"RU while the volcano is away", "DEKO", "DEKO", "BOKO", 1, 0, 1, false, Cloud::kRainEnd, 2},
      {"not RU under the volcano", "FLAT", "FLAT", "BOKO", 3, 0, 0, false, Cloud::kOnEnd, 1},
      {"no hollow", "DEKO", "FLAT", "DEKO", 1, 0, 0, false, Cloud::kOnEnd, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startRound();
    ASSERT_TRUE(turn(4));
    ASSERT_TRUE(untilTappable());
    corners(c.ld, c.lu, c.ru);
    ASSERT_TRUE(turn(c.placed));
    auto& r = root();
    EXPECT_EQ(r.ike_doku_lvl, c.ikeDoku);
    EXPECT_EQ(r.ike_hyouzan, c.ikeHyouzan);
    EXPECT_EQ(r.ike_kazan_lvl, c.ikeKazan);
    EXPECT_EQ(cloud().currentFrame(), c.cloudFrame);
    EXPECT_EQ(r.m(4), c.m4);
    if (c.ikeDoku) {
      EXPECT_FALSE(r.dekoboko_LD);
    }
    if (c.placed == 2) {
      EXPECT_EQ(root().findAs<NeighbourElement>("all.p2")->idles, 0);  // its extra step skips the hand-on
    }
    EXPECT_EQ(errorsExcept(), std::vector<std::string>{}) << stage->diagnostics().summary();
  }
}

TEST_F(CloudSteps, SnowFallsOnTheFirstMoundAndPutsAStandingVolcanoOutWithoutASecondHandOn) {
  struct Case {
    const char *name, *ld, *lu, *ru;
    int placed;  // placed in the snow turn (the poison came in the rain turn)
    bool yukiDoku, yukiHyouzan, yukiKazan;
    const char* p1Label;  // where the bottle rests after the turn
  };
  const Case cases[] = {
      {"on the bottle's mound", "DEKO", "DEKO", "DEKO", 2, true, false, false, "on"},
      {"LU on the iceberg", "FLAT", "DEKO", "DEKO", 2, false, true, false, "on"},
      {"RU on the volcano", "BOKO", "FLAT", "DEKO", 3, false, false, true, "on"},
      {"no mound", "FLAT", "BOKO", "FLAT", 2, false, false, false, "on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startRound();
    ASSERT_TRUE(turn(4));
    ASSERT_TRUE(untilTappable());
    corners("BOKO", "FLAT", "FLAT");
    ASSERT_TRUE(turn(1));  // rain on LD, the poison placed
    ASSERT_TRUE(untilTappable());
    corners(c.ld, c.lu, c.ru);
    ASSERT_TRUE(turn(c.placed));
    auto& r = root();
    EXPECT_EQ(r.yuki_doku, c.yukiDoku);
    EXPECT_EQ(r.yuki_hyouzan, c.yukiHyouzan);
    EXPECT_EQ(r.yuki_kazan, c.yukiKazan);
    bool snowed = c.yukiDoku || c.yukiHyouzan || c.yukiKazan;
    EXPECT_EQ(cloud().currentFrame(), snowed ? Cloud::kHandFormed : Cloud::kRainEnd);
    EXPECT_EQ(r.m(4), snowed ? 3 : 2);
    if (c.yukiKazan) {
      EXPECT_EQ(r.m(3), 0);
      EXPECT_TRUE(r.dekoboko_RU);  // the devil stomps that corner again
    }
    EXPECT_EQ(errorsExcept(), std::vector<std::string>{}) << stage->diagnostics().summary();
  }
}

TEST_F(CloudSteps, TheFistWaitsForTheMoonThenTheMoonCloudBringsTheNightAndTheSkyHandsOn) {
  for (bool moonUp : {false, true}) {
    SCOPED_TRACE(moonUp ? "the moon is up" : "no moon");
    startRound();
    auto& r = root();
    ASSERT_TRUE(turn(4));
    const std::pair<int, const char*> turns[] = {{1, "BOKO"}, {2, "DEKO"}, {3, "FLAT"}};
    for (auto [k, ld] : turns) {
      ASSERT_TRUE(untilTappable());
      corners(ld, "FLAT", "FLAT");
      ASSERT_TRUE(turn(k));
    }
    EXPECT_EQ(cloud().currentFrame(), Cloud::kFist);
    EXPECT_EQ(r.m(4), 4);  // rain, snow and the fist
    ASSERT_TRUE(untilTappable());
    if (moonUp) {
      send("all.haikei_ushiro.tsuki", "on");
      clip("all.haikei_ushiro.tsuki")->play();
      ASSERT_TRUE(runUntil([&] { return r.moon_ready; }));
    }
    ASSERT_TRUE(turn(5));
    Clip& sky = *clip("all.sora");
    if (moonUp) {
      EXPECT_EQ(sky.currentFrame(), Sky::kNight);
      EXPECT_EQ(clip("all.haikei_ushiro.tsuki")->currentFrame(), Moon::kNight);
      EXPECT_EQ(cloud().currentFrame(), Cloud::kClosed);
      EXPECT_FALSE(cloud().kobushi_hiraku);  // closed again
      EXPECT_EQ(clip("all.tsukikumo")->currentLabel(), "stay");
      EXPECT_EQ(r.m(4).text(), "MAX");  // the last turn is over
    } else {
      EXPECT_EQ(sky.currentLabel(), "stay");
      EXPECT_EQ(cloud().currentFrame(), Cloud::kFist);
      EXPECT_EQ(r.m(4), 4);
    }
    EXPECT_EQ(world().kkk, 5u);
    EXPECT_EQ(errorsExcept("non_hurasuko"), std::vector<std::string>{}) << stage->diagnostics().summary();
  }
}

TEST_F(CloudSteps, LightningFlashesInBurstsOfOneToFiveOnlyOutsideTurnsAndBeforeTheFinale) {
  startRound();
  auto& r = root();
  auto& field = *root().findAs<LightningField>("all.inazuma");
  EXPECT_EQ(field.currentLabel(), "stay");
  send("all.inazuma", "on");
  auto flashesIn = [&](int ticks) {
    std::vector<int> bursts;
    int flashes = 0;
    for (int i = 0; i < ticks; ++i) {
      stage->tick();
      if (field.currentFrame() == LightningField::kFlash) ++flashes;
      if (field.currentFrame() == LightningField::kStay && flashes > 0) {
        bursts.push_back(flashes);
        flashes = 0;
      }
    }
    return bursts;
  };
  r.velkchu = 1;
  EXPECT_TRUE(flashesIn(600).empty());
  r.velkchu = 0;
  auto bursts = flashesIn(3000);
  ASSERT_GT(bursts.size(), 3u);
  for (int b : bursts) {
    EXPECT_GE(b, 1);
    EXPECT_LE(b, 5);
  }
  world().kobushi_hiraku = true;  // the finale's minion scene
  stage->ticks(100);  // a burst under way ends
  EXPECT_TRUE(flashesIn(600).empty());
  expectClean();
}

}  // namespace
}  // namespace velk::testing

namespace velk::testing {
namespace {

// Only the order p5, p4, p3, p1, p2 turns the end of the cloud's last step
// into a bear round, whatever that step did: its rain, its snow, the hand
// that follows the snow, or the snow stage finding no mound. In any other
// order the cloud hands on. The bear round takes the creatures to the bear's
// path on the iceberg, not to their gathering.
TEST_F(CloudSteps, TheOrderP5P4P3P1P2MakesTheEndOfTheCloudsLastStepABearRound) {
  struct Case {
    const char* name;
    std::vector<int> order;
    // The corners (LD, LU, RU) the cloud finds in each turn; nullptr: all level.
    const char* offered[5];
    bool bear;
    int cloudAt;  // where the cloud's last step ended
  };
  const Case cases[] = {
      {"rain ends in the last turn", {5, 4, 3, 1, 2}, {nullptr, nullptr, nullptr, nullptr, "FLAT BOKO FLAT"}, true,
       Cloud::kRainEnd},
      {"the snow stage finds no mound", {5, 4, 3, 1, 2}, {nullptr, nullptr, "BOKO FLAT FLAT"}, true, Cloud::kRainEnd},
      {"snow in the last turn", {5, 4, 3, 1, 2}, {nullptr, nullptr, "BOKO FLAT FLAT", nullptr, "DEKO FLAT FLAT"}, true,
       Cloud::kHandFormed},
      {"the hand forms in the last turn", {5, 4, 3, 1, 2}, {nullptr, nullptr, "BOKO FLAT FLAT", "DEKO FLAT FLAT"}, true,
       Cloud::kFist},
      {"another order: rain", {4, 5, 3, 1, 2}, {nullptr, nullptr, nullptr, nullptr, "FLAT BOKO FLAT"}, false,
       Cloud::kRainEnd},
      {"another order: snow stage", {5, 4, 1, 3, 2}, {nullptr, nullptr, "BOKO FLAT FLAT"}, false, Cloud::kRainEnd},
      {"another order: the hand", {5, 4, 1, 3, 2}, {nullptr, nullptr, "BOKO FLAT FLAT", "DEKO FLAT FLAT"}, false,
       Cloud::kFist},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startRound();
    auto& r = root();
    // The corners hold still unless the case offers one.
    r.dekoboko_LD = r.dekoboko_LU = r.dekoboko_RU = false;
    for (size_t i = 0; i < c.order.size(); ++i) {
      if (i + 1 == c.order.size()) ASSERT_FALSE(r.kuma_chan);
      ASSERT_TRUE(untilTappable());
      if (c.offered[i]) {
        char ld[5], lu[5], ru[5];
        ASSERT_EQ(std::sscanf(c.offered[i], "%4s %4s %4s", ld, lu, ru), 3);
        corners(ld, lu, ru);
      }
      ASSERT_TRUE(turn(c.order[i]));
      if (c.offered[i] && i + 1 < c.order.size()) corners("FLAT", "FLAT", "FLAT");
    }
    EXPECT_EQ(r.kuma_chan, c.bear);
    EXPECT_EQ(cloud().currentFrame(), c.cloudAt);
    // Where the rain went: into the hollow offered in the third turn, else the last.
    EXPECT_EQ(r.ike_doku_lvl, c.offered[2] ? 1 : 0);
    EXPECT_EQ(r.ike_hyouzan, !c.offered[2]);
    if (c.bear) {
      EXPECT_EQ(at("all.p2.hyouzan").currentLabel(), "bear");
      EXPECT_NE(r.m(2), Level{0});  // not the gathering, which uses the iceberg up
    }
    EXPECT_EQ(world().kkk, 5u);
    EXPECT_EQ(errorsExcept("non_hurasuko"), std::vector<std::string>{}) << stage->diagnostics().summary();
  }
}

}  // namespace
}  // namespace velk::testing
