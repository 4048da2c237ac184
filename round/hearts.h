// Hearts: the status panels' heart clips, the blinking last heart and the
// shop's heart icon.
#pragma once

#include "runtime/clip.h"

namespace velk {

// A heart of a status panel: frames "no" (1, not shown), "off" (2, empty
// container), "on" (3, full). It has no cue of its own, so the stage set-up
// may draw it in the drain that builds it; its panel stops it on its first cue.
class HeartSlot : public Clip {
 public:
  static constexpr int kNo = 1, kOff = 2, kOn = 3;
  HeartSlot();
};

// The blinking last heart: frames 1 first cue; 2 "stay"; 3 "on" (9 both
// hearts "off", 11 both "on", 13 again from "on").
class HeartBlink : public Clip {
 public:
  static constexpr int kFrames = 13;
  HeartBlink();

 protected:
  void cue(int frame) override;
};

// A clip that carries a heart flag its HeartIcon reads (the town's `heart`).
struct HeartFlag {
  virtual ~HeartFlag() = default;
  int heart = 0;
};

// The shop's heart icon: named "h", it hides itself on its first cue when
// its parent's `heart` is 1.
class HeartIcon : public Clip {
 public:
  HeartIcon();

 protected:
  void cue(int frame) override;
};

// Stops every HeartSlot directly inside `panel`.
void stopHearts(Clip& panel);

}  // namespace velk
