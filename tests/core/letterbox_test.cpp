// Letterbox offsets from the real screen size, and the edge clips that move
// by them.
#include <gtest/gtest.h>

#include "collection/coins.h"
#include "core/core_state.h"
#include "core/game_fixture.h"
#include "core/letterbox.h"

namespace velk::testing {
namespace {

TEST(LetterboxOffsets, FromTheScreenSize) {
  struct Case {
    const char* screen;
    double fw, fh, x, y;
  } cases[] = {
      {"tall phone 1080x2340", 1080, 2340, 0, (2340 - 2.25 * 800) * 0.5 / 2.25},  // 120 stage px
      {"wide tablet 1600x1200", 1600, 1200, (1600 - 1.5 * 480) * 0.5 / 1.5, 0},    // about 293
      {"exact aspect 960x1600", 960, 1600, 0, 0},
      {"the stage itself", 480, 800, 0, 0},
      {"no width reported", 0, 1920, 0, 0},
      {"no height reported", 1080, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    LetterboxOffsets o = letterboxOffsets(480, 800, c.fw, c.fh);
    EXPECT_NEAR(o.x, c.x, 1e-9);
    EXPECT_NEAR(o.y, c.y, 1e-9);
    EXPECT_TRUE(o.x == 0 || o.y == 0);
  }
}

struct Letterbox : GameFixture {};

TEST_F(Letterbox, EdgeClipsMoveOnceToTheRealScreenEdges) {
  env.f_ww = 1080;
  env.f_hh = 2340;  // 120 stage pixels below and above the stage
  launch();
  auto& r = root();
  EXPECT_DOUBLE_EQ(r.kakushukuSlideX, 0);
  EXPECT_DOUBLE_EQ(r.kakushukuSlideY, 120);
  EXPECT_DOUBLE_EQ(r.wwScale, 2.25);
  EXPECT_DOUBLE_EQ(clip("footer")->y, 120);
  EXPECT_DOUBLE_EQ(clip("exit_dialog")->y, 120);
  EXPECT_DOUBLE_EQ(clip("title_dialog")->y, 120);
  EXPECT_DOUBLE_EQ(clip("coin_get_panel")->y, 120);
  EXPECT_DOUBLE_EQ(clip("title_shita")->y, 800 + 120);
  EXPECT_DOUBLE_EQ(clip("coin_all")->x, 0);
  EXPECT_DOUBLE_EQ(clip("coin_all")->y, -120);

  startNormal();
  EXPECT_DOUBLE_EQ(clip("all")->y, 120);
  EXPECT_DOUBLE_EQ(clip("panel")->y, 560 + 120);
  EXPECT_DOUBLE_EQ(clip("yazirushi")->y, 520 + 120);

  // The coin display lives through every stage: leaving it and coming back
  // (the title clears its first-arrival flag) does not move it again.
  send("coin_all", "gacha_on");
  send("coin_all", "stay");
  stage->backKey();
  ASSERT_TRUE(tap("title_dialog.ok_btn"));
  ASSERT_TRUE(runCurtain());
  startNormal();
  send("coin_all", "off");
  send("coin_all", "stay");
  EXPECT_DOUBLE_EQ(clip("coin_all")->y, -120);
  EXPECT_DOUBLE_EQ(clip("footer")->y, 120);
  expectClean();
}

TEST_F(Letterbox, AWideScreenMovesTheCornerClipsSideways) {
  env.f_ww = 1600;
  env.f_hh = 1200;
  launch();
  double x = (1600 - 1.5 * 480) * 0.5 / 1.5;
  EXPECT_NEAR(root().kakushukuSlideX, x, 1e-9);
  EXPECT_DOUBLE_EQ(root().kakushukuSlideY, 0);
  EXPECT_NEAR(clip("coin_all")->x, -x, 1e-9);
  EXPECT_DOUBLE_EQ(clip("footer")->y, 0);

  Clip score(1);  // the score panel's corner
  letterboxShift(score, root(), ScreenEdge::TopRight);
  EXPECT_NEAR(score.x, x, 1e-9);
  EXPECT_DOUBLE_EQ(score.y, 0);
}

}  // namespace
}  // namespace velk::testing
