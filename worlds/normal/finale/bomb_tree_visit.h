// The bomb-tree island: the picker shows the scene of the forest's final
// level (frames 1..3 for levels 1..3, 4 "max"). The level-4 scene, which
// hands over the bomb, also serves the "MAX" forest; the others only play
// the hero on.
#pragma once

#include "worlds/normal/finale/finale_clip.h"

namespace velk {

class BombTreeVisitPicker : public FinaleClip {
 public:
  BombTreeVisitPicker();

 protected:
  void cue(int frame) override;
};

// "inn" at 45; at 51 it plays the hero on.
class BombTreeVisitLv1 : public FinaleClip {
 public:
  BombTreeVisitLv1() : BombTreeVisitLv1("finale.bomb_tree.lv1") {}

 protected:
  explicit BombTreeVisitLv1(std::string look);
  void cue(int frame) override;
};

class BombTreeVisitLv2 : public BombTreeVisitLv1 {
 public:
  BombTreeVisitLv2() : BombTreeVisitLv1("finale.bomb_tree.lv2") {}
};

class BombTreeVisitLv3 : public BombTreeVisitLv1 {
 public:
  BombTreeVisitLv3() : BombTreeVisitLv1("finale.bomb_tree.lv3") {}
};

// The ripe tree: the bomb at 47; at 69 it plays the hero on.
class BombTreeVisitLv4 : public FinaleClip {
 public:
  BombTreeVisitLv4();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
