/*
 * Counts the steps handed out in the current turn, and reports a hand-on or an end that has
 * nothing to match it.
 */
#include "runtime/turns.h"

#include "runtime/diagnostics.h"

namespace velk {

void TurnLedger::beginTurn() {
  ++turn_;
  waiting_ = 0;
  inTurn_ = true;
  ended_ = false;
}

void TurnLedger::offerStep() { ++waiting_; }

bool TurnLedger::handOn(const std::string& who) {
  // Tested before the count: endTurn zeroes waiting_, so a late pass would otherwise be reported
  // as a double hand-on.
  if (!inTurn_) return false;  // after the end: changes nothing
  if (waiting_ == 0) {
    diag_.report(DiagKind::DoubleHandOn,
                 "turn " + std::to_string(turn_) + ": " + who + " hands on with no step waiting");
    return false;
  }
  --waiting_;
  return true;
}

bool TurnLedger::endTurn(const std::string& who) {
  if (ended_) {
    diag_.report(DiagKind::DoubleEnd, "turn " + std::to_string(turn_) + " ended again by " + who);
    return false;
  }
  ended_ = true;
  inTurn_ = false;
  waiting_ = 0;
  return true;
}

}  // namespace velk
