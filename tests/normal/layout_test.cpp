// The layout rules the cue tables depend on: where the labels that other
// clips send a clip to stand, and which children live through a timeline.
#include <gtest/gtest.h>

#include "normal_fixture.h"
#include "worlds/normal/boss.h"
#include "worlds/normal/castle.h"
#include "worlds/normal/forest.h"
#include "worlds/normal/harbour.h"
#include "worlds/normal/stairs.h"
#include "worlds/normal/tower.h"

namespace velk::testing {
namespace {

TEST(NormalLayout, LabelsStandWhereTheirSendersNeedThem) {
  NormalBoss boss;
  EXPECT_EQ(boss.frameOf("be"), 1) << "the stomp's end re-runs the sea check";
  EXPECT_GT(boss.frameOf("taiki"), 49);
  EXPECT_LT(boss.frameOf("taiki"), 59);
  EXPECT_GT(boss.frameOf("zako"), 59);
  EXPECT_LT(boss.frameOf("zako"), 79);
  HarbourElement harbour;
  EXPECT_GE(harbour.frameOf("imin"), 42);
  EXPECT_LE(harbour.frameOf("imin"), 44);
  Flame flame;
  EXPECT_EQ(flame.frameOf("be"), 3);
  MinionWing wing;
  EXPECT_LT(wing.frameOf("be"), 42) << "the flapping loop passes the stop check";
  EXPECT_GT(wing.frameOf("be"), 11) << "the loop does not play the minion on again";
  // The stretches others play rest before their player hands on (10 frames).
  StairsElement stairs;
  EXPECT_LE(55 - stairs.frameOf("lvl_max"), 9);
  TowerBody body;
  for (int h = 1; h <= 4; ++h) EXPECT_LT(body.frameOf("houkai" + std::to_string(h)), 32) << h;
}

struct NormalSpans : NormalFixture {};

// Children that cues address are the same objects on every frame their parent
// rests on: sending the parent about does not rebuild them.
TEST_F(NormalSpans, AddressedChildrenSurviveTheirParentsMoves) {
  startRound();
  struct Case {
    std::string parent;
    std::vector<std::string> kids;
    std::vector<int> frames;
  } cases[] = {
      {"boss.boss", {"boss", "fire", "zishin"}, {1, 2, 49, 50, 59, 70, 84, 111, 275}},
      {"p1", {"woods", "korokoro", "woods.bomb", "woods.log"}, {1, 2, 3, 18, 19, 21, 23}},
      {"p1.woods", {"bomb", "log"}, {1, 12, 18, 23, 24, 50}},
      {"p3", {"hashike", "ship"}, {1, 2, 16, 36, 41, 43, 47}},
      {"p4", {"ooiwa", "ooiwa.ooiwa", "ooiwa.ooiwa.takara", "kinshi"}, {1, 2, 17, 18, 21}},
      {"boss", {"boss", "castle", "sea", "lake", "velk", "zako01"}, {1, 14, 26, 38, 51}},
  };
  for (auto& c : cases) {
    Clip& parent = w(c.parent);
    std::vector<Clip*> first;
    for (auto& k : c.kids) first.push_back(parent.find(k));
    for (int f : c.frames) {
      parent.gotoAndStop(f);
      for (size_t i = 0; i < c.kids.size(); ++i)
        EXPECT_EQ(parent.find(c.kids[i]), first[i]) << c.parent << " at " << f << ": " << c.kids[i];
    }
  }
  // The castle's soldiers and keep exist from the second storey to the end.
  Clip& castle = w("p6");
  castle.gotoAndStop(17);
  EXPECT_EQ(castle.find("heitai"), nullptr);
  castle.gotoAndStop(18);
  Clip* heitai = castle.find("heitai");
  ASSERT_NE(heitai, nullptr);
  for (int f : {27, 29, 39, 40, 41, 43, 45}) {
    castle.gotoAndStop(f);
    EXPECT_EQ(castle.find("heitai"), heitai) << f;
    EXPECT_NE(castle.find("shiro3.enjou"), nullptr) << f;
  }
}

}  // namespace
}  // namespace velk::testing
