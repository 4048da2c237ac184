/*
 * Carries the hero over the water and then sends him to a label, so where he was held does not
 * matter.
 */
#include "worlds/normal/finale/ship_rides.h"

namespace velk {

RaftRide::RaftRide() : FinaleClip(30, "finale.raft") {}

void RaftRide::cue(int frame) {
  switch (frame) {
    case 1:
      hold();
      break;
    case 30:
      hold();
      hero().gotoAndPlay("ship_off");
      break;
    default: noCue();
  }
}

}  // namespace velk
