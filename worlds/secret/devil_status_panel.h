// The devil's status display of the finale (world instance `boss_st`) and
// its inner layout `ppp`, one frame per devil level with that level's hearts.
#pragma once

#include "runtime/clip.h"

namespace velk {

// DevilStatusPanel: 1 first cue (to "stay", not shown); 2 "stay"; 3 "on"
// (comes up; 12 stops). The layout `ppp` is built when the panel comes up,
// so it shows the devil's level of that moment.
class DevilStatusPanel : public Clip {
 public:
  static constexpr int kFrames = 12, kStay = 2, kOn = 3, kUp = 12;
  DevilStatusPanel();

 protected:
  void cue(int frame) override;
};

// DevilStatusLayout (`ppp`): frames 1..4, one per level, holding hearts
// `heart1`.. up to that level's count (20, 28, 36, 42). Its first cue goes to
// frame boss_lvl and stops; on each frame the hearts 1..(the current level's
// count) go to "on" (hearts the layout lacks are skipped).
class DevilStatusLayout : public Clip {
 public:
  static constexpr int kLayouts = 4;
  DevilStatusLayout();

 protected:
  void cue(int frame) override;

 private:
  void showHearts();
  bool started_ = false;
};

}  // namespace velk
