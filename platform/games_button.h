// The game-services sign-in button (root instance `GooglePlay_btn`, on the
// title): 1 first cue; 2 "on" (offers sign-in); 3 "out" (signed in: a tap
// opens the achievements). Shown only where the platform's game services
// are supported.
#pragma once

#include "runtime/clip.h"

namespace velk {

class GamesButton : public Clip {
 public:
  static constexpr int kOn = 2, kOut = 3;
  GamesButton();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
