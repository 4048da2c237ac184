/*
 * Shows one castle scene chosen by the level of the root's element 6. The scene hands its rewards
 * to the root, then stops and plays the hero on, which ends the visit.
 */
#include "worlds/normal/finale/castle_visit.h"

#include <algorithm>

namespace velk {

CastleVisitPicker::CastleVisitPicker() : FinaleClip(5, "finale.castle") {
  place<CastleVisitLv1>("lv1", 1, 1);
  place<CastleVisitLv2>("lv2", 2, 2);
  place<CastleVisitLv3>("lv3", 3, 3);
  place<CastleVisitLv4>("lv4", 4, 4);
  place<CastleVisitMax>("max", 5, 5);
}

void CastleVisitPicker::cue(int frame) {
  if (frame != 1) return noCue();
  registerOnce();
  const Level& m6 = root().m(6);
  // Each scene is placed on a single frame, so the frame number selects it: level 0 gives 1, level
  // 3 gives 3, "MAX" gives 5.
  int f = m6.max ? 5 : std::clamp(m6.n, 1, 4);
  gotoAndStop(f);
}

CastleVisitCoins::CastleVisitCoins(int coins, std::string look) : FinaleClip(89, std::move(look)), coins_(coins) {}

void CastleVisitCoins::cue(int frame) {
  switch (frame) {
    case 1:
      registerOnce();
      break;
    case 70:
      sound("takara_open");
      root().st_set_F("coin", coins_);
      break;
    case 89:
      hold();
      hero().play();
      break;
    default: noCue();
  }
}

CastleVisitMax::CastleVisitMax() : FinaleClip(123, "finale.castle.max") {
  label("kaeru", 110);
}

void CastleVisitMax::cue(int frame) {
  FinaleRoot& r = root();
  switch (frame) {
    case 1:
      registerOnce();
      break;
    case 51:
      sound("takara_open");
      r.st_set_F("coin", 10);
      break;
    case 73:
      // The jump to 110 passes over the key at 86. With the orb, the stop at 107 keeps the scene
      // from running on into "kaeru".
      if (!r.orb_ok) gotoAndPlay("kaeru");
      break;
    case 86:  // the king hands over the key
      sound("sp_get");
      r.item_key = 1;
      showItem(1);
      break;
    case 107:
    case 123:
      hold();
      hero().play();
      break;
    default: noCue();
  }
}

}  // namespace velk
