// The rides across the water. The sailing ship that the town pays for is
// the harbour's own (`all.p3.ship.ship`, the normal world's SailingShip);
// the raft ride is here.
#pragma once

#include "worlds/normal/finale/finale_clip.h"

namespace velk {

// Rests on its first frame; played, it puts the hero ashore at "ship_off"
// at its 30th.
class RaftRide : public FinaleClip {
 public:
  RaftRide();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
