#include "worlds/normal/finale/sword_chest.h"

namespace velk {

LegendarySwordChest::LegendarySwordChest() : FinaleClip(30, "finale.sword_chest") { cues({1, 2, 30}); }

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
  }
}

}  // namespace velk
