/*
 * Plays one ten-frame segment per slot label, then sends the world's orb to "on" and goes back to
 * rest on "stay".
 */
#include "round/falling_panel.h"

#include <vector>

#include "round/round_root.h"
#include "core/letterbox.h"
#include "round/round_util.h"

namespace velk {

FallingPanel::FallingPanel(int slots) : Clip(2 + slots * kSegment), slots_(slots) {
  setLook(slots == 8 ? "touka.tsuujou" : "touka.himitsu");
  label("stay", 2);
  for (int k = 1; k <= slots; ++k) label(slotName(k), segmentStart(k));
}

void FallingPanel::cue(int frame) {
  auto& r = roundRoot(*this);
  if (frame == 1) {
    letterboxShift(*this, r, ScreenEdge::Bottom);
    gotoAndStop("stay");
    return;
  }
  // Segment k ends on frame 2 + 10 * k, so k = 1 cues on 12. Frame 2 also divides evenly, which is
  // why frames below 3 are ruled out first.
  if (frame < 3 || (frame - 2) % kSegment != 0) return noCue();
  // The end of a segment: the orb lands.
  r.clip().at(r.mode_i == GameMode::tsuujou ? "all.boss.velk" : "all.velk").gotoAndStop("on");
  gotoAndStop("stay");
}

}  // namespace velk
