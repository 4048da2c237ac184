/*
 * Opens and closes the capsule screen over the game. A tap on the coin display's capsule button
 * reaches gacha_on_F, which sets the game state and sends the screen to "on"; that frame shows the
 * machine and the book and moves the world and the panel bar away. The machine's close button
 * reaches gacha_close_F, which puts both back and sends the screen to "off", where the frame rate,
 * the game state and the capsule button are restored.
 */
#include "collection/capsule_screen.h"

#include "collection/capsule_box.h"
#include "collection/capsule_machine.h"
#include "collection/coins.h"
#include "collection/collection_root.h"
#include "collection/picture_book.h"
#include "collection/picture_book_hint.h"
#include "platform/score_panel.h"
#include "runtime/stage.h"

namespace velk {

namespace {

// Turned off while the screen is open, so that it cannot be opened twice, and on again at frame
// 19.
void armCapsuleButton(CollectionRoot& r, bool on) {
  auto* display = dynamic_cast<CoinDisplay*>(r.clip().find("coin_all"));
  if (!display) return;
  if (on) display->armCapsuleButton();
  else display->at("gacha_btn").stopListening();
}

}  // namespace

inline namespace capsule {

CapsuleScreen::CapsuleScreen() : Clip(kFrames) {
  setLook("gacha_all");
  label("stay", 2);
  label("on", 11);
  label("off", 19);
  place<CapsuleMachine>("gacha", 1, kFrames, At{0, 0});
  place<PictureBook>("page", 1, kFrames, At{0, 376});
  place<CapsuleBox>("box", 1, kFrames, At{240, 190});
  place<HintWindow>("hint_w", 1, kFrames);
}

void CapsuleScreen::cue(int frame) {
  auto& r = collectionRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 2:
      visible = false;
      break;
    case 11: {
      visible = true;
      at("page").gotoAndStop("on");
      at("gacha").gotoAndStop("on");
      for (const char* away : {"all", "panel"})
        if (Clip* c = r.clip().find(away)) {
          // The old x is not kept; gacha_close_F asks the root for the rest position instead.
          c->x = -1000;
          c->visible = false;
        }
      stage()->setFrameRate(r.fps_org);
      if (Clip* skip = r.clip().find("footer.f_skip"); skip && skip->currentLabel() == "on_push")
        skip->gotoAndStop("on");
      r.clip().at("footer.retry").gotoAndStop("on");
      break;
    }
    case 19:
      visible = false;
      r.gacha_on = false;
      at("hint_w").gotoAndStop("stay");
      at("page").gotoAndStop("stay");
      at("gacha").gotoAndStop("stay");
      r.gacha_fps_off_F();
      // Opening overwrote game_joutai, so the value to return to is derived from the mode being
      // played.
      r.game_joutai = r.mode_i == GameMode::tsuujou ? GameJoutai::tsuujou : GameJoutai::himitsu;
      armCapsuleButton(r, true);
      break;
    default: noCue();
  }
}

}  // namespace capsule

// --- opening and closing ------------------------------------------------------------------

void CollectionRoot::gacha_on_F() {
  Clip& root = clip();
  game_joutai = GameJoutai::gacha;
  se_F("egg_go");
  root.at("footer.gacha_all").gotoAndStop("on");
  // A share button that stands out steps back and returns modest.
  if (auto* score = root.findAs<ScorePanel>("score_all")) score->capsuleOpened();
  gacha_on = true;
  gacha_fps_on_F();
  armCapsuleButton(*this, false);
  // Only a display inside its "gacha_on" stretch plays the way out; on "stay" there is nothing to
  // withdraw.
  if (Clip* display = root.find("coin_all"); display && display->currentLabel() == "gacha_on")
    display->gotoAndPlay("gacha_off");
}

void CollectionRoot::gacha_close_F() {
  Clip& root = clip();
  if (Clip* all = root.find("all")) {
    all->x = worldRestX();
    all->visible = true;
  }
  if (Clip* panel = root.find("panel")) {
    panel->x = panelBarRestX();
    panel->visible = true;
  }
  // Frame 19 of the screen does the rest of the closing, including gacha_on = false.
  root.at("footer.gacha_all").gotoAndStop("off");
}

}  // namespace velk
