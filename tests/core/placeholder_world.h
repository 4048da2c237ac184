// The empty world (`all`) a test that builds one stage only hands the root
// for the other stage: it sits where a world rests, registers with the
// curtain and stops.
#pragma once

#include "core/letterbox.h"
#include "game/game_root.h"
#include "runtime/clip.h"

namespace velk::testing {

class PlaceholderWorld : public Clip {
 public:
  PlaceholderWorld() : Clip(2) {}

 protected:
  void cue(int frame) override {
    if (frame == 2) return hold();
    if (frame != 1) return noCue();
    auto& r = gameRoot(*this);
    letterboxShift(*this, r, ScreenEdge::Bottom);
    r.all_x = x;
    r.mc_push_F(*this);
    hold();
  }
};

}  // namespace velk::testing
