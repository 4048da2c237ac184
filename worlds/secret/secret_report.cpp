/*
 * Turns the state a secret round leaves in its root into JSON. One function copies the world
 * flags, corners and devil level straight from the root. The other two look up the hero and its
 * `sentou` script by path, so a world without them yields empty lists or a count of 0 instead of
 * failing.
 */
#include "worlds/secret/secret_report.h"

#include "worlds/secret/secret_root.h"
#include "worlds/secret/secret_hero.h"

namespace velk {

nlohmann::json secretWorldFlags(const SecretRoot& r) {
  auto corner = [](bool stomp, const std::string& state) {
    return nlohmann::json{{"stomp", stomp}, {"state", state}};
  };
  // Each inner list is a string followed by a value, which is what makes nlohmann::json build an
  // object here; a list of any other shape would turn the whole into an array.
  nlohmann::json corners = {{"LU", corner(r.dekoboko_LU, r.dekoboko_LU_ST)},
                            {"RU", corner(r.dekoboko_RU, r.dekoboko_RU_ST)},
                            {"LD", corner(r.dekoboko_LD, r.dekoboko_LD_ST)},
                            {"RD", corner(r.dekoboko_RD, r.dekoboko_RD_ST)}};
  return {{"ike_doku_lvl", r.ike_doku_lvl},
          {"ike_hyouzan", r.ike_hyouzan},
          {"ike_kazan_lvl", r.ike_kazan_lvl},
          {"yuki_doku", r.yuki_doku},
          {"yuki_hyouzan", r.yuki_hyouzan},
          {"yuki_kazan", r.yuki_kazan},
          {"hyouzan", r.hyouzan},
          {"takibi", r.takibi},
          {"takibi_go_ok", r.takibi_go_ok},
          {"takibi_cyclops", r.takibi_cyclops},
          {"onsen_kansei", r.onsen_kansei},
          {"hurasuko", r.hurasuko},
          {"doku_hand_tanjou_chu", r.doku_hand_tanjou_chu},
          {"moon_ready", r.moon_ready},
          {"tsuno_hyouzan", r.tsuno_hyouzan},
          {"kazan_tsuno_ready", r.kazan_tsuno_ready},
          {"haikei_on", r.haikei_on},
          {"haikei_aka", r.haikei_aka},
          {"cyclops_kougeki_ok", r.cyclops_kougeki_ok},
          {"bomboy_kougeki_ok", r.bomboy_kougeki_ok},
          {"kuma_chan", r.kuma_chan},
          {"corners", corners},
          {"boss_lvl", r.boss_lvl},
          {"boss_exp", r.boss_exp}};
}

nlohmann::json secretFinaleFields(const SecretRoot& r) {
  // Made arrays explicitly because a default json value is null: with no rows the report then
  // shows [] and not null.
  nlohmann::json march = nlohmann::json::array(), sweep = nlohmann::json::array(),
                 duel = nlohmann::json::array();
  auto* hero = r.clip().findAs<SecretHero>("all.yuusha");
  if (hero) {
    // A row such as "119 cyclops: kougeki" parses to 119, which is not above kKick (125), so it
    // joins the march; a row starting with 146 joins the sweep.
    for (auto& row : hero->route) {
      // Rows carry their frame first: the march is 118..125, the sweep and
      // the background after it.
      int frame = std::atoi(row.c_str());
      (frame <= SecretHero::kKick ? march : sweep).push_back(row);
    }
    if (auto* script = hero->findAs<SecretBattleScript>("sentou"))
      for (auto& e : script->exchanges) duel.push_back(e);
  }
  return {{"route", {{"march", march}, {"sweep", sweep}, {"duel", duel}}}};
}

size_t secretFinaleEntryCount(const SecretRoot& r) {
  auto* hero = r.clip().findAs<SecretHero>("all.yuusha");
  if (!hero) return 0;
  auto* script = hero->findAs<SecretBattleScript>("sentou");
  return hero->route.size() + (script ? script->exchanges.size() : 0);
}

}  // namespace velk
