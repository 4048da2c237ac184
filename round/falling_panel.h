// The falling panel (root instance `touka`): one segment per slot name
// showing that panel falling into the world; each ends by sending the world's
// orb to "on".
//
// Frames: 1 first cue; 2 "stay"; segment "p"k from 3 + (k-1) * kSegment, its
// last frame hands over to the orb.
#pragma once

#include "runtime/clip.h"

namespace velk {

class FallingPanel : public Clip {
 public:
  static constexpr int kSegment = 10;
  static int segmentStart(int k) { return 3 + (k - 1) * kSegment; }
  static int segmentEnd(int k) { return segmentStart(k) + kSegment - 1; }

 protected:
  explicit FallingPanel(int slots);
  void cue(int frame) override;

 private:
  int slots_;
};

class NormalFallingPanel : public FallingPanel {
 public:
  NormalFallingPanel() : FallingPanel(8) {}
};

class SecretFallingPanel : public FallingPanel {
 public:
  SecretFallingPanel() : FallingPanel(5) {}
};

}  // namespace velk
