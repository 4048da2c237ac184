// The frame-rate meter (root instance `fps_check`): counts displayed frames
// and sets the root's now_fps every 500 ms.
#pragma once

#include "runtime/clip.h"

namespace velk {

class FrameRateMeter : public Clip {
 public:
  FrameRateMeter();
  static constexpr double kIntervalMs = 500;

 protected:
  void cue(int frame) override;

 private:
  double interval_ = kIntervalMs;
  int count_ = 0;
  double start_ = 0;
};

}  // namespace velk
