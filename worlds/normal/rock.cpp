/*
 * Plays the rock's turns and the chest under it as nested frame scripts. An outer clip starts an
 * inner one and holds, and the inner clip hands the turn on when its movement ends. The flags
 * takara and tosenbo record that the treasure is placed and that the path is blocked.
 */
#include "worlds/normal/rock.h"

#include "worlds/normal/finale/sword_chest.h"

namespace velk {

// --- RockElement -----------------------------------------------------------------

RockElement::RockElement() : NormalClip(21, "normal.rock") {
  label("stay", 2);
  label("on", 3);
  place<RockHolder>("ooiwa", 1, 21);
  place<RockBlockade>("kinshi", 1, 21);
}

void RockElement::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 17:  // end of the appearance
      pass();
      hold();
      break;
    case 18:
      // Until the treasure is placed there is nothing to uncover, so a step only passes and the
      // next one checks again.
      if (r.w.takara == 1) {
        at("ooiwa.ooiwa").play();
        hold();
      } else {
        stepBack();  // to 17, which passes
      }
      break;
    // Reached by the step after the rock has moved, because 18 holds while BigRock plays and
    // passes at its own end.
    case 19:
      at("kinshi").play();
      hold();
      break;
    case 21:  // final state
      idle();
      break;
    default: noCue();
  }
}

// --- RockHolder ------------------------------------------------------------------

RockHolder::RockHolder() : NormalClip(20, "normal.rock.holder") {
  place<BigRock>("ooiwa", 1, 20);
}

void RockHolder::cue(int frame) {
  if (frame == 1 || frame == 20) hold();
  else noCue();
}

// --- BigRock ---------------------------------------------------------------------

BigRock::BigRock() : NormalClip(61, "normal.rock.big_rock") {
  label("stay", 2);
  place<TreasureChest>("takara", 1, 61);
  marker("m4", 40);
}

void BigRock::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    // The holder has been resting on its frame 1, so this runs its 2 to 20 alongside the rock's
    // own frames.
    case 20:
      parent()->play();  // the holder carries the rock aside
      break;
    // Plays the chest's second stretch, 18 to 27. That stretch ends without a pass because the
    // rock passes at 61.
    case 53:
      at("takara").play();
      break;
    case 61:
      hold();
      pass();
      break;
    default: noCue();
  }
}

// --- RockBlockade ----------------------------------------------------------------

RockBlockade::RockBlockade() : NormalClip(19, "normal.rock.blockade") {
  marker("m4", 10);
}

void RockBlockade::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      hold();
      break;
    case 19:
      r.w.tosenbo = 1;
      // With ppp(2) at 0 the pass is left to p2_max, which passes at its own end. Passing here too
      // would hand the turn on twice.
      if (r.ppp(2) == 0) {
        // The stairs' last stage hands the turn on.
        inWorld("p2_max").gotoAndPlay(r.w.orb_ok ? "on" : "on_sub");
        hold();
      } else {
        pass();
        hold();
      }
      break;
    default: noCue();
  }
}

// --- TreasureElement -------------------------------------------------------------

TreasureElement::TreasureElement() : NormalClip(11, "normal.treasure") {
  label("stay", 2);
  label("on", 3);
}

void TreasureElement::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      if (WorldLink* w = worldLink(*this)) w->start_F(name());
      break;
    case 9:
      // The chest passes at its frame 17, so this clip only holds. Setting takara in the same step
      // is what lets RockElement move the rock at 18.
      inWorld("p4.ooiwa.ooiwa.takara").play();
      r.w.takara = 1;
      hold();
      break;
    case 11:  // final state
      idle();
      break;
    default: noCue();
  }
}

// --- TreasureChest ---------------------------------------------------------------

TreasureChest::TreasureChest() : NormalClip(27, "normal.rock.chest") {
  label("stay", 2);
  marker("m5", 22);  // uncovered
  place<LegendarySwordChest>("takara", 1, 27);  // opened by the hero in the finale
}

void TreasureChest::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    // Ends the treasure's turn. The chest then rests here until BigRock plays it on at 53.
    case 17:
      hold();
      pass();
      break;
    case 27:
      hold();
      break;
    default: noCue();
  }
}

}  // namespace velk
