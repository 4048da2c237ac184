/*
 * Runs the forest as nested clips that stop themselves and are played on by the harbour, the
 * landscape or each other. The forest starts a child and holds, and the child that finishes last
 * ends the turn, so every chain must reach a pass() or the forest's "end". The flags `woodsfoll`,
 * `korokoro_ok` and `bomb_ready_ok` tell the other elements how far the trees have come.
 */
#include "worlds/normal/forest.h"

namespace velk {

// --- ForestElement ---------------------------------------------------------------

ForestElement::ForestElement() : NormalClip(23, "normal.forest") {
  label("stay", 2);
  label("on", 3);
  label("end", 23);
  place<ForestTrees>("woods", 1, 23);
  place<RollingLog>("korokoro", 1, 23);
}

void ForestElement::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 18:  // end of the appearance
      hold();
      pass();
      break;
    case 19:
      // With `mizo` at 3 or more the trees fall into the ditch and the forest goes straight to
      // "end", which leaves out the bomb tree. Otherwise they fall normally and the woods pass the
      // turn at their frame 12.
      if (r.w.mizo >= 3) at("woods").gotoAndPlay("zd_lv2");
      else at("woods").gotoAndPlay("lv2");
      hold();
      break;
    case 21:
      // Stepping back to 20 makes the next play enter 21 again, so each turn gives the bomb tree
      // one more run until the fruit sends the forest to "end".
      if (r.w.bomb_ready_ok == 1 && r.w.sea == 1) {
        at("woods.bomb").play();
        stepBack();
      } else {
        idle();
      }
      break;
    case 23:  // "end": final state
      idle();
      break;
    default: noCue();
  }
}

// --- ForestTrees -----------------------------------------------------------------

ForestTrees::ForestTrees() : NormalClip(50, "normal.forest.woods") {
  label("lv2", 2);
  label("zd_lv2", 24);
  place<BombTree>("bomb", 1, 50);
  place<LogHouse>("log", 1, 50);
  marker("m1", 8);   // the trees fall
  marker("m1", 15);  // the bomb tree's seedling comes up (third stomp)
  marker("m1", 40);  // the trees fall into the ditch
}

void ForestTrees::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      hold();
      break;
    case 12:
      hold();
      // The landscape plays the woods on at the third stomp only if this is set; the ditch branch
      // leaves it alone, so no seedling follows there.
      r.w.woodsfoll = 1;
      r.w.korokoro_ok = 1;
      pass();
      break;
    case 18:  // the bomb tree's seedling is shown
      hold();
      // While this is 1 the forest's check at 21 can pass, the landscape's frame 44 plays the
      // woods on to 23, and the sailing ship does not turn back at 52.
      r.w.bomb_ready_ok = 1;
      break;
    case 23:
      hold();
      r.w.bomb_ready_ok = 0;
      break;
    case 50:
      r.w.korokoro_ok = 1;
      inWorld("p1").gotoAndPlay("end");
      hold();
      break;
    default: noCue();
  }
}

// --- BombTree --------------------------------------------------------------------

BombTree::BombTree() : NormalClip(30, "normal.forest.bomb") {
  // The flower comes in with the first run, so that its first pass falls in a
  // forest step.
  place<BombTreeFlower>("flower", 2, 30);
  marker("m1", 20);  // the bloom
}

void BombTree::cue(int frame) {
  switch (frame) {
    case 1:
    case 12:
      hold();
      break;
    case 29:
      // The tree stops but does not pass; the flower, resting at 6, runs on to 46 and passes for
      // it.
      hold();
      at("flower").play();
      break;
    case 30:
      // Third run: the flower moves from 46 to 47 and starts the fruit, which finishes the forest
      // at its own frame 18.
      at("flower").play();
      hold();
      break;
    default: noCue();
  }
}

// --- BombTreeFlower --------------------------------------------------------------

BombTreeFlower::BombTreeFlower() : NormalClip(47, "normal.forest.flower") {
  label("on", 2);
  place<BombTreeFruit>("mi", 1, 47);
}

void BombTreeFlower::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndPlay("on");
      break;
    case 6:
    case 46:
      hold();
      pass();
      break;
    case 47:
      hold();
      at("mi").play();
      break;
    default: noCue();
  }
}

// --- BombTreeFruit ---------------------------------------------------------------

BombTreeFruit::BombTreeFruit() : NormalClip(18, "normal.forest.fruit") {
  marker("m1", 10);  // the fruit ripens
}

void BombTreeFruit::cue(int frame) {
  switch (frame) {
    case 1:
      hold();
      break;
    case 18:  // the forest's "end" passes the turn
      hold();
      inWorld("p1").gotoAndStop("end");
      break;
    default: noCue();
  }
}

// --- RollingLog ------------------------------------------------------------------

RollingLog::RollingLog() : NormalClip(41, "normal.forest.korokoro") {
  marker("m3", 20);
}

void RollingLog::cue(int frame) {
  switch (frame) {
    case 1:
      hold();
      break;
    case 41:
      // The harbour started this log from its frame 37 and is holding, so the turn ends here.
      pass();
      hold();
      break;
    default: noCue();
  }
}

// --- LogHouse --------------------------------------------------------------------

LogHouse::LogHouse() : NormalClip(12, "normal.forest.log") {
  marker("m3", 6);
}

void LogHouse::cue(int frame) {
  switch (frame) {
    case 1:
      hold();
      break;
    case 12:
      hold();
      // Closes the chain that the harbour opens at 45: the settlers run to 65, then this house is
      // built.
      pass();
      break;
    default: noCue();
  }
}

}  // namespace velk
