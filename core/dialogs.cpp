#include "core/dialogs.h"

#include "core/game_root.h"
#include "core/letterbox.h"
#include "core/title.h"
#include "core/ui_parts.h"

namespace velk {

namespace {

void mouse(Clip& c, bool on) {
  c.mouseEnabled = on;
  c.mouseChildren = on;
}

}  // namespace

TwoChoiceDialog::TwoChoiceDialog(const char* look, int frames) : Clip(frames) {
  setLook(look);
  label("stay", 2);
  label("on", 7);
  cues({1, 2, 7});
  place<Button>("ok_btn", 1, frames, At{160, 470}, std::string("dialog.ok_btn"), Rect{-70, -30, 140, 60});
  place<Button>("cancel_btn", 1, frames, At{320, 470}, std::string("dialog.cancel_btn"), Rect{-70, -30, 140, 60});
  place<Button>("close_btn", 1, frames, At{420, 300}, std::string("dialog.close_btn"), Rect{-25, -25, 50, 50});
  place<LocalizedLabel>("no_label", 1, frames, At{320, 470}, std::string("dialog.no_label"));
}

void TwoChoiceDialog::arm() {
  mouse(*this, true);
  at("ok_btn").listen([this] { onOk(); });
  at("cancel_btn").listen([this] { closeToStay(); });
  at("close_btn").listen([this] { closeToStay(); });
}

void TwoChoiceDialog::release() {
  at("ok_btn").stopListening();
  at("cancel_btn").stopListening();
  at("close_btn").stopListening();
  mouse(*this, false);
}

void TwoChoiceDialog::closeToStay() {
  gameRoot(*this).se_F("f_push");
  release();
  gotoAndStop("stay");
}

// --- ExitDialog ----------------------------------------------------------------

ExitDialog::ExitDialog() : TwoChoiceDialog("exit_dialog", 7) {}

void ExitDialog::cue(int frame) {
  auto& r = gameRoot(*this);
  switch (frame) {
    case 1:
      letterboxShift(*this, r, ScreenEdge::Bottom);
      mouse(*this, false);
      gotoAndStop("stay");
      break;
    case 2:
      r.game_joutai = "title_gamen";
      break;
    case 7:
      r.game_joutai = "dialog";
      arm();
      break;
  }
}

void ExitDialog::onOk() {
  release();
  auto& quit = gameRoot(*this).env().quit;
  if (quit) quit();
}

// --- ReturnToTitleDialog ----------------------------------------------------------

ReturnToTitleDialog::ReturnToTitleDialog() : TwoChoiceDialog("title_dialog", 8) { label("ok", 8); }

void ReturnToTitleDialog::cue(int frame) {
  auto& r = gameRoot(*this);
  switch (frame) {
    case 1:
      letterboxShift(*this, r, ScreenEdge::Bottom);
      mouse(*this, false);
      gotoAndStop("stay");
      break;
    case 2:
      r.game_joutai = "tsuujou";
      break;
    case 7:
      r.game_joutai = "dialog_title";
      arm();
      break;
  }
}

void ReturnToTitleDialog::onOk() {
  auto& r = gameRoot(*this);
  r.se_F("egg_go");
  release();
  r.skip_off_F();
  r.at("maku").gotoAndPlay("on_back");
  gotoAndStop("ok");
}

// --- MessageDialog ---------------------------------------------------------------

MessageDialog::MessageDialog() : Clip(15) {
  setLook("error_dialog");
  label("stay", 2);
  label("on", 15);
  cues({1, 15});
  place<PlainText>("error_txt", 1, 15, At{60, 330}, std::string(), 22.0, 0xff303030u);
  place<Button>("ok_btn", 1, 15, At{240, 470}, std::string("dialog.ok_btn"), Rect{-70, -30, 140, 60});
  place<Button>("close_btn", 1, 15, At{420, 300}, std::string("dialog.close_btn"), Rect{-25, -25, 50, 50});
}

void MessageDialog::release() {
  at("ok_btn").stopListening();
  at("close_btn").stopListening();
  mouse(*this, false);
}

void MessageDialog::cue(int frame) {
  switch (frame) {
    case 1:
      mouse(*this, false);
      gotoAndStop("stay");
      break;
    case 15:
      mouse(*this, true);
      at("ok_btn").listen([this] {
        gameRoot(*this).se_F("egg_go");
        release();
        gotoAndStop("stay");
      });
      at("close_btn").listen([this] {
        gameRoot(*this).se_F("f_push");
        release();
        gotoAndStop("stay");
      });
      break;
  }
}

}  // namespace velk
