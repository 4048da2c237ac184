/*
 * Picks one of four tree scenes by the level of the root's element 1 and lets that scene run on
 * its own timeline until it stops itself and plays the hero on.
 */
#include "worlds/normal/finale/bomb_tree_visit.h"

#include <algorithm>

namespace velk {

BombTreeVisitPicker::BombTreeVisitPicker() : FinaleClip(4, "finale.bomb_tree") {
  label("max", 4);
  place<BombTreeVisitLv1>("lv1", 1, 1);
  place<BombTreeVisitLv2>("lv2", 2, 2);
  place<BombTreeVisitLv3>("lv3", 3, 3);
  place<BombTreeVisitLv4>("lv4", 4, 4);
}

void BombTreeVisitPicker::cue(int frame) {
  if (frame != 1) return noCue();
  registerOnce();
  const Level& m1 = root().m(1);
  // `max` is tested before the number. Otherwise a level of 0 is raised to scene 1 and one above 4
  // shows scene 4.
  if (m1.max)
    gotoAndStop("max");
  else
    gotoAndStop(std::clamp(m1.n, 1, 4));
}

// Levels 2 and 3 share this timing and differ only in the look passed here.
BombTreeVisitLv1::BombTreeVisitLv1(std::string look) : FinaleClip(51, std::move(look)) {}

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
    default: noCue();
  }
}

BombTreeVisitLv4::BombTreeVisitLv4() : FinaleClip(69, "finale.bomb_tree.lv4") {}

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
    default: noCue();
  }
}

}  // namespace velk
