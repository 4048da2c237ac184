// The share screenshot: the whole stage drawn off screen into a 480 × 800
// bitmap first filled with opaque white, whatever the window's size, encoded
// as PNG. The front end hands the game its shooter (the desktop's draws with
// Cairo: desktop/cairo_screen_shot.h).
#pragma once

#include <cstdint>
#include <vector>

namespace velk {

class Clip;

class ScreenShooter {
 public:
  virtual ~ScreenShooter() = default;
  // PNG bytes of the tree under root; empty when it could not be drawn.
  virtual std::vector<uint8_t> shoot(const Clip& root) = 0;
};

}  // namespace velk
