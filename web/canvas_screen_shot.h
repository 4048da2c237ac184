// The share screenshot in the browser: the stage drawn on an off-screen
// canvas of 480 × 800 filled with white, encoded by the canvas as PNG, with
// the look book the front end installed on the root's stage.
#pragma once

#include "platform/screen_shot.h"

namespace velk {

class CanvasScreenShooter : public ScreenShooter {
 public:
  std::vector<uint8_t> shoot(const Clip& root) override;
};

}  // namespace velk
