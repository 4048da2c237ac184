/*
 * Runs the king's thunder: the hero's frame 672 sends him to "sander", and at 17 he stops himself
 * and sends the lead minion into "koutai" while the hero is still held.
 */
#include "worlds/normal/finale/finale_king.h"

namespace velk {

FinaleKing::FinaleKing() : FinaleClip(18, "finale.king") {
  label("sander", 2);
  placeWith("sander_s", 1, 18, At{}, [this]() -> std::unique_ptr<Clip> {
    auto& make = root().makeThunderMark;
    if (make)
      if (auto mark = make()) return mark;
    return std::make_unique<ThunderMarkStandIn>();
  });
}

void FinaleKing::cue(int frame) {
  switch (frame) {
    case 1:
      hold();
      break;
    case 14:
      sound("sander");
      break;
    case 17:
      hold();
      inWorld("zako.zako01.hinshi.sander").play();
      inWorld("zako.zako01").gotoAndPlay("koutai");
      break;
    case 18:
      sound("sander_off");
      break;
    default: noCue();
  }
}

ThunderMarkStandIn::ThunderMarkStandIn() : Clip(14) {
  setLook("finale.king.sander_s");
  label("be", 3);
  label("owari", 7);
}

// Holds on whichever frame it enters, so a mark sent to "be" stays on 3.
void ThunderMarkStandIn::cue(int frame) { hold(); }

}  // namespace velk
