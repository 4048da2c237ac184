/*
 * Builds the title clips, whose constructors place the children and whose first cue does what
 * needs the root: picking a language frame, wiring links, filling in the version, shifting the
 * group. TitleLowerGroup places the other clips as its children, so moving it moves them all.
 */
#include "core/title.h"

#include "core/core_root.h"
#include "core/letterbox.h"
#include "core/ui_parts.h"

namespace velk {

LocalizedLabel::LocalizedLabel(std::string look) : Clip(3) {
  setLook(std::move(look));
  label("ja", 2);
  label("en", 3);
  mouseEnabled = false;
  mouseChildren = false;
}

void LocalizedLabel::cue(int frame) {
  // Frame 1 is just a switch; the clip rests on frame 2 or 3, and any language but "ja" ends on
  // "en".
  if (frame == 1) gotoAndStop(coreRoot(*this).lang_i == "ja" ? "ja" : "en");
  else noCue();
}

TitleLogos::TitleLogos() : Clip(3) {
  label("ja", 2);
  label("en", 3);
  place<Button>("logo_pelinor", 1, 3, At{-150, 0}, std::string("title.logo_pelinor"), Rect{-60, -30, 120, 60});
  place<Button>("logo_tamsu", 1, 3, At{0, 0}, std::string("title.logo_tamsu"), Rect{-60, -30, 120, 60});
  place<Button>("logo_quorvith", 1, 3, At{150, 0}, std::string("title.logo_quorvith"), Rect{-60, -30, 120, 60});
}

void TitleLogos::cue(int frame) {
  if (frame != 1) return noCue();
  auto& r = coreRoot(*this);
  // This goes to "ja" whatever the language is. The buttons span frames 1 to 3, so they are still
  // there to be given their handlers.
  gotoAndStop("ja");
  at("logo_pelinor").listen([&r] { r.openWebPage(WebPage::pelinor); });
  at("logo_tamsu").listen([&r] { r.openWebPage(WebPage::tamsu); });
  at("logo_quorvith").listen([&r] { r.openWebPage(WebPage::quorvith); });
}

VersionLabel::VersionLabel() : Clip(1) {
  place<PlainText>("ver_txt", 1, 1, At{}, std::string(), 14.0, 0xff263238u, TextField::Align::Right);
}

void VersionLabel::cue(int frame) {
  if (frame != 1) return noCue();
  // A missing or differently typed child gives null and leaves the text alone.
  if (auto* t = atAs<TextField>("ver_txt"))
    t->text = "Version: " + coreRoot(*this).applicationVersion();
}

MakerLogo::MakerLogo() : Clip(1) {
  setLook("title.maker_logo");
  mouseEnabled = false;
  mouseChildren = false;
}

TitleLowerGroup::TitleLowerGroup() : Clip(1) {
  // Everything sits above the footer row (the bottom 88 pixels).
  place<LocalizedLabel>("tap_label", 1, 1, At{240, -210}, std::string("title.tap_to_start"));
  place<TitleLogos>("logos", 1, 1, At{240, -150});
  place<MakerLogo>("maker", 1, 1, At{240, -106});
  place<VersionLabel>("ver", 1, 1, At{470, -116});
}

void TitleLowerGroup::cue(int frame) {
  if (frame == 1) letterboxShift(*this, coreRoot(*this), ScreenEdge::Bottom);
  else noCue();
}

}  // namespace velk
