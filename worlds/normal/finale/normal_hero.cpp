/*
 * Drives the finale as one long timeline on which the hero walks, jumps past places the round did
 * not build, and holds for scenes and fights. Each cue either jumps to a label, starts another
 * clip or changes the root's state. After a hold something else must play him on, as the log house
 * and the panda's farewell do at their last frames. A fight takes two steps, first filling the
 * script and later playing it from "on". Items and levels won in one stretch decide the branches
 * and fight numbers of the next, so the order of the frames matters.
 */
#include "worlds/normal/finale/normal_hero.h"

#include "platform/game_services.h"
#include "round/hearts.h"
#include "worlds/normal/finale/battle_script.h"
#include "worlds/normal/finale/boss_heart_strip.h"
#include "worlds/normal/finale/castle_visit.h"
#include "worlds/normal/finale/dungeon_visit.h"
#include "worlds/normal/finale/bomb_tree_visit.h"
#include "worlds/normal/finale/fights.h"
#include "worlds/normal/finale/finale_king.h"
#include "worlds/normal/finale/hero_looks.h"
#include "worlds/normal/finale/log_house_visit.h"
#include "worlds/normal/finale/tower_visit.h"
#include "worlds/normal/finale/town_visit.h"
#include "core/game_texts.h"
#include "core/ui_parts.h"

namespace velk {

namespace {

// True only if levels 1 to 8 are all at MAX; one that is not is enough to send the hero to the
// thunder instead of the wounded fight.
bool allMax(const FinaleRoot& r) {
  for (int k = 1; k <= 8; ++k)
    if (!r.m(k).max) return false;
  return true;
}

}  // namespace

namespace {

// "VS 親分ザコ" over the fight while the enemy's hearts stand: which fight the
// hero is in, the fatal one too.
class FightCaption : public Clip {
 public:
  FightCaption() : Clip(2) {
    setLook("finale.fight_caption");
    label("stay", 1);
    label("on", 2);
    mouseEnabled = false;
    mouseChildren = false;
    place<PlainText>("vs_txt", 1, 2, At{0, -11}, std::string(), 18.0, 0xffffffffu, TextField::Align::Centre);
  }

 protected:
  void cue(int frame) override {
    if (frame != 1) return noCue();
    hold();
    // The caption stays on its frame and is kept up to date by polling, so the fights need not
    // tell it when they start or end.
    onEnterFrame([this] { update(); });
  }

 private:
  void update() {
    FinaleRoot& r = finaleRoot(*this);
    Clip* hero = parent();
    Clip* enemyHeart = hero ? hero->child("e1") : nullptr;
    // The newest route entry tells which fight is on, so a fight must be noted before its caption
    // can show.
    const std::string step = r.finale_route.empty() ? std::string() : r.finale_route.back();
    // A finished fight stays the newest entry until the next scene is noted; the label "no" on the
    // first enemy heart is what takes the caption away.
    const bool fighting = (step.find("minion") != std::string::npos || step == "boss") && enemyHeart &&
                          enemyHeart->currentLabel() != "no";
    if (auto* t = findAs<TextField>("vs_txt")) {
      t->bold = true;
      // The step name is part of the text key, as in "route.small_minion", so a renamed fight
      // needs its text renamed too.
      t->text = fighting ? "VS " + gameText("route." + step, r.lang_i) : std::string();
    }
    // Jumps only when the state and the frame disagree, not on each update.
    if (fighting != (currentFrame() == 2)) gotoAndStop(fighting ? "on" : "stay");
  }
};

}  // namespace

NormalHero::NormalHero() : FinaleClip(kFrames, "finale.hero") {
  label("no_log", 60);
  label("zako01_att", 107);
  label("skip_castle", 171);
  label("go_castle", 181);
  label("town_in", 200);
  label("zako02_att_mae", 276);
  label("hosen_off", 327);
  label("ship_off", 340);
  label("tower_in", 374);
  label("skip_tower", 379);
  label("zako02_ari", 395);
  label("zako02_att", 429);
  label("tougou", 480);
  label("full", 590);
  label("full_att", 607);
  label("husho_ok", 630);
  label("husho_att", 663);
  label("husho_no", 670);
  label("danmatsuma", 690);
  label("last_gouryu", 715);
  label("takara_skip", 890);
  label("boss_att", 1034);
  label("panda_end", 1061);
  label("suketo", 1241);

  // The figure and its looks.
  place<HeroFigure>("p", 1, kFrames);
  place<HeroPoseTop>("top", 1, 539);
  // HeroPoseTop reads panda_ok on its first frame alone, so the gap at 540 is needed to get a
  // fresh clip. The sword below is split for the same reason, wherever the attack may have grown.
  place<HeroPoseTop>("top", 541, kFrames);  // after the dungeon: the panda face shows
  place<SwordLook>("ken", 1, 48);
  place<SwordLook>("ken", 49, 240);  // after the log house
  place<SwordLook>("ken", 242, kFrames);  // after the shop
  // Hearts of the fights, the blinking last heart, the king, the boss's strip
  // and the fight script: addressed all along.
  for (int i = 1; i <= 6; ++i) place<FightHeart>("h" + std::to_string(i), 1, kFrames, At{40.0 + 26 * (i - 1), 172});
  // Hearts stand 26 apart, so e12 lies at 40 + 26 * 11 = 326. Twelve matches the boss's e_h in
  // setUpFight.
  for (int i = 1; i <= 12; ++i) place<FightHeart>("e" + std::to_string(i), 1, kFrames, At{40.0 + 26 * (i - 1), 148});
  place<HeartBlink>("heart_tenmetsu", 1, kFrames);
  place<FinaleKing>("ousama", 1, kFrames);
  place<BossHeartStrip>("sakujo", 1, kFrames, At{0, 62});
  place<NormalBattleScript>("sentou", 1, kFrames);
  place<FightCaption>("vs", 1, kFrames, At{240, 116});
  // The scenes: each is built on the frame where the hero holds for it.
  place<LogHouseVisit>("log_house", 48, 48);
  place<CastleVisitPicker>("castle", 169, 169);
  place<TownVisit>("town", 241, 241);
  place<BombTreeVisitPicker>("bomb_tree", 335, 335);
  place<TowerVisit>("tower", 378, 378);
  place<DungeonVisit>("dungeon", 540, 540);
  place<PandaFarewell>("panda_farewell", 1087, 1087);
  // 1241 to 1282 is 42 frames, or 21 whole hide-and-show loops, so the span closes on the showing
  // frame.
  place<HeroFlicker>("flicker", 1241, 1282);  // the rescue; ends on a shown frame
}

// Dereferenced without a check: this relies on "sentou" being placed from the first frame to the
// last.
NormalBattleScript& NormalHero::sentou() { return *findAs<NormalBattleScript>("sentou"); }

void NormalHero::levelUp() {
  FinaleRoot& r = root();
  r.st_set_F("lvl", 1);
  r.heart_full += 1;
  r.heart += 1;
  // Called after both numbers have changed, so that it works from the new ones.
  r.heart_set_F();
}

void NormalHero::refillHearts() {
  FinaleRoot& r = root();
  // A fixed 6, as many as the h1 to h6 hearts placed above; heart_full is left as it is.
  r.heart = 6;
  r.heart_set_F();
}

void NormalHero::swapWithMinions() {
  Clip& w = world();
  // The swap undoes itself when called twice, so calls must come in pairs, as at 408 and 470.
  if (Clip* minions = w.child("zako")) w.swapChildren(*minions, *this);
}

void NormalHero::cue(int frame) {
  FinaleRoot& r = root();
  auto fight = [&](Fight which) {
    // Noted first, since the caption reads the newest entry to name the fight.
    route(fightRouteName(which));
    if (auto* script = atAs<NormalBattleScript>("sentou")) setUpFight(which, *script, r, world());
  };
  // Starts one exchange. The hero holds on the frame after it, and is back here when he is sent to
  // the fight's label again.
  auto hit = [&] { at("sentou").gotoAndPlay("on"); };
  switch (frame) {
    case 1:
      hold();  // until the panel bar starts the finale
      r.finale_route.clear();
      break;
    case 30:
      // Jumps over frame 48, so the log house and its attack point are missed.
      if (!r.m(3).max) gotoAndPlay("no_log");
      break;
    case 45:
      sound("inn");
      break;
    case 48:
      hold();  // the log house
      route("log_house");
      break;
    case 96:
      fight(Fight::SmallMinion);
      break;
    case 108:
      hit();
      break;
    case 109:
      hold();
      break;
    case 137:
      levelUp();
      break;
    case 143:
      r.st_set_F("coin", 10);
      break;
    case 146:
      // Jumps over the hold at 169, so a hero with houkai at 1 never enters the castle.
      if (r.houkai == 1) gotoAndPlay("skip_castle");
      break;
    case 167:
      sound("inn");
      break;
    case 169:
      hold();  // the castle
      route("castle");
      break;
    case 170:
      gotoAndPlay("go_castle");
      break;
    case 191:
      gotoAndPlay("town_in");
      break;
    case 238:
      sound("inn");
      break;
    case 241:
      hold();  // the town
      break;
    case 266:
      fight(Fight::BlueMinionFront);
      break;
    case 277:
      hit();
      break;
    case 278:
      hold();
      break;
    case 301:
      levelUp();
      break;
    case 317:
      r.st_set_F("coin", 10);
      // No tower was built, so the hero goes straight on to the dungeon stretch and skips the
      // tower frames.
      if (r.m(8) == 0) gotoAndPlay("tougou");
      break;
    case 325:
      gotoAndPlay("tower_in");
      break;
    case 331:
      sound("inn");
      break;
    case 335:
      hold();  // the bomb-tree island
      route("island");
      break;
    case 336:
      inWorld("p3.ship.ship").play();  // the way back
      hold();
      break;
    case 372:
      // The same test for the hero who came over the water; he still has to pass 379, where the
      // blue minion may be waiting.
      if (r.m(8) == 0) gotoAndPlay("skip_tower");
      break;
    case 376:
      sound("inn");
      break;
    case 378:
      hold();  // the tower
      route("tower");
      break;
    case 379:
      // The fight on foot gives its own level at 301. A hero still at level 2 has had only the
      // first minion's, so he meets the blue minion now; the others go on to "tougou" at 392.
      if (r.lvl_i == 2) gotoAndPlay("zako02_ari");
      break;
    case 392:
      gotoAndPlay("tougou");
      break;
    case 408:
      swapWithMinions();  // the hero passes behind the minions
      break;
    case 414:
      fight(Fight::BlueMinionBehind);
      break;
    case 416:
      inWorld("zako.zako02").gotoAndPlay("hurimuku");
      break;
    case 430:
      hit();
      break;
    case 431:
      hold();
      break;
    case 453:
      levelUp();
      break;
    case 470:
      r.st_set_F("coin", 10);
      swapWithMinions();  // and back in front
      break;
    case 537:
      sound("inn");
      break;
    case 540:
      hold();  // the dungeon
      route("dungeon");
      break;
    case 588:
      // An unhurt lead minion is fought in full first. A wounded one is fought directly if the
      // whole world is at MAX, and otherwise falls to the king's thunder.
      if (r.zako01_husho == 0)
        gotoAndPlay("full");
      else if (allMax(r))
        gotoAndPlay("husho_ok");
      else
        gotoAndPlay("husho_no");
      break;
    case 592:
      fight(Fight::LeadMinionFull);
      break;
    case 608:
      hit();
      break;
    case 609:
      hold();
      break;
    case 626:
      // The full fight, when played on to here, runs into the wounded one.
      gotoAndPlay("husho_ok");
      break;
    case 636:
      fight(Fight::LeadMinionWounded);
      // The wounded minion has 6 hearts where the unhurt one has 8, so the last two are put out.
      at("e7").gotoAndStop("off");
      at("e8").gotoAndStop("off");
      break;
    case 664:
      hit();
      break;
    case 665:
      hold();
      break;
    case 667:
      gotoAndPlay("panda_end");
      break;
    case 672:
      route("thunder");
      at("ousama").gotoAndPlay("sander");
      // The king's frame 17 works on the lead minion, not on the hero, so he waits here.
      hold();
      break;
    case 699:  // the final blow
      sound("kougeki");
      inWorld("zako.zako01").alpha = 0;
      at("e1").gotoAndStop("off");
      break;
    case 716:
      levelUp();
      // Set after levelUp, which still gives the extra heart but would leave a plain number as the
      // level.
      r.lvl_i = Level::Max();
      statusText("lvl_txt", "MAX");
      break;
    case 728:
      // A hero with the panda face turns off to the farewell and never reaches the boss.
      if (r.panda_ok) gotoAndPlay("panda_end");
      break;
    case 750:
      refillHearts();
      // The sword chest needs both the bomb and level 5 at MAX; if either is lacking, the jump
      // passes 873 and the sword is not won.
      if (!(r.m(5).max && r.item_bomb == 1)) gotoAndPlay("takara_skip");
      break;
    case 779:
      sound("bakudan");
      break;
    case 873:
      hold();
      route("sword_chest");
      inWorld("p4.ooiwa.ooiwa.takara.takara").play();
      // Must be set before 971, where setUpFight reads it for the attack against the boss.
      r.densetsu_ken = true;
      break;
    case 879:
      refillHearts();
      break;
    case 970:
      hold();
      inWorld("boss.boss").gotoAndPlay("war");
      break;
    case 971:
      fight(Fight::Boss);
      break;
    case 982:
      if (!r.orb_ok) {
        // Has to follow the set-up at 971, which writes 12. Without the orb the boss thus has 16,
        // and the jump leaves out the strip scene at 1025.
        if (auto* script = atAs<NormalBattleScript>("sentou")) script->e_h = 16;
        gotoAndPlay("boss_att");
      }
      break;
    case 1015:
      inWorld("boss.boss").play();
      break;
    case 1024:
      hold();
      break;
    case 1025: {
      hold();
      // The strip is on the timeline from frame 1, so it is made visible here just before it
      // plays.
      Clip& strip = at("sakujo");
      strip.visible = true;
      strip.play();
      break;
    }
    case 1035:
      hit();
      break;
    case 1036:
      hold();
      break;
    case 1037:  // the boss is beaten
      r.now_bgm = "lvl0";
      inWorld("boss.boss").gotoAndPlay("die");
      r.skip_off_F();
      hold();
      break;
    case 1051: {
      // Read before the calls below, so nothing they do can change the answer; the footer's
      // "kaihou" plays on a first clear only.
      bool firstClear = r.cong_lvl() == 0;
      r.bgm_F("congratulation");
      inWorld("game_over").gotoAndStop("cong");
      r.GameService_UnlockAchievement(achievement_normal_mode_clear);
      if (firstClear) r.clip().at("footer.f_mode_change").gotoAndPlay("kaihou");
      break;
    }
    case 1060:
      hold();  // the end of the victory
      break;
    case 1087:
      hold();  // the panda's farewell
      break;
    case 1117:
      refillHearts();
      break;
    case 1240:
      hold();
      inWorld("game_over").gotoAndStop("panda_over");
      break;
    case 1284:
      // Lands just before 716, so a rescued hero still gets the MAX level and goes on towards the
      // boss.
      gotoAndPlay("last_gouryu");  // the ally has saved the hero
      break;
    default: noCue();
  }
}

// --- PandaFarewell -------------------------------------------------------------------

PandaFarewell::PandaFarewell() : FinaleClip(40, "finale.panda_farewell") {}

void PandaFarewell::cue(int frame) {
  switch (frame) {
    case 1:
      registerOnce();
      break;
    case 40:
      // The hero waits on 1087 until this plays him on towards the panda ending at 1240.
      hold();
      hero().play();
      break;
    default: noCue();
  }
}

}  // namespace velk
