// The egg (element 5, `p5`): it hatches the Lilliputians at placement, the
// Cyclops at its next step and the BombBoy after that, sends the Cyclops on
// its errands (the flask, the hot spring, the bonfire) and, once the
// iceberg's peak has risen, gathers the creatures on it or starts a bear
// round.
#pragma once

#include "runtime/clip.h"

namespace velk {

// Egg: 1 first cue (to "stay"); 2 "stay"; "on" 3 (11 the Lilliputians hatch;
// their cut-in hands on; 19 stops); 21 the Cyclops hatches (29 stops); 31 an
// errand (back onto 30) or the BombBoy hatches (39 stops); 41 an errand (back
// onto 40), the iceberg (on to 42), or hands on and back onto 40; 43 hands on
// and back onto 42 (idle).
class Egg : public Clip {
 public:
  static constexpr int kFrames = 43, kStay = 2, kOn = 3;
  static constexpr int kLilliput = 11, kCyclops = 21, kThird = 31, kLater = 41, kIdle = 43;
  Egg();

 protected:
  void cue(int frame) override;

 private:
  // Sends the Cyclops on the first errand due; false when none is.
  bool errand(bool thirdStep);
};

}  // namespace velk
