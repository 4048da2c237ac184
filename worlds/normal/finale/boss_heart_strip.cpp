#include "worlds/normal/finale/boss_heart_strip.h"

#include "worlds/normal/finale/battle_script.h"

namespace velk {

BossHeartStrip::BossHeartStrip() : FinaleClip(15, "finale.sakujo") {
  // e13..e16 light on the strip's first frame (they are built with it).
  for (int i = 1; i <= 16; ++i)
    place<FightHeart>("e" + std::to_string(i), 1, 15, At{20.0 + 27 * (i - 1), 0}, i >= 13);
}

void BossHeartStrip::cue(int frame) {
  switch (frame) {
    case 1:
      hold();
      visible = false;  // until the boss fight plays it
      break;
    case 15:
      hold();
      hero().play();
      break;
    default: noCue();
  }
}

}  // namespace velk
