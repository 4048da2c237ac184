// The tower visit: the hero climbs one floor per curtain until the floor is
// the tower's level (the fourth for a "MAX" tower), opens the chest there and
// puts on the tower's armour.
//
// TowerVisit frames: 25 the one-storey check; 26 … 34 the chest on the
// ground floor; "go_f2" 40 … 50 the climb starts; "f2" 51 rests while the
// hero climbs; "out" 52 … 70 the hero leaves (the key at 55). The backdrop,
// stairs, curtain, climber and chest live on 1 … 51.
#pragma once

#include "worlds/normal/finale/finale_clip.h"

namespace velk {

class TowerVisit : public FinaleClip {
 public:
  TowerVisit();
  int fff = 0;  // the floor the hero is on

 protected:
  void cue(int frame) override;
};

// The floor's backdrop (`haikei`): frame = floor.
class TowerBackdrop : public FinaleClip {
 public:
  TowerBackdrop();

 protected:
  void cue(int frame) override;
};

// The curtain between floors (`maku`): "on" 2 … 6 the next floor, 10 back
// to rest.
class TowerCurtain : public FinaleClip {
 public:
  TowerCurtain();

 protected:
  void cue(int frame) override;
};

// The climbing hero (`ppp`): "left" 2 … 21 across a floor, … 30 up the
// stairs, … 51 across the next floor, … 60 up, 61 again; "takara" 70 … 81
// to the chest.
class TowerClimber : public FinaleClip {
 public:
  TowerClimber();

 protected:
  void cue(int frame) override;
};

// The chest (`takara`): "open_box" 2 … 19; the armour scene stands on its
// frames 4 … 19, and at 19 the chest sends the tower scene out.
class TowerChest : public FinaleClip {
 public:
  TowerChest();

 protected:
  void cue(int frame) override;
};

// The stairs (`kaidan`) with the arrows `nobori` and `kudari`: each curtain
// moves them on one frame; at 4 they go back to 2.
class TowerStairs : public FinaleClip {
 public:
  TowerStairs();

 protected:
  void cue(int frame) override;
};

// The armour from the chest: frames 1..3 the armour of that tower level,
// "max" 4 the legendary armour.
class Armour : public FinaleClip {
 public:
  Armour();

 protected:
  void cue(int frame) override;
};

// The hero puts the armour on: his defence becomes the tower's level.
class ArmourScene : public FinaleClip {
 public:
  ArmourScene();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
