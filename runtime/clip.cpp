/*
 * Moves a clip's playhead and keeps its children in step with it. Steps and jumps end in
 * enterFrame, which records the frame, queues its cue on the stage and then builds or removes
 * placed children by their spans. Parents own their children; a removed clip is cut off from its
 * handles and hooks and passed to the stage to be retired. Most calls that change a clip first ask
 * the stage whether the running cue may still act.
 */
#include "runtime/clip.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "runtime/stage.h"

namespace velk {

namespace {

// Several games may run at once, each on its own thread (the simulator's
// sweeps): uids stay unique over the process.
uint64_t nextUid() {
  static std::atomic<uint64_t> seq{0};
  return ++seq;
}

// Operations on clips in a cue that has said its frame carries none are
// refused: the stage reports them instead of letting the cue act.
bool refused(Stage* s, const char* op) { return s && s->refusedInCue(op); }

}  // namespace

// A count below 1 is raised to 1, so frame 1, which a new child enters first, is within range.
Clip::Clip(int totalFrames) : totalFrames_(std::max(1, totalFrames)), uid_(nextUid()) {}

Clip::~Clip() {
  // Handles may outlive the clip; they share this cell and read null from it afterwards.
  if (handleCell_) *handleCell_ = nullptr;
}

ClipHandle Clip::handle() {
  // The cell is made on the first request and then reused, which is why two handles to one clip
  // compare equal.
  if (!handleCell_) handleCell_ = std::make_shared<Clip*>(this);
  return ClipHandle(handleCell_);
}

// --- definition -------------------------------------------------------------

void Clip::label(std::string name, int frame) {
  // Labels stay sorted by frame, as currentLabel() relies on. A label on an already labelled frame
  // goes after the earlier one, so currentLabel() gives the one defined last.
  auto pos = std::upper_bound(labels_.begin(), labels_.end(), frame,
                              [](int f, const auto& l) { return f < l.second; });
  labels_.insert(pos, {std::move(name), frame});
}

void Clip::placeWith(std::string name, int first, int last, At at,
                     std::function<std::unique_ptr<Clip>()> make) {
  placements_.push_back({std::move(name), first, last, at, std::move(make), nullptr});
}

void Clip::noCue() {
  if (stage_) stage_->saidNoCue(*this);
}

// --- labels -----------------------------------------------------------------

std::string_view Clip::currentLabel() const {
  std::string_view cur;
  for (const auto& [n, f] : labels_) {
    // Sorted order allows the early exit: with labels at frames 1 and 10, frame 7 gives the label
    // of frame 1.
    if (f > currentFrame_) break;
    cur = n;
  }
  return cur;
}

int Clip::frameOf(std::string_view label) const {
  for (const auto& [n, f] : labels_)
    if (n == label) return f;
  return 0;
}

int Clip::labelFrame(std::string_view label, const char* op) {
  // Frames count from 1, so 0 can stand for a missing label; the label forms of goto then leave
  // both the playhead and the playing state alone.
  int f = frameOf(label);
  if (f == 0 && stage_)
    stage_->diagnostics().report(DiagKind::UnknownLabel, std::string(op) + "(\"" + std::string(label) +
                                                             "\") on " + className() + " at '" + path() + "'");
  return f;
}

// --- playhead ----------------------------------------------------------------

void Clip::play() {
  if (refused(stage_, "play")) return;
  playing_ = true;
}

void Clip::stop() {
  if (refused(stage_, "stop")) return;
  playing_ = false;
}

void Clip::gotoAndStop(int frame) { goTo(frame, false); }
void Clip::gotoAndPlay(int frame) { goTo(frame, true); }

void Clip::gotoAndStop(std::string_view l) {
  if (int f = labelFrame(l, "gotoAndStop")) goTo(f, false);
}

void Clip::gotoAndPlay(std::string_view l) {
  if (int f = labelFrame(l, "gotoAndPlay")) goTo(f, true);
}

void Clip::goTo(int frame, bool play) {
  if (refused(stage_, play ? "gotoAndPlay" : "gotoAndStop")) return;
  if (frame < 1 || frame > totalFrames_) {
    if (stage_)
      stage_->diagnostics().report(DiagKind::UnknownLabel, "frame " + std::to_string(frame) + " of " +
                                                               std::to_string(totalFrames_) + " on " +
                                                               className() + " at '" + path() + "'");
    // The jump still happens after the report: frame 12 of a 10-frame clip lands on 10, and frame
    // 0 on 1.
    frame = std::clamp(frame, 1, totalFrames_);
  }
  // This is set before the same-frame check, so a goto to the current frame still starts or stops
  // the clip, though it neither queues the cue again nor rebuilds children.
  playing_ = play;
  if (frame == currentFrame_) {
    if (stage_ && stage_->runningCueClip() == this && !stage_->runningConstructionCue())
      stage_->diagnostics().report(DiagKind::SelfGoto, "the cue at frame " + std::to_string(frame) + " of " +
                                                           className() + " at '" + path() +
                                                           "' sends its clip to the frame it is on");
    return;
  }
  enterFrame(frame, false);
}

void Clip::nextFrame() {
  if (refused(stage_, "nextFrame")) return;
  playing_ = false;
  // On the last frame the clip only stops; it does not wrap to frame 1.
  if (currentFrame_ < totalFrames_) enterFrame(currentFrame_ + 1, false);
}

void Clip::prevFrame() {
  if (refused(stage_, "prevFrame")) return;
  playing_ = false;
  if (currentFrame_ <= 1) return;
  // The counter moves whenever a direct child is built or removed, so comparing it around the step
  // shows whether going back changed the children.
  uint64_t before = treeChanges_;
  enterFrame(currentFrame_ - 1, false);
  if (treeChanges_ != before && stage_)
    stage_->diagnostics().report(DiagKind::StepBackRebuild,
                                 "stepping back to frame " + std::to_string(currentFrame_) + " of " + className() +
                                     " at '" + path() + "' builds or removes a child");
}

void Clip::pass() {
  if (refused(stage_, "pass")) return;
  if (stage_) stage_->pass(*this);
}

// --- frame entry -------------------------------------------------------------

void Clip::enterFrame(int frame, bool construction) {
  currentFrame_ = frame;
  // A cue queued for an earlier entry becomes stale once this count moves on, even if the playhead
  // returns to the same frame.
  ++entries_;
  constructionPending_ = false;
  if (stage_ && inTree_) {
    // The stage's table for this kind of clip is looked up once and the pointer kept. It is
    // indexed by frame number, and frames known to carry no cue are not queued.
    if (!cueFrames_) cueFrames_ = &stage_->cueFramesOf(*this);
    if ((*cueFrames_)[frame] != Stage::kNoCue) {
      constructionPending_ = construction;
      stage_->queueCue(*this, frame, construction);
    }
  }
  // Children come last, so this clip's cue is queued ahead of the construction cues of the
  // children built here.
  syncChildren(frame);
}

void Clip::syncChildren(int frame) {
  if (placements_.empty()) return;
  // Children whose span has ended go before new ones are built. For a span of 3 to 5, moving from
  // 2 to 4 builds the child, 4 to 5 keeps the same one, and 6 removes it.
  for (auto& p : placements_) {
    if (p.present && (frame < p.first || frame > p.last)) {
      Clip* c = p.present;
      p.present = nullptr;
      detachChild(c);
    }
  }
  for (size_t i = 0; i < placements_.size(); ++i) {
    auto& p = placements_[i];
    if (!p.present && frame >= p.first && frame <= p.last) construct(p, static_cast<int>(i));
  }
}

void Clip::construct(Placement& p, int index) {
  auto made = p.make();
  Clip* c = made.get();
  c->name_ = p.name;
  c->placementIndex_ = index;
  c->depth_ = index;
  c->x = p.at.x;
  c->y = p.at.y;
  c->scaleX = p.at.scaleX;
  c->scaleY = p.at.scaleY;
  c->rotation = p.at.rotation;
  c->alpha = p.at.alpha;
  p.present = c;
  insertChild(std::move(made));
  ++treeChanges_;
  if (stage_) {
    // Attaching must come before the frame entry, because enterFrame queues a cue only for a clip
    // that has a stage and is in the tree. Without a stage the child stays at frame 0.
    c->attach(stage_, inTree_);
    c->playing_ = true;
    c->enterFrame(1, true);
  }
}

void Clip::insertChild(std::unique_ptr<Clip> c) {
  c->parent_ = this;
  // Keeps children_ sorted by depth; a clip of equal depth goes after those already there.
  auto pos = std::upper_bound(children_.begin(), children_.end(), c->depth_,
                              [](int64_t d, const std::unique_ptr<Clip>& k) { return d < k->depth_; });
  children_.insert(pos, std::move(c));
}

void Clip::detachChild(Clip* c) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [c](const std::unique_ptr<Clip>& k) { return k.get() == c; });
  if (it == children_.end()) return;
  // Emptying the placement lets syncChildren build a fresh child at the next frame entry within
  // the span, for example after a placed child removed itself.
  if (c->placementIndex_ != INT_MAX && c->placementIndex_ < static_cast<int>(placements_.size()))
    if (placements_[c->placementIndex_].present == c) placements_[c->placementIndex_].present = nullptr;
  // Ownership is taken out before the erase so that the clip outlives it. The stage then receives
  // the clip; with no stage it is destroyed when this function returns, so a caller must not touch
  // it afterwards.
  std::unique_ptr<Clip> owned = std::move(*it);
  children_.erase(it);
  ++treeChanges_;
  owned->markRemoved();
  owned->parent_ = nullptr;
  if (stage_) stage_->retire(std::move(owned));
}

void Clip::attach(Stage* s, bool inTree) {
  stage_ = s;
  inTree_ = inTree;
  for (auto& c : children_) c->attach(s, inTree);
}

void Clip::markRemoved() {
  inTree_ = false;
  if (handleCell_) *handleCell_ = nullptr;  // a clip once removed never returns
  constructionPending_ = false;
  tap_ = nullptr;
  // This needs stage_, which is left set on removal; only inTree_ tells that the clip is out.
  if (hasStageHooks_ && stage_) stage_->forget(*this);
  hasStageHooks_ = false;
  for (auto& c : children_) c->markRemoved();
}

// --- tree -------------------------------------------------------------------

Clip& Clip::rootClip() {
  Clip* c = this;
  while (c->parent_) c = c->parent_;
  return *c;
}

Clip* Clip::child(std::string_view n) const {
  for (const auto& c : children_)
    if (c->name_ == n) return c.get();
  return nullptr;
}

Clip* Clip::find(std::string_view p) const {
  const Clip* cur = this;
  while (cur) {
    // Takes one name per round: "woods.log" looks up "woods" here, then "log" in that child. An
    // empty path or an empty part, as in "a..b", gives nullptr.
    size_t dot = p.find('.');
    std::string_view head = p.substr(0, dot);
    if (head.empty()) return nullptr;
    cur = cur->child(head);
    if (dot == std::string_view::npos) return const_cast<Clip*>(cur);
    p.remove_prefix(dot + 1);
  }
  return nullptr;
}

Clip& Clip::at(std::string_view p) {
  if (refused(stage_, "at")) return nullClip();
  Clip* c = find(p);
  auto where = [&] {
    std::string s = "'" + std::string(p) + "' from " + className() + " at '" + path() + "'";
    if (stage_ && stage_->runningCueClip())
      s += " (cue at frame " + std::to_string(stage_->runningCueFrame()) + " of " +
           stage_->runningCueClip()->className() + " at '" + stage_->runningCueClip()->path() + "')";
    return s;
  };
  if (!c) {
    if (stage_) stage_->diagnostics().report(DiagKind::UnresolvedPath, "no clip " + where());
    return nullClip();
  }
  if (c->constructionPending_ && stage_)
    stage_->addressedUnbuilt(*c, "addresses " + where() + " before its construction cue has run");
  return *c;
}

void Clip::reportWrongClass(const Clip& found, const char* wanted) {
  if (!stage_) return;
  int status = 0;
  char* d = abi::__cxa_demangle(wanted, nullptr, nullptr, &status);
  std::string w = status == 0 && d ? d : wanted;
  // The demangled name is allocated with malloc and must be freed here; free accepts null if
  // demangling failed.
  std::free(d);
  stage_->diagnostics().report(DiagKind::WrongClass, "'" + found.path() + "' is a " + found.className() +
                                                         ", not a " + w);
}

Clip& Clip::addChild(std::unique_ptr<Clip> c, std::string n) {
  Clip* raw = c.get();
  if (refused(stage_, "addChild")) {
    // keep it alive and out of the tree until the drain ends
    if (stage_) stage_->retire(std::move(c));
    return *raw;
  }
  if (!n.empty()) raw->name_ = std::move(n);
  raw->placementIndex_ = INT_MAX;
  // Placed children use their placement index as depth, so adding INT_MAX puts this clip above
  // them: uid 5 gives 2147483652. Unique uids rule out ties.
  raw->depth_ = static_cast<int64_t>(INT_MAX) + static_cast<int64_t>(raw->uid_);  // on top, in order added
  insertChild(std::move(c));
  ++treeChanges_;
  if (stage_) {
    raw->attach(stage_, inTree_);
    raw->playing_ = true;
    raw->enterFrame(1, true);
  }
  return *raw;
}

void Clip::swapChildren(Clip& a, Clip& b) {
  if (refused(stage_, "swapChildren")) return;
  auto ia = std::find_if(children_.begin(), children_.end(), [&](auto& k) { return k.get() == &a; });
  auto ib = std::find_if(children_.begin(), children_.end(), [&](auto& k) { return k.get() == &b; });
  if (ia == children_.end() || ib == children_.end() || ia == ib) return;
  // Depths and positions are exchanged together, which keeps children_ sorted. The placement
  // indexes stay as they are, so each child still leaves with its own span.
  std::swap(a.depth_, b.depth_);
  std::iter_swap(ia, ib);
}

void Clip::removeSelf() {
  if (refused(stage_, "removeSelf")) return;
  // The root has no parent and stays where it is.
  if (parent_) parent_->detachChild(this);
}

std::string Clip::path() const {
  std::vector<const Clip*> chain;
  // Collects names from this clip upwards, leaving out the root, and joins them in reverse. An
  // unnamed Picture inside "woods" reads "woods.<Picture>".
  for (const Clip* c = this; c->parent_; c = c->parent_) chain.push_back(c);
  std::string s;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!s.empty()) s += '.';
    s += (*it)->name_.empty() ? "<" + (*it)->className() + ">" : (*it)->name_;
  }
  return s;
}

std::string Clip::className() const {
  int status = 0;
  // typeid on the object gives its most derived class, not Clip, once construction is finished.
  const char* mangled = typeid(*this).name();
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string s = status == 0 && d ? d : mangled;
  std::free(d);
  if (s.rfind("velk::", 0) == 0) s.erase(0, 6);
  return s;
}

// --- transform ----------------------------------------------------------------

Affine Clip::localTransform() const { return Affine::of(x, y, scaleX, scaleY, rotation); }

Affine Clip::globalTransform() const {
  Affine m = localTransform();
  // Each ancestor's transform is multiplied in on the left, nearest parent first, so the root's
  // ends up outermost.
  for (const Clip* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

Point Clip::localToGlobal(Point p) const { return globalTransform().apply(p); }
Point Clip::globalToLocal(Point p) const { return globalTransform().inverse().apply(p); }

// --- callbacks ------------------------------------------------------------------

void Clip::onEnterFrame(std::function<void()> fn) {
  if (refused(stage_, "onEnterFrame")) return;
  // For a clip outside the tree the callback is dropped, not kept for later.
  if (stage_ && inTree_) stage_->setEnterFrame(*this, std::move(fn));
}

void Clip::clearEnterFrame() {
  // Unlike registering, clearing is not subject to the refusal check.
  if (stage_) stage_->clearEnterFrame(*this);
}

Clip& nullClip() {
  // One per thread: what a caller does to it stays on its own game's thread.
  thread_local Clip inert(1);
  return inert;
}

}  // namespace velk
