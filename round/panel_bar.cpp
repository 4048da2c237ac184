/*
 * Runs a round as a timeline: the intro shows the slots in random order, the player's taps fill
 * junban_array, the reveal finishes each slot in turn, and the order is scored before the finale
 * starts. The start arrow and its pointer set this going by playing the bar from "retry", and a
 * flag per mode lets later bars skip that wait. State shared with the slots lies on the root and
 * in junban_array, which "retry" must clear before new taps are collected.
 */
#include "round/panel_bar.h"

#include "round/round_root.h"
#include "core/letterbox.h"
#include "core/ui_parts.h"
#include "online/order_upload.h"
#include "round/panel_slot.h"
#include "round/round_end.h"
#include "round/round_util.h"
#include "round/scoring.h"
#include "runtime/stage.h"

namespace velk {

// --- PanelBar ---------------------------------------------------------------------

PanelBar::PanelBar(int slots, bool secret) : Clip(kFrames), slots_(slots), secret_(secret) {
  setLook(secret ? "panel.himitsu" : "panel.tsuujou");
  label("retry", kRetry);
  label("on", kOn);
  label("finish", kFinish);
  label("be", kBe);
  label("coin_get_zumi", kCoinGetZumi);
  // Each slot is centred in its share of 480: eight slots give a pitch of 60 and centres at 30, 90
  // and so on up to 450; five give 96 and centres from 48 up to 432.
  double pitch = 480.0 / slots;
  for (int k = 1; k <= slots; ++k)
    place<PanelSlot>(slotName(k), 1, kFrames, At{pitch * (k - 0.5), 60}, k, secret);
  place<NewOrderBanner>("new_order", 1, kFrames, At{240, -40});
  place<OrderRevealButton>("junban_saihyouzi", 1, kFrames, At{420, -20});
}

bool& PanelBar::startArrowFlag(RoundRoot& r) const {
  return secret_ ? r.yazirushi_zumi_himitsu : r.yazirushi_zumi_tsuujou;
}

void PanelBar::cue(int frame) {
  auto& r = roundRoot(*this);
  switch (frame) {
    case 1:
      registerOnce(*this, MC_shoki_);
      r.panel_x = x;
      letterboxShift(*this, r, ScreenEdge::Bottom);
      // With the flag set, the bar is not held and plays on into "retry" on the next frame.
      if (!startArrowFlag(r)) hold();  // the start arrow starts the intro
      break;
    case kRetry:
      startArrowFlag(r) = true;
      shuffle(r);
      junban_array.clear();
      prepareOrderList(r, L_s_order);
      break;
    case 5:
      // Each pass takes one slot off p_array, and frame 8 loops back while some remain, so eight
      // slots need eight passes before frame 10.
      if (!p_array.empty()) {
        int first = p_array.front();
        p_array.erase(p_array.begin());
        at(slotName(first)).gotoAndPlay("on");
      }
      break;
    case 8:
      if (!p_array.empty()) gotoAndPlay("on");
      break;
    case 10:
      endOfIntro(r);
      hold();
      break;
    case 33:
      k = 1;
      break;
    case 40:
      // Jumping to "be" brings this frame round again one frame later; with panel_i 5, five visits
      // finish slots 1 to 5 and the sixth scores.
      if (k <= r.panel_i) {
        at(slotName(static_cast<int>(k))).gotoAndPlay("finish");
        k += 1;
        gotoAndPlay("be");
      } else {
        scoreOrder(r);
      }
      break;
    case 58:
      at("new_order").gotoAndStop("stay");
      break;
    case 67:
      hold();
      r.clip().at("all.yazirushi").gotoAndPlay("on");
      break;
    case 68:
      startFinale(r);
      hold();
      break;
    default: noCue();
  }
}

void PanelBar::shuffle(RoundRoot& r) {
  std::vector<int> rest;
  for (int i = 1; i <= static_cast<int>(r.panel_i); ++i) rest.push_back(i);
  // A restarted intro shows every slot once from the new order.
  p_array.clear();
  for (unsigned i = 0; i < r.panel_i; ++i) {
    // Drawing from rest and erasing the pick puts each number in once. Without a stage the index
    // is 0, so the slots appear in the order 1, 2, 3.
    int at = stage() ? stage()->random().below(static_cast<int>(rest.size())) : 0;
    p_array.push_back(rest[at]);
    rest.erase(rest.begin() + at);
  }
}

void PanelBar::endOfIntro(RoundRoot& r) {
  r.bgm_F("game_start");
  r.clip().at("footer.retry").gotoAndStop("on");
  if (!secret_) {
    if (r.cong_lvl() >= 1) r.clip().at("footer.f_mode_change").gotoAndStop("secret");
  } else {
    r.clip().at("footer.f_mode_change").gotoAndStop("normal");
  }
  if (r.yazirushi_on) r.clip().at("yazirushi").gotoAndPlay("off");
  r.tweet_on_F("hikaeme");
  // Sending the slots to "on_stay" is what turns their buttons on.
  for (int j = 1; j <= static_cast<int>(r.panel_i); ++j) at(slotName(j)).gotoAndStop("on_stay");
}

void PanelBar::scoreOrder(RoundRoot& r) {
  if (secret_) r.kaihou_F("local_secret_saishoArr");
  std::string key = orderKey(junban_array);
  // Looked up before the key is saved; afterwards a new order would count as a repeat.
  bool repeated = r.S_iroiro && orderFound(*r.S_iroiro, key);
  if (!repeated) {
    r.save_F(r.S_iroiro, key, int64_t{1});
    ten = secret_ ? RoundRoot::scoreNewOrder_himitsu : RoundRoot::scoreNewOrder;
    L_s_order.push_back(key);
    r.save_F(r.S_iroiro, "s_order", L_s_order);
    // A new order parks the bar on frame 45; a repeated one leaves it playing on towards the
    // finale arrow on 67.
    gotoAndStop("coin_get_zumi");
    at("new_order").gotoAndPlay("on");
  } else {
    ten = secret_ ? RoundRoot::scoreSpentOrder_himitsu : RoundRoot::scoreSpentOrder;
  }
  // The round's results are put on the root before the upload is requested and game_owari is set.
  r.round_ten = ten;
  r.round_new_order = !repeated;
  r.score_mugen_F(ten);
  r.tsuushin_game_finish = true;
  r.orderUploader().ReqUploadOrder();
  r.game_owari = true;
}

void PanelBar::startFinale(RoundRoot& r) {
  if (!secret_) {
    r.clip().at("all.player").play();
  } else if (!r.haikeiOn()) {
    r.clip().at("all.yuusha").gotoAndPlay("on_chokushin");
  } else {
    r.clip().at("all.yuusha").gotoAndPlay("on");
  }
  r.clip().at("footer.f_skip").gotoAndStop("on");
}

// --- StartArrow ---------------------------------------------------------------------

StartArrow::StartArrow(bool secret) : Clip(secret ? 25 : 27), secret_(secret), offEnd_(secret ? 25 : 27) {
  setLook(secret ? "yazirushi.himitsu" : "yazirushi.tsuujou");
  label("stay", kStay);
  label("on", kOn);
  label("off", kOff);
  place<StartArrowPointer>("arrow", kOn, kOn, At{}, secret);
}

void StartArrow::cue(int frame) {
  auto& r = roundRoot(*this);
  bool& shown = secret_ ? r.yazirushi_zumi_himitsu : r.yazirushi_zumi_tsuujou;
  if (frame == 1) {
    letterboxShift(*this, r, ScreenEdge::Bottom);
    gotoAndStop("stay");
  } else if (frame == kStay) {
    r.yazirushi_on = false;
  } else if (frame == kOn) {
    if (shown) {
      r.clip().at("panel").gotoAndPlay("retry");
      gotoAndStop("stay");
    } else {
      r.yazirushi_on = true;
      hold();
    }
  } else if (frame == 20) {
    r.yazirushi_on = false;
  } else if (frame == offEnd_) {
    gotoAndStop("stay");
  } else {
    noCue();
  }
}

StartArrowPointer::StartArrowPointer(bool secret)
    : Clip(secret ? 31 : 39), startsBar_(secret ? 25 : 31), stops_(secret ? 31 : 39) {
  setLook("yazirushi.arrow");
}

void StartArrowPointer::cue(int frame) {
  // The pointer is placed on the arrow's "on" frame alone, so it runs while the arrow is held
  // there. Starting the bar does not stop it; that comes later, at stops_.
  if (frame == startsBar_) roundRoot(*this).clip().at("panel").gotoAndPlay("retry");
  else if (frame == stops_) hold();
  else noCue();
}

// --- OrderRevealButton ----------------------------------------------------------------

OrderRevealButton::OrderRevealButton() : Clip(19) {
  setLook("junban_saihyouzi");
  label("stay", 2);
  label("on", 19);
  place<Button>("junban_btn", 19, 19, At{}, std::string("junban_saihyouzi.btn"), Rect{-50, -20, 100, 40});
}

void OrderRevealButton::cue(int frame) {
  if (frame == 1) {
    gotoAndStop("stay");
  } else if (frame == 19) {
    hold();
    // The button is built only on frame 19, so the listener is attached on each entry and taken
    // off before leaving for "stay".
    at("junban_btn").listen([this] {
      auto& r = roundRoot(*this);
      if (Clip* bar = parent())
        for (int k = 1; k <= static_cast<int>(r.panel_i); ++k)
          if (Clip* t = bar->find(slotName(k) + ".junban_txt")) t->alpha = 1;
      at("junban_btn").stopListening();
      gotoAndStop("stay");
    });
  } else {
    noCue();
  }
}

}  // namespace velk
