/*
 * Plays the log house scene while the hero is held on his frame 48, adding its coins and attack on
 * the way.
 */
#include "worlds/normal/finale/log_house_visit.h"

namespace velk {

LogHouseVisit::LogHouseVisit() : FinaleClip(129, "finale.log_house") {}

void LogHouseVisit::cue(int frame) {
  FinaleRoot& r = root();
  switch (frame) {
    case 1:
      registerOnce();
      break;
    case 75:
      sound("takara_open");
      r.st_set_F("coin", 10);
      break;
    case 103:
      sound("takara_open");
      r.st_set_F("kougeki", 1);
      break;
    case 129:
      hold();
      // The parent is the hero; without this call he would stay on 48.
      if (Clip* p = parent()) p->play();
      break;
    default: noCue();
  }
}

}  // namespace velk
