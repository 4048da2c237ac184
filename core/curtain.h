// The curtain (root instance `maku`): every change of root stage happens
// behind it. Each transition is one segment; each segment ends at "stay".
//
// Frames: 1 first cue; 2 "stay"; 3 "on" (to 26); 27 "retry" (to 31);
// 32 "new_world_on" (to 69); 70 "on_title" (to 92); 93 "on_back" (to 111).
#pragma once

#include <string>

#include "runtime/clip.h"

namespace velk {

class Curtain : public Clip {
 public:
  Curtain();

  // Stops every registered clip that is still present (its own timeline
  // only; its children are not touched).
  void all_mc_stop_F();

  // At rest on "stay": no transition is under way (a segment held by the
  // start-up gift's panel is still under way).
  bool resting() const { return currentFrame() == 2 && !playing(); }

  // The local date text of the last start-up gift check.
  std::string local_coin_get_day;
  int stopLoop = 0;  // counts the stop passes of the current segment

 protected:
  void cue(int frame) override;

 private:
  void dailyGift();
};

}  // namespace velk
