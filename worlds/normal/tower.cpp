/*
 * Builds the tower storey by storey and plays its three ways down. A step of the element plays the
 * body on by one stretch, and the body or the part landing on it ends that step. A ditch 4 deep
 * makes the tower fall in when dry or sink when flooded; otherwise the storeys pile up, and the
 * collapse has its own labels.
 */
#include "worlds/normal/tower.h"

namespace velk {

// --- TowerElement ----------------------------------------------------------------

TowerElement::TowerElement() : NormalClip(9, "normal.tower") {
  label("stay", 2);
  label("on", 3);
}

void TowerElement::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      if (WorldLink* w = worldLink(*this)) w->start_F(name());
      castle = 0;
      break;
    case 9:
      // The fall into the ditch is open to the first step alone, while castle is 0. With water in
      // the ditch the body plays normally and branches at its own frame 12.
      if (r.w.mizo >= 4 && castle == 0 && r.w.sea == 0) {
        inWorld("boss.castle").gotoAndPlay("mizo");
      } else {
        inWorld("boss.castle").play();
      }
      castle = 1;
      // Going back to 8 makes the next step arrive at 9 again, so this one cue serves every
      // storey.
      stepBack();
      break;
    default: noCue();
  }
}

// --- TowerBody -------------------------------------------------------------------

TowerBody::TowerBody() : NormalClip(93, "normal.tower.body") {
  label("stay", 2);
  label("houkai1", 18);
  label("houkai2", 21);
  label("houkai3", 24);
  label("houkai4", 27);
  label("bukubuku", 51);
  label("mizo", 80);
  // Each storey frame lands a part (which passes) and raises m8.
  place<TowerPart>("part2", 13, 13, At{0, 0});
  place<TowerPart>("part3", 14, 14, At{0, -30});
  place<TowerPart>("part4", 15, 15, At{0, -60});
  marker("m8", 13);
  marker("m8", 14);
  marker("m8", 15);
  for (const char* n : {"kemuri_ushiro1", "kemuri_ushiro2", "kemuri_mae1", "kemuri_mae2", "kemuri_mae3"})
    place<CollapseSmoke>(n, 18, 50);
  place<Bubbles>("awa", 55, 79);
}

void TowerBody::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 2:
      hold();
      castle_height = 0;
      break;
    case 12:
      // Counted before the branch, so a sinking tower also has height 1. The frames 13, 14 and 15
      // then bring it to 2, 3 and 4.
      castle_height += 1;
      if (r.w.mizo >= 4 && r.w.sea == 1) {
        gotoAndPlay("bukubuku");
      } else {
        pass();  // first storey
        hold();
      }
      break;
    case 13:  // second, third, fourth storey
    case 14:
    case 15:
      // No pass here: the part placed on this frame passes at its frame 11, and a second pass
      // would hand the turn on twice.
      hold();
      castle_height += 1;
      break;
    case 17:  // final state of a whole tower
      idle();
      break;
    case 32:
      at("kemuri_mae1").gotoAndPlay("on");
      break;
    case 34:
      at("kemuri_mae2").gotoAndPlay("on");
      break;
    case 40:
      at("kemuri_ushiro1").gotoAndPlay("on");
      break;
    case 43:
      at("kemuri_mae3").gotoAndPlay("on");
      at("kemuri_ushiro2").gotoAndPlay("on");
      break;
    // Level 8 drops to 0 before the clip has ended: at 45 in the collapse, 64 in the sinking and
    // 84 in the fall.
    case 45:
    case 64:
    case 84:
      r.m(8) = Level{0};
      break;
    case 46:
      inWorld("boss.boss.zishin").gotoAndPlay("on");
      break;
    case 48:
      // The collapse rests here until it is played on, so the save and the pass at 50 do not come
      // by themselves.
      hold();
      break;
    case 50:  // final state after the collapse
    case 93:  // final state after the fall into the ditch
      pass();
      saveIroiro(*this, "waki_p30", true);
      // Rests one frame back, at 49 or 92, so a later step of the tower enters the same frame and
      // passes again.
      stepBack();
      break;
    case 70:
      sound("bukubuku");
      break;
    case 79:  // final state of a sunken tower
      idle();
      break;
    default: noCue();
  }
}

// --- TowerPart -------------------------------------------------------------------

TowerPart::TowerPart() : NormalClip(11, "normal.tower.part") {}

void TowerPart::cue(int frame) {
  if (frame == 11) {
    pass();
    hold();
  } else {
    noCue();
  }
}

// --- CollapseSmoke ---------------------------------------------------------------

CollapseSmoke::CollapseSmoke() : NormalClip(14, "normal.tower.smoke") {
  label("stay", 2);
  label("on", 3);
}

void CollapseSmoke::cue(int frame) {
  // Parked so that the body can start each puff at its own moment, between 32 and 43.
  if (frame == 1) gotoAndStop("stay");
  else noCue();
}

// --- Bubbles ---------------------------------------------------------------------

Bubbles::Bubbles() : NormalClip(20, "normal.tower.bubbles") {
  label("on", 2);
}

void Bubbles::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndPlay("on");
      break;
    case 20:
      hold();
      break;
    default: noCue();
  }
}

}  // namespace velk
