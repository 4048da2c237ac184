// How a subsystem's clips reach the root. Each subsystem declares its own view
// of the root: the state parts it reads and writes, as virtual bases, and the
// few operations it asks of the rest of the game, as pure virtual functions.
// The game's root (game/game_root.h) implements every view; a test may build a
// small root that implements only the view it tests.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/clip.h"

namespace velk {

class RootView {
 public:
  // The root clip itself.
  virtual Clip& clip() = 0;
  const Clip& clip() const { return const_cast<RootView*>(this)->clip(); }

 protected:
  ~RootView() = default;
};

// Reports a clip under a root that lacks the view it needs (`view` names it).
void reportWrongRoot(Clip& c, std::string_view view);

// The view `View` of the root of the tree `c` is in; a root without it is
// reported and served by a `StandIn` (a detached root of the view's own, one
// per thread, made when first needed), so a misplaced clip never crashes the
// game.
template <class View, class StandIn>
View& rootView(Clip& c, std::string_view name) {
  Clip& root = c.rootClip();
  // The view the last call found, by the root's uid (unique over the
  // process): nearly every call comes from the clips of the same game, and a
  // cross-cast through the root's virtual bases is not cheap.
  struct Found {
    uint64_t uid = 0;
    View* view = nullptr;
  };
  thread_local Found last;
  if (last.view && last.uid == root.uid()) return *last.view;
  if (auto* v = dynamic_cast<View*>(&root)) {
    last = {root.uid(), v};
    return *v;
  }
  reportWrongRoot(c, name);
  thread_local StandIn standIn;
  return standIn;
}

}  // namespace velk
