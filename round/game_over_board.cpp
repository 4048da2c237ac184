#include "round/game_over_board.h"

#include "core/game_root.h"

namespace velk {

GameOverBoard::GameOverBoard() : Clip(6) {
  setLook("game_over");
  label("stay", 2);
  label("on", kOn);
  label("panda_over", kPandaOver);
  label("bear_over", kBearOver);
  label("cong", kCong);
}

void GameOverBoard::cue(int frame) {
  auto& r = gameRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      return;
    case kOn:
    case kPandaOver:
      r.bgm_F("lvl0");
      r.se_F("gameover");
      break;
    case kBearOver:
      r.bgm_F("lvl0");
      r.se_F("braboo");
      break;
    case kCong:
      r.cong_kara = true;
      break;
    default:
      return noCue();
  }
  // Each ending rests on its own frame, even when played into.
  hold();
  r.omake_on_F();
}

}  // namespace velk
