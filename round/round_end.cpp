/*
 * Runs the new-order banner, the finale arrow, the footer's end state and the retry. Both clips
 * rest on "stay" until sent to "on", and hand control on from their last frame: the banner through
 * a coin award, the arrow by playing the panel bar. The retry clears the placement record and
 * sends the curtain `maku` to "retry".
 */
#include "round/round_end.h"

#include "round/round_root.h"
#include "round/round_util.h"
#include "runtime/stage.h"

namespace velk {

// --- NewOrderBanner -----------------------------------------------------------------

NewOrderBanner::NewOrderBanner() : Clip(kFrames) {
  setLook("new_order");
  label("stay", 2);
  label("on", 3);
  placeWith("coin", 3, kFrames, At{0, 24}, [] {
    auto c = std::make_unique<Picture>("new_order.coin");
    c->mouseEnabled = false;
    return c;
  });
}

void NewOrderBanner::cue(int frame) {
  auto& r = roundRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 19:
      r.se_F("new_order");
      break;
    case 29:
      hold();
      // The bar, not this banner, is passed as the caller, since the bar is what has to resume
      // after the award. With no parent no coin is given.
      if (Clip* bar = parent()) r.coin_get_F(1, "new_order", *bar);
      break;
    default: noCue();
  }
}

// --- FinaleArrow --------------------------------------------------------------------

FinaleArrow::FinaleArrow() : Clip(kFrames) {
  setLook("finale_arrow");
  label("stay", 2);
  label("on", 3);
}

void FinaleArrow::cue(int frame) {
  auto& r = roundRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 7:
      r.se_F("tenmetsu_on");
      break;
    case 20:
      r.se_F("tenmetsu_off");
      break;
    case 24:
      r.clip().at("panel").play();
      gotoAndStop("stay");
      break;
    default: noCue();
  }
}

// --- the end-of-round footer and the retry --------------------------------------------

void RoundRoot::omake_on_F() {
  RoundRoot& r = *this;
  r.skip_off_F();
  // cong_kara is read here and cleared at the end, so it can hold the retry at "off" for one call
  // only.
  if (r.cong_lvl() == 0 && r.cong_kara)
    r.clip().at("footer.retry").gotoAndStop("off");
  else
    r.clip().at("footer.retry").gotoAndStop("tenmetsu");
  r.tweet_on_F("hakkiri");
  if (r.purse() > 0) r.clip().at("coin_all").gotoAndPlay("gacha_on");
  r.cong_kara = false;
}

void RoundRoot::retry_F() {
  RoundRoot& r = *this;
  r.stop_all_sounds_F();
  r.se_F("f_push");
  r.bgm_F("lvl0");

  r.clip().at("footer.f_skip").gotoAndStop("off");
  panel_zumi_i = 0;
  r.junban.clear();
  r.tweet_off_F();
  Clip* bar = r.clip().find("panel");  // the coexistence stage has none
  if (bar) bar->at("new_order").gotoAndStop("stay");

  r.clip().at("maku").gotoAndPlay("retry");

  r.fps_i = r.fps_org;
  if (r.clip().stage()) r.clip().stage()->setFrameRate(r.fps_org);

  // ppp still holds the finished round's placements: with panel_i 8 and three slots placed, the
  // other five are locked. Resetting ppp before this loop would lock the placed ones too.
  if (bar)
    for (int k = 1; k <= static_cast<int>(r.panel_i); ++k)
      if (r.ppp(k) == 1) bar->at(slotName(k)).gotoAndStop("kinshi");

  r.clip().at("footer.retry").gotoAndStop("off");
}

}  // namespace velk
