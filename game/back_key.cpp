// The hardware back key, by screen state, and the app losing and regaining
// focus.
#include "core/footer.h"
#include "game/game_root.h"
#include "core/sound.h"
#include "core/ui_parts.h"
#include "online/download_screen.h"
#include "online/sign_up.h"

namespace velk {

void GameRoot::back_key_F() {
  // The system's own handling of the key is always suppressed: the front end
  // hands the key to the stage and does nothing else with it.
  if (GameServices_BackKey()) return;  // a view of the game services was open
  // An open sound panel closes first, as its own button closes it.
  if (game_joutai != GameJoutai::kinshi) {
    if (auto* sound = findAs<SoundButton>("footer.f_sound"); sound && sound->currentLabel() == "on") {
      sound->close_F();
      return;
    }
  }
  switch (game_joutai) {
    case GameJoutai::title_gamen:
      se_F("egg_go");
      at("exit_dialog").gotoAndStop("on");
      break;
    case GameJoutai::dialog:
      if (env_.quit) env_.quit();
      break;
    case GameJoutai::sonota:
      if (auto* menu = atAs<OtherMenuButton>("footer.sonota")) menu->click_close_F();
      break;
    case GameJoutai::sonota_toiawase:
      pressButton(at("footer.toiawase.close_btn"));
      break;
    case GameJoutai::sonota_hikitsugi:
      pressButton(at("footer.hikitsugi.close_btn"));
      break;
    case GameJoutai::sonota_uketori:
      if (auto* screen = atAs<ReceiveScreen>("footer.uketori")) screen->close_F();
      break;
    case GameJoutai::sonota_hikitsugi2:
      se_F("f_push");
      at("footer.hikitsugi").gotoAndStop("on");
      break;
    case GameJoutai::tsuujou:
    case GameJoutai::himitsu:
    case GameJoutai::kyouzon:
      se_F("egg_go");
      at("title_dialog").gotoAndStop("on");
      break;
    case GameJoutai::gacha:
      se_F("f_push");
      if (Clip* all = find("all")) {
        all->x = all_x;
        all->visible = true;
      }
      if (Clip* panel = find("panel")) {
        panel->x = panel_x;
        panel->visible = true;
      }
      at("footer.gacha_all").gotoAndStop("off");
      break;
    // The key does nothing while the game is busy, over the back-to-title
    // dialog, during a draw, and in the game services' views (closed above
    // while they are open).
    case GameJoutai::kinshi:
    case GameJoutai::dialog_title:
    case GameJoutai::gacha_now:
    case GameJoutai::sonota_jisseki:
    case GameJoutai::sonota_ranking:
      break;
  }
}

void GameRoot::deactivate_F() {
  // A second deactivation before the next touch keeps the settings saved by
  // the first (they are off by now).
  if (event_flg == 0) {
    back_mae_bgm = bgm_on;
    back_mae_se = se_on;
  }
  bgm_on = false;
  se_on = false;
  event_flg = 1;
  if (game_joutai != GameJoutai::title_gamen) bgm_off_F();
  stop_all_sounds_F();
}

void GameRoot::activate_F() {
  if (event_flg != 1) return;
  signUp().ReqSignUp();
  se_on = back_mae_se;
  bgm_on = back_mae_bgm;
  if (bgm_on) bgm_F(now_bgm);
  event_flg = 0;
}

}  // namespace velk
