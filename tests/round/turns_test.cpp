// Turns: the order of steps in a turn, the one-tap rule, the hand-on
// accounting (early, double and late passes, a second end of turn) and the
// detection of a stalled turn.
#include <gtest/gtest.h>

#include "round_fixture.h"

namespace velk::testing {
namespace {

struct Turns : RoundFixture {};

TEST_F(Turns, EachTurnShowsTheNewElementThenStepsTheEarlierOnesInPlacementOrderThenTheBoss) {
  startNormalRound();
  script.log.clear();
  for (int k : {3, 1, 8}) ASSERT_TRUE(placeAndRun(k)) << roundSituation(*stage);
  EXPECT_EQ(script.log, (std::vector<std::string>{"p3:on", "boss",                      //
                                                  "p1:on", "p3:step", "boss",           //
                                                  "p8:on", "p3:step", "p1:step", "boss"}));
  EXPECT_EQ(world().kkk, 3u);
  EXPECT_EQ(root().junban, (std::vector<std::string>{"p3", "p1", "p8"}));
  EXPECT_EQ(root().panel_zumi_i, 3u);
  EXPECT_EQ(sequencer().currentLabel(), "stay");
  expectClean();
}

// A whole round of either stage: the n-th turn shows the n-th element and
// steps the 1st to (n-1)-th, so the element placed j-th appears once and
// takes panel_i - j steps; only the last end of turn sends the bar to its
// reveal, the earlier ones offer the subtle share button.
TEST_F(Turns, AWholeRoundGivesTheElementPlacedJthItsAppearanceAndPanelCountMinusJSteps) {
  struct Case {
    bool secret;
    std::vector<int> order;
  };
  for (const Case& c : {Case{false, {6, 2, 8, 1, 5, 3, 7, 4}}, Case{true, {4, 1, 5, 3, 2}}}) {
    SCOPED_TRACE(c.secret ? "secret stage" : "normal stage");
    script = {};
    if (c.secret)
      startSecretRound();
    else
      startNormalRound();
    script.log.clear();
    const unsigned n = static_cast<unsigned>(c.order.size());
    ASSERT_EQ(root().panel_i, n);

    std::vector<std::string> expected;
    for (unsigned turn = 0; turn < n; ++turn) {
      expected.push_back("p" + std::to_string(c.order[turn]) + ":on");
      for (unsigned j = 0; j < turn; ++j) expected.push_back("p" + std::to_string(c.order[j]) + ":step");
      expected.push_back("boss");
      const int k = c.order[turn];
      ASSERT_TRUE(tapSlot(*stage, k)) << "p" << k;
      ASSERT_TRUE(runUntil([&] { return world().kkk == turn + 1; }, kRoundTicks)) << roundSituation(*stage);
      EXPECT_EQ(script.log, expected) << "after turn " << turn + 1;
      if (turn + 1 < n) {
        EXPECT_EQ(root().tweet_ok, 1) << "turn " << turn + 1;
        EXPECT_NE(bar().currentLabel(), "finish") << "turn " << turn + 1;
      }
    }
    EXPECT_EQ(bar().currentLabel(), "finish");
    for (unsigned j = 1; j <= n; ++j)
      EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "p" + std::to_string(c.order[j - 1]) + ":step"),
                static_cast<long>(n - j))
          << "element placed " << j << "th";
    for (unsigned k = 1; k <= n; ++k) EXPECT_EQ(root().ppp(static_cast<int>(k)), 0) << k;
    ASSERT_TRUE(runUntil([&] { return roundEnded(root()); }, kRoundTicks)) << roundSituation(*stage);
    expectClean();
  }
}

TEST_F(Turns, DuringATurnNoSlotTakesATapAfterItsEndEveryUnplacedSlotDoes) {
  startNormalRound();
  ASSERT_TRUE(tapSlot(*stage, 2));
  // The same drain, a tick later, and all through the turn: no tap anywhere.
  EXPECT_FALSE(tapSlot(*stage, 2));
  EXPECT_FALSE(tapSlot(*stage, 5));
  int ticks = 0;
  while (world().kkk == 0 && ticks++ < kRoundTicks) {
    for (int k = 1; k <= 8; ++k) ASSERT_FALSE(slotTappable(*stage, k)) << "slot " << k << " at tick " << ticks;
    stage->tick();
  }
  ASSERT_EQ(world().kkk, 1u);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(slotTappable(*stage, k), k != 2) << k;
  EXPECT_EQ(clip("panel.p2")->currentFrame(), 53);  // the placed slot rests where it is
  EXPECT_EQ(root().ppp(2), 0);
  // Calling the handler itself a second time changes nothing either.
  auto* slot = root().findAs<PanelSlot>("panel.p2");
  slot->tap_F();
  EXPECT_EQ(root().junban.size(), 1u);
  EXPECT_EQ(root().panel_zumi_i, 1u);
  expectClean();
}

TEST_F(Turns, TheNewElementMayHandOnBeforeTheSequencerReachesBe) {
  // 0: in its "on" cue, in the drain that plays it; 1: the next tick; 20:
  // long after the sequencer waits at "be".
  for (int appear : {0, 1, 20}) {
    SCOPED_TRACE("appearance of " + std::to_string(appear) + " frames");
    script = {};
    for (int k = 1; k <= 8; ++k) script.appear[k] = appear;
    startNormalRound();
    script.log.clear();
    ASSERT_TRUE(placeAndRun(4)) << roundSituation(*stage);
    ASSERT_TRUE(placeAndRun(6)) << roundSituation(*stage);
    EXPECT_EQ(script.log, (std::vector<std::string>{"p4:on", "boss", "p6:on", "p4:step", "boss"}));
    expectClean();
  }
}

TEST_F(Turns, ASecondHandOnInOneStepIsReportedWithTheClipsInvolved) {
  script.passesTwice = {5};
  startNormalRound();
  ASSERT_TRUE(placeAndRun(5));
  auto& d = stage->diagnostics();
  ASSERT_EQ(d.count(DiagKind::DoubleHandOn), 1u) << d.summary();
  const std::string& msg = d.errors().front().message;
  EXPECT_NE(msg.find("testing::FixtureElement at 'all.p5'"), std::string::npos) << msg;
  EXPECT_NE(msg.find("sequencer"), std::string::npos) << msg;
  // The extra pass moved nothing on: the turn ran once.
  EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "boss"), 1);
}

TEST_F(Turns, ASecondEndOfTurnIsReportedAndCountsOnce) {
  script.bossEndsTwice = true;
  startNormalRound();
  ASSERT_TRUE(placeAndRun(1));
  EXPECT_EQ(stage->diagnostics().count(DiagKind::DoubleEnd), 1u) << stage->diagnostics().summary();
  EXPECT_EQ(world().kkk, 1u);
  script.bossEndsTwice = false;
  stage->diagnostics().clear();
  ASSERT_TRUE(placeAndRun(2));  // the next turn is whole
  EXPECT_EQ(world().kkk, 2u);
  expectClean();
}

TEST_F(Turns, AnEndOfTurnInTheMiddleOfAStepEndsItForGoodAndALatePassChangesNothing) {
  script.appear[1] = 30;  // still appearing when the turn is ended under it
  startNormalRound();
  ASSERT_TRUE(tapSlot(*stage, 1));
  ASSERT_TRUE(runUntil([&] { return sequencer().currentLabel() == "be" && !sequencer().playing(); }));
  root().boss_machi = true;
  world().end_F();  // as the devil's last transformation does
  stage->drain();
  EXPECT_EQ(sequencer().currentLabel(), "stay");
  EXPECT_FALSE(root().boss_machi);
  EXPECT_EQ(world().kkk, 1u);
  // The element hands on later: nothing moves, nothing is reported.
  ASSERT_TRUE(runUntil([&] { return clip("all.p1")->currentFrame() == 33; }));
  stage->ticks(30);
  EXPECT_EQ(sequencer().currentLabel(), "stay");
  EXPECT_FALSE(sequencer().playing());
  EXPECT_TRUE(allSlotsTappable() || !slotTappable(*stage, 1));
  // And the next turn runs normally.
  script.log.clear();
  ASSERT_TRUE(placeAndRun(2)) << roundSituation(*stage);
  EXPECT_EQ(script.log, (std::vector<std::string>{"p2:on", "p1:step", "boss"}));
  expectClean();
}

TEST_F(Turns, AStepThatNeverHandsOnIsAStallNamingTheStepAndTheSequencer) {
  script.neverPasses = {3};
  startNormalRound();
  ASSERT_TRUE(placeAndRun(1));
  ASSERT_TRUE(tapSlot(*stage, 3));
  StallWatch watch(40);
  std::optional<std::string> report;
  for (int i = 0; i < 2000 && !report; ++i) {
    stage->tick();
    report = watch.observe(*stage);
  }
  ASSERT_TRUE(report);
  EXPECT_NE(report->find("last step given to testing::FixtureElement at 'all.p3'"), std::string::npos) << *report;
  EXPECT_NE(report->find("TurnSequencer at 'all.junban' frame 11 (\"be\")"), std::string::npos) << *report;
  EXPECT_NE(report->find("steps waiting 1"), std::string::npos) << *report;
  EXPECT_TRUE(stallReport(*stage));
}

TEST_F(Turns, ARoundThatWaitsForThePlayerIsNoStall) {
  startNormalRound();
  StallWatch watch(5);
  for (int i = 0; i < 200; ++i) {
    stage->tick();
    ASSERT_FALSE(watch.observe(*stage));
  }
  EXPECT_FALSE(stallReport(*stage));
  // Nor is a turn in progress.
  ASSERT_TRUE(tapSlot(*stage, 1));
  for (int i = 0; i < 200; ++i) {
    stage->tick();
    ASSERT_FALSE(watch.observe(*stage)) << i;
  }
}

TEST_F(Turns, AnOrbLandingDuringARaidPlaysTheMinionsInsteadOfTheSequencer) {
  startNormalRound();
  ASSERT_TRUE(placeAndRun(1));
  // The boss's raid: boss_turn is set and the orb lands again.
  script.log.clear();
  root().boss_turn = 1;
  clip("all.boss.velk")->gotoAndPlay("on");
  stage->drain();
  ASSERT_TRUE(runUntil([&] { return !script.log.empty(); }));
  EXPECT_EQ(script.log, (std::vector<std::string>{"zako"}));
  EXPECT_EQ(root().boss_turn, 0);
  EXPECT_EQ(sequencer().currentLabel(), "stay");
  EXPECT_EQ(clip("all.boss.velk")->currentLabel(), "stay");
  // Without a raid the landing starts the turn sequencer.
  ASSERT_TRUE(placeAndRun(2));
  EXPECT_EQ(script.log, (std::vector<std::string>{"zako", "p2:on", "p1:step", "boss"}));
}

}  // namespace
}  // namespace velk::testing
