/*
 * Runs a tree of clips frame by frame: a tick fires due timers, then per-frame callbacks, then
 * moves each playing clip one frame on and presents the result. Cues are not run where they arise
 * but are put in one queue, which drain() empties after each timer, callback, handler or outside
 * change. Removed clips are parked until that drain ends, because the queue and the advance
 * snapshot hold raw pointers. Taps and stage events enter through the same callbacks-then-drain
 * path. Alongside, the stage learns which frames carry a cue and reports clips that contradict it.
 */
#include "runtime/stage.h"

#include <algorithm>
#include <map>

namespace velk {

// The two generators are seeded apart, so draws from one never shift the sequence of the other. A
// frame rate of zero or less falls back to 30.
Stage::Stage(StageOptions opts)
    : opts_(opts),
      clock_(opts.virtualClock ? std::unique_ptr<Clock>(new VirtualClock) : std::unique_ptr<Clock>(new RealClock)),
      random_(opts.seed),
      decoRandom_(opts.decorationSeed),
      turns_(diag_),
      frameRate_(opts.frameRate > 0 ? opts.frameRate : 30) {}

// Everything that points at clips or holds their callbacks goes first, and the tree last, while
// the stage's other members still exist.
Stage::~Stage() {
  queue_.clear();
  enterFrames_.clear();
  timers_.clear();
  listeners_.clear();
  retired_.clear();
  root_.reset();
}

// The root must not be null. The queue and hooks are emptied before the old tree is destroyed,
// since they hold raw pointers into it. The closing drain runs the cues queued so far before the
// caller gets the root.
Clip& Stage::setRoot(std::unique_ptr<Clip> root) {
  queue_.clear();
  enterFrames_.clear();
  timers_.clear();
  listeners_.clear();
  root_ = std::move(root);
  root_->parent_ = nullptr;
  root_->attach(this, true);
  root_->playing_ = true;
  root_->enterFrame(1, true);
  drain();
  return *root_;
}

void Stage::setFrameRate(double fps) {
  if (fps > 0) frameRate_ = fps;
}

// --- the tick -------------------------------------------------------------------

void Stage::tick() {
  ++tickCount_;
  clock_->onTick(frameRate_);
  runTimers();

  // Per-frame callbacks, in order of registration, each followed by a drain.
  // A callback removed by an earlier one does not run.
  std::vector<uint64_t> order;
  // Uids are copied because a callback may add or remove entries, which would upset iteration over
  // the list itself. A callback added during this loop first runs on the next tick.
  order.reserve(enterFrames_.size());
  for (auto& e : enterFrames_) order.push_back(e.uid);
  for (uint64_t uid : order) {
    auto it = std::find_if(enterFrames_.begin(), enterFrames_.end(), [uid](auto& e) { return e.uid == uid; });
    if (it == enterFrames_.end()) continue;
    auto fn = it->fn;  // the callback may replace or clear itself
    fn();
    drain();
  }

  advance();
  drain();
  if (display_) display_->present(*this);
}

// Lists parents before their children, so a parent's frame change can still take a child out
// before its turn. Clips with a single frame have nowhere to go and are left out.
void Stage::collectPlaying(Clip& c, std::vector<Clip*>& out) {
  if (c.playing_ && c.totalFrames_ > 1) out.push_back(&c);
  // Runs every tick over the whole tree: leaves are taken here, without a call.
  for (auto& k : c.children_) {
    Clip& child = *k;
    if (!child.children_.empty())
      collectPlaying(child, out);
    else if (child.playing_ && child.totalFrames_ > 1)
      out.push_back(&child);
  }
}

void Stage::advance() {
  if (!root_) return;
  auto& playing = playingScratch_;
  playing.clear();
  collectPlaying(*root_, playing);
  for (Clip* c : playing) {
    // Removed by a parent's frame change earlier in this pass: no advance.
    if (!c->inTree_ || !c->playing_) continue;
    // Playback wraps: with 5 frames, frame 4 goes to 5 and frame 5 goes to 1.
    int next = c->currentFrame_ >= c->totalFrames_ ? 1 : c->currentFrame_ + 1;
    c->enterFrame(next, false);
  }
  playing.clear();
}

// The cue is stamped with the clip's current entry count. If the clip has entered another frame by
// the time the cue comes up, the counts differ and drain() drops it.
void Stage::queueCue(Clip& c, int frame, bool construction) {
  queue_.push_back({&c, frame, c.entries_, construction});
}

std::vector<uint8_t>& Stage::cueFramesOf(const Clip& c) {
  auto& frames = cueFrames_[{std::type_index(typeid(c)), c.totalFrames_, c.cueVariant_}];
  // Frames count from 1, so one slot more than the frame count lets a frame number index directly:
  // 5 frames give 6 slots, with slot 0 unused. Clips of the same type, length and variant share a
  // table.
  if (frames.empty()) frames.assign(c.totalFrames_ + 1, kCueUnknown);
  return frames;
}

void Stage::drain() {
  // A drain asked for from inside a cue returns at once; the loop already running picks up
  // whatever that cue queued, so cues never nest and keep their queue order.
  if (draining_) return;
  draining_ = true;
  size_t ran = 0;
  std::vector<Clip*> recent;
  while (!queue_.empty()) {
    QueuedCue q = queue_.front();
    queue_.pop_front();
    Clip* c = q.clip;
    if (!c->inTree_ || c->entries_ != q.entry) continue;  // removed, or moved on since
    if (q.construction) c->constructionPending_ = false;
    // Only cues that really run count towards the limit; dropped ones do not.
    if (++ran > kDrainGuard) {
      reportDrainLoop(recent);
      queue_.clear();
      break;
    }
    // Only the last 1000 cues before the limit are kept, enough to show which clips are looping.
    // The pointers stay good because retired clips are freed after the report.
    if (ran > kDrainGuard - 1000) recent.push_back(c);
    Running saved = running_;
    running_ = {c, q.frame, q.construction};
    c->cue(q.frame);
    // Must come before running_ is restored, as both the flag and any report read the cue still
    // marked as running.
    learnCue(*c, q.frame, running_.saidNoCue);
    running_ = saved;
  }
  retired_.clear();
  draining_ = false;
}

void Stage::reportDrainLoop(const std::vector<Clip*>& recent) {
  std::map<std::string, int> counts;
  for (Clip* c : recent)
    if (c->inTree_) ++counts[c->className() + " at '" + c->path() + "' frame " + std::to_string(c->currentFrame_)];
  std::vector<std::pair<int, std::string>> top;
  for (auto& [k, n] : counts) top.emplace_back(n, k);
  // Sorting through reverse iterators puts the highest count first, so the message names the five
  // busiest.
  std::sort(top.rbegin(), top.rend());
  std::string msg = "a drain ran more than " + std::to_string(kDrainGuard) + " cues; the queue was dropped. Looping:";
  for (size_t i = 0; i < top.size() && i < 5; ++i) msg += " " + top[i].second + ";";
  diag_.report(DiagKind::DrainLoop, msg);
}

void Stage::external(const std::function<void()>& fn) {
  if (fn) fn();
  drain();
}

void Stage::retire(std::unique_ptr<Clip> c) {
  // Until the current drain is over, queued cues and the advance snapshot may
  // still point at it.
  retired_.push_back(std::move(c));
}

// Hooks are matched by uid. Queued cues are left alone, since drain() skips a clip that is out of
// the tree.
void Stage::forget(Clip& c) {
  uint64_t uid = c.uid_;
  std::erase_if(enterFrames_, [uid](auto& e) { return e.uid == uid; });
  std::erase_if(timers_, [uid](auto& t) { return t.uid == uid; });
  std::erase_if(listeners_, [uid](auto& l) { return l.uid == uid; });
}

void Stage::pass(Clip& from) {
  if (passHandler_) passHandler_(from);
  else diag_.report(DiagKind::NoWorld, from.className() + " at '" + from.path() + "' passes with no world");
}

// --- what the cues tell of their frames --------------------------------------------

void Stage::learnCue(Clip& c, int frame, bool none) {
  uint8_t& known = (*c.cueFrames_)[frame];
  // The first run of a frame settles its entry for all clips sharing the table. Later runs that
  // disagree are reported but do not change it.
  if (known == kCueUnknown) {
    known = none ? kNoCue : kCueRuns;
    for (auto it = unbuilt_.begin(); it != unbuilt_.end();) {
      if (it->frames != c.cueFrames_ || it->frame != frame) {
        ++it;
        continue;
      }
      // Messages held for this frame were waiting for this answer: they are reported if the cue
      // does something, and dropped without a word if it carries none.
      if (!none) diag_.report(DiagKind::UnbuiltChild, std::move(it->message));
      it = unbuilt_.erase(it);
    }
  } else if (known == kCueRuns && none) {
    reportNoCue("says it carries no cue, where it has run as a cue before");
  } else if (known == kNoCue && !none) {
    reportNoCue("runs as a cue, where a clip of its class has said it carries none");
  }
}

void Stage::saidNoCue(const Clip& c) {
  // Counts only for the clip whose cue is running, and only the first time in that cue.
  if (running_.clip != &c || running_.saidNoCue) return;
  running_.saidNoCue = true;
  if (running_.acted) reportNoCue(std::string("acts (") + running_.acted + ") and then says it carries no cue");
}

// Returns true when the caller must not carry out its action. Outside a cue nothing is refused.
// The first action's name is kept for a later report, by pointer, so op must outlive the cue.
bool Stage::refusedInCue(const char* op) {
  if (!running_.clip) return false;
  if (running_.saidNoCue) {
    reportNoCue(std::string("acts (") + op + ") after saying it carries no cue");
    return true;
  }
  if (!running_.acted) running_.acted = op;
  return false;
}

void Stage::reportNoCue(const std::string& what) {
  const Clip* c = running_.clip;
  std::pair<std::string, int> key{c->className(), running_.frame};
  // One report per class and frame, whatever the contradiction; a looping clip would otherwise
  // repeat it on every pass.
  if (std::find(noCueReported_.begin(), noCueReported_.end(), key) != noCueReported_.end()) return;
  noCueReported_.push_back(key);
  diag_.report(DiagKind::UndeclaredCue, key.first + " at '" + c->path() + "' at frame " +
                                            std::to_string(running_.frame) + " " + what);
}

void Stage::addressedUnbuilt(const Clip& child, std::string message) {
  // A construction cue is pending only on frame 1, and only once the clip
  // has found its class's frames.
  uint8_t known = (*child.cueFrames_)[child.currentFrame_];
  // If the frame is known to carry no cue, there was nothing to wait for and the message is
  // discarded. If it is not known yet, learnCue() decides later.
  if (known == kCueRuns) diag_.report(DiagKind::UnbuiltChild, std::move(message));
  else if (known == kCueUnknown) unbuilt_.push_back({child.cueFrames_, child.currentFrame_, std::move(message)});
}

// --- callbacks and timers --------------------------------------------------------

void Stage::setEnterFrame(Clip& owner, std::function<void()> fn) {
  owner.hasStageHooks_ = true;
  // A clip has at most one per-frame callback. Replacing it keeps its place in the running order.
  for (auto& e : enterFrames_)
    if (e.uid == owner.uid_) {
      e.fn = std::move(fn);
      return;
    }
  enterFrames_.push_back({&owner, owner.uid_, std::move(fn)});
}

void Stage::clearEnterFrame(Clip& owner) {
  uint64_t uid = owner.uid_;
  std::erase_if(enterFrames_, [uid](auto& e) { return e.uid == uid; });
}

int Stage::setTimer(Clip& owner, double delayMs, bool repeat, std::function<void()> fn) {
  owner.hasStageHooks_ = true;
  int id = nextTimerId_++;
  // A negative delay counts as zero, so the timer is due at once.
  double d = std::max(0.0, delayMs);
  timers_.push_back({id, &owner, owner.uid_, clock_->nowMs() + d, d, repeat, std::move(fn)});
  return id;
}

void Stage::clearTimer(int id) {
  std::erase_if(timers_, [id](auto& t) { return t.id == id; });
}

// A clip counts as under itself. Stage listeners are not looked at, only per-frame callbacks and
// timers.
bool Stage::hooksUnder(const Clip& c) const {
  auto under = [&c](const Clip* k) {
    for (; k; k = k->parent_)
      if (k == &c) return true;
    return false;
  };
  for (auto& e : enterFrames_)
    if (under(e.owner)) return true;
  for (auto& t : timers_)
    if (under(t.owner)) return true;
  return false;
}

void Stage::runTimers() {
  double now = clock_->nowMs();
  for (;;) {
    // The earliest timer is searched for anew each round, because the callback just run may have
    // added or cleared timers. Among equal due times the one set first wins.
    auto due = std::min_element(timers_.begin(), timers_.end(), [](auto& a, auto& b) { return a.due < b.due; });
    if (due == timers_.end() || due->due > now) return;
    auto fn = due->fn;
    if (due->repeat && due->period > 0) {
      due->due += due->period;
      // With a period of 100, due at 1000 and now at 1350, the next step of 1100 is already past,
      // so it becomes 1450 and the timer fires once. A repeating timer with period zero takes the
      // other branch and fires only once, as it would otherwise stay due forever.
      if (due->due <= now) due->due = now + due->period;  // never fire a backlog in one tick
    } else {
      timers_.erase(due);
    }
    fn();
    drain();
  }
}

// --- effects ------------------------------------------------------------------

Clip& Stage::addEffect(std::unique_ptr<Clip> effect) { return root_->addChild(std::move(effect)); }

// --- input ---------------------------------------------------------------------

namespace {

// The point is in the clip's own coordinates. A miss on the hit area still falls through to the
// bounds; a clip with neither is never hit itself, though its children may be.
bool ownHit(const Clip& c, Point local, const BoundsSource* bounds) {
  if (c.hitArea() && c.hitArea()->contains(local)) return true;
  if (bounds && !c.lookKey().empty())
    if (auto b = bounds->bounds(c)) return b->contains(local);
  return false;
}

// Whether any visible geometry of c's subtree lies under the global point.
bool anyHit(const Clip& c, const Affine& m, Point p, const BoundsSource* bounds) {
  if (!c.visible) return false;
  Affine mine = m * c.localTransform();
  if (ownHit(c, mine.inverse().apply(p), bounds)) return true;
  for (auto& k : c.children())
    if (anyHit(*k, mine, p, bounds)) return true;
  return false;
}

const Clip* hitIn(const Clip& c, const Affine& m, Point p, const BoundsSource* bounds) {
  if (!c.visible) return nullptr;
  Affine mine = m * c.localTransform();
  // Later children are tried first, as they lie on top. With mouseChildren off the children cannot
  // be the target, but a hit on any of them counts as a hit on this clip.
  if (c.mouseChildren) {
    for (auto it = c.children().rbegin(); it != c.children().rend(); ++it)
      if (const Clip* h = hitIn(**it, mine, p, bounds)) return h;
  } else if (c.mouseEnabled) {
    for (auto& k : c.children())
      if (anyHit(*k, mine, p, bounds)) return &c;
  }
  if (c.mouseEnabled && ownHit(c, mine.inverse().apply(p), bounds)) return &c;
  return nullptr;
}

}  // namespace

Clip* Stage::hitTest(Point p) const {
  if (!root_) return nullptr;
  // The tree is owned as non-const clips, so casting away the const that hitIn() works with is
  // sound.
  return const_cast<Clip*>(hitIn(*root_, Affine{}, p, bounds_));
}

bool Stage::runHandler(Clip* hit) {
  // The nearest clip with a handler takes the tap, starting at the hit clip and going up; those
  // above it are not called.
  for (Clip* c = hit; c; c = c->parent_) {
    if (c->tap_) {
      auto fn = c->tap_;  // the handler may clear or replace itself
      fn();
      drain();
      return true;
    }
  }
  drain();
  return false;
}

bool Stage::tap(Point p) { return runHandler(hitTest(p)); }

// Asks whether a tap could reach a handler through this clip, leaving geometry aside: every
// ancestor must be visible and let its children be hit, and the handler may sit on the clip or on
// any ancestor.
bool Stage::tappable(const Clip& c) const {
  if (!c.inTree_ || !c.mouseEnabled) return false;
  bool handler = false;
  for (const Clip* k = &c; k; k = k->parent_) {
    if (!k->visible) return false;
    if (k != &c && !k->mouseChildren) return false;
    handler = handler || static_cast<bool>(k->tap_);
  }
  return handler;
}

bool Stage::tapPath(std::string_view path) {
  if (!root_) return false;
  // An empty path means the root. No point is tested, so a clip covered by another can still be
  // tapped this way.
  Clip* c = path.empty() ? root_.get() : root_->find(path);
  if (!c || !tappable(*c)) return false;
  return runHandler(c);
}

void Stage::listenStage(Clip& owner, StageEvent kind, std::function<void(const StageEventInfo&)> fn) {
  owner.hasStageHooks_ = true;
  // One listener per clip and event kind; a second call replaces the function in place.
  for (auto& l : listeners_)
    if (l.uid == owner.uid_ && l.kind == kind) {
      l.fn = std::move(fn);
      return;
    }
  listeners_.push_back({&owner, owner.uid_, kind, std::move(fn)});
}

void Stage::stopListeningStage(Clip& owner, StageEvent kind) {
  uint64_t uid = owner.uid_;
  std::erase_if(listeners_, [uid, kind](auto& l) { return l.uid == uid && l.kind == kind; });
}

void Stage::fire(const StageEventInfo& e) {
  // As in tick(), a listener removed by an earlier one is skipped. Here, though, the drain comes
  // only after the last listener, not between them.
  std::vector<uint64_t> order;
  for (auto& l : listeners_)
    if (l.kind == e.kind) order.push_back(l.uid);
  for (uint64_t uid : order) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](auto& l) { return l.uid == uid && l.kind == e.kind; });
    if (it == listeners_.end()) continue;
    auto fn = it->fn;
    fn(e);
  }
  drain();
}

void Stage::touchDown(Point p) { fire({StageEvent::TouchDown, p, 0}); }
void Stage::swipe(double dx) { fire({StageEvent::Swipe, {}, dx}); }
void Stage::backKey() { fire({StageEvent::BackKey, {}, 0}); }
void Stage::deactivate() { fire({StageEvent::Deactivate, {}, 0}); }
void Stage::activate() { fire({StageEvent::Activate, {}, 0}); }

}  // namespace velk
