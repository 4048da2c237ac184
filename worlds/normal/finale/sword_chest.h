// The chest under the big rock (the treasure chest's child `takara`,
// `all.p4.ooiwa.ooiwa.takara.takara`): the legendary sword. It rests until
// the hero plays it; at 2 the status shows "MAX" attack and defence, at 30
// it plays the hero on.
#pragma once

#include "worlds/normal/finale/finale_clip.h"

namespace velk {

class LegendarySwordChest : public FinaleClip {
 public:
  LegendarySwordChest();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
