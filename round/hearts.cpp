/*
 * Draws the hero's heart count as clips: heartN is "on" up to heart and "off" up to heart_full.
 * The root's two set operations redraw a whole panel, while damage_F changes a single heart and
 * the count. HeartBlink works beside them, flipping the panel's first heart and the player's own
 * h1 together without touching the count.
 */
#include "round/hearts.h"

#include <algorithm>

#include "round/round_root.h"

namespace velk {

HeartSlot::HeartSlot() : Clip(3) {
  setLook("heart");
  label("no", kNo);
  label("off", kOff);
  label("on", kOn);
}

void stopHearts(Clip& panel) {
  for (auto& c : panel.children())
    if (dynamic_cast<HeartSlot*>(c.get())) c->stop();
}

// --- HeartBlink ---------------------------------------------------------------------

HeartBlink::HeartBlink() : Clip(kFrames) {
  label("stay", 2);
  label("on", 3);
}

void HeartBlink::cue(int frame) {
  auto& r = roundRoot(*this);
  auto both = [&](const char* state) {
    if (Clip* h1 = r.clip().find("all.player.h1")) h1->gotoAndStop(state);
    r.clip().at("yuusha_st.heart1").gotoAndStop(state);
  };
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    // The loop runs from frame 3 to 13, with both hearts empty on 9 and 10 and full again from 11.
    case 9:
      both("off");
      break;
    case 11:
      both("on");
      break;
    case 13:
      gotoAndPlay("on");
      break;
    default: noCue();
  }
}

// --- HeartIcon ----------------------------------------------------------------------

HeartIcon::HeartIcon() : Clip(1) {
  setLook("heart_icon");
}

void HeartIcon::cue(int frame) {
  if (frame != 1) return noCue();
  if (name() != "h") return;
  if (auto* flag = dynamic_cast<HeartFlag*>(parent()); flag && flag->heart == 1) visible = false;
}

// --- the root's heart operations ------------------------------------------------------

void RoundRoot::heart_set_F() {
  RoundRoot& r = *this;
  Clip* panel = r.clip().find("yuusha_st");
  if (!panel) return;
  // Each pass overwrites the one before, so their order matters: with heart_full 4 and heart 2,
  // hearts 1 and 2 end "on", 3 and 4 "off", 5 and 6 "no".
  auto set = [&](int from, int to, const char* state) {
    for (int i = from; i <= to; ++i)
      if (Clip* h = panel->find("heart" + std::to_string(i))) h->gotoAndStop(state);
  };
  set(1, 6, "no");
  set(1, std::min(heart_full, 6), "off");
  set(1, std::min(heart, 6), "on");
}

void RoundRoot::heart_set_himitsu_F() {
  RoundRoot& r = *this;
  // Absent while the secret stage is being set up; the world's status clip
  // draws its hearts when it is built.
  Clip* panel = r.clip().find("all.yuusha_st");
  if (!panel) return;
  // Nothing is set to "no" here: hearts numbered above both counts keep the frame they are on.
  for (int i = 1; i <= std::min(heart_full, 42); ++i)
    if (Clip* h = panel->find("heart" + std::to_string(i))) h->gotoAndStop("off");
  for (int i = 1; i <= std::min(heart, 42); ++i)
    if (Clip* h = panel->find("heart" + std::to_string(i))) h->gotoAndStop("on");
}

void RoundRoot::damage_F(int n) {
  RoundRoot& r = *this;
  if (heart <= 0) return;
  // Must come before the subtraction, since the old count is the number of the last full heart.
  r.clip().at("all.yuusha_st.heart" + std::to_string(heart)).gotoAndStop("off");
  // Clamped, so a hit larger than what is left ends on 0: heart 1 with n 2 gives 0, not -1.
  heart = std::max(0, heart - n);
  r.se_F("damage");
}

void RoundRoot::y_damage_on_F(const std::string& colour) { clip().at("all.yuusha.ppp").gotoAndStop(colour); }

void RoundRoot::y_damage_off_F() { clip().at("all.yuusha.ppp").gotoAndStop("stay"); }

}  // namespace velk
