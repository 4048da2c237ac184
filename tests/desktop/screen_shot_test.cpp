// The desktop's share screenshot: the whole stage as a 480 × 800 PNG, whatever
// the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/game_fixture.h"
#include "desktop/cairo_screen_shot.h"

namespace velk::testing {
namespace {

// --- the screenshot ------------------------------------------------------------------

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  // PNG numbers are big-endian, so the first byte weighs most: the bytes 0, 0, 1, 224 give 256 +
  // 224 = 480. The four reads are unchecked; the caller must know that at + 3 lies inside the
  // buffer.
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

class ScreenShotTest : public GameFixture, public ::testing::WithParamInterface<std::pair<double, double>> {};

TEST_P(ScreenShotTest, Is480By800PngWhateverTheWindow) {
  env.f_ww = GetParam().first;
  env.f_hh = GetParam().second;
  launch();
  CairoScreenShooter shooter;
  root().setScreenShooter(&shooter);
  std::vector<uint8_t> png = root().ScreenShot();
  // The height is the last field read, bytes 20 to 23, so 24 bytes are the least that be32 needs.
  // ASSERT ends the test here if the picture is empty or shorter.
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  EXPECT_EQ(be32(png, 16), 480u);
  EXPECT_EQ(be32(png, 20), 800u);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenShotTest,
                         ::testing::Values(std::pair{480.0, 800.0}, std::pair{1080.0, 1920.0}, std::pair{1600.0, 900.0},
                                           std::pair{200.0, 300.0}));

}  // namespace
}  // namespace velk::testing
