// The round end's clips: the new-order banner with its coin (panel-bar
// instance `new_order`) and the finale arrow (world instance `yazirushi`).
#pragma once

#include "runtime/clip.h"

namespace velk {

// Frames: 1 first cue; 2 "stay"; 3 "on" (19 "new_order"; 29 stops and awards
// the coin, the award panel resumes the bar when it closes).
class NewOrderBanner : public Clip {
 public:
  static constexpr int kFrames = 29;
  NewOrderBanner();

 protected:
  void cue(int frame) override;
};

// Frames: 1 first cue; 2 "stay"; 3 "on" (7 "tenmetsu_on"; 20 "tenmetsu_off";
// 24 plays the bar on and rests).
class FinaleArrow : public Clip {
 public:
  static constexpr int kFrames = 24;
  FinaleArrow();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
