/*
 * Runs the dialogs as short timelines that rest hidden and untouchable on "stay". Sending one to
 * "on" shows it and attaches its button handlers; a handler detaches them all again before the
 * dialog moves on. The two-choice dialogs share this cycle through their base and differ in their
 * OK action and in the game_joutai they set when open and at rest. MessageDialog has its own copy
 * of the cycle and leaves game_joutai alone.
 */
#include "core/dialogs.h"

#include "core/core_root.h"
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
  label("on", kOn);
  // The buttons exist while the dialog is open only: they end with it.
  place<Button>("ok_btn", kOn, kOn, At{160, 470}, std::string("dialog.ok_btn"), Rect{-70, -30, 140, 60});
  place<Button>("cancel_btn", kOn, kOn, At{320, 470}, std::string("dialog.cancel_btn"), Rect{-70, -30, 140, 60});
  place<LocalizedLabel>("no_label", kOn, kOn, At{320, 470}, std::string("dialog.no_label"));
  place<Button>("close_btn", kOn, kOn, At{420, 300}, std::string("dialog.close_btn"), Rect{-25, -25, 50, 50});
}

void TwoChoiceDialog::shown(bool on) {
  visible = on;
  mouse(*this, on);
}

// Call this on frame kOn only, the one frame for which the three buttons are placed.
void TwoChoiceDialog::arm() {
  shown(true);
  at("ok_btn").listen([this] { onOk(); });
  at("cancel_btn").listen([this] { closeToStay(); });
  at("close_btn").listen([this] { closeToStay(); });
}

// Has to run before the jump away from kOn, while the buttons still exist. The dialog stays
// visible; hiding it is left to the cue of the frame it goes to.
void TwoChoiceDialog::release() {
  at("ok_btn").stopListening();
  at("cancel_btn").stopListening();
  at("close_btn").stopListening();
  mouse(*this, false);
}

void TwoChoiceDialog::closeToStay() {
  coreRoot(*this).se_F("f_push");
  release();
  gotoAndStop("stay");
}

// --- ExitDialog ----------------------------------------------------------------

ExitDialog::ExitDialog() : TwoChoiceDialog("exit_dialog", 7) {}

void ExitDialog::cue(int frame) {
  auto& r = coreRoot(*this);
  switch (frame) {
    case 1:
      // Closing returns to frame 2, not to this one, so the shift is not applied again each time.
      letterboxShift(*this, r, ScreenEdge::Bottom);
      shown(false);
      gotoAndStop("stay");
      break;
    case 2:
      shown(false);
      // The first cue also leads here, so the state is set once at the start as well as after each
      // closing.
      r.game_joutai = GameJoutai::title_gamen;
      break;
    case kOn:
      r.game_joutai = GameJoutai::dialog;
      arm();
      break;
    default: noCue();
  }
}

void ExitDialog::onOk() {
  // With the handlers gone, a second tap cannot ask to quit again.
  release();
  coreRoot(*this).quitGame();
}

// --- ReturnToTitleDialog ----------------------------------------------------------

ReturnToTitleDialog::ReturnToTitleDialog() : TwoChoiceDialog("title_dialog", kOk) {
  label("ok", kOk);
}

void ReturnToTitleDialog::cue(int frame) {
  auto& r = coreRoot(*this);
  switch (frame) {
    case 1:
      letterboxShift(*this, r, ScreenEdge::Bottom);
      shown(false);
      gotoAndStop("stay");
      break;
    case 2:
      shown(false);
      r.game_joutai = GameJoutai::tsuujou;
      break;
    case kOn:
      r.game_joutai = GameJoutai::dialog_title;
      arm();
      break;
    case kOk:
      // The curtain takes the game to the title; the screen state is its.
      shown(false);
      break;
    default: noCue();
  }
}

void ReturnToTitleDialog::onOk() {
  auto& r = coreRoot(*this);
  r.se_F("egg_go");
  release();
  // Ends a pressed skip first, so that the curtain plays at fps_org and not at the fast-forward
  // rate.
  r.skip_off_F();
  r.clip().at("maku").gotoAndPlay("on_back");
  // On "stay" the cue would set game_joutai to tsuujou while the curtain is already running, and
  // it would hold until the curtain's cue at 102 sets kinshi.
  gotoAndStop("ok");
}

// --- MessageDialog ---------------------------------------------------------------

MessageDialog::MessageDialog() : Clip(kOn) {
  setLook("error_dialog");
  label("stay", 2);
  label("on", kOn);
  // Present from frame 1, unlike the buttons, so a caller can set the text before opening the
  // dialog. A width of 340 from x 70 centres it on 240, in line with the OK button.
  placeWith("error_txt", 1, kOn, At{70, 340}, [] {
    auto t = std::make_unique<PlainText>(std::string(), 20.0, 0xff303030u, TextField::Align::Centre);
    t->width = 340;
    return t;
  });
  place<Button>("ok_btn", kOn, kOn, At{240, 470}, std::string("dialog.ok_message"), Rect{-70, -30, 140, 60});
  place<Button>("close_btn", kOn, kOn, At{420, 300}, std::string("dialog.close_btn"), Rect{-25, -25, 50, 50});
}

void MessageDialog::release() {
  at("ok_btn").stopListening();
  at("close_btn").stopListening();
  mouse(*this, false);
}

void MessageDialog::cue(int frame) {
  switch (frame) {
    case 1:
      visible = false;
      mouse(*this, false);
      gotoAndStop("stay");
      break;
    case 2:
      visible = false;
      mouse(*this, false);
      break;
    case kOn:
      visible = true;
      mouse(*this, true);
      // Both buttons just close the message and differ only in their sound; the caller is not told
      // which one was used.
      at("ok_btn").listen([this] {
        coreRoot(*this).se_F("egg_go");
        release();
        gotoAndStop("stay");
      });
      at("close_btn").listen([this] {
        coreRoot(*this).se_F("f_push");
        release();
        gotoAndStop("stay");
      });
      break;
    default: noCue();
  }
}

}  // namespace velk
