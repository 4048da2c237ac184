/*
 * Fills the battle script with the numbers and labels of one fight, and names the fights for the
 * route record. The numbers come from the hero's attack, defence, hearts and items at the moment
 * of the call, so the call must come after whatever the hero wins on the way. NormalHero makes it
 * some frames before the first blow and then plays the script from "on".
 */
#include "worlds/normal/finale/fights.h"

#include <algorithm>

#include "worlds/normal/finale/finale_root.h"

namespace velk {

const char* fightRouteName(Fight f) {
  switch (f) {
    case Fight::SmallMinion: return "small_minion";
    case Fight::BlueMinionFront: return "blue_minion";
    case Fight::BlueMinionBehind: return "blue_minion_behind";
    case Fight::LeadMinionFull: return "lead_minion_full";
    case Fight::LeadMinionWounded: return "lead_minion_wounded";
    case Fight::Boss: return "boss";
  }
  return "";
}

namespace {

// The lead minion's hit: 5 - defence; the panda's defence takes it to 0.
int leadMinionDef(const FinaleRoot& r) {
  int d = 5 - r.bougyo_i;
  // Defence 3 gives 5 - 3 = 2. Defence 5 gives 0, which is raised to 1 unless panda_ok is set, so
  // without the panda the hit is at least 1.
  if (d <= 0 && !r.panda_ok) d = 1;
  return d;
}

}  // namespace

void setUpFight(Fight which, NormalBattleScript& s, FinaleRoot& r, Clip& world) {
  s.f_org = 3;
  s.f = 3;
  s.k_org = 8;
  s.k = 8;
  s.k_f_org = 16;
  s.p_h = r.heart;
  switch (which) {
    case Fight::SmallMinion:
      s.aite = world.at("zako.zako03").handle();
      s.att = r.kougeki_i;
      s.def = 1;
      s.e_h = 2;
      s.fire = 0;
      // Must be a label of NormalHero: "zako01_att" is his frame 107, and his 108 plays the script
      // from "on". The other fights pair label and next frame the same way.
      s.daresore = "zako01_att";
      s.daresore_e = "kougeki";
      break;
    case Fight::BlueMinionFront:
    case Fight::BlueMinionBehind:
      s.aite = world.at("zako.zako02").handle();
      s.att = r.kougeki_i;
      // Defence 1 gives 2, defence 2 or more gives 1; no defence takes the hit below 1.
      s.def = std::max(1, 3 - r.bougyo_i);
      s.e_h = 4;
      s.fire = 0;
      if (which == Fight::BlueMinionFront) {
        s.daresore = "zako02_att_mae";
        s.daresore_e = "kougeki";
      } else {
        s.daresore = "zako02_att";
        s.daresore_e = "kougeki_ushiro";
      }
      break;
    case Fight::LeadMinionFull:
      s.aite = world.at("zako.zako01").handle();
      s.att = 1;
      s.def = leadMinionDef(r);
      s.e_h = 8;
      s.fire = 1;
      s.daresore = "full_att";
      s.daresore_e = "kougeki_full";
      s.daresore_f = "kougeki_full_f";
      break;
    case Fight::LeadMinionWounded:
      s.aite = world.at("zako.zako01").handle();
      s.att = 1;
      s.def = leadMinionDef(r);
      s.e_h = 6;
      s.fire = 1;
      s.daresore = "husho_att";
      s.daresore_e = "kougeki_fusho";
      s.daresore_f = "kougeki_fusho_f";
      // The ally comes when the tower, the rock, the treasure and the castle
      // are all complete and the stairs reach down further than one step.
      if (r.m(8).max && r.m(4).max && r.m(5).max && r.m(6).max && !(r.m(2) == 1)) s.suketto = 1;
      break;
    case Fight::Boss: {
      r.boss_war = 1;
      s.aite = world.at("boss.boss").handle();
      // The boss goes by items, not by the attack and defence levels: with sword, armour and orb
      // att is 2 and def 1, with none of them 0 and 6.
      bool sword = r.densetsu_ken, armour = r.densetsu_yoroi, orb = r.orb_ok;
      s.att = sword ? (orb ? 2 : 1) : (orb ? 1 : 0);
      s.def = armour ? (orb ? 1 : 2) : (orb ? 3 : 6);
      s.e_h = 12;
      s.fire = 0;
      // The hero keeps one script for his fights, so the ally flag that the wounded lead minion
      // may have set is cleared here.
      s.suketto = 0;
      s.daresore = "boss_att";
      s.daresore_e = orb ? "kougeki_boss" : "kougeki_boss_red";
      s.daresore_f = orb ? "kougeki_boss_f" : "kougeki_boss_f_red";
      break;
    }
  }
  s.gotoAndStop("set_stay");
}

}  // namespace velk
