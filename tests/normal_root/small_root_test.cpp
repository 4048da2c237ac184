// A few of the normal world's elements on a small root that holds only the
// state they read and write (the world's flags, the round's and core's state,
// sound), in a world container that holds only those elements, and under
// roots that lack that state.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "round/round_root.h"
#include "round/world.h"
#include "runtime/stage.h"
#include "worlds/normal/normal_world_state.h"
#include "worlds/normal/rock.h"
#include "worlds/normal/root_access.h"
#include "worlds/normal/sea.h"
#include "worlds/normal/stairs.h"

namespace velk::testing {
namespace {

// A slot whose element only comes in and then rests: each of its steps hands
// the turn on at once. It fills the turns between the elements under test.
class RestingElement : public Clip {
 public:
  RestingElement() : Clip(3) {
    label("stay", 2);
    label("on", 3);
  }

 protected:
  void cue(int frame) override {
    if (frame == 1) return gotoAndStop("stay");
    if (frame == 3) return idle();
    noCue();
  }
};

// The landscape's sea water and lake, without the boss: the depth of the
// ditch its stomps dug is set by the test.
class SmallLandscape : public Clip {
 public:
  SmallLandscape() : Clip(1) {
    place<SeaWater>("sea", 1, 1);
    place<Lake>("lake", 1, 1);
  }
};

// The world container with the stairs (p2 and its last stage), the rock (p4),
// the treasure (p5), the sea (p7) and its water in the landscape; p1 and p3
// rest.
class SmallWorld : public World, public WorldLink {
 public:
  SmallWorld() : World(1) {
    place<RestingElement>("p1", 1, 1);
    place<StairsElement>("p2", 1, 1);
    place<StairsMaxStage>("p2_max", 1, 1);
    place<RestingElement>("p3", 1, 1);
    place<RockElement>("p4", 1, 1);
    place<TreasureElement>("p5", 1, 1);
    place<SeaElement>("p7", 1, 1);
    place<SmallLandscape>("boss", 1, 1);
  }
  void end_F() override { World::end_F(); }
  void start_F(const std::string& name) override { World::start_F(name); }
};

// A root with the normal world's state and the round's view, and nothing else
// of the game.
class SmallNormalRoot : public Clip, public DetachedRoundRoot, public NormalWorldState {
 public:
  SmallNormalRoot() : Clip(1) {
    for (int k = 1; k <= 8; ++k) ppp(k) = 1;  // every slot unplaced
    place<SmallWorld>("all", 1, 1);
  }
  Clip& clip() override { return *this; }
};

struct NormalSmallRoot : ::testing::Test {
  std::unique_ptr<Stage> stage;
  SmallNormalRoot* root = nullptr;
  std::vector<std::string> placed;

  // A fresh stage with the small root, no slot placed.
  void start() {
    stage = std::make_unique<Stage>();
    root = &static_cast<SmallNormalRoot&>(stage->setRoot(std::make_unique<SmallNormalRoot>()));
    placed.clear();
    stage->tick();
  }
  World& world() { return *root->findAs<World>("all"); }
  Clip& w(const std::string& path) { return world().at(path); }

  // Gives `element` a step, as the turn sequencer does, and runs until the
  // step has been handed on.
  ::testing::AssertionResult step(Clip& element, bool appears) {
    if (appears) element.gotoAndPlay("on");
    else element.play();
    world().stepGiven(element);
    stage->drain();
    for (int i = 0; i < 2000 && stage->turns().stepsWaiting() > 0; ++i) stage->tick();
    if (stage->turns().stepsWaiting() > 0)
      return ::testing::AssertionFailure() << element.path() << " never handed on, at frame " << element.currentFrame();
    return ::testing::AssertionSuccess();
  }

  // The turn of placing slot k: the new element comes in, then the elements
  // placed before it each step once in their order; the boss's part of the
  // turn is left out.
  ::testing::AssertionResult placeSlot(int k) {
    std::string name = "p" + std::to_string(k);
    root->ppp(k) = 0;
    stage->turns().beginTurn();
    if (auto r = step(w(name), true); !r) return r;
    for (const auto& earlier : placed)
      if (auto r = step(w(earlier), false); !r) return r;
    placed.push_back(name);
    stage->turns().endTurn("the turn's end");
    stage->ticks(5);  // the tails of the turn
    return ::testing::AssertionSuccess();
  }
};

// The rock moves off the chest once the treasure is there, and blocks the
// path at its next step; the blockade hands the turn to the stairs' last stage
// when the stairs are placed, which takes the stairs one stage further; the
// stairs' own step later in that turn finds them resting and runs to the end.
TEST_F(NormalSmallRoot, RockTreasureAndStairsReactToEachOtherAcrossPlacements) {
  struct Case {
    const char* what;
    std::vector<int> order;
    bool orb;                             // the soldiers brought the orb out before
    std::vector<int> m4, tosenbo, rockAt;  // after each placement
    int m5, chestAt, m2, stairsAt, lastStageAt;
  } cases[] = {
      {"treasure, then rock: moves at its first step, blocks at its second",
       {5, 4, 1, 3}, false, {1, 1, 2, 3}, {0, 0, 0, 1}, {2, 17, 18, 19}, 2, 27, 1, 2, 2},
      {"rock first: it passes until the treasure comes, then moves at once",
       {4, 1, 5, 3}, false, {1, 1, 2, 3}, {0, 0, 0, 1}, {17, 17, 18, 19}, 2, 27, 1, 2, 2},
      {"stairs placed before the blockade, no orb: the last stage's second stretch",
       {4, 2, 5, 1}, false, {1, 1, 2, 3}, {0, 0, 0, 1}, {17, 17, 18, 19}, 2, 27, 2, 56, 34},
      {"stairs placed before the blockade, with the orb: its first stretch",
       {4, 2, 5, 1}, true, {1, 1, 2, 3}, {0, 0, 0, 1}, {17, 17, 18, 19}, 2, 27, 2, 56, 17},
      {"rock placed last: it never moves, the chest stays covered",
       {5, 1, 3, 4}, false, {1, 1, 1, 1}, {0, 0, 0, 0}, {2, 2, 2, 17}, 1, 17, 1, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    root->orb_ok = c.orb;
    std::vector<int> m4, tosenbo, rockAt;
    for (int k : c.order) {
      ASSERT_TRUE(placeSlot(k)) << stage->diagnostics().summary();
      m4.push_back(root->m(4).n);
      tosenbo.push_back(root->tosenbo);
      rockAt.push_back(w("p4").currentFrame());
    }
    EXPECT_EQ(m4, c.m4);
    EXPECT_EQ(tosenbo, c.tosenbo);
    EXPECT_EQ(rockAt, c.rockAt);
    EXPECT_EQ(root->takara, 1);
    EXPECT_EQ(root->m(5).n, c.m5);
    EXPECT_EQ(w("p4.ooiwa.ooiwa.takara").currentFrame(), c.chestAt);
    EXPECT_EQ(root->m(2).n, c.m2);
    EXPECT_EQ(w("p2").currentFrame(), c.stairsAt);
    EXPECT_EQ(w("p2_max").currentFrame(), c.lastStageAt);
    EXPECT_TRUE(stage->diagnostics().errors().empty()) << stage->diagnostics().summary();
  }
}

// The sea's water stands in the ditch the boss has dug, as deep as it is, and
// raises the sea's level; with no ditch it runs into the lake, which dries up
// at the sea's next step and takes the sea's level to 0.
TEST_F(NormalSmallRoot, TheSeaFillsTheDitchOrDrainsIntoTheLakeThatDriesUp) {
  struct Case {
    int mizo;
    std::vector<int> sea, m7;  // after each placement
    int waterAt, lakeAt;
  } cases[] = {
      {0, {0, 0}, {1, 0}, 100, 26},
      {1, {1, 1}, {2, 2}, 26, 2},
      {2, {1, 1}, {2, 2}, 44, 2},
      {4, {1, 1}, {2, 2}, 84, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("ditch " + std::to_string(c.mizo) + " deep");
    start();
    root->mizo = c.mizo;
    std::vector<int> sea, m7;
    for (int k : {7, 1}) {
      ASSERT_TRUE(placeSlot(k)) << stage->diagnostics().summary();
      sea.push_back(root->sea);
      m7.push_back(root->m(7).n);
    }
    EXPECT_EQ(sea, c.sea);
    EXPECT_EQ(m7, c.m7);
    EXPECT_EQ(w("boss.sea").currentFrame(), c.waterAt);
    EXPECT_EQ(w("boss.lake").currentFrame(), c.lakeAt);
    EXPECT_EQ(root->mizo, c.mizo) << "the sea digs nothing";
    EXPECT_TRUE(stage->diagnostics().errors().empty()) << stage->diagnostics().summary();
  }
}

// Roots that lack some of the normal world's state: the treasure is reported
// and still plays its appearance, writing its flag on the stand-in; a root's
// own round state still serves.
class PlainRoot : public Clip {
 public:
  PlainRoot() : Clip(1) { place<TreasureElement>("p5", 1, 1); }
};

class RoundOnlyRoot : public Clip, public DetachedRoundRoot {
 public:
  RoundOnlyRoot() : Clip(1) { place<TreasureElement>("p5", 1, 1); }
  Clip& clip() override { return *this; }
};

TEST(NormalRootView, AnElementUnderARootWithoutTheWorldsStateIsReportedAndRunsOnTheStandIn) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<Clip>()> make;
  } cases[] = {
      {"a root with no state at all", [] { return std::make_unique<PlainRoot>(); }},
      {"a root with the round's state only", [] { return std::make_unique<RoundOnlyRoot>(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Stage stage;
    Clip& root = stage.setRoot(c.make());
    stage.tick();
    Clip& treasure = root.at("p5");
    normalRoot(treasure).w.takara = 0;
    treasure.gotoAndPlay("on");
    stage.ticks(20);
    ASSERT_TRUE(stage.diagnostics().any(DiagKind::WrongClass)) << stage.diagnostics().summary();
    EXPECT_NE(stage.diagnostics().summary().find("without the normal world's state"), std::string::npos)
        << stage.diagnostics().summary();
    EXPECT_EQ(treasure.currentFrame(), 9) << "the treasure's appearance ran to its rest";
    EXPECT_EQ(normalRoot(treasure).w.takara, 1) << "its flag went to the stand-in";
    if (auto* round = dynamic_cast<RoundState*>(&root)) {
      EXPECT_EQ(&normalRoot(treasure).round, round) << "the root's own round state serves";
    }
  }
}

}  // namespace
}  // namespace velk::testing
