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

class PanelSlot : public Clip {
 public:
  static constexpr int kFrames = 60;
  static constexpr int kOnStay = 22, kGo = 23, kFinish = 54;
  PanelSlot(int k, bool secret);

  int index() const { return k_; }
  unsigned panel_zumi_i = 0;  // its placement number

  // The tap on `p_btn`.
  void tap_F();

 protected:
  void cue(int frame) override;

 private:
  int k_;
  bool MC_shoki_ = false;
};

}  // namespace velk
