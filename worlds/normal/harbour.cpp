/*
 * Builds the harbour up turn by turn and hands part of the work to other clips. The main timeline
 * either passes itself or starts a child and holds until that child passes; where it must ask
 * again or repeat a step, it steps back one frame. The barge needs the ditch and the sea, the raft
 * and the sailing ship share one child, and the settlers finish in the forest. The sailing ship's
 * own timeline stays at rest until the finale's town moves it.
 */
#include "worlds/normal/harbour.h"

namespace velk {

// --- HarbourElement --------------------------------------------------------------

HarbourElement::HarbourElement() : NormalClip(47, "normal.harbour") {
  label("stay", 2);
  label("on", 3);
  label("imin", 43);  // a resting frame before the settlers' cue
  place<Barge>("hashike", 1, 47);
  place<HarbourShip>("ship", 1, 47);
  marker("m3", 20);  // second step
  marker("m3", 30);  // third step
}

void HarbourElement::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 16:  // end of the appearance
    case 26:  // second step
    case 36:  // third step
      pass();
      hold();
      break;
    case 37:
      // Held at 37, the harbour goes on to 39 at its next play. Without the log it rests at 36, so
      // the next play asks again.
      if (r.w.korokoro_ok == 1) {
        inWorld("p1.korokoro").play();
        hold();
      } else {
        stepBack();  // to 36, which passes
      }
      break;
    case 39:
      // Both the ditch level and the sea are needed: `mizo` 3 with `sea` 0 still brings no barge.
      if (r.w.mizo >= 2 && r.w.sea == 1) {
        at("hashike").play();
        r.w.hashike = 1;
        hold();
      } else {
        idle();
      }
      break;
    case 41:
      at("ship").play();
      // Back at 40, the next play enters 41 again. The first time `ship` runs to 11 and builds the
      // raft, the second time it runs to 22, and there it moves the harbour on to "imin".
      stepBack();
      break;
    case 45:
      inWorld("imin").play();
      hold();
      break;
    case 47:  // final state
      idle();
      break;
    default: noCue();
  }
}

// --- Barge -----------------------------------------------------------------------

Barge::Barge() : NormalClip(27, "normal.harbour.barge") {
  label("stay", 2);
  marker("m3", 14);
}

void Barge::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 27:
      pass();
      hold();
      break;
    default: noCue();
  }
}

// --- HarbourShip -----------------------------------------------------------------

HarbourShip::HarbourShip() : NormalClip(22, "normal.harbour.ship") {
  place<SailingShip>("ship", 1, 22);
  marker("m3", 6);   // the raft
  marker("m3", 17);  // the sailing ship
}

void HarbourShip::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      hold();
      break;
    case 11:  // the raft is built
      r.w.ikada = 1;
      pass();
      hold();
      break;
    case 22:  // the sailing ship is built
      r.w.hosen = 1;
      // This takes the harbour out of its loop between 40 and 41; otherwise the next play would
      // start `ship` again instead of leading to the settlers.
      inWorld("p3").gotoAndStop("imin");
      pass();
      hold();
      break;
    default: noCue();
  }
}

// --- SailingShip -----------------------------------------------------------------

SailingShip::SailingShip() : NormalClip(93, "normal.harbour.sailing_ship") {
  label("kaeru", 60);
  place<SailingShipFigure>("ship", 1, 93);
}

void SailingShip::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      hold();
      break;
    case 52:
      // The jump skips 55, so the figure stays visible for the way back and goes off only at 93.
      // With the flag set, the ship stops at 55 and the player takes over.
      if (r.w.bomb_ready_ok == 0) gotoAndPlay("kaeru");  // the ship turns back
      break;
    case 55:
      at("ship").gotoAndStop("off");
      inWorld("player").gotoAndPlay("hosen_off");
      hold();
      break;
    case 56:
      // Brings back the figure that 55 switched off, once the ship is played on.
      at("ship").gotoAndStop(1);
      break;
    case 93:
      at("ship").gotoAndStop("off");
      inWorld("player").gotoAndPlay("ship_off");
      hold();
      break;
    default: noCue();
  }
}

SailingShipFigure::SailingShipFigure() : NormalClip(2, "normal.harbour.sailing_ship.figure") {
  label("off", 2);
}

void SailingShipFigure::cue(int frame) {
  if (frame == 1) hold();
  else noCue();
}

// --- Settlers --------------------------------------------------------------------

Settlers::Settlers() : NormalClip(65, "normal.settlers") {
  label("stay", 2);
}

void Settlers::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 65:
      hold();
      // The settlers do not pass; the log house does so at its frame 12.
      inWorld("p1.woods.log").play();
      break;
    default: noCue();
  }
}

}  // namespace velk
