#include "core/footer.h"

#include "core/game_root.h"
#include "core/letterbox.h"
#include "core/ui_parts.h"

namespace velk {

Footer::Footer() : Clip(1) {
  setLook("footer");
  cues({1});
  place<ModeButton>("f_mode_change", 1, 1, At{60, 760});
  place<SkipButton>("f_skip", 1, 1, At{160, 760});
  place<RetryButton>("retry", 1, 1, At{260, 760});
  place<OtherMenuButton>("sonota", 1, 1, At{420, 760});
  place<HowToPanel>("how_to", 1, 1);
  place<CapsuleScreen>("gacha_all", 1, 1);
  place<DataTransferPanel>("hikitsugi", 1, 1);
  place<InquiryPanel>("toiawase", 1, 1);
}

void Footer::cue(int frame) {
  if (frame == 1) letterboxShift(*this, gameRoot(*this), ScreenEdge::Bottom);
}

LabelStandIn::LabelStandIn(int frames, std::initializer_list<std::pair<const char*, int>> labels,
                           const char* look)
    : Clip(frames) {
  setLook(look);
  for (auto& [name, f] : labels) label(name, f);
  cues({1});
}

void LabelStandIn::cue(int frame) {
  if (frame == 1) hold();
}

ModeButton::ModeButton()
    : LabelStandIn(90,
                   {{"kaihou", 2},
                    {"secret_pre", 50},
                    {"secret", 51},
                    {"push_secret", 55},
                    {"normal_pre", 60},
                    {"normal", 61},
                    {"push_normal", 65}},
                   "footer.mode") {}

SkipButton::SkipButton() : LabelStandIn(12, {{"off", 2}, {"on", 3}, {"on_push", 8}}, "footer.skip") {}

RetryButton::RetryButton()
    : LabelStandIn(17, {{"on", 2}, {"tenmetsu", 5}, {"off", 10}, {"off_stay", 17}}, "footer.retry") {}

HowToPanel::HowToPanel() : LabelStandIn(29, {{"stay", 2}, {"pre_on", 3}, {"on", 16}, {"off", 20}}, "how_to") {}

// --- OtherMenuButton ----------------------------------------------------------------

OtherMenuButton::OtherMenuButton() : Clip(12) {
  setLook("footer.sonota");
  label("stay", 1);
  label("off", 6);
  label("oshikomi", 12);
  cues({1, 6, 12});
  place<Button>("sonota_btn", 1, 12, At{}, std::string("footer.sonota_btn"));
  place<Button>("sonota_btn_push", 1, 12, At{}, std::string("footer.sonota_btn_push"));
  place<Button>("close_btn", 1, 12, At{0, -560}, std::string("footer.sonota_close"));
}

void OtherMenuButton::click_close_F() {
  auto& r = gameRoot(*this);
  r.se_F("f_push");
  r.game_joutai = r.mode_i == "tsuujou" ? "tsuujou" : "himitsu";
  at("close_btn").stopListening();
  at("sonota_btn_push").stopListening();
  gotoAndStop("stay");
}

void OtherMenuButton::cue(int frame) {
  switch (frame) {
    case 1:
      at("sonota_btn").listen([this] {
        auto& r = gameRoot(*this);
        r.se_F("f_push");
        r.game_joutai = "sonota";
        at("sonota_btn").stopListening();
        gotoAndStop("oshikomi");
      });
      hold();
      break;
    case 6:
      at("sonota_btn").stopListening();
      at("close_btn").stopListening();
      at("sonota_btn_push").stopListening();
      hold();
      break;
    case 12:
      at("close_btn").listen([this] { click_close_F(); });
      at("sonota_btn_push").listen([this] { click_close_F(); });
      hold();
      break;
  }
}

// --- CapsuleScreen --------------------------------------------------------------------

CapsuleScreen::CapsuleScreen() : Clip(19) {
  setLook("gacha_all");
  label("stay", 2);
  label("on", 11);
  label("off", 19);
  cues({1, 11, 19});
}

void CapsuleScreen::cue(int frame) {
  auto& r = gameRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 11:
      hold();
      break;
    case 19:
      r.gacha_on = false;
      r.game_joutai = r.mode_i == "tsuujou" ? "tsuujou" : "himitsu";
      hold();
      break;
  }
}

// --- hosted panels ------------------------------------------------------------------------

HostedPanel::HostedPanel(const char* look, std::string openState) : Clip(5), openState_(std::move(openState)) {
  setLook(look);
  label("stay", 2);
  label("on", 3);
  cues({1, 3});
  place<Button>("close_btn", 1, 5, At{430, 120}, std::string("panel.close_btn"), Rect{-25, -25, 50, 50});
}

void HostedPanel::cue(int frame) {
  auto& r = gameRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 3:
      r.game_joutai = openState_;
      at("close_btn").listen([this] {
        auto& root = gameRoot(*this);
        root.se_F("f_push");
        root.game_joutai = "sonota";
        at("close_btn").stopListening();
        gotoAndStop("stay");
      });
      hold();
      break;
  }
}

InquiryPanel::InquiryPanel() : HostedPanel("toiawase", "sonota_toiawase") {}

DataTransferPanel::DataTransferPanel() : HostedPanel("hikitsugi", "sonota_hikitsugi") {
  label("page2", 5);
  cues({1, 3, 5});
}

void DataTransferPanel::cue(int frame) {
  if (frame == 5) {
    gameRoot(*this).game_joutai = "sonota_hikitsugi2";
    hold();
    return;
  }
  HostedPanel::cue(frame);
}

}  // namespace velk
