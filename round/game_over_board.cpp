/*
 * Rests on "stay" until it is sent to one of four ending labels. Each ending first sets its music
 * and sound or the clear flag, then fills the text fields, stops and calls omake_on_F. The account
 * comes from the parent World, which is asked by the label of the current frame.
 */
#include "round/game_over_board.h"

#include "round/round_root.h"
#include "core/ui_parts.h"
#include "round/world.h"

namespace velk {

GameOverBoard::GameOverBoard() : Clip(6) {
  setLook("game_over");
  label("stay", 2);
  label("on", kOn);
  label("panda_over", kPandaOver);
  label("bear_over", kBearOver);
  label("cong", kCong);
  // The round's account under the headline: the cause, the way, the things.
  for (auto [name, y, size] : {std::tuple{"cause_txt", 256.0, 17.0}, std::tuple{"route_txt", 312.0, 14.0},
                               std::tuple{"had_txt", 400.0, 14.0}}) {
    place<PlainText>(name, 1, 6, At{60, y}, std::string(), size, 0xff3e2723u, TextField::Align::Centre);
  }
}

// Outside a World the lines are empty, so the three fields are blanked rather than left with older
// text.
void GameOverBoard::showAccount() {
  World* world = dynamic_cast<World*>(parent());
  World::EndingLines lines = world ? world->endingLines(std::string(currentLabel())) : World::EndingLines{};
  for (auto [name, text] : {std::pair{"cause_txt", &lines.cause}, std::pair{"route_txt", &lines.route},
                            std::pair{"had_txt", &lines.had}})
    if (auto* t = findAs<TextField>(name)) {
      t->text = *text;
      t->width = 360;
      t->bold = std::string(name) == "cause_txt";
    }
}

void GameOverBoard::cue(int frame) {
  auto& r = roundRoot(*this);
  switch (frame) {
    case 1:
      // The secret world's board has words of its own.
      if (auto* world = dynamic_cast<World*>(parent()); world && std::string(world->elementFamily()) == "secret")
        setLook("game_over.secret");
      // Returning here, not breaking, keeps the first cue out of the shared ending steps below the
      // switch.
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
  showAccount();
  // Each ending rests on its own frame, even when played into.
  hold();
  r.omake_on_F();
}

}  // namespace velk
