// The tower (p8), with the tower body (boss.castle) in the landscape, its
// storeys, the collapse smoke and the bubbles of a sinking tower.
#pragma once

#include "worlds/normal/normal_clip.h"

namespace velk {

// p8. 2 "stay", 3 "on" … 9: every step plays the tower body on by one stretch.
class TowerElement : public NormalClip {
 public:
  TowerElement();
  int castle = 0;  // 1 once the first step has played the body

 protected:
  void cue(int frame) override;
};

// boss.castle. 2 "stay"; 3 … 12 first storey; 13, 14, 15 the storeys two to
// four; 17 final; "houkai1".."houkai4" 18, 21, 24, 27 … 50 the collapse;
// "bukubuku" 51 … 79 sinking; "mizo" 80 … 93 falling into the ditch.
class TowerBody : public NormalClip {
 public:
  TowerBody();
  int castle_height = 0;  // storeys standing, 0..4

 protected:
  void cue(int frame) override;
};

// A storey that lands on the tower (one per storey frame).
class TowerPart : public NormalClip {
 public:
  TowerPart();

 protected:
  void cue(int frame) override;
};

// A smoke clip of the collapse: parked at "stay" until sent to "on".
class CollapseSmoke : public NormalClip {
 public:
  CollapseSmoke();

 protected:
  void cue(int frame) override;
};

// The bubbles of a sinking tower.
class Bubbles : public NormalClip {
 public:
  Bubbles();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
