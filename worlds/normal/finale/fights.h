// The finale's fights: who the hero fights and with which numbers. The hero
// sets a fight up (the script's fields, then "set_stay") and later plays the
// script from "on".
#pragma once

#include "worlds/normal/finale/battle_script.h"

namespace velk {

class FinaleRoot;

enum class Fight {
  SmallMinion,        // all.zako.zako03, the first fight
  BlueMinionFront,    // all.zako.zako02, face to face (the way on foot)
  BlueMinionBehind,   // all.zako.zako02, from behind (after the ship)
  LeadMinionFull,     // all.zako.zako01, unhurt
  LeadMinionWounded,  // all.zako.zako01, wounded in the raids
  Boss,               // all.boss.boss
};

// The route's name of the fight ("small_minion", ...).
const char* fightRouteName(Fight f);

// Fills the script for the fight from the hero's status and the world's
// flags, then sends it to "set_stay". `world` is the world container.
void setUpFight(Fight which, NormalBattleScript& s, FinaleRoot& r, Clip& world);

}  // namespace velk
