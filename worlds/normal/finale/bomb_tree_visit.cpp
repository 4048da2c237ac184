#include "worlds/normal/finale/bomb_tree_visit.h"

#include <algorithm>

namespace velk {

BombTreeVisitPicker::BombTreeVisitPicker() : FinaleClip(4, "finale.bomb_tree") {
  label("max", 4);
  cues({1});
  place<BombTreeVisitLv1>("lv1", 1, 1);
  place<BombTreeVisitLv2>("lv2", 2, 2);
  place<BombTreeVisitLv3>("lv3", 3, 3);
  place<BombTreeVisitLv4>("lv4", 4, 4);
}

void BombTreeVisitPicker::cue(int frame) {
  if (frame != 1) return;
  registerOnce();
  const Level& m1 = root().m(1);
  if (m1.max)
    gotoAndStop("max");
  else
    gotoAndStop(std::clamp(m1.n, 1, 4));
}

BombTreeVisitLv1::BombTreeVisitLv1(std::string look) : FinaleClip(51, std::move(look)) { cues({1, 45, 51}); }

void BombTreeVisitLv1::cue(int frame) {
  switch (frame) {
    case 1:
      registerOnce();
      break;
    case 45:
      sound("inn");
      break;
    case 51:
      hold();
      hero().play();
      break;
  }
}

BombTreeVisitLv4::BombTreeVisitLv4() : FinaleClip(69, "finale.bomb_tree.lv4") { cues({1, 47, 69}); }

void BombTreeVisitLv4::cue(int frame) {
  FinaleRoot& r = root();
  switch (frame) {
    case 1:
      registerOnce();
      break;
    case 47:  // the bomb
      sound("sp_get");
      r.item_bomb = 1;
      showItem(2);
      break;
    case 69:
      hold();
      hero().play();
      break;
  }
}

}  // namespace velk
