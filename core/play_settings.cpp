/*
 * Keeps two switches in step with the root's settings. Each cue compares its frame with the
 * setting and moves on if they disagree; a tap then changes the setting in memory, stores it and
 * moves to the matching frame.
 */
#include "core/play_settings.h"

#include "core/core_root.h"
#include "core/footer.h"

namespace velk {

namespace {

class SwitchHitBox : public Clip {
 public:
  SwitchHitBox() : Clip(1) {
    setHitArea({0, 0, 196, 56});
  }
};

}  // namespace

AlwaysSkipToggle::AlwaysSkipToggle() : Clip(2) {
  label("ON", 1);
  label("OFF", 2);
  setLook("sound.hayaokuri_toggle");
  place<SwitchHitBox>("hayaokuri_off_btn", 1, 1);
  place<SwitchHitBox>("hayaokuri_on_btn", 2, 2);
}

void AlwaysSkipToggle::cue(int frame) {
  // The sound panel also runs on roots with the sound state alone; there the
  // play settings offer nothing.
  CoreRoot* r = coreRootIf(*this);
  if (!r) return;
  switch (frame) {
    case 1:
      hold();
      // "ON" is the first frame, so a setting that is off is corrected here before the button
      // listens.
      if (!r->itsumo_hayaokuri) {
        gotoAndStop("OFF");
        break;
      }
      at("hayaokuri_off_btn").listen([this, r] {
        r->se_F("f_push");
        r->itsumo_hayaokuri = false;
        r->save_F(r->S_iroiro, "itsumo_hayaokuri", false);
        at("hayaokuri_off_btn").stopListening();
        gotoAndStop("OFF");
      });
      break;
    case 2:
      hold();
      at("hayaokuri_on_btn").listen([this, r] {
        r->se_F("f_push");
        r->itsumo_hayaokuri = true;
        r->save_F(r->S_iroiro, "itsumo_hayaokuri", true);
        at("hayaokuri_on_btn").stopListening();
        // The skip button may be absent, hence the checked lookup. The setting is already on and
        // saved when it is pressed.
        if (auto* skip = r->clip().findAs<SkipButton>("footer.f_skip")) skip->press(false);
        gotoAndStop("ON");
      });
      break;
    default: noCue();
  }
}

LanguageToggle::LanguageToggle() : Clip(2) {
  label("ja", 1);
  label("en", 2);
  setLook("sound.lang_toggle");
  place<SwitchHitBox>("lang_btn", 1, 2);
}

void LanguageToggle::cue(int frame) {
  CoreRoot* r = coreRootIf(*this);
  if (!r) return;
  hold();
  if (frame == 1 && !r->japanese()) {
    gotoAndStop("en");
    return;
  }
  // The direction comes from the root's language at the tap. `next` serves as stored value,
  // language code and frame label alike.
  at("lang_btn").listen([this, r] {
    r->se_F("f_push");
    std::string next = r->japanese() ? "en" : "ja";
    r->save_F(r->S_iroiro, "lang", next);
    r->set_lang_F(next);
    gotoAndStop(next);
  });
}

}  // namespace velk
