// The landscape (world child `boss`): ground, ditch, the tower body, the sea
// water and the lake, the orb, the boss and the ground minion. Each stomp
// plays it on by one stretch.
#pragma once

#include "worlds/normal/normal_clip.h"

namespace velk {

// Rests at 1 "stay"; the stomps' stretches end at 14, 26, 38 and 51.
class Landscape : public NormalClip {
 public:
  Landscape();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
