// The stage: owns the root clip, runs the tick (per-frame callbacks, advance,
// cue drain, render), the cue queue, timers, input events, the clock, the
// random sources and the diagnostics.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <tuple>
#include <typeindex>
#include <vector>

#include "runtime/clip.h"
#include "runtime/clock.h"
#include "runtime/diagnostics.h"
#include "runtime/random.h"
#include "runtime/turns.h"

namespace velk {

// What a stage shows on: the window or a PNG writer. Called at the end of a tick.
class Display {
 public:
  virtual ~Display() = default;
  virtual void present(class Stage& stage) = 0;
};

// Bounds of a clip's look in its local coordinates, for hit testing.
class BoundsSource {
 public:
  virtual ~BoundsSource() = default;
  virtual std::optional<Rect> bounds(const Clip& clip) const = 0;
};

enum class StageEvent { TouchDown, Swipe, BackKey, Deactivate, Activate };

struct StageOptions {
  double width = 480, height = 800;
  double frameRate = 30;
  bool virtualClock = true;  // headless: 1000 / fps ms per tick
  uint64_t seed = 1;
  uint64_t decorationSeed = 0x5eed;
};

struct StageEventInfo {
  StageEvent kind;
  Point at;         // touch-down position
  double dx = 0;    // swipe: horizontal distance (positive = to the right)
};

class Stage {
 public:
  explicit Stage(StageOptions opts = {});
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // Installs the root: it enters frame 1 (building its children) and the
  // queue is drained.
  Clip& setRoot(std::unique_ptr<Clip> root);
  Clip* root() const { return root_.get(); }
  double width() const { return opts_.width; }
  double height() const { return opts_.height; }

  // --- the tick -----------------------------------------------------------
  void tick();
  void ticks(int n) { for (int i = 0; i < n; ++i) tick(); }
  uint64_t tickCount() const { return tickCount_; }
  // Drains the cue queue (does nothing when already draining).
  void drain();
  // Runs an external event (web completion, platform event) and drains.
  void external(const std::function<void()>& fn);

  double frameRate() const { return frameRate_; }
  void setFrameRate(double fps);

  // The language the looks' texts are shown in: "ja" shows their Japanese
  // form, anything else their English one (looks.h).
  const std::string& textLanguage() const { return textLanguage_; }
  void setTextLanguage(std::string lang) { textLanguage_ = std::move(lang); }
  bool englishTexts() const { return textLanguage_ != "ja"; }

  // --- input --------------------------------------------------------------
  // A tap at a stage point: the topmost visible, enabled clip under it runs
  // its handler or its nearest ancestor's. Returns whether a handler ran.
  bool tap(Point p);
  // A tap on the clip at an instance path, through the same handlers; false
  // when the clip is missing, hidden or cannot take taps.
  bool tapPath(std::string_view path);
  // The clip a tap at p would reach (the hit clip, before handler lookup).
  Clip* hitTest(Point p) const;
  // Whether a tap on this clip would reach a handler.
  bool tappable(const Clip& c) const;
  void touchDown(Point p);
  void swipe(double dx);
  void backKey();
  void deactivate();
  void activate();
  // Listener for a stage event, keyed by its owner clip (one per owner and
  // kind; removed with the owner).
  void listenStage(Clip& owner, StageEvent kind, std::function<void(const StageEventInfo&)> fn);
  void stopListeningStage(Clip& owner, StageEvent kind);

  // --- per-frame callbacks and timers -------------------------------------
  void setEnterFrame(Clip& owner, std::function<void()> fn);
  void clearEnterFrame(Clip& owner);
  // A timer keyed by its owner clip; fires on the stage clock, at tick start.
  int setTimer(Clip& owner, double delayMs, bool repeat, std::function<void()> fn);
  void clearTimer(int id);
  // Whether a per-frame callback or a timer is owned by this clip or one of
  // its descendants (something may still move there without a timeline).
  bool hooksUnder(const Clip& c) const;

  // --- effects on top of the root -----------------------------------------
  Clip& addEffect(std::unique_ptr<Clip> effect);

  // --- services -----------------------------------------------------------
  Clock& clock() { return *clock_; }
  void setClock(std::unique_ptr<Clock> c) { clock_ = std::move(c); }
  Random& random() { return random_; }             // the game's draws
  Random& decorationRandom() { return decoRandom_; }  // rate-dependent looks
  Diagnostics& diagnostics() { return diag_; }
  TurnLedger& turns() { return turns_; }
  // Where pass() goes: the world container's junbanNext.
  void setPassHandler(std::function<void(Clip& from)> fn) { passHandler_ = std::move(fn); }
  void setDisplay(Display* d) { display_ = d; }
  void setBoundsSource(const BoundsSource* b) { bounds_ = b; }
  const BoundsSource* boundsSource() const { return bounds_; }

  // --- cue bookkeeping (used by Clip) -------------------------------------
  void queueCue(Clip& c, int frame, bool construction);
  // What the stage has learned of a clip class's frames, one entry a frame:
  // a frame not known yet is queued like a cue, and its cue() tells.
  enum CueKnown : uint8_t { kCueUnknown = 0, kCueRuns = 1, kNoCue = 2 };
  std::vector<uint8_t>& cueFramesOf(const Clip& c);
  void saidNoCue(const Clip& c);
  // Whether an operation is refused: one in a cue that has said noCue().
  bool refusedInCue(const char* op);
  // A cue addresses a child whose construction cue is still queued: reported
  // once that frame is known to carry a cue.
  void addressedUnbuilt(const Clip& child, std::string message);
  void pass(Clip& from);
  // The cue being run now, or nullptr between cues.
  const Clip* runningCueClip() const { return running_.clip; }
  int runningCueFrame() const { return running_.frame; }
  bool runningConstructionCue() const { return running_.construction; }
  size_t queuedCues() const { return queue_.size(); }
  // Called by clips leaving the tree: drops their callbacks and handlers,
  // keeps the object alive until the current drain is over.
  void retire(std::unique_ptr<Clip> c);
  void forget(Clip& c);
  static constexpr size_t kDrainGuard = 100000;

 private:
  struct QueuedCue {
    Clip* clip;
    int frame;
    uint64_t entry;
    bool construction;
  };
  struct Running {
    Clip* clip = nullptr;
    int frame = 0;
    bool construction = false;
    bool saidNoCue = false;
    const char* acted = nullptr;  // the cue's first operation on the clips
  };
  struct UnbuiltReport {
    const std::vector<uint8_t>* frames;
    int frame;
    std::string message;
  };
  struct EnterFrame {
    Clip* owner;
    uint64_t uid;
    std::function<void()> fn;
  };
  struct Timer {
    int id;
    Clip* owner;
    uint64_t uid;
    double due, period;
    bool repeat;
    std::function<void()> fn;
  };
  struct Listener {
    Clip* owner;
    uint64_t uid;
    StageEvent kind;
    std::function<void(const StageEventInfo&)> fn;
  };

  void runTimers();
  void advance();
  void collectPlaying(Clip& c, std::vector<Clip*>& out);
  void fire(const StageEventInfo& e);
  void reportDrainLoop(const std::vector<Clip*>& recent);
  void learnCue(Clip& c, int frame, bool none);
  void reportNoCue(const std::string& what);
  bool runHandler(Clip* hit);

  StageOptions opts_;
  std::unique_ptr<Clip> root_;
  std::unique_ptr<Clock> clock_;
  Random random_, decoRandom_;
  Diagnostics diag_;
  TurnLedger turns_;
  double frameRate_;
  std::string textLanguage_ = "ja";
  uint64_t tickCount_ = 0;
  std::deque<QueuedCue> queue_;
  bool draining_ = false;
  std::map<std::tuple<std::type_index, int, std::string>, std::vector<uint8_t>> cueFrames_;
  std::vector<UnbuiltReport> unbuilt_;
  std::vector<std::pair<std::string, int>> noCueReported_;
  Running running_;
  std::vector<EnterFrame> enterFrames_;
  std::vector<Timer> timers_;
  int nextTimerId_ = 1;
  std::vector<Listener> listeners_;
  std::vector<std::unique_ptr<Clip>> retired_;
  std::vector<Clip*> playingScratch_;
  std::function<void(Clip&)> passHandler_;
  Display* display_ = nullptr;
  const BoundsSource* bounds_ = nullptr;
};

}  // namespace velk
