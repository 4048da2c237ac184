// The start-up splash, shown while the root rests on its initialisation cue.
// A tap on `skip_btn`, or the splash's own end, plays the curtain's
// "on_title" (once).
#pragma once

#include "runtime/clip.h"

namespace velk {

class SplashScreen : public Clip {
 public:
  static constexpr int kFrames = 116;
  SplashScreen();
  int skip_on = 0;

 protected:
  void cue(int frame) override;
};

}  // namespace velk
