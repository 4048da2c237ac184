/*
 * Steps the stairs through stretches that other clips start by label. The last stage sends p2 to
 * "lvl_max" partway through and passes at its own end, while p2 just rests.
 */
#include "worlds/normal/stairs.h"

namespace velk {

StairsElement::StairsElement() : NormalClip(57, "normal.stairs") {
  label("stay", 2);
  label("on", 3);
  label("lvl2", 20);
  label("lvl_max", 47);
  marker("m2", 27);  // the soldiers open the stairs one stage
}

void StairsElement::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 19:  // final state of level 1
    case 37:
    case 57:
      idle();
      break;
    case 35:
    case 55:
      hold();
      break;
    default: noCue();
  }
}

StairsMaxStage::StairsMaxStage() : NormalClip(34, "normal.stairs.max") {
  label("stay", 2);
  label("on", 3);
  label("on_sub", 18);
  marker("m2", 12);  // with the orb
  marker("m2", 28);  // without it
}

void StairsMaxStage::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    // p2 needs eight frames from 47 to its rest at 55. Sent at 7 it rests at 15, before the pass
    // at 17; sent at 24 it rests at 32, before the pass at 34.
    case 7:
    case 24:
      inWorld("p2").gotoAndPlay("lvl_max");
      break;
    case 17:
    case 34:
      hold();
      pass();
      break;
    default: noCue();
  }
}

}  // namespace velk
