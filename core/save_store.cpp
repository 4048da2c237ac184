/*
 * Holds the default values of the main store and the root's operations on a store. The defaults
 * are a list for the initialisation to walk, and shoki_F is the operation that writes a value
 * where none is held yet. The operations accept a null store and then do nothing, so callers need
 * no check.
 */
#include "core/save_store.h"

#include <string>

#include "core/core_state.h"

namespace velk {

const std::vector<KeyDefault>& iroiroDefaults() {
  // Built on the first call and shared afterwards, so the returned reference stays valid.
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
    // Each pool gives one flag named after it, such as "normal1Arr_kaihou", starting as false.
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
  // The id may be stored as a number or as text: 42 and "42" both come back as "42". Values of
  // other types count as no id.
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
  // A stored 0 or false is a real value, so shoki_F leaves it alone.
  return false;
}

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

// A null store answers false, just like a flush that reports false.
bool CoreState::flush_F(Store* store) { return store ? store->flush() : false; }

int CoreState::cong_lvl() const { return S_iroiro ? static_cast<int>(S_iroiro->getInt("cong_lvl")) : 0; }

}  // namespace velk
