// The devil's small effects: the quake inside each form that shakes the
// world container, and the spark over each change of form.
#pragma once

#include "runtime/clip.h"

namespace velk {

// SmallQuake (`zishin` inside the forms). Frames: 1 first cue (the amplitude
// and the world's rest position; to "stay"); 2 "stay" (the world is put back,
// the amplitude restored); 8 "on"; 9 one shake, or "stay" once the amplitude
// is spent; 10 again from "on".
class SmallQuake : public Clip {
 public:
  static constexpr int kFrames = 10, kStay = 2, kOn = 8, kShake = 9, kLoop = 10;
  SmallQuake();

  double k_org = 0, k = 0;
  double restX = 0, restY = 0;  // the world's rest position

 protected:
  void cue(int frame) override;
};

// DevilLevelSpark: 1 first cue (plays from "on"); 2 "stay"; 3 "on";
// 12 "lv_up"; 33 back to "stay".
class DevilLevelSpark : public Clip {
 public:
  static constexpr int kFrames = 33, kStay = 2, kOn = 3, kLvUp = 12, kEnd = 33;
  DevilLevelSpark();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
