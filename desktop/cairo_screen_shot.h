// The share screenshot drawn by the Cairo painter with the look book the
// front end installed on the root's stage.
#pragma once

#include "platform/screen_shot.h"

namespace velk {

class CairoScreenShooter : public ScreenShooter {
 public:
  std::vector<uint8_t> shoot(const Clip& root) override;
};

}  // namespace velk
