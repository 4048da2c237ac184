/*
 * Gives the egg one action per step, with the timeline's position as the memory of how far it has
 * come. When an errand is due, the Cyclops is sent and the timeline moves back a frame, so the
 * hatching or gathering of that step waits for the next one. Flags in the secret root decide which
 * errands are due.
 */
#include "worlds/secret/egg.h"

#include "worlds/secret/secret_root.h"
#include "worlds/secret/secret_world.h"

namespace velk {

Egg::Egg() : Clip(kFrames) {
  setLook("secret.egg");
  label("stay", kStay);
  label("on", kOn);
}

bool Egg::errand(bool thirdStep) {
  auto& r = secretRoot(*this);
  Clip& cyclops = inWorld(*this, "cyclops");
  const Level& m5 = r.m(5);
  bool hatched = m5.max || m5.n > 1;
  // The order of these tests is the priority, and one call sends at most one errand. On the third
  // step the flask also waits until m5 is at its maximum or above 1.
  if (r.hurasuko == 1 && (!thirdStep || hatched) && !r.onsen_kansei && !r.takibi_cyclops) {
    r.hurasuko = 0;
    cyclops.gotoAndPlay("hurasuko");  // the flask: the poison clips hand on
    return true;
  }
  if (r.ike_kazan_lvl == 2 && !r.onsen_kansei) {
    r.onsen_kansei = true;
    r.cyclops_kougeki_ok = false;
    cyclops.gotoAndPlay("onsen_go");  // the hot spring hands on
    return true;
  }
  if (r.takibi_go_ok && !r.takibi_cyclops) {
    r.takibi_cyclops = true;
    r.cyclops_kougeki_ok = false;
    cyclops.gotoAndPlay("takibi_go");  // seated at the bonfire, it hands on
    return true;
  }
  return false;
}

void Egg::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case kLilliput:
      inWorld(*this, "lilliput").gotoAndPlay("on");
      break;
    case 19:
    case 29:
    case 39:
      hold();
      break;
    case kCyclops:
      r.cyclops_kougeki_ok = true;
      inWorld(*this, "cyclops").gotoAndPlay("on");
      break;
    case kThird:
      if (errand(true)) {
        stepBack();  // checks again at the next step
      } else {
        r.bomboy_kougeki_ok = true;
        inWorld(*this, "bomboy").gotoAndPlay("on");
      }
      break;
    case kLater:
      if (errand(false)) {
        stepBack();
      } else if (r.hyouzan) {
        if (!r.takibi_cyclops) {
          inWorld(*this, "cyclops").gotoAndPlay("hyouzan_go");  // the three gather on the iceberg
        } else {
          r.kuma_chan = true;
          inWorld(*this, "lilliput").gotoAndPlay("hyouzan_go");  // a bear round
        }
        // Moves on to 42, so the next step runs into kIdle instead of starting the iceberg scene
        // again.
        nextFrame();
      } else {
        idle();
      }
      break;
    case kIdle:
      idle();
      break;
    default: noCue();
  }
}

}  // namespace velk
