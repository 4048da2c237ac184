// The capsule screen `gacha_all` of the footer: the capsule machine, the
// capsule box, the picture book and the hint window over the game, which
// moves the world and the panel bar away while it is open.
#pragma once

#include "runtime/clip.h"

namespace velk {
// The footer keeps a stand-in of the same name until it places this screen;
// the inline namespace keeps the two apart.
inline namespace capsule {

// Frames: 1 first cue; 2 "stay"; 11 "on" (open); 19 "off" (closed again).
class CapsuleScreen : public Clip {
 public:
  static constexpr int kFrames = 19;
  CapsuleScreen();

 protected:
  void cue(int frame) override;
};

}  // namespace capsule
}  // namespace velk
