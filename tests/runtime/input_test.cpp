// Taps and hit testing, stage events, per-frame callbacks, timers, the clock
// and the random sources.
#include <gtest/gtest.h>

#include "fixture.h"

namespace velk::testing {
namespace {

using Def = Scripted::Def;

// A button-like box: a hit area of w × h at its origin.
std::function<std::unique_ptr<Clip>()> box(double w, double h) {
  // Returns a maker rather than a clip, so each placement that calls it gets a new clip of its
  // own. The sizes are captured by value because the maker outlives this call.
  return [=] {
    auto c = std::make_unique<Clip>(1);
    c->setHitArea({0, 0, w, h});
    return c;
  };
}

struct Input : StageFixture {
  Clip& build() {
    // The clip inner sits at 10 inside a panel placed at x 200, so on the stage it covers x 210 to
    // 230. That is why the tests below tap at (215, 15).
    Def panel{.frames = 1, .cueFrames = {}, .kids = {{"inner", 1, 1, box(20, 20), {.x = 10, .y = 10}}}};
    auto& r = root({.frames = 1,
                    .cueFrames = {},
                    .kids = {{"under", 1, 1, box(100, 100)},
                             {"over", 1, 1, box(100, 100), {.x = 50, .y = 50}},
                             {"panel", 1, 1, make(&log, "panel", panel), {.x = 200}}}});
    return r;
  }
};

TEST_F(Input, ATapReachesTheTopmostClipUnderThePoint) {
  auto& r = build();
  std::vector<std::string> hits;
  r.find("under")->listen([&] { hits.push_back("under"); });
  r.find("over")->listen([&] { hits.push_back("over"); });
  // under covers 0 to 100 and over covers 50 to 150 on both axes, so (60, 60) lies in both, (20,
  // 20) only in under and (300, 300) in neither.
  EXPECT_TRUE(stage.tap({60, 60}));  // both: the later placement is on top
  EXPECT_TRUE(stage.tap({20, 20}));
  EXPECT_FALSE(stage.tap({300, 300}));
  r.find("over")->mouseEnabled = false;  // ignores taps: the one below takes it
  EXPECT_TRUE(stage.tap({60, 60}));
  // Taps are switched back on before the clip is hidden, so the next result can only come from
  // visible.
  r.find("over")->mouseEnabled = true;
  r.find("over")->visible = false;
  EXPECT_TRUE(stage.tap({60, 60}));
  EXPECT_EQ(hits, (std::vector<std::string>{"over", "under", "under", "under"}));
}

TEST_F(Input, ATapOnAChildWithoutAHandlerRunsTheNearestAncestors) {
  auto& r = build();
  int panelTaps = 0;
  r.find("panel")->listen([&] { ++panelTaps; });
  EXPECT_TRUE(stage.tap({215, 15}));  // on inner, which has no handler
  EXPECT_EQ(panelTaps, 1);
  // mouseChildren off: the panel itself is the target of its children's area.
  r.find("panel")->mouseChildren = false;
  // With mouseChildren on, inner would be the target at this point. The hit test itself now
  // answers with the panel, not just the search for a handler.
  EXPECT_EQ(stage.hitTest({215, 15}), r.find("panel"));
  EXPECT_TRUE(stage.tap({215, 15}));
  EXPECT_EQ(panelTaps, 2);
}

TEST_F(Input, ListeningReplacesTheHandlerAndStopListeningClearsIt) {
  auto& r = build();
  int a = 0, b = 0;
  r.find("under")->listen([&] { ++a; });
  r.find("under")->listen([&] { ++b; });
  stage.tap({20, 20});
  // The first handler must not run at all: a clip holds one tap handler, not a list.
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  r.find("under")->stopListening();
  EXPECT_FALSE(stage.tap({20, 20}));
}

TEST_F(Input, TapsByPathUseTheSameHandlersAndRespectVisibility) {
  auto& r = build();
  int taps = 0;
  r.find("panel")->listen([&] { ++taps; });
  EXPECT_TRUE(stage.tapPath("panel.inner"));
  EXPECT_FALSE(stage.tapPath("panel.missing"));
  r.find("panel")->visible = false;
  // The path names inner, which is itself still visible; a hidden ancestor is enough to refuse the
  // tap.
  EXPECT_FALSE(stage.tapPath("panel.inner"));
  r.find("panel")->visible = true;
  r.find("panel")->mouseChildren = false;
  // Unlike a tap by point, a path to a child is not redirected to the panel when mouseChildren is
  // off. It fails, and the panel has to be named itself.
  EXPECT_FALSE(stage.tapPath("panel.inner"));
  EXPECT_TRUE(stage.tapPath("panel"));
  // Two of the five path taps reach the handler: the first one through inner and the last one on
  // the panel.
  EXPECT_EQ(taps, 2);
}

TEST_F(Input, AHandlerThatClearsItselfTakesOneTap) {
  auto& r = build();
  int taps = 0;
  Clip* under = r.find("under");
  // The handler is cleared while it is still running, so the stage has to cope with a clip losing
  // its handler in the middle of a tap.
  under->listen([&, under] {
    ++taps;
    under->stopListening();
  });
  stage.tap({20, 20});
  stage.tap({20, 20});
  EXPECT_EQ(taps, 1);
}

TEST_F(Input, HandlersCallbacksTimersAndListenersEndWithTheirClip) {
  Def kid{.frames = 1, .cueFrames = {}};
  // k is placed on frame 1 only, so moving the root to frame 2 is what removes it.
  auto& r = root({.frames = 2, .cueFrames = {}, .kids = {{"k", 1, 1, [] {
                                                          auto c = std::make_unique<Clip>(1);
                                                          c->setHitArea({0, 0, 50, 50});
                                                          return c;
                                                        }}}});
  // Without the stop, the tick below could advance the root to frame 2 and end k before its hooks
  // have been seen to work.
  r.stop();
  Clip* k = r.find("k");
  int taps = 0, frames = 0, timers = 0, backs = 0;
  k->listen([&] { ++taps; });
  k->onEnterFrame([&] { ++frames; });
  stage.setTimer(*k, 10, true, [&] { ++timers; });
  stage.listenStage(*k, StageEvent::BackKey, [&](const StageEventInfo&) { ++backs; });
  stage.tick();
  stage.backKey();
  EXPECT_EQ(frames, 1);
  // At least one, not exactly one: a single tick can span more than one 10 ms period of a
  // repeating timer.
  EXPECT_GE(timers, 1);
  EXPECT_EQ(backs, 1);
  r.gotoAndStop(2);  // k's span ends
  stage.drain();
  // Counted after the drain, so the check below covers only firings that come after k is gone.
  int t0 = timers;
  stage.ticks(5);
  stage.backKey();
  // The point lies inside the 50 by 50 area k had, so a true here would mean that a removed clip
  // still takes taps.
  EXPECT_FALSE(stage.tap({10, 10}));
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(timers, t0);
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(taps, 0);
}

TEST_F(Input, HooksUnderASubtreeAreFound) {
  auto& r = root({.frames = 1, .cueFrames = {}});
  Clip& a = r.addChild(std::make_unique<Clip>(1), "a");
  Clip& b = r.addChild(std::make_unique<Clip>(1), "b");
  Clip& deep = a.addChild(std::make_unique<Clip>(1), "deep");
  EXPECT_FALSE(stage.hooksUnder(r));
  deep.onEnterFrame([] {});
  EXPECT_TRUE(stage.hooksUnder(a));
  EXPECT_TRUE(stage.hooksUnder(r));
  EXPECT_FALSE(stage.hooksUnder(b));
  deep.clearEnterFrame();
  // With the callback cleared, a pending timer alone must count as a hook, and it counts for b and
  // its ancestors but not for the sibling a.
  int id = stage.setTimer(b, 100, false, [] {});
  EXPECT_TRUE(stage.hooksUnder(b));
  EXPECT_FALSE(stage.hooksUnder(a));
  stage.clearTimer(id);
  EXPECT_FALSE(stage.hooksUnder(r));
}

TEST_F(Input, AReRegisteredPerFrameCallbackReplacesTheOld) {
  auto& r = root({.frames = 1, .cueFrames = {}});
  std::vector<std::string> calls;
  Clip& a = r.addChild(std::make_unique<Clip>(1), "a");
  Clip& b = r.addChild(std::make_unique<Clip>(1), "b");
  a.onEnterFrame([&] { calls.push_back("a1"); });
  b.onEnterFrame([&] { calls.push_back("b"); });
  a.onEnterFrame([&] { calls.push_back("a2"); });
  stage.tick();
  // a2 comes before b although it was registered last: a new callback takes over the place of the
  // old one in the running order.
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b"}));
  a.clearEnterFrame();
  calls.clear();
  stage.tick();
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(Input, PerFrameCallbacksRunBeforeTheAdvanceEachFollowedByADrain) {
  auto& r = root({.frames = 5, .cueFrames = {3}});
  r.stop();
  std::vector<std::string> order;
  r.addChild(std::make_unique<Clip>(1), "mover").onEnterFrame([&] {
    order.push_back("callback");
    // The frame check makes the jump happen once. gotoAndPlay also starts the stopped root again,
    // which lets the same tick advance it.
    if (r.currentFrame() == 1) r.gotoAndPlay(3);  // its cue runs in the callback's drain
  });
  stage.setPassHandler([&](Clip&) {});
  // Drops what building the stage logged, so the log holds only this tick.
  log.clear();
  stage.tick();
  EXPECT_EQ(log, (Log{"root@3"}));
  // The callback jumps from 1 to 3, the drain runs the cue of 3, and the advance then moves to 4.
  // Had the advance come first, the frame would be 3.
  EXPECT_EQ(r.currentFrame(), 4);  // then the tick's advance
}

TEST(Clock, TheVirtualClockAdvancesOneFrameOfTimePerTickAtTheCurrentRate) {
  Stage stage{StageOptions{.frameRate = 20}};
  stage.setRoot(std::make_unique<Clip>(1));
  stage.ticks(20);
  EXPECT_DOUBLE_EQ(stage.clock().nowMs(), 1000);
  stage.setFrameRate(50);
  // 20 ticks at rate 20 are 20 × 50 ms = 1000 ms, and 5 ticks at rate 50 add 5 × 20 ms. The new
  // rate leaves the time already passed as it was.
  stage.ticks(5);
  EXPECT_DOUBLE_EQ(stage.clock().nowMs(), 1100);
}

TEST(Clock, TimersFireOnTheStageClock) {
  Stage stage{StageOptions{.frameRate = 10}};
  auto& r = stage.setRoot(std::make_unique<Clip>(1));
  std::vector<double> fired;
  // A tick is 100 ms here, so the firing due at 250 comes at 300. The next is due at 500, counted
  // from 250 and not from 300, which would have put it at 600.
  stage.setTimer(r, 250, true, [&] { fired.push_back(stage.clock().nowMs()); });
  int once = stage.setTimer(r, 100, false, [&] { fired.push_back(-1); });
  (void)once;
  stage.ticks(6);
  EXPECT_EQ(fired, (std::vector<double>{-1, 300, 500}));
}

TEST(Clock, TheLocalDateTextFollowsTheInjectedWallClock) {
  VirtualClock c;
  std::tm tm{};
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 11;
  tm.tm_mday = 22;
  // Noon keeps the date right if a clock change makes adding 24 hours land an hour off.
  tm.tm_hour = 12;
  std::time_t t = std::mktime(&tm);
  // t is captured by reference, so the addition below is seen by the clock without setting the
  // wall time again.
  c.setWallTime([&] { return t; });
  EXPECT_EQ(c.localDateText(), "2026/12/22");
  t += 24 * 3600;
  EXPECT_EQ(c.localDateText(), "2026/12/23");
}

TEST(RandomSources, AreSeededUniformAndIndependent) {
  Stage a{StageOptions{.seed = 7}}, b{StageOptions{.seed = 7}};
  // If both kinds of draw shared one sequence, b would now be 50 numbers ahead and the first
  // comparison below would fail.
  for (int i = 0; i < 50; ++i) b.decorationRandom().next();  // decorations drawn only in b
  for (int i = 0; i < 1000; ++i) {
    double x = a.random().next();
    ASSERT_EQ(x, b.random().next());
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
  }
  Stage c{StageOptions{.seed = 8}};
  EXPECT_NE(a.random().next(), c.random().next());
  // floor(random × n) covers 0 .. n-1
  std::vector<int> seen(5);
  // The result indexes a vector of five, so it has to stay within 0 to 4. An even spread gives
  // about 100 per slot; the check for more than 50 leaves room for chance.
  for (int i = 0; i < 500; ++i) ++seen[a.random().below(5)];
  for (int n : seen) EXPECT_GT(n, 50);
}

TEST(StageEvents, ReachTheirListenersAndDrain) {
  Stage stage;
  auto& r = stage.setRoot(std::make_unique<Clip>(1));
  std::vector<std::string> got;
  stage.listenStage(r, StageEvent::Swipe, [&](const StageEventInfo& e) { got.push_back("swipe " + std::to_string((int)e.dx)); });
  stage.listenStage(r, StageEvent::TouchDown, [&](const StageEventInfo& e) { got.push_back("down " + std::to_string((int)e.at.x)); });
  stage.listenStage(r, StageEvent::Deactivate, [&](const StageEventInfo&) { got.push_back("off"); });
  stage.listenStage(r, StageEvent::Activate, [&](const StageEventInfo&) { got.push_back("on"); });
  stage.swipe(-120);
  stage.touchDown({33, 4});
  stage.deactivate();
  stage.activate();
  // An event without a listener must pass quietly and add nothing to the list.
  stage.backKey();  // nobody listens
  EXPECT_EQ(got, (std::vector<std::string>{"swipe -120", "down 33", "off", "on"}));
}

}  // namespace
}  // namespace velk::testing
