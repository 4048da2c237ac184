/*
 * Copies the finale's route and the hero's closing status out of the root into one JSON object,
 * without changing the root.
 */
#include "worlds/normal/finale/finale_report.h"

#include "worlds/normal/finale/finale_root.h"

namespace velk {

nlohmann::json finaleFields(const FinaleRoot& r) {
  nlohmann::json j;
  j["route"] = r.finale_route;
  nlohmann::json hero;
  // The level is the text "MAX" or a number, so a reader of the report must accept both types.
  if (r.lvl_i.max)
    hero["lvl_i"] = "MAX";
  else
    hero["lvl_i"] = r.lvl_i.n;
  hero["kougeki_i"] = r.kougeki_i;
  hero["bougyo_i"] = r.bougyo_i;
  hero["coin_i"] = r.coin_i;
  hero["heart"] = r.heart;
  hero["heart_full"] = r.heart_full;
  hero["item_key"] = r.item_key;
  hero["item_bomb"] = r.item_bomb;
  hero["item_last"] = r.item_last;
  hero["densetsu_ken"] = r.densetsu_ken;
  hero["densetsu_yoroi"] = r.densetsu_yoroi;
  hero["panda_ok"] = r.panda_ok;
  j["hero"] = hero;
  return j;
}

}  // namespace velk
