/*
 * Hands over to "maku" on a tap or, failing that, on the last frame; skip_on makes sure that a tap
 * leaves nothing for the end to do.
 */
#include "core/splash.h"

#include "core/core_root.h"
#include "core/ui_parts.h"

namespace velk {

SplashScreen::SplashScreen() : Clip(kFrames) {
  setLook("splash");
  place<Button>("skip_btn", 1, kFrames, At{400, 760}, std::string("splash.skip_btn"), Rect{-60, -25, 120, 50});
}

void SplashScreen::cue(int frame) {
  switch (frame) {
    case 1: {
      Clip& skip = at("skip_btn");
      skip.listen([this, &skip] {
        skip_on = 1;
        coreRoot(*this).clip().at("maku").gotoAndPlay("on_title");
        skip.stopListening();
      });
      // Each pass through frame 1 arms the end-of-splash jump again.
      skip_on = 0;
      break;
    }
    case kFrames:
      hold();
      if (skip_on == 0) coreRoot(*this).clip().at("maku").gotoAndPlay("on_title");
      break;
    default: noCue();
  }
}

}  // namespace velk
