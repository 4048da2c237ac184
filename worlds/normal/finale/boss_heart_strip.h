// The boss's heart strip (`all.player.sakujo`): the hearts e1..e16 of a boss
// without the orb. With the orb the hero plays it: e13..e16 light on its
// first frame, and at its 15th it plays the hero on.
#pragma once

#include "worlds/normal/finale/finale_clip.h"

namespace velk {

class BossHeartStrip : public FinaleClip {
 public:
  BossHeartStrip();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
