// The share screenshot: the whole stage drawn off screen into a 480 × 800
// bitmap first filled with opaque white, whatever the window's size, encoded
// as PNG.
#pragma once

#include <cstdint>
#include <vector>

namespace velk {

class Clip;
class LookBook;

class ScreenShooter {
 public:
  virtual ~ScreenShooter() = default;
  // PNG bytes of the tree under root; empty when it could not be drawn.
  virtual std::vector<uint8_t> shoot(const Clip& root) = 0;
};

// Draws with a look book (the one the front end installed on the stage).
class LookScreenShooter : public ScreenShooter {
 public:
  explicit LookScreenShooter(const LookBook& looks) : looks_(looks) {}
  std::vector<uint8_t> shoot(const Clip& root) override;

 private:
  const LookBook& looks_;
};

}  // namespace velk
