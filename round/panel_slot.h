// A panel slot of the bar (instance "p1".."p8"): appears in the intro, waits
// tappable, is placed by a tap, and is revealed with its level at the round
// end.
//
// Frames: 1 first cue; 2 "on" (appears; 19 stops); 20 "kinshi" (locked);
// 22 "on_stay" (tappable); 23 "go" (placement: 32, 44, 47, 53 stops);
// 54 "finish" (the reveal, 60 stops). The tap button `p_btn` lives on
// "on_stay" and the placement up to frame 32 only, so every way out of the
// tappable state drops its handler.
#pragma once

#include "runtime/clip.h"

namespace velk {

// The slot's panel picture `panel`, whose child `p` has the frame "max".
// The secret bar's slots show the secret panels' faces.
class SlotPanel : public Clip {
 public:
  SlotPanel(int k, bool secret);
};

class SlotPanelFace : public Clip {
 public:
  SlotPanelFace(int k, bool secret);

 protected:
  void cue(int frame) override;
};

// Where the slot's panel picture is on a frame of the placement: squashed
// by the press on the tap's frame, lifted out of the bar towards the falling
// panel before it takes over; at rest otherwise.
struct SlotPose {
  double scaleX = 1, scaleY = 1, y = 0;
};
SlotPose slotPanelPose(int frame);

class PanelSlot : public Clip {
 public:
  static constexpr int kFrames = 60;
  static constexpr int kOnStay = 22, kGo = 23, kFinish = 54;
  // The panel picture lifts on 34..43; the falling panel starts from that
  // pose (kLiftY above the slot, kLiftScale) at 44.
  static constexpr int kLiftStart = 34, kLiftEnd = 44;
  static constexpr double kLiftY = -40, kLiftScale = 1.4;
  PanelSlot(int k, bool secret);

  int index() const { return k_; }
  unsigned panel_zumi_i = 0;  // its placement number

  // The tap on `p_btn`.
  void tap_F();

 protected:
  void cue(int frame) override;

 private:
  void showPose(int frame);
  int k_;
  bool MC_shoki_ = false;
};

}  // namespace velk
