// Turn bookkeeping for the world container: a turn runs from the sequencer's
// start to the world's end of turn; each step the sequencer plays holds one
// token that its hand-on gives back.
#pragma once

#include <cstdint>
#include <string>

namespace velk {

class Diagnostics;

class TurnLedger {
 public:
  explicit TurnLedger(Diagnostics& d) : diag_(d) {}
  void beginTurn();
  // The sequencer hands a step to a clip.
  void offerStep();
  // A step hands the turn on. True when a step was waiting; false for a pass
  // after the turn's end (ignored) or a double hand-on (reported).
  bool handOn(const std::string& who);
  // The turn is over. False (and reported) for a second end in one turn.
  bool endTurn(const std::string& who);
  bool inTurn() const { return inTurn_; }
  int turn() const { return turn_; }
  int stepsWaiting() const { return waiting_; }
  void reset() { turn_ = 0; waiting_ = 0; inTurn_ = false; ended_ = false; }

 private:
  Diagnostics& diag_;
  int turn_ = 0;
  int waiting_ = 0;
  bool inTurn_ = false;
  bool ended_ = false;
};

}  // namespace velk
