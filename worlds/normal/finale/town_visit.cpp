/*
 * Plays the hero's visit to the harbour town as a branching timeline that allows at most one
 * purchase. Frame 29 may bypass the shop for the ship passage; otherwise frame 51 picks a branch
 * by coins, attack and hearts, and every branch ends up at "out". The items `kp` and `s` read the
 * town's fields in their first cue, so the choice must be stored before they are built. At 312
 * control passes to the ship or back to the hero.
 */
#include "worlds/normal/finale/town_visit.h"

#include <algorithm>

namespace velk {

namespace {

// The panda face is on sale: the hero hits hard enough, the tower is gone
// and no bomb is ready.
bool pandaOnSale(FinaleRoot& r) { return r.kougeki_i > 1 && r.m(8) == 0 && r.bomb_ready_ok == 0; }

}  // namespace

TownVisit::TownVisit() : FinaleClip(312, "finale.town") {
  label("ken", 53);
  label("heart", 80);
  label("buy_panda", 125);
  label("kaeru", 175);
  label("go", 226);
  label("out", 290);
  place<ShopItem>("key_panda", 1, 312);
  place<ShopItem>("kp", 52, 312);
  place<HeartIcon>("h", 52, 312);
  place<CopperSword>("s", 52, 312);
}

void TownVisit::cue(int frame) {
  FinaleRoot& r = root();
  switch (frame) {
    case 1:
      registerOnce();
      ship = 0;
      keypanda = false;
      break;
    case 29:
      // The fare is taken only at 244, but nothing on the way there spends coins, so this check
      // covers it. A panda face on sale wins over the passage and lets the visit run on to the
      // shop.
      if (r.coin_i >= 30 && r.ikada == 1 && !panda_hatsubai) {
        route("town_ship");
        gotoAndPlay("go");
      }
      break;
    case 51:  // the shop
      // The first match wins: with 25 coins and `kougeki_i` 1 the sword is chosen even when a
      // heart is missing. Each flag is set before its jump, because the jump brings in the
      // children that look at it.
      if (panda_hatsubai && r.coin_i >= 30) {
        route("town_panda");
        keypanda = true;
        gotoAndPlay("buy_panda");
      } else if (r.coin_i >= 20 && r.kougeki_i < 2) {
        route("town_sword");
        ken = 1;
        gotoAndPlay("ken");
      } else if (r.coin_i >= 10 && r.heart_full > r.heart) {
        route("town_heart");
        heart = 1;
        gotoAndPlay("heart");
      } else {
        route("town_nothing");
        gotoAndPlay("kaeru");
      }
      break;
    case 59:  // the copper sword
      sound("pay");
      r.st_set_F("coin", -20);
      r.st_set_F("kougeki", 1);
      break;
    case 77:
    case 122:
    case 173:
      gotoAndPlay("kaeru");
      break;
    case 96:  // a heart
      sound("pay");
      r.st_set_F("coin", -10);
      r.heart = std::min(r.heart + 1, r.heart_full);
      r.heart_set_F();
      break;
    case 145:  // the panda face
      // The town waits here until `key_panda` reaches its frame 24 and plays it on towards 173.
      hold();
      at("key_panda").gotoAndPlay("panda_on");
      r.panda_kao_ok = true;
      sound("pay");
      r.st_set_F("coin", -30);
      r.st_set_F("bougyo", 1);
      break;
    case 224:
      gotoAndPlay("out");
      break;
    case 244:  // the ship passage
      r.st_set_F("coin", -30);
      break;
    case 250:
      sound("pay");
      break;
    case 286:
      inWorld("p3.ship.ship").nextFrame();
      ship = 1;
      gotoAndPlay("out");
      break;
    case 306:
      sound("inn");
      break;
    case 312:
      hold();
      if (ship == 1)
        inWorld("p3.ship.ship").play();
      else
        hero().play();
      break;
    default: noCue();
  }
}

// --- ShopItem ------------------------------------------------------------------------

ShopItem::ShopItem() : FinaleClip(24, "finale.town.item") {
  label("key", 2);
  label("panda", 3);
  label("panda_on", 4);
  placeWith("kagi", 1, 24, At{}, [] { return std::make_unique<Picture>("finale.town.item.kagi"); });
}

TownVisit* ShopItem::town() { return dynamic_cast<TownVisit*>(parent()); }

void ShopItem::cue(int frame) {
  FinaleRoot& r = root();
  TownVisit* t = town();
  switch (frame) {
    case 1:
      if (!t) {
        hold();
        break;
      }
      // `key_panda` decides the sale and records it for the town's checks at 29 and 51; `kp`
      // appears after the choice and only mirrors the outcome.
      if (name() != "kp") {
        if (pandaOnSale(r)) {
          gotoAndStop("panda");
          t->panda_hatsubai = true;
        } else {
          gotoAndStop("key");
        }
      } else if (t->keypanda) {
        at("kagi").visible = false;
        hold();
      } else if (t->panda_hatsubai && pandaOnSale(r)) {
        gotoAndStop("panda");
      } else {
        hold();
      }
      break;
    case 24:
      hold();
      if (t) t->play();
      r.save_F(r.S_iroiro, "waki_p23", true);
      break;
    default: noCue();
  }
}

// --- CopperSword ---------------------------------------------------------------------

CopperSword::CopperSword() : FinaleClip(1, "finale.town.copper_sword") {}

void CopperSword::cue(int frame) {
  if (frame != 1) return noCue();
  if (name() != "s") return;
  // `ken` was settled at 51, before this clip came in at 52 or later, so one look is enough.
  if (auto* t = dynamic_cast<TownVisit*>(parent()); t && t->ken == 1) visible = false;
}

}  // namespace velk
