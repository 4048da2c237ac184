/*
 * Counts the frames shown and turns them into a rate in the root's now_fps, restarting the count
 * after each window.
 */
#include "core/frame_rate.h"

#include "core/core_root.h"
#include "runtime/stage.h"

namespace velk {

FrameRateMeter::FrameRateMeter() : Clip(2) {
  label("on", 2);
}

void FrameRateMeter::cue(int frame) {
  switch (frame) {
    case 1:
      interval_ = kIntervalMs;
      count_ = 0;
      start_ = stage()->clock().nowMs();
      gotoAndStop("on");
      break;
    case 2:
      onEnterFrame([this] {
        ++count_;
        double now = stage()->clock().nowMs();
        double elapsed = now - start_;
        if (elapsed >= interval_) {
          // Dividing by the time really elapsed allows for a late frame: 30 frames in 510 ms give
          // about 58.8.
          coreRoot(*this).now_fps = count_ * 1000.0 / elapsed;
          start_ = now;
          count_ = 0;
        }
      });
      break;
    default: noCue();
  }
}

}  // namespace velk
