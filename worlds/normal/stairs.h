// The stairs (p2) down to the dungeon and their last stage (p2_max).
#pragma once

#include "worlds/normal/normal_clip.h"

namespace velk {

// p2. 2 "stay", 3 "on" … 19 (level 1), 20 "lvl2" … 37, 47 "lvl_max" … 57.
// The stretches that others play ("lvl2" by the soldiers, "lvl_max" by the
// last stage) rest at 35 and 55 before the player of the stretch hands on, so
// that a stairs step later in the same turn finds them resting and passes.
class StairsElement : public NormalClip {
 public:
  StairsElement();

 protected:
  void cue(int frame) override;
};

// p2_max. 2 "stay", 3 "on" … 17, 18 "on_sub" … 34.
class StairsMaxStage : public NormalClip {
 public:
  StairsMaxStage();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
