/*
 * Moves the world around a remembered rest position with a shrinking amplitude, and plays a spark
 * once before resting it. The quake repeats its shake frame until the amplitude is spent; its
 * "stay" frame then restores both the position and the amplitude, so "on" can start it afresh.
 */
#include "worlds/secret/quakes_and_sparks.h"

#include "worlds/secret/secret_root.h"
#include "runtime/stage.h"
#include "worlds/secret/secret_world.h"

namespace velk {

// --- SmallQuake ----------------------------------------------------------------------

SmallQuake::SmallQuake() : Clip(kFrames) {
  setLook("secret.small_quake");
  visible = false;
  mouseEnabled = false;
  label("stay", kStay);
  label("on", kOn);
}

void SmallQuake::cue(int frame) {
  auto& r = secretRoot(*this);
  Clip* world = r.clip().find("all");
  switch (frame) {
    case 1:
      k_org = r.fps_i * 0.5;
      // The rest position, never where a shake or the capsule screen has put
      // the world just now.
      restX = r.all_x;
      if (auto* w = dynamic_cast<SecretWorld*>(world)) restY = w->rest_y;
      else restY = world ? world->y : 0;
      gotoAndStop("stay");
      break;
    case kStay:
      if (world) {
        world->x = restX;
        world->y = restY;
      }
      k = k_org;
      break;
    case kShake:
      // The amplitude drops by 1 per shake and the offset is a quarter of it. With k_org 15 the
      // offsets run 3.75, 3.5 and so on down to 0.5, 14 shakes in all.
      if (k > 1) {
        double i = k / 4;
        if (world) {
          world->x = world->x > restX ? restX - i : restX + i;
          // Sideways the world changes sides at each shake; vertically a random draw adds the
          // whole offset or subtracts half of it.
          int d = stage() ? 1 + stage()->decorationRandom().below(2) : 1;
          world->y = d == 2 ? restY - i / d : restY + i / d;
        }
        k -= 1;
      } else {
        gotoAndStop("stay");
      }
      break;
    case kLoop:
      gotoAndPlay("on");
      break;
    default: noCue();
  }
}

// --- DevilLevelSpark ---------------------------------------------------------------------

DevilLevelSpark::DevilLevelSpark() : Clip(kFrames) {
  setLook("secret.devil_level_spark");
  mouseEnabled = false;
  label("stay", kStay);
  label("on", kOn);
}

void DevilLevelSpark::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndPlay("on");
      break;
    case kLvUp:
      secretRoot(*this).se_F("lv_up");
      break;
    case kEnd:
      gotoAndStop("stay");
      break;
    default: noCue();
  }
}

}  // namespace velk
