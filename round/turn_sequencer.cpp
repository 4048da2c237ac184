/*
 * Runs one turn as a loop on the timeline: the newest element, then the earlier ones in placement
 * order, then the boss. Steps given here are counted through the world, whose hand-on plays this
 * clip on from "be".
 */
#include "round/turn_sequencer.h"

#include "round/round_root.h"
#include "round/round_util.h"
#include "round/world.h"
#include "runtime/stage.h"

namespace velk {

TurnSequencer::TurnSequencer() : Clip(kFrames) {
  label("stay", 2);
  label("start", 3);
  label("be", 11);
}

void TurnSequencer::cue(int frame) {
  auto& r = roundRoot(*this);
  auto* world = dynamic_cast<World*>(parent());
  switch (frame) {
    case 1:
      registerOnce(*this, MC_shoki_);
      gotoAndStop("stay");
      break;
    case 3:
      k = 1;
      if (stage()) stage()->turns().beginTurn();
      break;
    case 9:
      if (world && !r.d_name.empty())
        if (Clip* element = world->child(r.d_name)) {
          element->gotoAndPlay("on");
          world->stepGiven(*element);
          r.se_F("shutsugen");
        }
      break;
    case 11:
      // A step that has already handed on is not waited for.
      if (world && world->holdsAtBe()) hold();
      else play();
      break;
    case 12:
      // The last entry is left out because it appeared at frame 9. With p3, p1, p2 placed, k = 1
      // plays p3, k = 2 plays p1, and k = 3 runs on to the boss.
      if (k < r.junban.size()) {
        if (world) {
          Clip& element = world->at(r.junban[k - 1]);
          element.play();
          // A missing element is given no step, as nothing would hand it on and "be" would keep
          // waiting.
          if (&element != &nullClip()) world->stepGiven(element);
        }
        ++k;
        gotoAndStop("be");
      }
      break;
    case 20:
      if (world) world->at("boss.boss").play();
      gotoAndStop("stay");
      break;
    default: noCue();
  }
}

}  // namespace velk
