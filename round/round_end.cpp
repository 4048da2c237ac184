#include "round/round_end.h"

#include "collection/coins.h"
#include "core/game_root.h"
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
  auto& r = gameRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 19:
      r.se_F("new_order");
      break;
    case 29:
      hold();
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
  auto& r = gameRoot(*this);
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
      r.at("panel").play();
      gotoAndStop("stay");
      break;
    default: noCue();
  }
}

// --- the end-of-round footer and the retry --------------------------------------------

void RoundState::omake_on_F() {
  GameRoot& r = self();
  r.skip_off_F();
  if (r.cong_lvl() == 0 && r.cong_kara)
    r.at("footer.retry").gotoAndStop("off");
  else
    r.at("footer.retry").gotoAndStop("tenmetsu");
  r.tweet_on_F("hakkiri");
  if (r.local_G_coin_i > 0) r.at("coin_all").gotoAndPlay("gacha_on");
  r.cong_kara = false;
}

void RoundState::retry_F() {
  GameRoot& r = self();
  r.stop_all_sounds_F();
  r.se_F("f_push");
  r.bgm_F("lvl0");

  r.at("footer.f_skip").gotoAndStop("off");
  panel_zumi_i = 0;
  r.junban.clear();
  r.tweet_off_F();
  Clip* bar = r.find("panel");  // the coexistence stage has none
  if (bar) bar->at("new_order").gotoAndStop("stay");

  r.at("maku").gotoAndPlay("retry");

  r.fps_i = r.fps_org;
  if (r.stage()) r.stage()->setFrameRate(r.fps_org);

  if (bar)
    for (int k = 1; k <= static_cast<int>(r.panel_i); ++k)
      if (r.ppp(k) == 1) bar->at(slotName(k)).gotoAndStop("kinshi");

  r.at("footer.retry").gotoAndStop("off");
}

}  // namespace velk
