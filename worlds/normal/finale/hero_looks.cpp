/*
 * Keeps the hero's look in step with panda_ok and his attack. The top and sword clips choose once,
 * on their first frame, so a later change shows only in a newly built clip; the walk checks again
 * on each plain loop.
 */
#include "worlds/normal/finale/hero_looks.h"

#include <algorithm>

namespace velk {

HeroFigure::HeroFigure() : FinaleClip(1, "finale.hero.figure") {
  place<HeroWalk>("walk", 1, 1);
}

HeroPoseTop::HeroPoseTop() : FinaleClip(2, "finale.hero.top") {
  label("panda", 2);
}

void HeroPoseTop::cue(int frame) {
  if (frame != 1) return noCue();
  if (root().panda_ok)
    gotoAndStop("panda");
  else
    hold();
}

HeroWalk::HeroWalk() : FinaleClip(33, "finale.hero.walk") {
  label("panda_be", 18);
}

void HeroWalk::cue(int frame) {
  switch (frame) {
    case 1:
      // Frame 17 comes back through here, so a panda face won during the plain walk shows from the
      // next loop.
      if (root().panda_ok) gotoAndPlay("panda_be");
      break;
    case 17:
      gotoAndPlay(1);
      break;
    case 33:
      gotoAndPlay("panda_be");
      break;
    default: noCue();
  }
}

SwordLook::SwordLook() : FinaleClip(4, "finale.hero.ken") {}

void SwordLook::cue(int frame) {
  if (frame != 1) return noCue();
  // Attack 0 shows frame 1 and attack 6 shows frame 4.
  int k = std::clamp(root().kougeki_i, 1, totalFrames());
  if (k == 1)
    hold();
  else
    gotoAndStop(k);
}

HeroFlicker::HeroFlicker() : FinaleClip(2, "finale.hero.flicker") {}

void HeroFlicker::cue(int frame) {
  Clip* figure = parent() ? parent()->child("p") : nullptr;
  if (!figure) figure = parent();
  if (figure) figure->visible = frame == 2;
}

}  // namespace velk
