// The forest (p1): its trees, the bomb tree with flower and fruit, the log
// that rolls to the harbour and the settlers' log house.
#pragma once

#include "worlds/normal/normal_clip.h"

namespace velk {

// p1. Frames: 2 "stay", 3 "on", 18 end of the appearance, 19 the trees fall,
// 21 the bomb tree's check, 23 "end" (final state).
class ForestElement : public NormalClip {
 public:
  ForestElement();

 protected:
  void cue(int frame) override;
};

// p1.woods. 2 "lv2" … 12 the trees fall; 13 … 18 the seedling (third stomp);
// 19 … 23 the window closes (fourth stomp); 24 "zd_lv2" … 50 into the ditch.
class ForestTrees : public NormalClip {
 public:
  ForestTrees();

 protected:
  void cue(int frame) override;
};

// p1.woods.bomb. Runs 2 … 12 (bud), 13 … 29 (bloom), 30 (fruit).
class BombTree : public NormalClip {
 public:
  BombTree();

 protected:
  void cue(int frame) override;
};

// p1.woods.bomb.flower. Built with the bomb tree's first run.
class BombTreeFlower : public NormalClip {
 public:
  BombTreeFlower();

 protected:
  void cue(int frame) override;
};

// p1.woods.bomb.flower.mi.
class BombTreeFruit : public NormalClip {
 public:
  BombTreeFruit();

 protected:
  void cue(int frame) override;
};

// p1.korokoro: the log that rolls to the harbour.
class RollingLog : public NormalClip {
 public:
  RollingLog();

 protected:
  void cue(int frame) override;
};

// p1.woods.log: the settlers' log house.
class LogHouse : public NormalClip {
 public:
  LogHouse();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
