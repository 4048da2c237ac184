// The runtime's content-fault diagnostics, the drain guard and the turn ledger.
#include <gtest/gtest.h>

#include "fixture.h"

namespace velk::testing {
namespace {

using Def = Scripted::Def;

struct Diagnosed : StageFixture {
  size_t count(DiagKind k) { return stage.diagnostics().count(k); }
};

TEST_F(Diagnosed, ACueAddressingAPathThatDoesNotResolveNamesTheCue) {
  root({.frames = 2, .cueFrames = {2}, .on = {{2, [](Scripted& c) { c.at("woods.log").play(); }}}});
  stage.tick();
  ASSERT_EQ(count(DiagKind::UnresolvedPath), 1u);
  const std::string& m = stage.diagnostics().errors()[0].message;
  EXPECT_NE(m.find("woods.log"), std::string::npos) << m;
  EXPECT_NE(m.find("cue at frame 2"), std::string::npos) << m;
}

TEST_F(Diagnosed, AddressingAChildWhoseConstructionCueIsQueued) {
  // The parent's cue at 2 builds "k" (span from 2) and addresses it at once:
  // k's own frame-1 cue would run after the command and undo it. "k0", of
  // the same kind, has run that cue before: the runtime knows it is one.
  Def kid{.frames = 5, .cueFrames = {1}, .labels = {{"on", 3}}, .on = {{1, [](Scripted& c) { c.stop(); }}}};
  Def quiet{.frames = 5, .cueFrames = {2}};
  root({.frames = 3,
        .cueFrames = {2, 3},
        .kids = {{"k0", 1, 3, make(&log, "k", kid)},
                 {"k", 2, 3, make(&log, "k", kid)},
                 {"q", 2, 3, make(&log, "q", quiet)}},
        .on = {{2, [](Scripted& c) {
                  c.stop();
                  c.at("k").gotoAndPlay("on");
                  c.at("q").play();  // no cue on its frame 1: nothing to undo
                }}}});
  stage.tick();
  EXPECT_EQ(count(DiagKind::UnbuiltChild), 1u) << stage.diagnostics().summary();
  // Once its construction cue has run, addressing it is fine.
  stage.diagnostics().clear();
  stage.root()->at("k").gotoAndPlay("on");
  expectClean();
}

TEST_F(Diagnosed, ACueSendingItsOwnClipToItsCurrentFrame) {
  // A construction cue may do it ("go to stay" where stay is frame 1).
  root({.frames = 3,
        .cueFrames = {1, 2},
        .labels = {{"stay", 1}, {"wait", 2}},
        .on = {{1, [](Scripted& c) { c.gotoAndStop("stay"); }}, {2, [](Scripted& c) { c.gotoAndPlay("wait"); }}}});
  EXPECT_EQ(count(DiagKind::SelfGoto), 0u);
  stage.root()->play();
  stage.tick();
  EXPECT_EQ(count(DiagKind::SelfGoto), 1u);
}

TEST_F(Diagnosed, AStepBackThatBuildsOrRemovesAChild) {
  Def leaf{.frames = 1, .cueFrames = {}};
  auto& r = root({.frames = 6, .cueFrames = {}, .kids = {{"k", 3, 6, make(&log, "k", leaf)}}});
  r.gotoAndStop(5);
  r.prevFrame();  // 4: k stays
  EXPECT_EQ(count(DiagKind::StepBackRebuild), 0u);
  r.gotoAndStop(3);
  r.prevFrame();  // 2: k removed
  EXPECT_EQ(count(DiagKind::StepBackRebuild), 1u);
}

TEST_F(Diagnosed, TheDrainGuardStopsAGotoLoop) {
  // Two frames sending each other back and forth for ever.
  root({.frames = 3,
        .cueFrames = {2, 3},
        .on = {{2, [](Scripted& c) { c.gotoAndStop(3); }}, {3, [](Scripted& c) { c.gotoAndStop(2); }}}});
  stage.tick();
  ASSERT_EQ(count(DiagKind::DrainLoop), 1u);
  EXPECT_NE(stage.diagnostics().errors()[0].message.find("Scripted"), std::string::npos);
  EXPECT_EQ(stage.queuedCues(), 0u);
  // The stage goes on working afterwards.
  stage.root()->gotoAndStop(1);
  stage.tick();
}

TEST_F(Diagnosed, AnUndeclaredFrameThatActsIsReportedAndRefused) {
  // The script acts at frame 2, but the clip declares only frame 3.
  bool ran3 = false;
  auto& r = root({.frames = 4,
                  .cueFrames = {3},
                  .on = {{2, [](Scripted& c) { c.stop(); }}, {3, [&](Scripted&) { ran3 = true; }}}});
  stage.tick();
  EXPECT_EQ(count(DiagKind::UndeclaredCue), 1u);
  EXPECT_TRUE(r.playing());  // refused
  stage.tick();
  EXPECT_TRUE(ran3);
}

TEST(DefaultStage, FramesThatSayNoCueRunNothingElse) {
  Log log;
  Stage stage;  // the game's mode
  stage.setRoot(std::make_unique<Scripted>(&log, "root", Def{.frames = 3, .cueFrames = {3}}));
  stage.ticks(2);
  EXPECT_EQ(log, (Log{"root@3"}));
}

TEST_F(Diagnosed, PassWithoutAWorldIsReported) {
  auto& r = root({.frames = 1, .cueFrames = {}});
  r.pass();
  EXPECT_EQ(count(DiagKind::NoWorld), 1u);
  int handed = 0;
  stage.setPassHandler([&](Clip&) { ++handed; });
  r.idle();
  EXPECT_EQ(handed, 1);
}

struct Ledger : ::testing::Test {
  Diagnostics diag;
  TurnLedger turns{diag};
};

TEST_F(Ledger, OneHandOnPerStepAndOneEndPerTurn) {
  turns.beginTurn();
  turns.offerStep();
  EXPECT_TRUE(turns.handOn("forest"));
  EXPECT_FALSE(turns.handOn("forest"));  // the same step again
  EXPECT_EQ(diag.count(DiagKind::DoubleHandOn), 1u);
  EXPECT_TRUE(turns.endTurn("boss"));
  EXPECT_FALSE(turns.handOn("late"));  // after the end: changes nothing, no fault
  EXPECT_EQ(diag.count(DiagKind::DoubleHandOn), 1u);
  EXPECT_FALSE(turns.endTurn("boss"));
  EXPECT_EQ(diag.count(DiagKind::DoubleEnd), 1u);
  turns.beginTurn();
  EXPECT_TRUE(turns.endTurn("boss"));
  EXPECT_EQ(turns.turn(), 2);
}

}  // namespace
}  // namespace velk::testing
