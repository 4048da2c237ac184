// The play settings beside the sound switches in the sound panel: the
// "いつも早送り" switch and the language switch. Both are stored in "iroiro".
#pragma once

#include "runtime/clip.h"

namespace velk {

// "いつも早送り", frames "ON" (1) and "OFF" (2), with the buttons
// `hayaokuri_off_btn` (on "ON") and `hayaokuri_on_btn` (on "OFF"). Turned on
// while skip is offered, it presses skip at once.
class AlwaysSkipToggle : public Clip {
 public:
  AlwaysSkipToggle();

 protected:
  void cue(int frame) override;
};

// The language switch, frames "ja" (1) and "en" (2), with the button
// `lang_btn`: a tap turns the game to the other language and stores the
// choice as "lang" (until then the game follows the system's language).
class LanguageToggle : public Clip {
 public:
  LanguageToggle();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
