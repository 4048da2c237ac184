// The timeline runtime's display node: a clip with frames, labels, child
// placements with spans, cues, transform and input flags.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "runtime/geometry.h"

namespace velk {

class Stage;
class Clip;

// A weak reference to a clip: empty once the clip has left the tree or been
// destroyed, never dangling.
class ClipHandle {
 public:
  ClipHandle() = default;
  Clip* get() const;
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ClipHandle& o) const { return cell_ == o.cell_; }

 private:
  friend class Clip;
  explicit ClipHandle(std::shared_ptr<Clip*> cell) : cell_(std::move(cell)) {}
  std::shared_ptr<Clip*> cell_;
};

// Initial transform of a placed child.
struct At {
  double x = 0, y = 0;
  double scaleX = 1, scaleY = 1;
  double rotation = 0;  // degrees, clockwise
  double alpha = 1;
};

class Clip {
 public:
  explicit Clip(int totalFrames = 1);
  virtual ~Clip();
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;

  // --- timeline -----------------------------------------------------------
  int totalFrames() const { return totalFrames_; }
  int currentFrame() const { return currentFrame_; }
  // The last label at or before the current frame ("" when there is none).
  std::string_view currentLabel() const;
  // Frame of a label, or 0 when the clip has no such label.
  int frameOf(std::string_view label) const;
  bool playing() const { return playing_; }

  void play();
  void stop();
  void gotoAndStop(int frame);
  void gotoAndStop(std::string_view label);
  void gotoAndPlay(int frame);
  void gotoAndPlay(std::string_view label);
  void nextFrame();
  void prevFrame();

  // The cue tables' words.
  void hold() { stop(); }
  void stepBack() { prevFrame(); }
  void pass();                   // hands the turn on (the world's junbanNext)
  void idle() { pass(); stepBack(); }
  // Said by a cue on a frame that carries none (a switch's default). A cue
  // that acts on the clips before or after saying it, or says it on a frame
  // that has run as a cue before, is reported; what it does after saying it
  // is refused.
  void noCue();

  // --- tree ---------------------------------------------------------------
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  Clip* parent() const { return parent_; }
  // The root of the tree this clip is in (itself when detached).
  Clip& rootClip();
  Stage* stage() const { return stage_; }
  bool inTree() const { return inTree_; }

  // Direct child by instance name, or nullptr.
  Clip* child(std::string_view name) const;
  // Descendant by dotted path ("woods.log"), or nullptr. Silent.
  Clip* find(std::string_view path) const;
  template <class T>
  T* findAs(std::string_view path) const { return dynamic_cast<T*>(find(path)); }
  // Descendant by dotted path for use in cues: a path that does not resolve,
  // or a child whose construction cue is still queued, is reported as a
  // diagnostic. A missing clip comes back as an inert stand-in, never null.
  Clip& at(std::string_view path);
  // Typed form of at(): nullptr (after the diagnostic) when the path does not
  // resolve or names a clip of another class.
  template <class T>
  T* atAs(std::string_view path);

  const std::vector<std::unique_ptr<Clip>>& children() const { return children_; }
  // Adds a run-time child on top of the placed ones.
  Clip& addChild(std::unique_ptr<Clip> c, std::string name = {});
  // Removes this clip from its parent (run-time effects end this way).
  void removeSelf();
  // Exchanges the drawing order of two children of this clip. A child built
  // anew later takes its placement's own depth again.
  void swapChildren(Clip& a, Clip& b);
  // Instance path from the root, for diagnostics ("" for the root).
  std::string path() const;
  // Class name, for diagnostics.
  std::string className() const;

  // --- transform, look and input ------------------------------------------
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  bool visible = true;
  bool mouseEnabled = true;
  bool mouseChildren = true;
  double grey = 0;  // grey filter level: 0 colour, 1 fully grey

  Affine localTransform() const;
  Affine globalTransform() const;
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;

  // Key of this clip's look in the look book ("" draws nothing).
  const std::string& lookKey() const { return lookKey_; }
  void setLook(std::string key) { lookKey_ = std::move(key); }
  // Explicit hit shape in local coordinates; without it (and without a look
  // with bounds) the clip itself is never hit.
  const std::optional<Rect>& hitArea() const { return hitArea_; }
  void setHitArea(Rect r) { hitArea_ = r; }
  void clearHitArea() { hitArea_.reset(); }

  // "Listen on" this clip: replaces any handler. "Stop listening" clears it.
  void listen(std::function<void()> onTap) { tap_ = std::move(onTap); }
  void stopListening() { tap_ = nullptr; }
  bool listening() const { return static_cast<bool>(tap_); }
  const std::function<void()>& tapHandler() const { return tap_; }

  // Per-frame callback keyed by this clip (re-registering replaces it).
  void onEnterFrame(std::function<void()> fn);
  void clearEnterFrame();

  // Frame entries so far; a queued cue is stale once this has moved on.
  uint64_t entries() const { return entries_; }
  bool constructionCuePending() const { return constructionPending_; }
  uint64_t uid() const { return uid_; }
  // A weak reference that empties when this clip leaves the tree.
  ClipHandle handle();

 protected:
  // --- definition (constructor only) -------------------------------------
  void label(std::string name, int frame);
  // For a clip whose cue frames depend on its construction arguments beyond
  // its frame count: clips of one class share what the runtime learns of
  // their cue frames only when their variants match.
  void cueVariant(std::string v) { cueVariant_ = std::move(v); }
  // A child of class T named `name`, present while the playhead is within
  // [first, last]. Placement order is depth order (later on top).
  template <class T, class... Args>
  void place(std::string name, int first, int last, At at = {}, Args&&... args);
  // A child made by a factory (for looks-only pieces and tests).
  void placeWith(std::string name, int first, int last, At at,
                 std::function<std::unique_ptr<Clip>()> make);

  // Runs when the playhead enters a frame that may carry a cue: one switch
  // over the frames, whose default says noCue(). The runtime learns from it
  // which frames carry none and no longer queues them for clips of this
  // class (and frame count, and variant). A clip without a cue has none.
  virtual void cue(int frame) { noCue(); }

 private:
  friend class Stage;
  struct Placement {
    std::string name;
    int first, last;
    At at;
    std::function<std::unique_ptr<Clip>()> make;
    Clip* present = nullptr;
  };

  void enterFrame(int frame, bool construction);
  void syncChildren(int frame);
  void construct(Placement& p, int index);
  void insertChild(std::unique_ptr<Clip> c);
  void detachChild(Clip* c);
  void attach(Stage* s, bool inTree);
  void markRemoved();
  void goTo(int frame, bool play);
  int labelFrame(std::string_view label, const char* op);
  void reportWrongClass(const Clip& found, const char* wanted);

  int totalFrames_;
  int currentFrame_ = 0;  // 0 until the clip has entered its first frame
  bool playing_ = true;
  bool inTree_ = false;
  bool constructionPending_ = false;
  bool hasStageHooks_ = false;    // per-frame callback, timer or stage listener
  int placementIndex_ = INT_MAX;  // its placement, or INT_MAX for a run-time child
  int64_t depth_ = INT64_MAX;     // sort key among siblings: later on top
  uint64_t entries_ = 0;
  uint64_t uid_;                  // unique over the process, for keyed callbacks
  uint64_t treeChanges_ = 0;      // children built or removed so far
  std::string name_;
  std::string lookKey_;
  Clip* parent_ = nullptr;
  Stage* stage_ = nullptr;
  std::vector<std::pair<std::string, int>> labels_;  // sorted by frame
  std::vector<uint8_t>* cueFrames_ = nullptr;        // what the stage knows of this class's frames
  std::string cueVariant_;
  std::vector<Placement> placements_;
  std::vector<std::unique_ptr<Clip>> children_;      // depth order
  std::optional<Rect> hitArea_;
  std::function<void()> tap_;
  std::shared_ptr<Clip*> handleCell_;  // shared with this clip's handles
};

inline Clip* ClipHandle::get() const {
  Clip* c = cell_ ? *cell_ : nullptr;
  return c && c->inTree() ? c : nullptr;
}

// A static picture: one frame, a look, no cues.
class Picture : public Clip {
 public:
  explicit Picture(std::string look = {}) : Clip(1) { setLook(std::move(look)); }
};

// A text field: one frame with a text, a colour and a layout box.
class TextField : public Clip {
 public:
  TextField() : Clip(1) {}
  TextField(std::string text, double size) : Clip(1), text(std::move(text)), size(size) {}
  enum class Align { Left, Centre, Right };
  std::string text;
  uint32_t color = 0xff000000;  // ARGB
  double size = 20;             // pixels
  double width = 0;             // wrap width; 0 = one line
  Align align = Align::Left;
  bool bold = false;
};

// The inert stand-in that Clip::at hands back for a path that does not
// resolve: every operation on it does nothing.
Clip& nullClip();

template <class T, class... Args>
void Clip::place(std::string name, int first, int last, At at, Args&&... args) {
  static_assert(std::is_base_of_v<Clip, T>);
  placeWith(std::move(name), first, last, at,
            [... args = std::forward<Args>(args)]() -> std::unique_ptr<Clip> {
              return std::make_unique<T>(args...);
            });
}

template <class T>
T* Clip::atAs(std::string_view path) {
  Clip& c = at(path);
  if (&c == &nullClip()) return nullptr;
  auto* t = dynamic_cast<T*>(&c);
  if (!t) reportWrongClass(c, typeid(T).name());
  return t;
}

}  // namespace velk
