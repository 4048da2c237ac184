/*
 * Builds the status panel's texts, hearts and item pictures, and keeps its four numbers in step
 * with the root's. st_set_F changes a value on the root first and then copies it to the text named
 * after the kind, so the value is updated even when the panel is absent.
 */
#include "round/hero_status.h"

#include "round/round_root.h"
#include "core/letterbox.h"
#include "core/ui_parts.h"
#include "round/hearts.h"
#include "runtime/stage.h"

namespace velk {

HeroStatusPanel::HeroStatusPanel() : Clip(1) {
  setLook("yuusha_st");
  const char* texts[] = {"lvl_txt", "kougeki_txt", "bougyo_txt", "coin_txt"};
  for (int i = 0; i < 4; ++i)
    place<PlainText>(texts[i], 1, 1, At{70.0 + 110 * i, 20}, std::string(), 18.0, 0xff202020u);
  // Hearts stand 26 apart, from x = 20 for heart1 to 150 for heart6.
  for (int i = 1; i <= 6; ++i) place<HeartSlot>("heart" + std::to_string(i), 1, 1, At{20.0 + 26 * (i - 1), 50});
  for (int i = 1; i <= 3; ++i)
    // Below the numbers, clear of "守 MAX" and the purse.
    placeWith("item" + std::to_string(i), 1, 1, At{360.0 + 34 * (i - 1), 58, 0.85, 0.85},
              [i] { return std::make_unique<Picture>("yuusha_st.item" + std::to_string(i)); });
}

void HeroStatusPanel::cue(int frame) {
  if (frame != 1) return noCue();
  letterboxShift(*this, roundRoot(*this), ScreenEdge::Bottom);
  stopHearts(*this);
}

// --- the root's status operation --------------------------------------------------------

void RoundRoot::st_set_F(const std::string& kind, int delta) {
  RoundRoot& r = *this;
  std::string shown;
  if (kind == "lvl") {
    lvl_i.raise(delta);
    shown = lvl_i.text();
  } else if (kind == "kougeki") {
    kougeki_i += delta;
    shown = std::to_string(kougeki_i);
  } else if (kind == "bougyo") {
    bougyo_i += delta;
    shown = std::to_string(bougyo_i);
  } else if (kind == "coin") {
    coin_i += delta;
    shown = std::to_string(coin_i);
  } else {
    // An unknown kind is traced when there is a stage and changes neither a value nor a text.
    if (r.clip().stage()) r.clip().stage()->diagnostics().trace("st_set_F: no status \"" + kind + "\"");
    return;
  }
  if (auto* t = dynamic_cast<TextField*>(r.clip().find("yuusha_st." + kind + "_txt"))) t->text = shown;
}

// Passing 0 adds nothing to the plain counters, so their texts are rewritten from the current
// values.
void RoundRoot::st_set_F() {
  for (const char* kind : {"lvl", "kougeki", "bougyo", "coin"}) st_set_F(kind, 0);
}

}  // namespace velk
