/*
 * Reads the root without changing it and turns its world flags into a JSON object and its set
 * side-path keys into a list.
 */
#include "worlds/normal/normal_report.h"

#include "worlds/normal/finale/finale_root.h"

namespace velk {

nlohmann::json normalWorldFlags(const FinaleRoot& r) {
  return {{"mizo", r.mizo},           {"sea", r.sea},
          {"woodsfoll", r.woodsfoll}, {"korokoro_ok", r.korokoro_ok},
          {"bomb_ready_ok", r.bomb_ready_ok},
          {"hashike", r.hashike},     {"ikada", r.ikada},
          {"hosen", r.hosen},         {"takara", r.takara},
          {"tosenbo", r.tosenbo},     {"castle_lv", r.castle_lv},
          {"houkai", r.houkai},       {"saishu_ok", r.saishu_ok},
          {"orb_ok", r.orb_ok},       {"zako", r.zako},
          {"zako01_husho", r.zako01_husho}};
}

std::vector<std::string> sidePathsSet(const FinaleRoot& r) {
  // The result follows this table's order, not the order of the scenes, and a key not listed here
  // is never reported.
  static const char* const keys[] = {"waki_p23", "waki_p40", "waki_p20", "waki_p30",
                                     "waki_p51", "waki_p52", "waki_p58", "waki_p59"};
  std::vector<std::string> set;
  // Without a save store the list is simply empty.
  if (!r.S_iroiro) return set;
  for (const char* k : keys)
    if (r.S_iroiro->getBool(k)) set.push_back(k);
  return set;
}

}  // namespace velk
