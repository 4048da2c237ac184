// The devil's experience: a marker parks the turn and sends a spark, the
// spark's flight and arrival, the meter's band sliding one point, the band's
// endings resuming the parked turn once no spark is left in flight.
#include <gtest/gtest.h>

#include <cmath>

#include "secret_fixture.h"

namespace velk::testing {
namespace {

struct Experience : SecretFixture {
  // The spark flying to the devil now (not a marker's hidden preview).
  DevilUpEffect* spark() {
    for (auto& c : root().children())
      if (auto* fx = dynamic_cast<DevilUpEffect*>(c.get()); fx && fx->name().empty()) return fx;
    return nullptr;
  }
  // Ticks until the meter starts closing (a band ending), at most `max`.
  bool untilMeterCloses(int max = kTurnTicks) {
    return runUntil([&] { return meter().currentFrame() == ExperienceMeter::kOff; }, max);
  }
};

TEST_F(Experience, AMarkerRaisesItsLevelAndSendsASparkThatAddsAPointAtTheDevil) {
  scripts[2].steps[0] = {.length = 8, .markers = {{2, "m2"}}};
  startSecretRound();
  auto& r = root();
  // The meter has measured itself.
  EXPECT_DOUBLE_EQ(r.boss_meter_W, MeterBar::kWidth);
  EXPECT_DOUBLE_EQ(r.boss_memory1, MeterBar::kWidth / 5);
  EXPECT_DOUBLE_EQ(r.boss_memory_speed, std::floor(MeterBar::kWidth / 5 / 3 * 100) / 100);
  EXPECT_EQ(meter().currentLabel(), "stay");
  EXPECT_EQ(band(), nullptr);  // the gauge lives only while the meter is open

  ASSERT_TRUE(tapSlot(*stage, 2));
  ASSERT_TRUE(runUntil([&] { return r.devil_up_i == 1; }));
  EXPECT_TRUE(r.boss_lvl_up_chu);
  EXPECT_EQ(r.m(2), 2);
  DevilUpEffect* fx = spark();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->shozoku, "m");

  // It bursts, then flies: it arrives on the tenth flight frame and is gone
  // the frame after.
  ASSERT_TRUE(runUntil([&] { return fx->currentFrame() == DevilUpEffect::kFly; }));
  ClipHandle alive = fx->handle();
  const double startDist = std::hypot(r.boss_x - fx->x, r.boss_y - fx->y);
  int flight = 0;
  double lastScale = 1, lastDist = startDist;
  while (r.boss_exp == 0 && alive && flight < 50) {
    lastScale = fx->scaleX;
    lastDist = std::hypot(r.boss_x - fx->x, r.boss_y - fx->y);
    stage->tick();
    ++flight;
  }
  EXPECT_EQ(flight, 10);
  EXPECT_FALSE(alive);
  EXPECT_NEAR(lastScale, std::pow(0.9, 9), 1e-9);  // still above 0.35 on the ninth
  EXPECT_LT(lastDist, startDist * std::pow(1 - 1 / 3.5, 9) + 1e-6);
  EXPECT_EQ(r.boss_exp, 1);
  EXPECT_EQ(r.devil_up_i, 0);
  EXPECT_EQ(r.lv_count, 1);
  EXPECT_EQ(meter().currentLabel(), "on");

  // The band starts at the points before the new one and slides one point.
  ASSERT_NE(band(), nullptr);
  EXPECT_DOUBLE_EQ(band()->x, 0);
  ASSERT_TRUE(runUntil([&] { return band()->currentLabel() == "on"; }));
  EXPECT_NEAR(band()->x, 3 * r.boss_memory_speed, 1e-9);
  ASSERT_TRUE(runUntil([&] { return turnOver(1); }));
  EXPECT_FALSE(r.boss_lvl_up_chu);
  EXPECT_EQ(meter().currentLabel(), "stay");
  expectClean();
}

TEST_F(Experience, ASparkArrivingAfterTheStepHandedOnResumesTheParkedTurnFromTheBandsEnding) {
  scripts[2].steps[0] = {.length = 4, .markers = {{2, "d"}}};  // hands on two frames after the marker
  startSecretRound();
  auto& r = root();
  ASSERT_TRUE(placeAndRun(1));
  ASSERT_TRUE(untilTappable());
  ASSERT_TRUE(tapSlot(*stage, 2));
  ASSERT_TRUE(runUntil([&] { return count("p2:pass0") == 1; }));
  EXPECT_TRUE(r.boss_machi);
  EXPECT_TRUE(world().parked());
  EXPECT_EQ(r.boss_exp, 0);  // the spark is still on its way

  // Parked at "be" until the band's ending: p1 does not step yet.
  ASSERT_TRUE(untilMeterCloses());
  EXPECT_EQ(r.boss_exp, 1);
  EXPECT_FALSE(r.boss_lvl_up_chu);
  EXPECT_FALSE(r.boss_machi);
  EXPECT_FALSE(world().parked());
  ASSERT_TRUE(runUntil([&] { return turnOver(2); }));
  EXPECT_EQ(log.events, (std::vector<std::string>{"p1:on", "p1:pass0", "p2:on", "p2:pass0", "p1:step1", "p1:pass1"}));
  expectClean();
}

TEST_F(Experience, TwoMarkersInOneStepParkTheTurnUntilTheSecondBandEnding) {
  // The second marker fires while the first spark still flies; the step
  // hands on after both.
  scripts[2].steps[0] = {.length = 40, .markers = {{2, "d1"}, {35, "d2"}}};
  startSecretRound();
  auto& r = root();
  ASSERT_TRUE(placeAndRun(1));
  ASSERT_TRUE(untilTappable());
  ASSERT_TRUE(tapSlot(*stage, 2));
  int most = 0;
  ASSERT_TRUE(runUntil([&] {
    most = std::max(most, r.devil_up_i);
    return count("p2:pass0") == 1;
  }));
  EXPECT_EQ(most, 2);
  EXPECT_TRUE(r.boss_machi);

  // The first band ending: a spark is still in flight, the turn stays parked.
  ASSERT_TRUE(untilMeterCloses());
  EXPECT_EQ(r.boss_exp, 1);
  EXPECT_EQ(r.devil_up_i, 1);
  EXPECT_TRUE(r.boss_lvl_up_chu);
  EXPECT_TRUE(r.boss_machi);
  EXPECT_TRUE(world().parked());
  EXPECT_EQ(count("p1:step1"), 0);
  stage->tick();

  // The second one clears it and the turn goes on.
  ASSERT_TRUE(untilMeterCloses());
  EXPECT_EQ(r.boss_exp, 2);
  EXPECT_EQ(r.devil_up_i, 0);
  EXPECT_FALSE(r.boss_lvl_up_chu);
  EXPECT_FALSE(r.boss_machi);
  ASSERT_TRUE(runUntil([&] { return turnOver(2); }));
  EXPECT_EQ(count("p1:step1"), 1);
  expectClean();
}

TEST_F(Experience, AMeterOpeningAtLevelTwoStartsTheBandAtThePointsOfThatLevel) {
  scripts[2].steps[0] = {.length = 8, .markers = {{2, "d"}}};
  startSecretRound();
  auto& r = root();
  presetDevil(2, 5);
  ASSERT_TRUE(tapSlot(*stage, 2));
  ASSERT_TRUE(runUntil([&] { return band() != nullptr; }));
  EXPECT_EQ(r.boss_exp, 6);
  EXPECT_EQ(static_cast<ExperienceBand*>(band())->now_memory, 0);
  EXPECT_DOUBLE_EQ(band()->x, 0);
  EXPECT_EQ(clip("all.boss.exp_meter.meter.obi.ppp")->currentFrame(), 2);  // the level's colour
  ASSERT_TRUE(runUntil([&] { return band()->currentLabel() == "on"; }));
  EXPECT_NEAR(band()->x, r.boss_memory1, 0.05);  // one point
  ASSERT_TRUE(runUntil([&] { return turnOver(1); }));
  EXPECT_EQ(r.boss_lvl, 2);
  expectClean();
}

TEST_F(Experience, ASparkWithNobodyWaitingForItAddsNothing) {
  startSecretRound();
  auto& r = root();
  r.dupli_d(100, 100, "d");
  ASSERT_TRUE(runUntil([&] { return !spark(); }, 200));
  EXPECT_EQ(r.boss_exp, 0);
  EXPECT_EQ(meter().currentLabel(), "stay");
  expectClean();
}

}  // namespace
}  // namespace velk::testing
