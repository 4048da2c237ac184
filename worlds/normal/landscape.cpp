#include "worlds/normal/landscape.h"

#include "worlds/normal/boss.h"
#include "worlds/normal/orb.h"
#include "worlds/normal/sea.h"
#include "worlds/normal/tower.h"

namespace velk {

Landscape::Landscape() : NormalClip(51, "normal.landscape") {
  label("stay", 1);
  // Everything here spans the whole timeline: a stomp must reach a tower or
  // a landing whatever stretch it plays.
  place<NormalBoss>("boss", 1, 51);
  place<TowerBody>("castle", 1, 51);
  place<SeaWater>("sea", 1, 51);
  place<Lake>("lake", 1, 51);
  placeWith("velk", 1, 51, At{}, normalOrbFactory());
  place<GroundMinion>("zako01", 1, 51);
}

void Landscape::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      registerOnce();
      if (WorldLink* w = worldLink(*this)) w->start_F(name());
      break;
    case 14:  // end of the first stomp's stretch
      hold();
      break;
    case 26:  // second stomp
    case 38:  // third stomp
    case 51:  // fourth stomp
      hold();
      at("boss").play();
      break;
    case 33:
      if (r.w.woodsfoll == 1) inWorld("p1.woods").play();
      break;
    case 44:
      if (r.w.bomb_ready_ok == 1) inWorld("p1.woods").play();
      if (auto* body = atAs<TowerBody>("castle"); body && body->castle_height > 0)
        body->gotoAndPlay("houkai" + std::to_string(body->castle_height));
      break;
    default: noCue();
  }
}

}  // namespace velk
