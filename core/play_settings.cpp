#include "core/play_settings.h"

#include "core/footer.h"
#include "core/game_root.h"

namespace velk {

namespace {

GameRoot* gameRootOf(Clip& c) { return dynamic_cast<GameRoot*>(&c.rootClip()); }

class SwitchHitBox : public Clip {
 public:
  SwitchHitBox() : Clip(1) {
    cues({});
    setHitArea({0, 0, 196, 56});
  }
};

}  // namespace

AlwaysSkipToggle::AlwaysSkipToggle()
    : OnOffSwitch("sound.hayaokuri_toggle", "hayaokuri_off_btn", "hayaokuri_on_btn") {}

bool AlwaysSkipToggle::ready() { return gameRootOf(*this) != nullptr; }
bool AlwaysSkipToggle::isOn() { return gameRootOf(*this)->itsumo_hayaokuri; }
void AlwaysSkipToggle::pressSound() { gameRootOf(*this)->se_F("f_push"); }

void AlwaysSkipToggle::turn(bool on) {
  GameRoot* r = gameRootOf(*this);
  r->itsumo_hayaokuri = on;
  r->save_F(r->S_iroiro, "itsumo_hayaokuri", on);
  // Skip on offer now is pressed at once.
  if (auto* skip = on ? r->findAs<SkipButton>("footer.f_skip") : nullptr) skip->press(false);
}

LanguageToggle::LanguageToggle() : Clip(2) {
  label("ja", 1);
  label("en", 2);
  cues({1, 2});
  setLook("sound.lang_toggle");
  place<SwitchHitBox>("lang_btn", 1, 2);
}

void LanguageToggle::cue(int frame) {
  GameRoot* r = gameRootOf(*this);
  if (!r) return;
  hold();
  if (frame == 1 && !r->japanese()) {
    gotoAndStop("en");
    return;
  }
  at("lang_btn").listen([this, r] {
    r->se_F("f_push");
    std::string next = r->japanese() ? "en" : "ja";
    r->save_F(r->S_iroiro, "lang", next);
    r->set_lang_F(next);
    gotoAndStop(next);
  });
}

}  // namespace velk
