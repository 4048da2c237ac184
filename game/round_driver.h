// What the headless simulator drives a round with: tap a slot through its
// real handler once it is tappable, tell when the round has reached its
// ending, tell when it has stalled, and report what the round ended with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace velk {

class Clip;
class GameRoot;
class Stage;

// Whether slot k of the panel bar would take a tap now.
bool slotTappable(Stage& stage, int k);
// Taps slot k through its button's handler; false when it cannot take one.
bool tapSlot(Stage& stage, int k);
// The world's ending board shows an ending, or the round led into the
// coexistence stage.
bool roundEnded(const GameRoot& root);
// The ending shown: "on", "panda_over", "bear_over", "cong", "kyouzon", or
// "" while there is none.
std::string endingOf(const GameRoot& root);

// A report when the round cannot move on by itself at this moment: not
// ended, no slot tappable, no cue queued and nothing of the round playing
// (world, panel bar, falling panel, curtain, coin panel, effects). A clip
// that moves on a per-frame callback alone (a flying spark) is not seen, so
// callers confirm with StallWatch.
std::optional<std::string> stallReport(Stage& stage);

// Watches a round tick by tick: reports a stall once stallReport has held
// for `quietTicks` ticks in a row with nothing in the round moving, or when
// the round has made no progress (no step, no end of turn, no sequencer, bar
// or ending move, no tap) for `idleTicks` ticks. While a clip of the round
// plays on its timeline it only looks at the progress every few ticks, so
// it costs a whole round little.
class StallWatch {
 public:
  explicit StallWatch(int quietTicks = 40, int idleTicks = 20000) : quietTicks_(quietTicks), idleTicks_(idleTicks) {}
  // Call after each tick.
  std::optional<std::string> observe(Stage& stage);

 private:
  int quietTicks_, idleTicks_;
  const Clip* rootClip_ = nullptr;  // the stage's root, and as the game's root
  GameRoot* root_ = nullptr;
  int quiet_ = 0;
  bool motionKnown_ = false;
  uint64_t lastMotion_ = 0, lastProgress_ = 0;
  bool started_ = false;
  uint64_t lastProgressTick_ = 0;  // the tick the round last made progress or waited for the player
};

// The turn and sequencer state, the step waited for and the clips still
// playing in the world: what a stall or a double hand-on report shows.
std::string roundSituation(Stage& stage);

// The round's fields for the simulator: order ("p3p1..."), levels
// ({"m1": 3, "m2": "MAX", ...}), ending, score (points of this round's
// order), new_order, ticks.
nlohmann::json roundFields(Stage& stage, uint64_t ticks);

}  // namespace velk
