#include "platform/inquiry_screen.h"

#include "core/ui_parts.h"
#include "platform/platform_root.h"

namespace velk {

InquiryScreen::InquiryScreen() : Clip(kOn) {
  setLook("toiawase");
  label("stay", kStay);
  label("on", kOn);
  // Present while open only, so that a closed screen takes no tap.
  place<InquiryCaption>("caption", kOn, kOn, At{240, 300});
  place<Button>("ok_btn", kOn, kOn, At{160, 520}, std::string("toiawase.ok_btn"), Rect{-70, -28, 140, 56});
  place<Button>("cancel_btn", kOn, kOn, At{320, 520}, std::string("toiawase.cancel_btn"), Rect{-70, -28, 140, 56});
  place<Button>("close_btn", kOn, kOn, At{430, 120}, std::string("toiawase.close_btn"), Rect{-25, -25, 50, 50});
}

void InquiryScreen::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case kOn: {
      auto& r = platformRoot(*this);
      hold();
      at("ok_btn").listen([this] { close(true); });
      at("cancel_btn").listen([this] { close(false); });
      at("close_btn").listen([this] { close(false); });
      r.game_joutai = GameJoutai::sonota_toiawase;
      break;
    }
    default: noCue();
  }
}

void InquiryScreen::close(bool sent) {
  auto& r = platformRoot(*this);
  if (sent) {
    r.se_F("egg_go");
    r.OpenInquiryForm();
  } else {
    r.se_F("f_push");
  }
  r.game_joutai = GameJoutai::sonota;
  gotoAndStop("stay");
}

InquiryCaption::InquiryCaption() : Clip(3) {
  setLook("toiawase.caption");
  label("ja", 2);
  label("en", 3);
  mouseEnabled = false;
  mouseChildren = false;
}

void InquiryCaption::cue(int frame) {
  if (frame == 1) gotoAndStop(platformRoot(*this).lang_i == "ja" ? "ja" : "en");
  else noCue();
}

}  // namespace velk
