/*
 * Shows the devil's hearts for its current level. The panel builds the layout as it comes up; the
 * layout jumps to the frame for boss_lvl, which holds a grid of heart slots, and switches on as
 * many of them as the secret root's bossHearts returns.
 */
#include "worlds/secret/devil_status_panel.h"

#include <algorithm>

#include "worlds/secret/secret_root.h"
#include "round/hearts.h"

namespace velk {

DevilStatusPanel::DevilStatusPanel() : Clip(kFrames) {
  setLook("secret.boss_st");
  label("stay", kStay);
  label("on", kOn);
  place<DevilStatusLayout>("ppp", kOn, kFrames);
}

void DevilStatusPanel::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case kUp:
      hold();
      break;
    default: noCue();
  }
}

DevilStatusLayout::DevilStatusLayout() : Clip(kLayouts) {
  setLook("secret.boss_st.layout");
  // The artwork's heart counts and rows per layout.
  constexpr int kCounts[kLayouts] = {20, 28, 36, 42};
  constexpr int kColumns[kLayouts] = {10, 14, 12, 14};
  constexpr double kStep = 13;
  for (int layout = 1; layout <= kLayouts; ++layout)
    for (int k = 1; k <= kCounts[layout - 1]; ++k) {
      // Hearts fill row by row: in layout 3, with 12 columns, heart 14 gets col 1 and row 1 and
      // lands at (13, 13).
      int col = (k - 1) % kColumns[layout - 1], row = (k - 1) / kColumns[layout - 1];
      place<HeartSlot>("heart" + std::to_string(k), layout, layout, At{col * kStep, row * kStep, 0.45, 0.45});
    }
}

void DevilStatusLayout::cue(int frame) {
  if (frame == 1 && !started_) {
    // The level is chosen once per built layout; a later entry of frame 1 goes straight to
    // showHearts.
    started_ = true;
    int level = std::clamp(secretRoot(*this).boss_lvl, 1, kLayouts);
    gotoAndStop(level);
    if (level != 1) return;  // that frame's own cue shows the hearts
  }
  showHearts();
}

void DevilStatusLayout::showHearts() {
  auto& r = secretRoot(*this);
  stopHearts(*this);
  int count = r.bossHearts(r.boss_lvl);
  for (int k = 1; k <= count; ++k)
    if (Clip* h = child("heart" + std::to_string(k))) h->gotoAndStop("on");
}

}  // namespace velk
