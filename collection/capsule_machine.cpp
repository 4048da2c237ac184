/*
 * Runs the capsule machine: its backdrop, its open arrow and the tap that starts a draw. Entering
 * "on" arms the close button, writes the picture count and, with coins in the store, plays the
 * arrow. The arrow arms the open button through its parent machine. A tap then runs startDraw,
 * which locks the inputs, marks the draw as running on the root and plays the arrow and the
 * capsule box from "open". The backdrop picks its state from the same picture count and unlocks an
 * achievement when a state's frame is entered.
 */
#include "collection/capsule_machine.h"

#include "collection/collection_root.h"
#include "collection/picture_book.h"
#include "core/ui_parts.h"
#include "runtime/stage.h"

namespace velk {

namespace {

struct BackdropState {
  const char* label;
  int frame;
  const char* achievement;
};
// The frame cue looks its frame up here, so labels and unlocks cannot drift apart. A null
// achievement, as for "h0", unlocks nothing.
constexpr BackdropState kBackdrop[] = {
    {"h0", 2, nullptr},
    {"h1", 15, "achievement_gacha_10"},
    {"h2", 21, "achievement_gacha_20"},
    {"h3", 26, "achievement_gacha_30"},
    {"h4", 31, "achievement_gacha_40"},
    {"h5", 36, "achievement_gacha_50"},
    {"h6", 41, "achievement_gacha_60"},
    {"h7", 46, "achievement_gacha_70"},
    {"h8", 51, "achievement_gacha_80"},
    {"h9", 56, "achievement_gacha_90"},
    {"h10", 61, "achievement_gacha_100"},
};

}  // namespace

// --- CapsuleBackdrop ------------------------------------------------------------

CapsuleBackdrop::CapsuleBackdrop() : Clip(kFrames) {
  setLook("capsule.haikei");
  for (const auto& s : kBackdrop) label(s.label, s.frame);
  mouseEnabled = false;
  mouseChildren = false;
}

// Below 100 the integer division picks the ten: 37 pictures give "h3". At 100 the side-path count
// is refreshed first, because wakimichi_nokori may be stale.
std::string CapsuleBackdrop::stateFor(CollectionRoot& r) {
  if (r.local_G_get_i < 100) return "h" + std::to_string(r.local_G_get_i / 10);
  r.wakimichi_check_F();
  return r.wakimichi_nokori > 0 ? "h9" : "h10";
}

void CapsuleBackdrop::enterState(CollectionRoot& r) {
  const std::string state = stateFor(r);
  // A goto to the frame it stands on would enter nothing.
  if (currentFrame() == frameOf(state)) gotoAndStop("h0");
  gotoAndStop(state);
}

// Frame 1 only redirects to the current state; the unlock happens in the cue of the frame it lands
// on.
void CapsuleBackdrop::cue(int frame) {
  auto& r = collectionRoot(*this);
  if (frame == 1) {
    gotoAndStop(stateFor(r));
    return;
  }
  bool unlocks = false;
  for (const auto& s : kBackdrop)
    if (s.frame == frame && s.achievement) {
      r.GameService_UnlockAchievement(s.achievement);
      unlocks = true;
    }
  if (!unlocks) noCue();
}

// --- OpenArrow -----------------------------------------------------------------------

OpenArrow::OpenArrow() : Clip(kFrames) {
  setLook("capsule.yazirushi");
  label("stay", 2);
  label("on", 3);
  label("be", 8);
  label("open", 44);
  place<Button>("open_btn", 1, kFrames, At{}, std::string("capsule.open_btn"), Rect{-70, -60, 140, 120});
}

void OpenArrow::cue(int frame) {
  auto& r = collectionRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    // Both ways of leaving the arrow idle, the first cue and the end of "open" at 56, land here
    // and so disarm the button.
    case 2:
      // Withdrawn (after a draw, or with the machine closed): nothing armed.
      at("open_btn").stopListening();
      r.gacha_open_ready = false;
      break;
    case 7:
      // The tap must start the machine's draw, so the machine sets the listener. Under another
      // kind of parent only the flag is set.
      if (auto* machine = dynamic_cast<CapsuleMachine*>(parent())) machine->armOpen();
      r.gacha_open_ready = true;
      break;
    case 43:
      gotoAndPlay("be");
      break;
    case 56:
      gotoAndStop("stay");
      break;
    default: noCue();
  }
}

// --- CapsuleMachine ----------------------------------------------------------------------

CapsuleMachine::CapsuleMachine() : Clip(kFrames) {
  label("stay", 2);
  label("on", 7);
  label("off", 17);
  place<CapsuleBackdrop>("haikei", 7, kFrames);
  place<Picture>("body", 7, kFrames, At{240, 190}, std::string("capsule.machine"));
  place<PlainText>("get_i", 1, kFrames, At{420, 274}, std::string("0"), 26.0, 0xff4e342eu, TextField::Align::Right);
  place<Button>("close_btn", 1, kFrames, At{440, 186}, std::string("capsule.close_btn"), Rect{-28, -28, 56, 56});
  place<OpenArrow>("yazirushi", 1, kFrames, At{240, 250});
}

void CapsuleMachine::armClose() {
  // The listener removes itself before closing, so a second tap cannot close the screen twice.
  at("close_btn").listen([this] {
    auto& r = collectionRoot(*this);
    disarmClose();
    r.se_F("f_push");
    r.gacha_close_F();
  });
}

void CapsuleMachine::disarmClose() { at("close_btn").stopListening(); }

void CapsuleMachine::armOpen() {
  at("yazirushi").at("open_btn").listen([this] { startDraw(); });
}

void CapsuleMachine::disarmOpen() { at("yazirushi").at("open_btn").stopListening(); }

void CapsuleMachine::startDraw() {
  auto& r = collectionRoot(*this);
  // Disarmed before anything else, so that one tap starts one draw.
  disarmOpen();
  if (auto* book = dynamic_cast<PictureBook*>(parent() ? parent()->child("page") : nullptr)) {
    // A duplicate display still showing is put back before the book stops taking input;
    // hamekomi_owari_F arms the book again.
    if (book->daburi_state) book->daburi_org_F();
    book->disarmInput();
  }
  // Frame 17 disarms the close button, so the screen cannot be closed by it in mid-draw.
  gotoAndStop("off");
  r.gacha_open_ready = false;
  r.gacha_chu = true;
  // The back key leaves a running draw alone from its first frame on.
  r.game_joutai = GameJoutai::gacha_now;
  r.tweet_off_F();
  at("yazirushi").gotoAndPlay("open");
  if (parent()) parent()->at("box").gotoAndPlay("open");
}

void CapsuleMachine::cue(int frame) {
  auto& r = collectionRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 2:
      disarmClose();
      at("yazirushi").gotoAndStop("stay");
      break;
    case 7:
      armClose();
      if (auto* t = atAs<TextField>("get_i")) t->text = std::to_string(r.local_G_get_i);
      hold();
      // This reads the stored coin count, not the purse in memory. With no store or no coins the
      // arrow stays on "stay" and no draw can start.
      if (r.S_iroiro && r.S_iroiro->getInt("G_coin_i") > 0) at("yazirushi").gotoAndPlay("on");
      break;
    case 17:
      disarmClose();
      break;
    default: noCue();
  }
}

}  // namespace velk
