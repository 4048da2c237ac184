// The harbour (p3) with its barge, raft and sailing ship, and the settlers
// (world child `imin`) who build the log house in the forest.
#pragma once

#include "worlds/normal/normal_clip.h"

namespace velk {

// p3. 2 "stay", 3 "on" … 16, the second (… 26) and third (… 36) steps, 37 the
// rolling log, 39 the barge, 41 raft and ship, 43 "imin", 45 the settlers,
// 47 the final state.
class HarbourElement : public NormalClip {
 public:
  HarbourElement();

 protected:
  void cue(int frame) override;
};

// p3.hashike. 2 "stay" … 27.
class Barge : public NormalClip {
 public:
  Barge();

 protected:
  void cue(int frame) override;
};

// p3.ship. 2 … 11 the raft, 12 … 22 the sailing ship.
class HarbourShip : public NormalClip {
 public:
  HarbourShip();

 protected:
  void cue(int frame) override;
};

// p3.ship.ship: the sailing ship the hero rides in the finale. 60 "kaeru"
// (the ship turns back).
class SailingShip : public NormalClip {
 public:
  SailingShip();

 protected:
  void cue(int frame) override;
};

// The ship's figure inside SailingShip: frame 1, or 2 "off" (gone).
class SailingShipFigure : public NormalClip {
 public:
  SailingShipFigure();

 protected:
  void cue(int frame) override;
};

// imin: the settlers. 2 "stay" … 65.
class Settlers : public NormalClip {
 public:
  Settlers();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
