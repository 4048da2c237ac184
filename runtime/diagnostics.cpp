/*
 * Keeps each reported fault in a list and, when a sink is set, also passes it on as text at once;
 * trace lines go to the sink alone. Counting and the summary read the stored list, so they work
 * without a sink and start afresh after a clear.
 */
#include "runtime/diagnostics.h"

namespace velk {

const char* diagKindName(DiagKind k) {
  switch (k) {
    case DiagKind::UnresolvedPath: return "unresolved path";
    case DiagKind::UnbuiltChild: return "child not built yet";
    case DiagKind::SelfGoto: return "goto to own current frame";
    case DiagKind::StepBackRebuild: return "step back rebuilds children";
    case DiagKind::DrainLoop: return "cue loop";
    case DiagKind::DoubleHandOn: return "double hand-on";
    case DiagKind::DoubleEnd: return "turn ended twice";
    case DiagKind::UnknownLabel: return "unknown label";
    case DiagKind::UndeclaredCue: return "no-cue frame acts";
    case DiagKind::WrongClass: return "wrong clip class";
    case DiagKind::NoWorld: return "pass without a world";
    case DiagKind::Stall: return "stalled turn";
    case DiagKind::StageWithoutWorld: return "stage without a world";
  }
  // Reached only by a value outside the enumerators, since each of them has its case above.
  return "?";
}

void Diagnostics::report(DiagKind kind, std::string message) {
  // The sink's line is built before the message is moved into the list; in the other order it
  // would show an emptied message.
  if (sink_) sink_(std::string(diagKindName(kind)) + ": " + message);
  errors_.push_back({kind, std::move(message)});
}

void Diagnostics::trace(std::string_view line) {
  if (sink_) sink_(line);
}

bool Diagnostics::any(DiagKind k) const { return count(k) > 0; }

size_t Diagnostics::count(DiagKind k) const {
  size_t n = 0;
  for (auto& d : errors_) n += d.kind == k;
  return n;
}

std::string Diagnostics::summary() const {
  std::string s;
  for (auto& d : errors_) {
    s += diagKindName(d.kind);
    s += ": ";
    s += d.message;
    s += '\n';
  }
  return s;
}

}  // namespace velk
