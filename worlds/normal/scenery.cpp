#include "worlds/normal/scenery.h"

namespace velk {

BargeSign::BargeSign() : NormalClip(1, "normal.sign.barge") { cues({1}); }
void BargeSign::cue(int frame) {
  if (frame == 1) visible = root().w.hashike == 1;
}

HarbourWall::HarbourWall() : NormalClip(1, "normal.harbour_wall") { cues({1}); }
void HarbourWall::cue(int frame) {
  if (frame == 1) visible = root().w.ikada == 0;
}

RaftSign::RaftSign() : NormalClip(1, "normal.sign.raft") { cues({1}); }
void RaftSign::cue(int frame) {
  if (frame == 1) visible = root().w.ikada == 1;
}

GroundGrass::GroundGrass() : NormalClip(2, "normal.ground_grass") { cues({1}); }
void GroundGrass::cue(int frame) {
  if (frame != 1) return;
  if (root().w.mizo >= 2) gotoAndStop(2);
  else hold();
}

SeaShore::SeaShore() : NormalClip(1, "normal.sea_shore") { cues({1}); }
void SeaShore::cue(int frame) {
  if (frame == 1) visible = root().m(7).max;
}

Firewood::Firewood() : NormalClip(70, "normal.firewood") { cues({47, 70}); }
void Firewood::cue(int frame) {
  switch (frame) {
    case 47:
      if (root().w.hosen == 1) hold();
      break;
    case 70:
      gotoAndPlay(1);
      break;
  }
}

}  // namespace velk
