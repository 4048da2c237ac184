/*
 * A two-frame resting world. Frame 1 applies the letterbox shift before storing x in all_x, so the
 * recorded rest position includes any shift.
 */
#include "game/stage_placeholders.h"

#include "game/game_root.h"
#include "core/letterbox.h"

namespace velk {

PlaceholderWorld::PlaceholderWorld() : Clip(2) {
  setLook("world.placeholder");
}

void PlaceholderWorld::cue(int frame) {
  if (frame == 2) return hold();
  if (frame != 1) return noCue();
  auto& r = gameRoot(*this);
  letterboxShift(*this, r, ScreenEdge::Bottom);
  r.all_x = x;
  r.mc_push_F(*this);
  hold();
}

}  // namespace velk
