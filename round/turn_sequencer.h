// The turn sequencer (world instance `junban`): in the turn of the n-th
// placement it plays the new element from "on", then the elements placed
// 1st to (n-1)-th each on by one step, waiting at "be" until each hands on,
// then the boss.
//
// Frames: 1 first cue; 2 "stay"; 3 "start" (k = 1, the turn begins);
// 9 the new element; 11 "be" (waits); 12 the next element or on; 20 the boss.
#pragma once

#include "runtime/clip.h"

namespace velk {

class TurnSequencer : public Clip {
 public:
  static constexpr int kFrames = 20;
  TurnSequencer();

  unsigned k = 1;  // next position in `junban` to play

 protected:
  void cue(int frame) override;

 private:
  bool MC_shoki_ = false;
};

}  // namespace velk
