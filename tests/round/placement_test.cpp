// How a placement feels: the tapped panel answers on the tap's own frame,
// and lifts out of the bar into the falling panel without a jump.
#include "round_fixture.h"

#include "runtime/looks.h"

namespace velk::testing {
namespace {

struct Placement : RoundFixture {
  Clip& face(int k) { return *clip("panel.p" + std::to_string(k) + ".panel"); }
  int slotFrame(int k) { return clip("panel.p" + std::to_string(k))->currentFrame(); }
};

TEST_F(Placement, TheTapSquashesThePanelBeforeTheNextFrameIsDrawn) {
  startNormalRound();
  for (int k : {3, 7}) {
    ASSERT_EQ(face(k).scaleX, 1.0);
    ASSERT_TRUE(tapSlot(*stage, k));
    // No tick has run: what the next frame draws is already the press.
    EXPECT_GT(face(k).scaleX, 1.05) << "p" << k;
    EXPECT_LT(face(k).scaleY, 0.9) << "p" << k;
    // It springs back within a few frames and rests until the lift.
    ASSERT_TRUE(runUntil([&] { return slotFrame(k) == PanelSlot::kGo + 4; }));
    EXPECT_EQ(face(k).scaleX, 1.0);
    EXPECT_EQ(face(k).scaleY, 1.0);
    EXPECT_EQ(face(k).y, 0.0);
    ASSERT_TRUE(runUntil([&] { return anySlotTappable(); }, kRoundTicks)) << roundSituation(*stage);
  }
  expectClean();
}

// The lift rises steadily and ends where the falling panel's flight begins,
// so the panel never jumps between the two.
TEST_F(Placement, TheLiftEndsWhereTheFallingPanelsFlightBegins) {
  LookBook book;
  book.load(std::string(VELK_ASSET_DIR) + "/looks");
  const Look* flight = book.find("touka.tsuujou");
  ASSERT_NE(flight, nullptr);
  startNormalRound();
  const int k = 5;
  ASSERT_TRUE(tapSlot(*stage, k));
  double lastY = 0;
  Point lifted{};
  double liftedScale = 0;
  while (slotFrame(k) < PanelSlot::kLiftEnd) {
    int f = slotFrame(k);
    if (f >= PanelSlot::kLiftStart) {
      EXPECT_LT(face(k).y, lastY) << "frame " << f;
      lastY = face(k).y;
      lifted = face(k).localToGlobal({0, 0});
      liftedScale = face(k).scaleX;
    }
    stage->tick();
  }
  EXPECT_EQ(face(k).y, 0.0) << "back at rest in the bar when the falling panel takes over";
  ASSERT_EQ(clip("touka")->currentLabel(), "p" + std::to_string(k));

  // The first frame of the falling panel's segment shows it at the lift's end.
  const auto& shapes = flight->shapesFor("p5", clip("touka")->currentFrame());
  ASSERT_EQ(shapes.size(), 1u);
  Pose start = shapes[0].poseAt(clip("touka")->currentFrame());
  Point at = clip("touka")->localToGlobal({start.x, start.y});
  EXPECT_NEAR(at.x, lifted.x, 0.5);
  EXPECT_NEAR(at.y, lifted.y, 0.5);
  EXPECT_NEAR(start.scale, liftedScale, 0.01);
  expectClean();
}

}  // namespace
}  // namespace velk::testing
