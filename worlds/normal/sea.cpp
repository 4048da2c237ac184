/*
 * Brings the sea in and dries the lake across three clips. The element sends the water to the
 * stretch for the ditch's depth and holds; with no ditch the water starts the lake filling. Level
 * 7 rises when water meets a ditch, and returns to 0 once the lake has dried up.
 */
#include "worlds/normal/sea.h"

#include "round/level_marker.h"

namespace velk {

// --- SeaElement ------------------------------------------------------------------

SeaElement::SeaElement() : NormalClip(12, "normal.sea") {
  label("stay", 2);
  label("on", 3);
}

void SeaElement::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      if (WorldLink* w = worldLink(*this)) w->start_F(name());
      break;
    case 9:
      // The depth picks the label: mizo 3 gives "lv3" at frame 46, and mizo 0 gives "lv0" at 86,
      // which runs into the lake.
      inWorld("boss.sea").gotoAndPlay("lv" + std::to_string(r.w.mizo));
      if (r.w.mizo != 0) {
        raiseLevel(r.m(7));
        showLevelUp(*this, 7);
      }
      r.w.sea = 1;
      hold();
      break;
    case 10:
      // At another level there is nothing to dry up, so the clip runs on to 12.
      if (r.m(7) == 1) {
        inWorld("boss.lake").gotoAndPlay("jouhatsu");
        hold();
      }
      break;
    case 12:  // final state
      idle();
      break;
    default: noCue();
  }
}

// --- SeaWater --------------------------------------------------------------------

SeaWater::SeaWater() : NormalClip(100, "normal.sea.water") {
  label("stay", 2);
  label("lv1", 3);
  label("lv2", 28);
  label("lv3", 46);
  label("lv4", 65);
  label("lv0", 86);
}

void SeaWater::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 2:
    case 100:
      hold();
      break;
    case 27:  // the ends of "lv1" … "lv4"
    case 45:
    case 64:
    case 85:
      idle();
      break;
    // The lake starts filling two frames before the water stops, so the two movements overlap.
    case 98:
      parent()->at("lake").play();
      break;
    default: noCue();
  }
}

// --- Lake ------------------------------------------------------------------------

Lake::Lake() : NormalClip(27, "normal.sea.lake") {
  label("stay", 2);
  label("jouhatsu", 13);
}

void Lake::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 12:
      hold();
      // The water has left the ditch's side for the lake, so the tower's tests of w.sea count the
      // world as dry again.
      r.w.sea = 0;
      pass();
      break;
    case 27:  // the lake has dried up
      r.m(7) = Level{0};
      idle();
      break;
    default: noCue();
  }
}

}  // namespace velk
