/*
 * Plays each change of root stage as one segment of a single timeline. A caller sends the curtain
 * to a label, and the cues on the way stop the registered clips, set the mode and move the root to
 * its next frame, before the curtain parks on "stay". The segments share mode_i, game_joutai and
 * mc_array through the core root. Where a segment empties mc_array, it does so after the stop
 * passes and before the root jumps.
 */
#include "core/curtain.h"

#include "core/core_root.h"
#include "runtime/stage.h"
#include "runtime/store.h"

namespace velk {

Curtain::Curtain() : Clip(111) {
  setLook("curtain");
  label("stay", 2);
  label("on", 3);
  label("retry", 27);
  label("new_world_on", 32);
  label("on_title", 70);
  label("on_back", 93);
}

void Curtain::all_mc_stop_F() {
  auto& r = coreRoot(*this);
  if (r.mc_array.empty()) return;
  // Not reached with an empty list, so a segment with two stop cues ends at 2 if clips were
  // registered and at 0 if none were.
  ++stopLoop;
  for (const auto& h : r.mc_array)
    if (Clip* c = h.get()) c->stop();
}

void Curtain::dailyGift() {
  auto& r = coreRoot(*this);
  Store* s = r.S_iroiro;
  std::string today = stage()->clock().localDateText();
  local_coin_get_day = today;
  if (!s) return;
  // The very first check only records the date; the gift needs a stored date that differs from
  // today's.
  if (!s->has("coin_get_day")) {
    r.save_F(s, "coin_get_day", today);
  } else if (s->getText("coin_get_day") != today) {
    // Keeps the segment on this frame, so the cue that frees the menu and returns to "stay" waits
    // until the curtain is set playing again. Until then resting() is false.
    hold();
    r.coin_get_F(1, "kidou", *this);
    r.save_F(s, "coin_get_day", today);
  }
}

void Curtain::cue(int frame) {
  auto& r = coreRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;

    // --- "on": stage switch ---------------------------------------------
    case 11:
      stopLoop = 0;
      all_mc_stop_F();
      r.game_joutai = GameJoutai::kinshi;
      if (r.mode_i != GameMode::title) r.clip().at("footer.sonota").gotoAndStop("off");
      break;
    case 12:
      // Catches clips that were registered or started again since the pass one frame earlier.
      all_mc_stop_F();
      break;
    case 17:
      // Emptied one cue before the root jumps, so clips registered by the new stage are not
      // dropped with the old ones.
      r.mc_array.clear();
      break;
    case 18:
      // Only the normal stage leads to the secret one; every other mode, the title included, leads
      // to the normal stage.
      if (r.mode_i == GameMode::tsuujou) {
        r.mode_i = GameMode::himitsu;
        r.panel_i = CoreState::panel_himitsu;
        r.fps_org = CoreState::fps_secret;
        r.clip().gotoAndPlay("retry_himitsu");
        // The "_pre" frames carry no button; the cue at 26 moves on to the frame that can be
        // tapped.
        r.clip().at("footer.f_mode_change").gotoAndStop("normal_pre");
      } else {
        r.mode_i = GameMode::tsuujou;
        r.panel_i = CoreState::panel_tsuujou;
        r.fps_org = CoreState::fps_normal;
        r.clip().gotoAndPlay("retry");
        if (r.cong_lvl() != 0) r.clip().at("footer.f_mode_change").gotoAndStop("secret_pre");
      }
      // The assignments above only choose the rate, 17 or 21; this call makes the stage run at it.
      r.set_fps_org_F(r.fps_org);
      break;
    case 25:
      dailyGift();
      break;
    case 26:
      r.clip().at("footer.sonota").gotoAndStop("stay");
      if (r.mode_i == GameMode::tsuujou) {
        if (r.cong_lvl() != 0) r.clip().at("footer.f_mode_change").gotoAndStop("secret");
      } else if (r.mode_i == GameMode::himitsu) {
        r.clip().at("footer.f_mode_change").gotoAndStop("normal");
      }
      r.clip().at("yazirushi").gotoAndStop("on");
      gotoAndStop("stay");
      break;

    // --- "retry": a new round of the same stage ---------------------------
    case 30:
      stopLoop = 0;
      all_mc_stop_F();
      break;
    case 31:
      all_mc_stop_F();
      // The coexistence stage has no panel bar.
      if (Clip* panel = r.clip().find("panel")) panel->gotoAndPlay("retry");
      // A retry from coexistence drops back to the secret stage. Neither this segment nor
      // "new_world_on" changes panel_i or fps_org.
      if (r.mode_i == GameMode::himitsu || r.mode_i == GameMode::kyouzon) {
        r.mode_i = GameMode::himitsu;
        r.clip().gotoAndPlay("retry_himitsu");
      } else {
        r.clip().gotoAndPlay("retry");
      }
      gotoAndStop("stay");
      break;

    // --- "new_world_on": secret stage to coexistence ------------------------
    case 38:
      stopLoop = 0;
      all_mc_stop_F();
      r.game_joutai = GameJoutai::kinshi;
      r.clip().at("footer.sonota").gotoAndStop("off");
      break;
    case 39:
      all_mc_stop_F();
      break;
    case 54:
      r.mc_array.clear();
      break;
    case 59:
      r.clip().gotoAndPlay("retry_kyouzon");
      r.mode_i = GameMode::kyouzon;
      break;
    case 69:
      r.clip().at("footer.sonota").gotoAndStop("stay");
      r.bgm_F("congratulation");
      r.tweet_on_F("hikaeme");
      r.clip().at("footer.retry").gotoAndStop("on");
      r.showRoundEnd();
      gotoAndStop("stay");
      break;

    // --- "on_title": splash to title ---------------------------------------
    case 85:
      // Unlike "on_back", this segment makes no stop pass and does not set mode_i, which starts
      // out as title.
      r.clip().gotoAndStop("title");
      break;
    case 92:
      gotoAndStop("stay");
      break;

    // --- "on_back": back to the title ---------------------------------------
    case 102:
      stopLoop = 0;
      all_mc_stop_F();
      r.game_joutai = GameJoutai::kinshi;
      break;
    case 103:
      all_mc_stop_F();
      break;
    case 106:
      r.mc_array.clear();
      break;
    case 107:
      r.bgm_F("lvl0");
      r.mode_i = GameMode::title;
      r.clip().gotoAndStop("title");
      break;
    case 111:
      gotoAndStop("stay");
      break;
    default: noCue();
  }
}

}  // namespace velk
