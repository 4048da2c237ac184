/*
 * Plays the sword chest's opening and changes only the texts shown; the hero's frame 873 sets
 * densetsu_ken as he starts it.
 */
#include "worlds/normal/finale/sword_chest.h"

namespace velk {

LegendarySwordChest::LegendarySwordChest() : FinaleClip(30, "finale.sword_chest") {}

void LegendarySwordChest::cue(int frame) {
  switch (frame) {
    case 1:
      hold();
      break;
    case 2:
      sound("takara_open");
      statusText("kougeki_txt", "MAX");
      statusText("bougyo_txt", "MAX");
      break;
    case 30:
      hold();
      hero().play();
      break;
    default: noCue();
  }
}

}  // namespace velk
