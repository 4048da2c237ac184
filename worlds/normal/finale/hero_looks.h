// The hero's looks during the finale: the figure `p` and the pose clips that
// follow the panda face and the hero's attack.
#pragma once

#include "worlds/normal/finale/finale_clip.h"

namespace velk {

// The hero's figure (`all.player.p`), with his walk and his sword.
class HeroFigure : public FinaleClip {
 public:
  HeroFigure();
};

// The hero seen from above: 1 plain, 2 "panda". Decides on its first frame.
class HeroPoseTop : public FinaleClip {
 public:
  HeroPoseTop();

 protected:
  void cue(int frame) override;
};

// The hero's walk: 1 … 16 loops back to 1 at 17; 18 "panda_be" … 33 loops
// back to "panda_be".
class HeroWalk : public FinaleClip {
 public:
  HeroWalk();

 protected:
  void cue(int frame) override;
};

// The hero's sword: shows the frame numbered by his attack (1..4).
class SwordLook : public FinaleClip {
 public:
  SwordLook();

 protected:
  void cue(int frame) override;
};

// Hides the hero's figure (its parent's `p`, or its parent) on its first
// frame, shows it on its second, and loops.
class HeroFlicker : public FinaleClip {
 public:
  HeroFlicker();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
