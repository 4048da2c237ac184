// The root's own store operations: the defaults filled in at start-up, the
// in-memory copies of the collection and the score, the coin display.
#include <string>

#include "collection/coins.h"
#include "collection/pools.h"
#include "core/save_store.h"
#include "game/game_root.h"
#include "runtime/stage.h"

namespace velk {

namespace {

unsigned toUnsigned(int64_t v) { return v < 0 ? 0u : static_cast<unsigned>(v); }

}  // namespace

// The coin display lives from the root's first frame, before the store is
// open: it shows the purse again once the copy is loaded.
void GameRoot::showPurse() {
  if (auto* display = dynamic_cast<CoinDisplay*>(find("coin_all"))) display->showPurse();
}

// --- initialisation -----------------------------------------------------------

void GameRoot::shoki_all_F() {
  Store* s = S_iroiro;
  if (!s) return;
  for (const auto& [key, value] : iroiroDefaults()) {
    shoki_F(s, key, value);
    if (key == "bgm_on") {
      se_on = s->getBool("se_on", true);
      bgm_on = s->getBool("bgm_on", true);
      sound_settings_loaded_F();
    } else if (key == "itsumo_hayaokuri") {
      itsumo_hayaokuri = s->getBool(key, false);
    } else if (key == "lang") {
      // The player's choice in the sound panel, else the system's language.
      std::string chosen = s->getText(key);
      set_lang_F(chosen.empty() ? languageCode(env_.systemLanguage) : chosen);
    } else if (key == "score_i") {
      local_score = toUnsigned(s->getInt("score_i"));
    } else if (key == "G_get_i") {
      local_G_get_i = toUnsigned(s->getInt("G_get_i"));
    } else if (key == "G_coin_i") {
      local_G_coin_i = toUnsigned(s->getInt("G_coin_i"));
      showPurse();
    } else if (key == "tsuujou_panel_push_i") {
      local_tsuujou_panel_push_i = toUnsigned(s->getInt(key));
    } else if (key == "himitsu_panel_push_i") {
      local_himitsu_panel_push_i = toUnsigned(s->getInt(key));
    }
  }

  local_getArr.clear();
  local_kaihouArr.clear();
  local_kaihouArr_mada.clear();
  zanteiArr.clear();

  if (!s->has("get_arr")) {
    local_getArr.assign(kPictureCount, 0);
    save_F(s, "get_arr", local_getArr);
  } else {
    local_getArr = s->getIntList("get_arr");
    if (local_getArr.size() != kPictureCount) {
      // A short or foreign list: keep the counts it has and fill up to 100.
      if (stage())
        stage()->diagnostics().trace("save store: \"get_arr\" holds " + std::to_string(local_getArr.size()) +
                                     " counts; kept and resized to 100");
      local_getArr.resize(kPictureCount, 0);
      save_F(s, "get_arr", local_getArr);
    }
  }

  if (!s->getBool("normal_saishoArr_kaihou")) {
    kaihou_F("local_normal_saishoArr");
    local_normal_saishoArr_mada = picturePool("local_normal_saishoArr")->pictures;
    save_F(s, "normal_saishoArr_mada", local_normal_saishoArr_mada);
  } else {
    local_normal_saishoArr_mada = s->getTextList("normal_saishoArr_mada");
    local_kaihouArr = s->getTextList("kaihouArr");
    local_kaihouArr_mada = s->getTextList("kaihouArr_mada");
  }
}

void GameRoot::load_copies_F() {
  Store* s = S_iroiro;
  if (!s) return;
  local_score = toUnsigned(s->getInt("score_i"));
  local_G_get_i = toUnsigned(s->getInt("G_get_i"));
  local_G_coin_i = toUnsigned(s->getInt("G_coin_i"));
  showPurse();
  local_tsuujou_panel_push_i = toUnsigned(s->getInt("tsuujou_panel_push_i"));
  local_himitsu_panel_push_i = toUnsigned(s->getInt("himitsu_panel_push_i"));
  local_getArr = s->getIntList("get_arr");
  local_getArr.resize(kPictureCount, 0);
  local_normal_saishoArr_mada = s->getTextList("normal_saishoArr_mada");
  local_kaihouArr = s->getTextList("kaihouArr");
  local_kaihouArr_mada = s->getTextList("kaihouArr_mada");
}

}  // namespace velk
