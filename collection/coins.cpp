/*
 * Awards coins and shows the purse. coin_get_F hands an amount, a kind and a caller to the reward
 * panel, whose number window and spinning coin look up to the panel for them. For an ordinary
 * award the panel adds the coins and holds until the coin has finished its turns and sends it to
 * "owari", where the caller may resume. A "tweet" award draws its own amount, books it at once and
 * then waits for a tap. The coin display mirrors the purse and carries the button that opens the
 * capsule screen.
 */
#include "collection/coins.h"

#include <algorithm>

#include "collection/collection_root.h"
#include "core/letterbox.h"
#include "core/ui_parts.h"
#include "runtime/stage.h"

namespace velk {

namespace {

// Climbs the whole parent chain because the coin sits two levels below the panel, inside `coin_w`.
// Null when there is no panel above.
CoinGetPanel* owningPanel(Clip& c) {
  for (Clip* p = c.parent(); p; p = p->parent())
    if (auto* panel = dynamic_cast<CoinGetPanel*>(p)) return panel;
  return nullptr;
}

}  // namespace

// --- the purse -------------------------------------------------------------------

void CollectionRoot::coin_get_F(unsigned amount, const std::string& kind, Clip& caller) {
  auto* panel = dynamic_cast<CoinGetPanel*>(clip().find("coin_get_panel"));
  if (!panel) return;
  // Set before the panel plays, since the window and the coin read these fields in their own cues.
  panel->coin_i = amount;
  panel->mc = caller.handle();
  panel->shichu = kind;
  panel->gotoAndPlay(kind == "tweet" ? "on_tweet" : "on");
}

void CollectionRoot::coin_zou_F(int amount) {
  // The sum is signed and wider than the purse: 3 coins less 5 give -2, stored as 0, where
  // unsigned arithmetic would wrap to a huge number.
  long long purse = static_cast<long long>(local_G_coin_i) + amount;
  local_G_coin_i = static_cast<unsigned>(std::max(0LL, purse));
  save_F(S_iroiro, "G_coin_i", int64_t{local_G_coin_i});
  if (auto* display = dynamic_cast<CoinDisplay*>(clip().find("coin_all"))) display->showPurse();
}

// --- CoinGetPanel ---------------------------------------------------------------------

CoinGetPanel::CoinGetPanel() : Clip(kFrames) {
  setLook("coin_get_panel");
  label("stay", 2);
  label("on", 3);
  label("owari", 15);
  label("on_tweet", 25);
  place<CoinRoulette>("coin_w", 3, kFrames, At{240, 380});
  place<Button>("kakutei_btn", 1, kFrames, At{240, 520}, std::string("coin_get_panel.kakutei_btn"),
                Rect{-80, -30, 160, 60});
}

void CoinGetPanel::setMouse(bool on) {
  mouseEnabled = on;
  mouseChildren = on;
}

void CoinGetPanel::cue(int frame) {
  auto& r = collectionRoot(*this);
  switch (frame) {
    case 1:
      letterboxShift(*this, r, ScreenEdge::Bottom);
      setMouse(false);
      gotoAndStop("stay");
      break;
    case 7:
      r.se_F("coin_get");
      break;
    case 11:
      // The panel waits here until SpinningCoin sends it to "owari"; the coins are already booked
      // by then.
      hold();
      r.coin_zou_F(static_cast<int>(coin_i));
      break;
    case 24:
      if (resumesCaller())
        if (Clip* caller = mc.get()) caller->play();
      gotoAndStop("stay");
      break;
    case 31:
      // The cast cuts the fraction off: a random value of 0.5 gives 2.5 and so 2 coins. Values
      // from 0 to just below 1 give 1, 2 or 3.
      coin_i = static_cast<unsigned>(stage()->random().next() * 3 + 1);
      // Booked and saved before the tap, so the roulette decides nothing. The display follows only
      // at frame 36.
      r.local_G_coin_i += coin_i;
      r.save_F(r.S_iroiro, "G_coin_i", int64_t{r.local_G_coin_i});
      break;
    case 35: {
      hold();
      setMouse(true);
      Clip& button = at("kakutei_btn");
      // The listener removes itself first, so one tap counts. Window and coin are halted
      // separately, then play() releases the hold and leads to frame 36.
      button.listen([this, &button] {
        button.stopListening();
        setMouse(false);
        Clip& window = at("coin_w");
        window.stop();
        window.at("coin").gotoAndStop("stay");
        play();
      });
      break;
    }
    case 36: {
      r.se_F("coin_get");
      // The roulette may have stopped on another digit, so the amount really drawn replaces it.
      if (auto* n = at("coin_w").atAs<TextField>("n_txt")) n->text = std::to_string(coin_i);
      if (auto* display = r.clip().atAs<CoinDisplay>("coin_all")) display->showPurse();
      break;
    }
    case 44:
      gotoAndStop("stay");
      break;
    default: noCue();
  }
}

// --- CoinRoulette ------------------------------------------------------------------------

CoinRoulette::CoinRoulette() : Clip(4) {
  setLook("coin_get_panel.window");
  place<PlainText>("n_txt", 1, 4, At{40, -20}, std::string(), 40.0, 0xff402000u, TextField::Align::Centre);
  place<SpinningCoin>("coin", 1, 4, At{-40, 0});
}

// For "tweet" the frames run 1, 2, 3 and frame 4 jumps back, so the digits cycle until the panel
// stops the window. Any other kind holds on frame 1 with the fixed amount, or 0 without a panel.
void CoinRoulette::cue(int frame) {
  auto* n = atAs<TextField>("n_txt");
  switch (frame) {
    case 1: {
      CoinGetPanel* panel = owningPanel(*this);
      if (panel && panel->shichu == "tweet") {
        if (n) n->text = "1";
      } else {
        hold();
        if (n) n->text = std::to_string(panel ? panel->coin_i : 0);
      }
      break;
    }
    case 2:
      if (n) n->text = "2";
      break;
    case 3:
      if (n) n->text = "3";
      break;
    case 4:
      gotoAndPlay(1);
      break;
    default: noCue();
  }
}

// --- SpinningCoin ----------------------------------------------------------------------------

SpinningCoin::SpinningCoin() : Clip(12) {
  setLook("coin");
  label("on", 2);
  label("stay", 12);
}

void SpinningCoin::cue(int frame) {
  switch (frame) {
    case 1:
      kurukuru_i = 0;
      gotoAndPlay("on");
      break;
    case 11: {
      CoinGetPanel* panel = owningPanel(*this);
      bool tweet = panel && panel->shichu == "tweet";
      // Counts finished turns. An ordinary award replays after turns 1 to 3 and ends on the 4th. A
      // "tweet" coin turns until it is stopped from outside, and the guard keeps its counter from
      // passing 5.
      if (kurukuru_i <= kurukuru_max) ++kurukuru_i;
      if (kurukuru_i < kurukuru_max || tweet) {
        gotoAndPlay("on");
      } else {
        // This is what releases the panel from its hold at frame 11.
        if (panel) panel->gotoAndPlay("owari");
        gotoAndStop("stay");
      }
      break;
    }
    default: noCue();
  }
}

// --- CoinDisplay --------------------------------------------------------------------------------

CoinDisplay::CoinDisplay() : Clip(45) {
  setLook("coin_all");
  label("stay", 5);
  label("gacha_on", 6);
  label("gacha_off", 32);
  label("off", 45);
  place<PlainText>("coin_i_txt", 1, 45, At{70, 14}, std::string(), 24.0, 0xff5a5a5au);
  place<PlainText>("batsu_txt", 1, 45, At{48, 14}, std::string("×"), 24.0, 0xff5a5a5au);
  place<Button>("gacha_btn", 1, 45, At{24, 28}, std::string("coin_all.gacha_btn"), Rect{-22, -22, 44, 44});
  place<CapsuleIcon>("gacha", 1, 45, At{24, 28});
}

void CoinDisplay::showPurse() {
  if (auto* t = atAs<TextField>("coin_i_txt")) t->text = std::to_string(collectionRoot(*this).local_G_coin_i);
}

void CoinDisplay::armCapsuleButton() {
  // Opening the screen also puts four footer items back to "stay".
  at("gacha_btn").listen([this] {
    auto& root = collectionRoot(*this);
    root.gacha_on_F();
    for (const char* item : {"footer.toiawase", "footer.hikitsugi", "footer.how_to", "footer.sonota"})
      root.clip().at(item).gotoAndStop("stay");
  });
}

void CoinDisplay::setTextColour(uint32_t rgb) {
  // The top byte is forced to opaque whatever the caller passes: 0x123456 becomes 0xff123456.
  for (const char* name : {"coin_i_txt", "batsu_txt"})
    if (auto* t = atAs<TextField>(name)) t->color = 0xff000000u | (rgb & 0xffffffu);
}

void CoinDisplay::cue(int frame) {
  auto& r = collectionRoot(*this);
  switch (frame) {
    case 1:
      showPurse();
      gotoAndStop("stay");
      break;
    case 5: {
      if (!r.CoinGetLiquid) {
        r.CoinGetLiquid = true;
        // The display lives through every stage: it moves to the screen
        // corner once, however often the title clears the flag.
        if (!shifted_) {
          letterboxShift(*this, r, ScreenEdge::TopLeft);
          shifted_ = true;
        }
      }
      // Armed on each entry to "stay"; while the capsule screen is open, gacha_on_F takes the
      // listener away, and closing sets it again.
      armCapsuleButton();
      showPurse();
      at("coin_i_txt").mouseEnabled = false;
      at("batsu_txt").mouseEnabled = false;
      break;
    }
    case 31:
      // The display rests at the end of "gacha_on" with the icon looping, until gacha_on_F plays
      // "gacha_off".
      hold();
      at("gacha").gotoAndPlay("on");
      break;
    case 44:
      gotoAndStop("off");
      break;
    default: noCue();
  }
}

// --- CapsuleIcon ------------------------------------------------------------------------------

CapsuleIcon::CapsuleIcon() : Clip(47) {
  setLook("coin_all.capsule");
  label("on", 2);
}

// The icon waits on frame 1 until the display plays it from "on", then loops from 2 to 47. It
// shares its place with `gacha_btn`, so it takes no mouse input itself.
void CapsuleIcon::cue(int frame) {
  switch (frame) {
    case 1:
      hold();
      mouseEnabled = false;
      mouseChildren = false;
      break;
    case 47:
      gotoAndPlay("on");
      break;
    default: noCue();
  }
}

}  // namespace velk
