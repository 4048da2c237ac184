// The ending board (world instance `game_over`), sent to an ending label by
// the finale and stopped there.
//
// Frames: 1 first cue; 2 "stay"; 3 "on" (defeat); 4 "panda_over";
// 5 "bear_over"; 6 "cong" (the clear).
#pragma once

#include <string>

#include "runtime/clip.h"

namespace velk {

class GameOverBoard : public Clip {
 public:
  static constexpr int kOn = 3, kPandaOver = 4, kBearOver = 5, kCong = 6;
  GameOverBoard();

  // Whether the board shows an ending.
  bool showsEnding() const { return currentFrame() >= kOn; }

 protected:
  void cue(int frame) override;

 private:
  void showAccount();
};

}  // namespace velk
