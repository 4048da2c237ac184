// How the window fits the stage: whole, centred, and with the letterbox bands
// the game put its edge clips in kept in view when the window changes shape.
#include <gtest/gtest.h>

#include <cmath>

#include "app/stage_view.h"

namespace velk {
namespace {

struct FitCase {
  const char* name;
  double imageW, imageH, bandX, bandY;
  double scale, offsetX, offsetY;
};

TEST(StageFit, TheStageAndItsBandsFitWholeAndCentred) {
  const FitCase cases[] = {
      {"the stage's own shape", 480, 800, 0, 0, 1, 0, 0},
      {"twice as big", 960, 1600, 0, 0, 2, 0, 0},
      {"taller, no bands", 600, 1100, 0, 0, 1.25, 0, 50},
      {"wider, no bands", 700, 600, 0, 0, 0.75, 170, 0},
      // Started at 600 x 1100: the game moved its bottom clips 40 px down.
      {"taller, as at start-up", 600, 1100, 0, 40, 1.25, 0, 50},
      // Then full screen on 800 x 1200: the band must still show.
      {"full screen after start-up", 800, 1200, 0, 40, 1200 / 880.0, (800 - 480 * 1200 / 880.0) / 2, 40 * 1200 / 880.0},
      {"made wide after start-up", 700, 600, 0, 40, 600 / 880.0, (700 - 480 * 600 / 880.0) / 2, 40 * 600 / 880.0},
      {"side bands", 1120, 800, 40, 0, 1, 320, 0},
      {"bands given as less than nothing", 480, 800, -10, -10, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fit f = Fit::of(c.imageW, c.imageH, 480, 800, c.bandX, c.bandY);
    EXPECT_NEAR(f.scale, c.scale, 1e-9);
    EXPECT_NEAR(f.offsetX, c.offsetX, 1e-9);
    EXPECT_NEAR(f.offsetY, c.offsetY, 1e-9);
    // Everything from the top of the upper band to the bottom of the lower
    // one is inside the image.
    EXPECT_GE(f.offsetY - std::max(0.0, c.bandY) * f.scale, -1e-9);
    EXPECT_LE(f.offsetY + (800 + std::max(0.0, c.bandY)) * f.scale, c.imageH + 1e-9);
    EXPECT_GE(f.offsetX - std::max(0.0, c.bandX) * f.scale, -1e-9);
    EXPECT_LE(f.offsetX + (480 + std::max(0.0, c.bandX)) * f.scale, c.imageW + 1e-9);
  }
}

TEST(StageFit, ATapLandsWhereItsPixelShowsTheStage) {
  Fit f = Fit::of(800, 1200, 480, 800, 0, 40);
  for (Point p : {Point{0, 0}, Point{240, 620 + 40}, Point{479, 799 + 40}}) {
    Point image{p.x * f.scale + f.offsetX, p.y * f.scale + f.offsetY};
    Point back = f.toStage(image);
    EXPECT_NEAR(back.x, p.x, 1e-9);
    EXPECT_NEAR(back.y, p.y, 1e-9);
  }
}

TEST(StageFit, AnEmptyImageOrStageFitsNothing) {
  for (auto [w, h] : {std::pair{0.0, 800.0}, std::pair{480.0, -1.0}}) {
    Fit f = Fit::of(w, h, 480, 800, 0, 40);
    EXPECT_EQ(f.scale, 1);
    EXPECT_EQ(f.offsetX, 0);
    EXPECT_EQ(f.offsetY, 0);
  }
}

}  // namespace
}  // namespace velk
