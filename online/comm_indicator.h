// The communicating icon `tsuushin_chu` (a root child on every frame): shown
// while a request runs, with a longer variant after a finished round's order
// upload. While it shows, the transfer screen's close button is dimmed.
//
// Timeline:
//   1                first cue: moves down by the letterbox offset; to "off"
//   2  "on"          appears; 6 dims the close button; 14 decides the variant
//   15 "on_normal"   rests here while the request runs
//   23 "off"         hidden; the close button clears
//   24 "on_game_finish" … 55 the round-end variant, stops at its end
#pragma once

#include "runtime/clip.h"

namespace velk {

class CommIndicator : public Clip {
 public:
  static constexpr int kOn = 2, kDim = 6, kDecide = 14, kOnNormal = 15, kOff = 23, kOnGameFinish = 24,
                       kFrames = 55;
  CommIndicator();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
