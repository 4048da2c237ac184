#include "core/save_store.h"

#include <string>

#include "collection/coins.h"
#include "collection/pools.h"
#include "core/game_root.h"
#include "runtime/stage.h"

namespace velk {

const std::vector<KeyDefault>& iroiroDefaults() {
  static const std::vector<KeyDefault> keys = [] {
    std::vector<KeyDefault> k = {
        {"s_order", int64_t{0}},
        {"s_order_himitsu", int64_t{0}},
        {"s_usrId", int64_t{0}},
        {"s_uuid", int64_t{0}},
        {"download_status", int64_t{0}},
        {"download_order_page", int64_t{0}},
        {"achievement_save1", int64_t{0}},
        {"achievement_save2", int64_t{0}},
        {"se_on", true},
        {"bgm_on", true},
        {"how_to_shoki", false},
        {"itsumo_hayaokuri", false},
        {"lang", std::string()},
        {"score_i", int64_t{0}},
        {"cong_lvl", int64_t{0}},
        {"himitsu_ari", int64_t{0}},
        {"G_page", std::string("P1")},
        {"G_get_i", int64_t{0}},
        {"G_coin_i", int64_t{0}},
        {"G_page_C", std::string("p1")},
        {"G_page_L", std::string("p7")},
        {"G_page_R", std::string("p2")},
        {"tsuujou_panel_push_i", int64_t{0}},
        {"himitsu_panel_push_i", int64_t{0}},
    };
    for (const char* pool : {"normal_saishoArr", "normal1Arr", "normal2Arr", "normal_wakimichiArr",
                             "secret_saishoArr", "secret1Arr", "secret2Arr", "secret_wakimichiArr"})
      k.push_back({std::string(pool) + "_kaihou", false});
    for (const char* waki : {"p23", "p40", "p20", "p30", "p51", "p52", "p58", "p59"})
      k.push_back({std::string("waki_") + waki, false});
    return k;
  }();
  return keys;
}

std::optional<std::string> storedUserId(const Store& store) {
  auto v = store.get("s_usrId");
  if (!v) return std::nullopt;
  if (auto* n = std::get_if<int64_t>(&*v)) {
    if (*n == 0) return std::nullopt;
    return std::to_string(*n);
  }
  if (auto* t = std::get_if<std::string>(&*v)) {
    if (t->empty() || *t == "0") return std::nullopt;
    return *t;
  }
  return std::nullopt;
}

// --- store operations ---------------------------------------------------------

namespace {

// A value "holds nothing" when it is an empty text: shoki_F fills it like a
// missing key.
bool holdsNothing(const Store& s, std::string_view key) {
  auto v = s.get(key);
  if (!v) return true;
  if (auto* t = std::get_if<std::string>(&*v)) return t->empty();
  return false;
}

unsigned toUnsigned(int64_t v) { return v < 0 ? 0u : static_cast<unsigned>(v); }

}  // namespace

// The coin display lives from the root's first frame, before the store is
// open: it shows the purse again once the copy is loaded.
void GameRoot::showPurse() {
  if (auto* display = dynamic_cast<CoinDisplay*>(find("coin_all"))) display->showPurse();
}

namespace {

}  // namespace

void CoreState::save_F(Store* store, std::string_view key, StoreValue value) {
  if (store) store->save(key, std::move(value));
}

void CoreState::shoki_F(Store* store, std::string_view key, StoreValue value) {
  if (store && holdsNothing(*store, key)) save_F(store, key, std::move(value));
}

void CoreState::clear_F(Store* store) {
  if (store) store->clear();
}

void CoreState::set_unflushed_F(Store* store, std::string_view key, StoreValue value) {
  if (store) store->set(key, std::move(value));
}

bool CoreState::flush_F(Store* store) { return store ? store->flush() : false; }

int CoreState::cong_lvl() const { return S_iroiro ? static_cast<int>(S_iroiro->getInt("cong_lvl")) : 0; }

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
