/*
 * Shows the footer's menu as frames of one button clip. A tap on the closed button sets
 * `game_joutai` to sonota and enters the frame that holds the list; closing works the state out
 * again from `mode_i` and returns to "stay". The list's entries act on the root directly, calling
 * one of its operations or sending another footer clip to its "on" frame. Listeners are attached
 * in cues, so a button answers once the cue of its frame has run.
 */
#include "core/other_menu.h"

#include <functional>

#include "core/core_root.h"
#include "core/footer.h"
#include "core/ui_parts.h"

namespace velk {

namespace {

// The list is laid out in stage pixels: its origin is put back at the
// stage's corner, whatever the button's place in the footer row.
constexpr double kListX = -Footer::kMenuX, kListY = -Footer::kRowY;

const Rect kEntry{-95, -27, 190, 54};
const Rect kLink{-62, -22, 124, 44};

// The screen state of the stage being shown, as closing a menu leaves it.
GameJoutai stageState(const CoreState& r) {
  switch (r.mode_i) {
    case GameMode::tsuujou: return GameJoutai::tsuujou;
    // The menu is open on the title too; closing it leaves the title's state.
    case GameMode::title: return GameJoutai::title_gamen;
    case GameMode::himitsu:
    case GameMode::kyouzon: break;
  }
  return GameJoutai::himitsu;
}

struct Entry {
  const char* name;
  double x, y;
  Rect hit;
};

// The entries that are plain buttons, in reading order: two columns of
// rows, drawn at nine tenths of their looks' size so that five rows fit
// above the links.
constexpr double kCol1 = 135, kCol2 = 345;
constexpr double kEntryScale = 0.9;
constexpr double kRow1 = 204, kRowStep = 54;
// Rows count from 1: row(1) is 204 and row(5) is 204 + 54 * 4 = 420, which keeps the last row
// clear of the links at 496.
constexpr double row(int n) { return kRow1 + kRowStep * (n - 1); }
// Column 1 of row 1 has no entry here: `how_to` takes that place, as a clip with frames of its
// own.
const Entry kEntries[] = {
    {"gacha_btn", kCol2, row(1), kEntry},     {"ranking_btn", kCol1, row(2), kEntry},
    {"zisseiki_btn", kCol2, row(2), kEntry},  {"hikitsugi_btn", kCol1, row(3), kEntry},
    {"uketori_btn", kCol2, row(3), kEntry},   {"toiawase_btn", kCol1, row(4), kEntry},
    {"rebyu_btn", kCol2, row(4), kEntry},     {"kiyaku_btn", kCol1, row(5), kEntry},
    {"quorvith_btn", 100, 496, kLink},        {"tamsu_btn", 240, 496, kLink},
    {"pelinor_btn", 380, 496, kLink},
};

}  // namespace

// --- OtherMenuButton ------------------------------------------------------------------

OtherMenuButton::OtherMenuButton() : Clip(kOshikomi) {
  setLook("footer.sonota");
  label("stay", kStay);
  label("off", kOff);
  label("oshikomi", kOshikomi);
  const Rect row{-44, -38, 88, 76};
  setHitArea(row);
  // Spans frames 1 to 11, so the button is still placed on "off", whose cue looks it up to stop
  // its listening.
  place<Button>("sonota_btn", kStay, kOshikomi - 1, At{}, std::string(), row);
  place<OtherMenuList>("list", kOshikomi, kOshikomi, At{kListX, kListY});
  place<Button>("sonota_btn_push", kOshikomi, kOshikomi, At{}, std::string(), row);
  // A child of this clip and not of the list, so the list's origin is added to give its place in
  // stage pixels, (420, 162).
  place<Button>("close_btn", kOshikomi, kOshikomi, At{kListX + 420, kListY + 162},
                std::string("footer.menu.close_btn"), Rect{-24, -24, 48, 48});
}

void OtherMenuButton::click_close_F() {
  auto& r = coreRoot(*this);
  r.se_F("f_push");
  r.game_joutai = stageState(r);
  // Both buttons are placed on the open frame alone, so they are looked up only while it is the
  // current one.
  if (currentFrame() == kOshikomi) {
    at("close_btn").stopListening();
    at("sonota_btn_push").stopListening();
  }
  gotoAndStop("stay");
}

void OtherMenuButton::cue(int frame) {
  switch (frame) {
    case kStay:
      visible = true;
      at("sonota_btn").listen([this] {
        auto& r = coreRoot(*this);
        r.se_F("f_push");
        r.game_joutai = GameJoutai::sonota;
        // One tap opens the menu once; the cue of "stay" listens again after the menu has closed.
        at("sonota_btn").stopListening();
        gotoAndStop("oshikomi");
      });
      hold();
      break;
    case kOff:
      at("sonota_btn").stopListening();
      visible = false;
      hold();
      break;
    case kOshikomi:
      visible = true;
      at("close_btn").listen([this] { click_close_F(); });
      at("sonota_btn_push").listen([this] { click_close_F(); });
      hold();
      break;
    default: noCue();
  }
}

// --- OtherMenuList ------------------------------------------------------------------------

OtherMenuList::OtherMenuList() : Clip(1) {
  setLook("footer.menu");
  place<HowToButton>("how_to", 1, 1, At{kCol1, row(1), kEntryScale, kEntryScale});
  for (const Entry& e : kEntries) {
    // The hit width tells the two kinds apart: 190 is a menu entry, drawn at 0.9, while a link's
    // 124 keeps full size.
    double scale = e.hit.w == kEntry.w ? kEntryScale : 1.0;
    // The name serves twice, as the child name that the cue looks up and as the end of the look's
    // name, such as "footer.menu.gacha_btn". Renaming an entry therefore means changing all three.
    place<Button>(e.name, 1, 1, At{e.x, e.y, scale, scale}, std::string("footer.menu.") + e.name, e.hit);
  }
  place<SiblingGameButton>("osusume", 1, 1, At{240, 588});
}

void OtherMenuList::cue(int frame) {
  if (frame != 1) return noCue();
  auto& r = coreRoot(*this);
  auto on = [this](const char* name, std::function<void()> fn) { at(name).listen(std::move(fn)); };
  // `r` is itself a reference, so capturing it by reference binds to the root and not to this
  // call's local. The handlers can run after the cue has returned, as long as the root lives.
  on("rebyu_btn", [&r] {
    r.se_F("egg_go");
    r.openWebPage(WebPage::review);
  });
  on("ranking_btn", [&r] {
    r.se_F("egg_go");
    r.showLeaderboard();
  });
  on("zisseiki_btn", [&r] {
    r.se_F("egg_go");
    r.showAchievements();
  });
  on("gacha_btn", [&r] {
    // The menu is closed by its frame alone, without stageState, so the screen state that
    // openCapsuleScreen leaves is not overwritten here.
    r.openCapsuleScreen();
    r.clip().at("footer.sonota").gotoAndStop("stay");
  });
  on("kiyaku_btn", [&r] {
    r.se_F("egg_go");
    r.openWebPage(WebPage::agreement);
  });
  on("toiawase_btn", [&r] {
    r.se_F("egg_go");
    r.clip().at("footer.toiawase").gotoAndStop("on");
  });
  on("hikitsugi_btn", [&r] {
    r.se_F("egg_go");
    r.clip().at("footer.hikitsugi").gotoAndStop("on");
  });
  on("uketori_btn", [&r] {
    r.se_F("egg_go");
    r.clip().at("footer.uketori").gotoAndStop("on");
  });
  on("quorvith_btn", [&r] { r.openWebPage(WebPage::quorvith); });
  on("tamsu_btn", [&r] { r.openWebPage(WebPage::tamsu); });
  on("pelinor_btn", [&r] { r.openWebPage(WebPage::pelinor); });
}

// --- HowToButton ------------------------------------------------------------------------------

HowToButton::HowToButton() : Clip(2) {
  setLook("footer.menu.how_to");
  label("on", 1);
  label("off", 2);
  setHitArea(kEntry);
}

void HowToButton::cue(int frame) {
  if (frame != 1) return noCue();
  auto& r = coreRoot(*this);
  // The mode is read when the cue runs, not at the tap. Outside the normal stage the clip moves to
  // "off" before any listener is attached.
  if (r.mode_i != GameMode::tsuujou) {
    gotoAndStop("off");
    return;
  }
  listen([this] {
    auto& root = coreRoot(*this);
    root.se_F("egg_go");
    root.clip().at("footer.how_to").gotoAndStop("on");
    // The menu closes under the overlay: the screen is the stage's again.
    root.game_joutai = stageState(root);
    root.clip().at("footer.sonota").gotoAndStop("stay");
  });
}

// --- SiblingGameButton ------------------------------------------------------------------------

SiblingGameButton::SiblingGameButton() : Clip(1) {
  place<Button>("panel_btn", 1, 1, At{}, std::string("footer.menu.sibling"), Rect{-190, -34, 380, 68});
}

void SiblingGameButton::cue(int frame) {
  if (frame != 1) return noCue();
  auto& r = coreRoot(*this);
  // Any language other than "ja" gets the "en" address. The choice is kept in `url_`, so a later
  // language change counts only when this cue runs again.
  url_ = r.lang_i == "ja" ? r.storeURL_velkCube_android_ja : r.storeURL_velkCube_android_en;
  at("panel_btn").listen([this] {
    auto& root = coreRoot(*this);
    root.se_F("egg_go");
    root.openUrl(url_);
  });
}

}  // namespace velk
