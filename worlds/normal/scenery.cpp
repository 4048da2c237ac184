/*
 * Sets the look of small landscape pieces from the world flags: four clips set their visibility
 * and the grass picks a frame, each on frame 1. A flag that changes later does not alter a piece
 * already shown, except for the firewood, which reads its flag in each loop.
 */
#include "worlds/normal/scenery.h"

namespace velk {

BargeSign::BargeSign() : NormalClip(1, "normal.sign.barge") {}
void BargeSign::cue(int frame) {
  if (frame == 1) visible = root().w.hashike == 1;
  else noCue();
}

HarbourWall::HarbourWall() : NormalClip(1, "normal.harbour_wall") {}
void HarbourWall::cue(int frame) {
  if (frame == 1) visible = root().w.ikada == 0;
  else noCue();
}

RaftSign::RaftSign() : NormalClip(1, "normal.sign.raft") {}
void RaftSign::cue(int frame) {
  if (frame == 1) visible = root().w.ikada == 1;
  else noCue();
}

GroundGrass::GroundGrass() : NormalClip(2, "normal.ground_grass") {}
void GroundGrass::cue(int frame) {
  if (frame != 1) return noCue();
  if (root().w.mizo >= 2) gotoAndStop(2);
  else hold();
}

SeaShore::SeaShore() : NormalClip(1, "normal.sea_shore") {}
void SeaShore::cue(int frame) {
  if (frame == 1) visible = root().m(7).max;
  else noCue();
}

Firewood::Firewood() : NormalClip(70, "normal.firewood") {}
void Firewood::cue(int frame) {
  switch (frame) {
    case 47:
      // A fire already burning goes out when it next reaches 47, and the hold keeps it from
      // looping at 70.
      if (root().w.hosen == 1) hold();
      break;
    case 70:
      gotoAndPlay(1);
      break;
    default: noCue();
  }
}

}  // namespace velk
