// Diagnostics: content faults found while running (errors in tests and in
// the simulator, trace lines in the game) and the debug trace.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

enum class DiagKind {
  UnresolvedPath,   // a cue addresses a path that does not resolve
  UnbuiltChild,     // a cue addresses a child whose construction cue is still queued
  SelfGoto,         // a cue sends its own clip to the frame it is on
  StepBackRebuild,  // a prevFrame() builds or removes a child
  DrainLoop,        // a drain ran more than the guard's number of cues
  DoubleHandOn,     // a pass with no step waiting
  DoubleEnd,        // a second end of one turn
  UnknownLabel,     // a goto to a label the clip does not have
  UndeclaredCue,    // a cue acts on a frame it says carries no cue, or its class's clips disagree
  WrongClass,       // a typed lookup found a clip of another class
  NoWorld,          // a pass with nobody to hand the turn to
  Stall,            // a turn with nothing left to move it on
  StageWithoutWorld,  // a stage the root has no world to build for
};

const char* diagKindName(DiagKind k);

struct Diagnostic {
  DiagKind kind;
  std::string message;
};

class Diagnostics {
 public:
  void report(DiagKind kind, std::string message);
  // A plain trace line (not a fault).
  void trace(std::string_view line);
  const std::vector<Diagnostic>& errors() const { return errors_; }
  bool any(DiagKind k) const;
  size_t count(DiagKind k) const;
  void clear() { errors_.clear(); }
  // Where trace lines and reported faults go as text (stderr with --trace).
  void setSink(std::function<void(std::string_view)> sink) { sink_ = std::move(sink); }
  std::string summary() const;

 private:
  std::vector<Diagnostic> errors_;
  std::function<void(std::string_view)> sink_;
};

}  // namespace velk
