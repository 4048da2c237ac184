// The timeline runtime's contract: frame entry, gotos, the cue queue, the tick.
#include <gtest/gtest.h>

#include "fixture.h"

namespace velk::testing {
namespace {

using Def = Scripted::Def;

struct Timeline : StageFixture {};

TEST_F(Timeline, ChildrenFrameOneCuesQueueAfterTheParentsInPreOrder) {
  // root > a > a1, then b: parent's cue first, then each child and its own
  // children, in depth order.
  Def leaf{.frames = 3, .cueFrames = {1}};
  Def a{.frames = 3, .cueFrames = {1}, .kids = {{"a1", 1, 3, make(&log, "a1", leaf)}}};
  root({.frames = 5,
        .cueFrames = {1},
        .kids = {{"a", 1, 5, make(&log, "a", a)}, {"b", 1, 5, make(&log, "b", leaf)}}});
  EXPECT_EQ(log, (Log{"root@1", "a@1", "a1@1", "b@1"}));
  EXPECT_TRUE(at("a")->playing());
  expectClean();
}

TEST_F(Timeline, AChildIsKeptInsideItsSpanAndRebuiltFreshWhenItReturns) {
  Def kid{.frames = 10, .cueFrames = {1}};
  auto& r = root({.frames = 10, .cueFrames = {}, .kids = {{"k", 2, 4, make(&log, "k", kid)}}});
  r.stop();
  log.clear();
  EXPECT_EQ(at("k"), nullptr);

  r.gotoAndStop(2);
  stage.drain();
  Scripted* first = at("k");
  ASSERT_NE(first, nullptr);
  first->state = 42;
  r.gotoAndStop(4);  // still inside: same object, state intact
  stage.drain();
  EXPECT_EQ(at("k"), first);
  EXPECT_EQ(at("k")->state, 42);

  r.gotoAndStop(6);  // outside: removed
  stage.drain();
  EXPECT_EQ(at("k"), nullptr);
  r.gotoAndStop(3);  // back inside: a new one, its frame-1 cue again
  stage.drain();
  ASSERT_NE(at("k"), nullptr);
  EXPECT_EQ(at("k")->state, 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "k@1"), 2);
  expectClean();
}

TEST_F(Timeline, AGotoToTheCurrentFrameEntersNothingAndOnlySetsPlaying) {
  Def kid{.frames = 5, .cueFrames = {1}};
  auto& r = root({.frames = 5, .cueFrames = {1, 3}, .kids = {{"k", 3, 3, make(&log, "k", kid)}}});
  r.gotoAndStop(3);
  stage.drain();
  Scripted* k = at("k");
  log.clear();
  r.gotoAndPlay(3);
  stage.drain();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(r.playing());
  EXPECT_EQ(at("k"), k);
  r.gotoAndStop(3);
  EXPECT_FALSE(r.playing());
  expectClean();  // not from a cue of its own: no diagnostic
}

TEST_F(Timeline, AQueuedCueSeesWritesMadeAfterTheGotoThatQueuedIt) {
  int flag = 0, seen = -1;
  Def kid{.frames = 5, .cueFrames = {1, 3}, .labels = {{"on", 3}}, .on = {{3, [&](Scripted&) { seen = flag; }}}};
  root({.frames = 1, .cueFrames = {1}, .kids = {{"k", 1, 1, make(&log, "k", kid)}}});
  stage.tick();  // the child's construction cue has run
  auto* k = at("k");
  k->gotoAndPlay("on");
  flag = 1;
  stage.drain();
  EXPECT_EQ(seen, 1);
}

TEST_F(Timeline, StaleCuesAreDropped) {
  // Removed with its parent's span, and moved on to another frame: neither
  // queued cue runs.
  Def kid{.frames = 5, .cueFrames = {1, 2, 4}};
  auto& r = root({.frames = 3, .cueFrames = {}, .kids = {{"k", 1, 2, make(&log, "k", kid)}}});
  r.stop();
  stage.drain();
  auto* k = at("k");
  log.clear();

  k->gotoAndStop(2);  // queued k@2
  k->gotoAndStop(4);  // k@2 is stale now
  stage.drain();
  EXPECT_EQ(log, (Log{"k@4"}));

  log.clear();
  k->gotoAndStop(2);  // queued k@2 ...
  r.gotoAndStop(3);   // ... and k is removed
  stage.drain();
  EXPECT_EQ(log, (Log{"root@3"}));
  expectClean();
}

// A looping child is sent to its ending in the very tick it loops, once by a
// clip whose cue runs before the child's loop cue (its parent, advanced first)
// and once by one whose cue runs after it (a later sibling).
TEST_F(Timeline, ALoopingChildSentToItsEndingInTheTickItLoopsEnds) {
  for (bool senderFirst : {true, false}) {
    SCOPED_TRACE(senderFirst ? "parent sends first" : "sibling sends after the loop cue");
    Log l;
    Stage s;
    // loop: frames 1-3 loop ("loop" at 1, frame 3 goes back), ending at 5.
    Def looper{.frames = 5,
               .cueFrames = {1, 3, 5},
               .labels = {{"loop", 1}, {"end", 5}},
               .on = {{3, [](Scripted& c) { c.gotoAndPlay("loop"); }}, {5, [](Scripted& c) { c.stop(); }}}};
    auto sendToEnd = [](Scripted& c) { c.rootClip().find("looper")->gotoAndPlay("end"); };
    Def sender{.frames = 3, .cueFrames = {3}, .on = {{3, sendToEnd}}};
    Def rootDef{.frames = 3, .cueFrames = {}};
    if (senderFirst) {
      rootDef.cueFrames = {3};
      rootDef.on = {{3, sendToEnd}};
      rootDef.kids = {{"looper", 1, 3, make(&l, "looper", looper)}};
    } else {
      rootDef.kids = {{"looper", 1, 3, make(&l, "looper", looper)}, {"sender", 1, 3, make(&l, "sender", sender)}};
    }
    auto& r = static_cast<Scripted&>(s.setRoot(std::make_unique<Scripted>(&l, "root", rootDef)));
    s.ticks(2);  // root and looper both reach frame 3 in this tick
    EXPECT_EQ(r.currentFrame(), 3);
    r.stop();
    Clip* lp = r.find("looper");
    ASSERT_NE(lp, nullptr);
    EXPECT_EQ(lp->currentFrame(), 5);
    EXPECT_FALSE(lp->playing());
    s.ticks(3);
    EXPECT_EQ(lp->currentFrame(), 5);
    EXPECT_TRUE(s.diagnostics().errors().empty()) << s.diagnostics().summary();
  }
}

TEST_F(Timeline, AStoppedParentsChildrenKeepPlaying) {
  Def kid{.frames = 10, .cueFrames = {}};
  auto& r = root({.frames = 10, .cueFrames = {}, .kids = {{"k", 1, 10, make(&log, "k", kid)}}});
  r.stop();
  stage.ticks(3);
  EXPECT_EQ(r.currentFrame(), 1);
  EXPECT_EQ(at("k")->currentFrame(), 4);
}

TEST_F(Timeline, AdvanceRunsInPreOrderOncePerTickAndLoops) {
  Def kid{.frames = 3, .cueFrames = {}};
  Def mid{.frames = 3, .cueFrames = {}, .kids = {{"c", 1, 3, make(&log, "c", kid)}}};
  root({.frames = 3, .cueFrames = {}, .kids = {{"b", 1, 3, make(&log, "b", mid)}, {"d", 1, 3, make(&log, "d", kid)}}});
  log.clear();
  stage.tick();
  EXPECT_EQ(log, (Log{"root@2", "b@2", "c@2", "d@2"}));
  log.clear();
  stage.ticks(2);  // 3, then back to 1
  EXPECT_EQ(log, (Log{"root@3", "b@3", "c@3", "d@3", "root@1", "b@1", "c@1", "d@1"}));
}

TEST_F(Timeline, ClipsBuiltOrMovedDuringATickDoNotAdvanceAgainInIt) {
  // The root's cue at 2 sends k on with a goto; k still advances only by the
  // tick's own step, and a child built in the tick does not advance in it.
  Def kid{.frames = 10, .cueFrames = {}};
  auto& r = root({.frames = 10,
                  .cueFrames = {2},
                  .kids = {{"k", 1, 10, make(&log, "k", kid)}, {"late", 2, 10, make(&log, "late", kid)}},
                  .on = {{2, [](Scripted& c) { c.find("k")->gotoAndPlay(7); }}}});
  stage.tick();
  EXPECT_EQ(r.currentFrame(), 2);
  EXPECT_EQ(at("k")->currentFrame(), 7);    // the goto, no extra advance
  EXPECT_EQ(at("late")->currentFrame(), 1);  // built in this tick
  stage.tick();
  EXPECT_EQ(at("k")->currentFrame(), 8);
  EXPECT_EQ(at("late")->currentFrame(), 2);
}

TEST_F(Timeline, NextAndPrevFrameStopAndDoNothingAtTheEnds) {
  auto& r = root({.frames = 3, .cueFrames = {}, .labels = {{"a", 1}, {"b", 3}}});
  log.clear();
  r.prevFrame();
  EXPECT_EQ(r.currentFrame(), 1);
  EXPECT_FALSE(r.playing());
  r.nextFrame();
  r.nextFrame();
  r.nextFrame();
  stage.drain();
  EXPECT_EQ(r.currentFrame(), 3);
  EXPECT_EQ(log, (Log{"root@3"}));  // frame 2's cue went stale when 3 was entered
  EXPECT_EQ(r.currentLabel(), "b");
  r.prevFrame();
  EXPECT_EQ(r.currentLabel(), "a");  // the last label at or before frame 2
}

TEST_F(Timeline, EntryIsTheSameWhicheverWayAFrameIsEntered) {
  // A cue runs on every entry: by playing on, by goto, by stepping back.
  auto& r = root({.frames = 4, .cueFrames = {2}});
  stage.tick();  // played on
  r.gotoAndStop(3);
  r.gotoAndStop(2);  // by goto
  stage.drain();
  r.nextFrame();
  r.prevFrame();  // by stepping back
  stage.drain();
  EXPECT_EQ(std::count(log.begin(), log.end(), "root@2"), 3);
}

TEST_F(Timeline, UnknownLabelsAndFramesAreReported) {
  auto& r = root({.frames = 3, .cueFrames = {}, .labels = {{"on", 2}}});
  r.gotoAndStop("nope");
  EXPECT_EQ(r.currentFrame(), 1);
  r.gotoAndStop(9);
  EXPECT_EQ(r.currentFrame(), 3);
  EXPECT_EQ(stage.diagnostics().count(DiagKind::UnknownLabel), 2u);
}

TEST_F(Timeline, PathsResolveOrComeBackEmptyWithoutACrash) {
  Def leaf{.frames = 1, .cueFrames = {}};
  Def mid{.frames = 1, .cueFrames = {}, .kids = {{"log", 1, 1, make(&log, "log", leaf)}}};
  auto& r = root({.frames = 1, .cueFrames = {}, .kids = {{"woods", 1, 1, make(&log, "woods", mid)}}});
  EXPECT_EQ(r.find("woods.log")->name(), "log");
  EXPECT_EQ(r.find("woods.log")->path(), "woods.log");
  EXPECT_EQ(r.find("woods.nothing"), nullptr);
  EXPECT_EQ(r.find(""), nullptr);
  EXPECT_EQ(r.find("woods..log"), nullptr);
  EXPECT_EQ(r.find("woods.log.deeper"), nullptr);
  Clip& missing = r.at("woods.nothing");
  missing.gotoAndPlay(5);  // inert
  missing.pass();
  EXPECT_EQ(&missing, &nullClip());
  EXPECT_EQ(stage.diagnostics().count(DiagKind::UnresolvedPath), 1u);
}

TEST_F(Timeline, CoordinatesFollowTheParentsTransforms) {
  Clip parent(1), * kid = nullptr;
  parent.x = 100;
  parent.y = 50;
  parent.scaleX = parent.scaleY = 2;
  kid = &parent.addChild(std::make_unique<Clip>(1), "k");
  kid->x = 10;
  kid->rotation = 90;
  Point g = kid->localToGlobal({5, 0});  // rotated to (0, 5), moved to (10, 5), scaled, moved
  EXPECT_NEAR(g.x, 120, 1e-9);
  EXPECT_NEAR(g.y, 60, 1e-9);
  Point l = kid->globalToLocal(g);
  EXPECT_NEAR(l.x, 5, 1e-9);
  EXPECT_NEAR(l.y, 0, 1e-9);
}

TEST_F(Timeline, EffectsAreBuiltOnTopAndRemoveThemselves) {
  Def leaf{.frames = 1, .cueFrames = {}};
  auto& r = root({.frames = 1, .cueFrames = {}, .kids = {{"world", 1, 1, make(&log, "world", leaf)}}});
  log.clear();
  Def spark{.frames = 3, .cueFrames = {1, 3}, .on = {{3, [](Scripted& c) { c.removeSelf(); }}}};
  stage.addEffect(std::make_unique<Scripted>(&log, "spark", spark));
  EXPECT_EQ(r.children().back()->className(), "testing::Scripted");
  EXPECT_EQ(r.children().size(), 2u);
  stage.drain();
  stage.ticks(2);
  EXPECT_EQ(r.children().size(), 1u);
  EXPECT_EQ(log, (Log{"spark@1", "spark@3"}));
}

}  // namespace
}  // namespace velk::testing

namespace velk::testing {
namespace {

TEST_F(Timeline, HandlesEmptyWhenTheirClipLeavesTheTree) {
  Def kid{.frames = 1, .cueFrames = {}};
  auto& r = root({.frames = 3, .cueFrames = {}, .kids = {{"k", 1, 1, make(&log, "k", kid)}}});
  r.stop();
  ClipHandle h = r.find("k")->handle();
  ClipHandle same = r.find("k")->handle();
  EXPECT_EQ(h.get(), r.find("k"));
  EXPECT_TRUE(h == same);
  r.gotoAndStop(2);  // k leaves
  EXPECT_FALSE(h);
  stage.drain();  // and is destroyed
  EXPECT_EQ(h.get(), nullptr);
  r.gotoAndStop(1);  // a new k: the old handle stays empty
  EXPECT_FALSE(h);
  EXPECT_EQ(ClipHandle().get(), nullptr);
}

}  // namespace
}  // namespace velk::testing

namespace velk::testing {
namespace {

TEST_F(Timeline, SwappingChildrenExchangesTheirDrawingOrderUntilOneIsRebuilt) {
  Def leaf{.frames = 1, .cueFrames = {}};
  auto& r = root({.frames = 3,
                  .cueFrames = {},
                  .kids = {{"a", 1, 3, make(&log, "a", leaf)}, {"b", 1, 1, make(&log, "b", leaf)},
                           {"c", 1, 3, make(&log, "c", leaf)}}});
  r.stop();
  auto names = [&] {
    std::string s;
    for (auto& k : r.children()) s += k->name();
    return s;
  };
  EXPECT_EQ(names(), "abc");
  r.swapChildren(*r.find("a"), *r.find("c"));
  EXPECT_EQ(names(), "cba");
  r.gotoAndStop(2);  // b leaves
  EXPECT_EQ(names(), "ca");
  r.gotoAndStop(1);  // b is built again at its own depth, between the two
  EXPECT_EQ(names(), "cba");
}

}  // namespace
}  // namespace velk::testing
