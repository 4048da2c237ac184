/*
 * Plays the closing sequence of the secret world from one long timeline. The hero walks past the
 * slots, whose clips attack if the state kept in the root allows it, then sweeps them away, fights
 * the devil in a duel of hearts and meets the king. Control passes from clip to clip: a step holds
 * its own timeline and starts another clip, which starts the next one when it is done. In the
 * duel, startDuel() has to fill SecretBattleScript before the first blow, and the script then
 * hands the turn between hero and devil until a heart count picks an ending.
 */
#include "worlds/secret/secret_hero.h"

#include <algorithm>

#include "worlds/secret/secret_root.h"
#include "round/round_util.h"
#include "worlds/secret/duel.h"
#include "worlds/secret/secret_world.h"

namespace velk {

namespace {

// Callers chain calls on the result without a check, so outside a secret world this returns
// nullClip() instead of a null pointer.
Clip& worldAt(Clip& c, std::string_view path) {
  if (auto* w = secretWorldOf(c)) return w->at(path);
  return nullClip();
}

bool isMax(const Level& l) { return l.max; }

}  // namespace

// --- SecretHero ----------------------------------------------------------------------------

SecretHero::SecretHero() : Clip(kFrames) {
  setLook("secret.hero");
  label("stay", kStay);
  label("on", kOn);
  label("on_chokushin", kChokushin);
  label("gouryuu", kGouryuu);
  label("senmetsu", kSenmetsu);
  // The sweep labels sit one frame before their step, so a jump to one of them plays on into the
  // step's own cue.
  label("s_bomb", kSBomboy - 1);
  label("s_kazan", kSVolcano - 1);
  label("s_hyou", kSIceberg - 1);
  label("s_kumo", kSCloud - 1);
  label("s_naosu", kBackground - 1);
  label("boss_he", kBossHe);
  label("boss_sen_kaishi", kSenKaishi);
  label("boss_att", kBossAtt);
  label("saigo", kSaigo);
  label("taoreru", kTaoreru);
  label("ousama", kOusama);
  place<SecretBattleScript>("sentou", 1, kFrames);
  place<SecretHeroFigure>("ppp", 1, kFrames);
  place<ArmourFly>("huttobi", 1, kFrames);
  place<SecretKing>("king", 1, kFrames, At{-20, -40});
  place<FallenDevil>("boss", 1, kFrames, At{200, 0});
  place<HeroStride>("scpt_douki", 1, kFrames);
  place<HeroBody>("p", 1, kFrames);
}

void SecretHero::cue(int frame) {
  auto& r = secretRoot(*this);
  // Both ranges are handed over whole: a case added to the switch below for a frame inside either
  // of them would not be reached.
  if (frame >= kLilliput && frame <= kPoison) return march(frame);
  if (frame >= kSLilliput && frame <= kBackground) return sweep(frame);
  switch (frame) {
    case 1:
      registerOnce(*this, MC_shoki_);
      gotoAndStop("stay");
      break;
    case 12:
    case 39:
      r.velkchu = 1;  // the ambient motion pauses
      break;
    case 34:
      gotoAndPlay("gouryuu");
      break;
    case 98:
      r.bgm_F("OFF");
      r.se_F("velk_switch");
      break;
    case 105:
      // With the bear, the hero waits on this frame while BearNose plays; without it the timeline
      // runs straight on.
      if (r.kuma_chan) {
        hold();
        worldAt(*this, "kumachan_hana").gotoAndPlay("on");
      }
      break;
    case kKick:
      hold();
      worldAt(*this, "anime_yuusha_zako").gotoAndPlay("on");
      if (auto* w = dynamic_cast<SecretWorld*>(secretWorldOf(*this))) w->kobushi_hiraku = true;  // lightning stops
      r.doku_hand_tanjou_chu = true;  // smoke and bubbles stop
      break;
    case kStUp:
      hold();
      if (auto* w = secretWorldOf(*this)) w->gotoAndPlay("st_up");
      break;
    case kDuel:
      startDuel();
      break;
    case kFirstStrike:
      hold();
      worldAt(*this, "boss.boss").gotoAndPlay("kougeki_boss");  // the devil strikes first
      break;
    case kHit:
      // The script counts the blow while the hero's own movement runs on to kHitEnd and holds
      // there. What happens next is decided in afterHeroHit(), not on this timeline.
      at("sentou").gotoAndPlay("on");
      break;
    case kHitEnd:
      hold();
      break;
    case kSaigoCutIn:
      hold();
      worldAt(*this, "anime_saigo").gotoAndPlay("on");
      break;
    case kKing:
      // The king is only shown here. He starts to play at kKingHeals, where the hero holds until
      // the king's last frame plays him on.
      at("king").gotoAndStop("on");
      break;
    case kKingHeals:
      hold();
      at("king").play();
      break;
    case kFrames:
      hold();
      break;
    default: noCue();
  }
}

void SecretHero::march(int frame) {
  auto& r = secretRoot(*this);
  // The hold comes before the choice. After an attack the hero stays on this step until something
  // outside march() moves him, while none() takes him one frame on at once.
  hold();
  auto attack = [&](const char* who, const char* path, const char* label) {
    route.push_back(std::to_string(frame) + " " + who + ": " + label);
    worldAt(*this, path).gotoAndPlay(label);
  };
  // Two clips play the same label together, but route gets a single entry, for the first path.
  auto attack2 = [&](const char* who, const char* path1, const char* path2, const char* label) {
    attack(who, path1, label);
    worldAt(*this, path2).gotoAndPlay(label);
  };
  auto none = [&](const char* who, const char* why) {
    route.push_back(std::to_string(frame) + " " + who + ": " + why);
    nextFrame();
  };
  const std::string& RU = r.dekoboko_RU_ST;
  const std::string& LU = r.dekoboko_LU_ST;
  switch (frame) {
    case kLilliput:
      r.bgm_F("zako");
      attack("lilliput", "lilliput", "kougeki");
      break;
    case kCyclops:
      // Any one of these three states keeps the cyclops out of the march, and the order only
      // decides which reason is written to route.
      if (r.m(5) == 1) none("cyclops", "m5 1");
      else if (r.onsen_kansei) none("cyclops", "hot spring");
      else if (r.takibi_cyclops) none("cyclops", "bonfire");
      else attack("cyclops", "cyclops", "kougeki");
      break;
    case kBomboy:
      if (!r.bomboy_kougeki_ok) none("bomboy", "not ready");
      else attack("bomboy", "bomboy", "kougeki");
      break;
    case kVolcano: {
      const Level& m3 = r.m(3);
      // Max is tested before the number, and the level 2 cases go from the most special to the
      // plain one. For example, level 2 with takibi set, takibi_cyclops clear and RU "DEKO" passes
      // the first four tests and plays "on_lvl1_deko", the same attack as level 1 on that ground.
      if (isMax(m3)) attack("volcano", "p3", "kougeki");
      else if (m3 == 3) attack("volcano", "kaen", "on_tsuno");
      else if (m3 == 2 && r.onsen_kansei) none("volcano", "2 hot spring");
      else if (m3 == 2 && r.takibi && r.takibi_cyclops) none("volcano", "2 bonfire cyclops");
      else if (m3 == 2 && r.takibi) attack("volcano", "kaen", RU == "DEKO" ? "on_lvl1_deko" : "on_lvl1_flat");
      else if (m3 == 2) attack("volcano", "kaen", "on_yougan");
      else if (m3 == 1) attack("volcano", "kaen", RU == "DEKO" ? "on_lvl1_deko" : "on_lvl1_flat");
      else none("volcano", "none");
      break;
    }
    case kIceberg: {
      const Level& m2 = r.m(2);
      // Only level 1 depends on the ground. In a "BOKO" corner the ice attacks from its own clip,
      // unless ike_hyouzan is set, in which case the "FLAT" attack is used.
      if (isMax(m2)) attack("iceberg", "p2", "kougeki");
      else if (m2 == 3) attack("iceberg", "uzumaki", "on_tsuno");
      else if (m2 == 2) attack("iceberg", "uzumaki", "on_lvl2");
      else if (m2 == 1 && LU == "DEKO") attack("iceberg", "uzumaki", "on_lvl1_deko");
      else if (m2 == 1 && LU == "FLAT") attack("iceberg", "uzumaki", "on_lvl1_flat");
      else if (m2 == 1 && LU == "BOKO" && !r.ike_hyouzan) attack("iceberg", "p2.dekoboko.koori", "kougeki");
      else if (m2 == 1 && LU == "BOKO") attack("iceberg", "uzumaki", "on_lvl1_flat");
      else none("iceberg", "none");
      break;
    }
    case kCloud: {
      const Level& m4 = r.m(4);
      // There is no none() here: whatever is not max, 4, 3 or 2 falls through to "kougeki_shiro",
      // so the cloud step launches an attack at every level.
      if (isMax(m4) || m4 == 4) attack("cloud", "p4", "kougeki");
      else if (m4 == 3) attack("cloud", "p4", "kougeki_kuro");
      else if (m4 == 2) attack2("cloud", "p4", "kumo_kage", "kougeki_hai");
      else attack2("cloud", "p4", "kumo_kage", "kougeki_shiro");
      break;
    }
    case kPoison: {
      const Level& m1 = r.m(1);
      // Levels 1 and 2 let the hero pass, yet sweep() still has clips to clear for them.
      if (isMax(m1)) attack("poison", "doku_hand", "kougeki");
      else if (m1 == 4) attack("poison", "shimikomi", "kougeki_doku_no_ike");
      else if (m1 == 3) attack("poison", "shimikomi", "kougeki_chi_no_ike");
      else none("poison", "none");
      break;
    }
  }
}

void SecretHero::sweep(int frame) {
  auto& r = secretRoot(*this);
  // Unlike march(), nothing here holds the hero, so his timeline runs on while the swept clip
  // plays its end. Pass sound as false when that clip makes the noise itself, or it would be heard
  // twice.
  auto sw = [&](const char* who, const char* path, const char* label, bool sound = true) {
    route.push_back(std::to_string(frame) + " " + who + ": " + label);
    if (sound) r.se_F("senmetsu");
    worldAt(*this, path).gotoAndPlay(label);
  };
  // Jumps over the frames given to a slot that has nothing to clear. Skips can follow one another:
  // with no cyclops and no bomboy ready, the hero goes to "s_bomb", reaches kSBomboy, and goes on
  // to "s_kazan".
  auto skip = [&](const char* who, const char* to) {
    route.push_back(std::to_string(frame) + " " + who + ": " + to);
    gotoAndPlay(to);
  };
  const std::string& RU = r.dekoboko_RU_ST;
  const std::string& LU = r.dekoboko_LU_ST;
  const std::string& LD = r.dekoboko_LD_ST;
  switch (frame) {
    case kSLilliput:
      r.bgm_F("OFF");
      sw("lilliput", "lilliput", "senmetsu");
      break;
    case kSCyclops:
      // One flag decides here, whereas march() weighs m(5), the hot spring and the bonfire. A
      // change to when the cyclops is present has to be checked against both.
      if (r.cyclops_kougeki_ok) sw("cyclops", "cyclops", "senmetsu");
      else skip("cyclops", "s_bomb");
      break;
    case kSBomboy:
      if (r.bomboy_kougeki_ok) sw("bomboy", "bomboy", "senmetsu");
      else skip("bomboy", "s_kazan");
      break;
    case kSVolcano: {
      const Level& m3 = r.m(3);
      // Follows the order of tests in march(), so a volcano that the hot spring or the cyclops's
      // bonfire kept from attacking is skipped here too. The plain bonfire differs: it attacks
      // with a level 1 label but is cleared with a level 2 one.
      if (isMax(m3)) sw("volcano", "p3", "senmetsu");
      else if (m3 == 3) sw("volcano", "p3.tsuno", "senmetsu_tsuno");
      else if (m3 == 2 && (r.onsen_kansei || (r.takibi && r.takibi_cyclops))) skip("volcano", "s_hyou");
      else if (m3 == 2 && r.takibi) sw("volcano", "p3", RU == "DEKO" ? "senmetsu_lvl2_deko" : "senmetsu_lvl2_flat");
      else if (m3 == 2) sw("volcano", "p3.dekoboko", "senmetsu_yougan");
      else if (m3 == 1) sw("volcano", "p3", RU == "DEKO" ? "senmetsu_lvl1_deko" : "senmetsu_lvl1_flat");
      else skip("volcano", "s_hyou");
      break;
    }
    case kSIceberg: {
      const Level& m2 = r.m(2);
      if (isMax(m2)) sw("iceberg", "p2", "senmetsu");
      else if (m2 == 3) sw("iceberg", "p2", "senmetsu_tsuno");
      else if (m2 == 2) sw("iceberg", "p2", r.ike_hyouzan ? "senmetsu_nankyoku" : "senmetsu_lvl2");
      else if (m2 == 1 && LU == "DEKO") sw("iceberg", "p2", "senmetsu_lvl1_deko");
      else if (m2 == 1 && LU == "FLAT") sw("iceberg", "p2", "senmetsu_lvl1_flat");
      else if (m2 == 1 && LU == "BOKO" && !r.ike_hyouzan) sw("iceberg", "p2.dekoboko.koori", "senmetsu_lvl1_boko");
      else if (m2 == 1 && LU == "BOKO") sw("iceberg", "p2", "senmetsu_lvl1_boko_mizu");
      else skip("iceberg", "s_kumo");
      break;
    }
    case kSCloud: {
      const Level& m4 = r.m(4);
      if (isMax(m4) || m4 == 4) {
        sw("cloud", "p4", "senmetsu");
      } else if (m4 == 3) {
        // kumo_kage is started directly and not through sw(), which keeps it to one sound and one
        // route entry for the cloud.
        sw("cloud", "p4", "senmetsu_kuro");
        worldAt(*this, "kumo_kage").gotoAndPlay("senmetsu_kuro");
      } else if (m4 == 2) {
        sw("cloud", "p4", "senmetsu_hai");
        worldAt(*this, "kumo_kage").gotoAndPlay("senmetsu_kuro");
      } else if (m4 == 1) {
        sw("cloud", "p4", "senmetsu_shiro");
        worldAt(*this, "kumo_kage").gotoAndPlay("senmetsu_shiro");
      }
      break;
    }
    case kSPoison: {
      const Level& m1 = r.m(1);
      // At level 1 the bottle belongs to a different clip depending on the ground: on "DEKO" it is
      // cleared by the mound top, with yuki_doku telling which of its two scenes to play, and
      // otherwise by p1 itself.
      if (isMax(m1)) sw("poison", "doku_hand", "senmetsu");
      else if (m1 == 4) sw("poison", "p1.dekoboko", "senmetsu", false);  // the corner sounds it itself
      else if (m1 == 3 || m1 == 2) sw("poison", "p1.dekoboko", "senmetsu_chi");
      else if (m1 == 1 && LD == "DEKO")
        sw("poison", "p1.dekoboko.yuki", r.yuki_doku ? "senmetsu_bin_on_yuki" : "senmetsu_bin_nomi");
      else if (m1 == 1 && LD == "FLAT") sw("poison", "p1", "senmetsu_lvl1_flat");
      else if (m1 == 1 && LD == "BOKO") sw("poison", "p1", "senmetsu_lvl1_boko");
      else skip("poison", "s_naosu");
      break;
    }
    case kBackground:
      // With haikei_aka set the world's "naosu" is started and the hero is not redirected;
      // otherwise he goes straight to "boss_he".
      if (r.haikei_aka) {
        route.push_back("178 background: naosu");
        if (auto* w = secretWorldOf(*this)) w->gotoAndPlay("naosu");
      } else {
        route.push_back("178 background: boss_he");
        gotoAndPlay("boss_he");
      }
      break;
  }
}

void SecretHero::startDuel() {
  auto& r = secretRoot(*this);
  r.bgm_F("last");
  auto* s = atAs<SecretBattleScript>("sentou");
  Clip& devil = worldAt(*this, "boss");
  if (auto* d = dynamic_cast<DuelDevil*>(&devil)) d->sentou_shoki = true;
  if (s) {
    s->p_h = r.heart;
    s->e_h = r.bossHearts(r.boss_lvl);
    s->def = 1;
    // k counts the passes of a blow's blinking part: 8 means the first pass and seven repeats. It
    // is filled again from k_org after each blow because both sides share it.
    s->k_org = s->k = 8;
    // The labels that hand over the turn: daresore is played on the hero after the devil's blow,
    // daresore_e on the devil's form after the hero's first one.
    s->daresore = "boss_att";
    s->daresore_e = "kougeki_boss";
  }
  // The form the duel starts at sets att_e, att and def on its frame.
  devil.gotoAndStop("sentou_lvl" + std::to_string(std::clamp(r.boss_lvl, 1, 4)));
  // This has to follow the jump above, since the form is looked up on the frame where the devil
  // now stands. A handle is kept, so afterHeroHit() checks what it gets back before using it.
  if (s) {
    // Only remembered here: the form's construction cue is still queued.
    if (Clip* form = devil.child("boss")) s->aite = form->handle();
  }
}

// --- SecretBattleScript --------------------------------------------------------------------------

SecretBattleScript::SecretBattleScript() : Clip(kFrames) {
  setLook("secret.hero.sentou");
  label("stay", kStay);
  label("on", kOnLabel);
  label("on_be", kOnBe);
  label("enemy", kEnemy);
  label("enemy_be", kEnemyBe);
  label("on_energy", kOnEnergy);
  label("energy_be", kEnergyBe);
}

Clip& SecretBattleScript::inWorld(std::string_view path) { return worldAt(*this, path); }

void SecretBattleScript::cue(int frame) {
  auto& r = secretRoot(*this);
  // Hearts are numbered from 1. Lower indexes give null, and callers test the result before using
  // it.
  auto devilHeart = [&](int i) { return i >= 1 ? inWorld("boss_st.ppp").find("heart" + std::to_string(i)) : nullptr; };
  auto record = [&] {
    exchanges.push_back("hero " + std::to_string(p_h) + " devil " + std::to_string(e_h));
  };
  switch (frame) {
    case 1:
      // Marks that the devil's opening form still has a second strike to come; afterHeroHit()
      // clears it when it grants that strike.
      shoki = 1;
      gotoAndStop("stay");
      break;
    case kHeroHit: {
      int before = e_h;
      // All the old hearts go off before the remaining ones come on: with e_h 10 and att 3, hearts
      // 1 to 10 go off and 1 to 7 come back. e_h may fall below 0; the second loop then does
      // nothing and afterHeroHit() takes it as a defeat.
      for (int i = 1; i <= before; ++i)
        if (Clip* h = devilHeart(i)) h->gotoAndStop("off");
      e_h -= att;
      for (int i = 1; i <= e_h; ++i)
        if (Clip* h = devilHeart(i)) h->gotoAndStop("on");
      r.se_F("kougeki");
      record();
      break;
    }
    case kOnBe:
    case kEnergyBe:
      // Hidden for one frame and shown on the next, so each pass through the loop gives one blink.
      inWorld("boss").visible = false;
      break;
    case kOnBe + 1:
    case kEnergyBe + 1:
      inWorld("boss").visible = true;
      break;
    case kHeroHitEnd:
      // With k at 8, seven arrivals here jump back to "on_be" and the eighth ends the blow. The
      // damage lies outside the repeated part and is taken once.
      if (--k > 0) {
        gotoAndPlay("on_be");
      } else {
        k = k_org;
        afterHeroHit();
      }
      break;
    case kEnemy: {
      for (int i = 1; i <= r.heart_full; ++i) inWorld("yuusha_st.heart" + std::to_string(i)).gotoAndStop("off");
      r.se_F("dageki");
      // def multiplies the damage, so a larger def costs the hero more: p_h 10 with def 2 and
      // att_e 3 leaves 4. The result stops at 0 and is copied to the root, which keeps r.heart in
      // step with the duel.
      p_h = std::max(0, p_h - def * att_e);
      r.heart = p_h;
      for (int i = 1; i <= p_h; ++i) inWorld("yuusha_st.heart" + std::to_string(i)).gotoAndStop("on");
      record();
      break;
    }
    case kEnemyBe:
      inWorld("yuusha.ppp").visible = false;
      break;
    case kEnemyBe + 1:
      inWorld("yuusha.ppp").visible = true;
      break;
    case kEnemyEnd:
      if (--k > 0) {
        gotoAndPlay("enemy_be");
      } else {
        k = k_org;
        afterDevilHit();
      }
      break;
    case kOnEnergy:
      // From here on a blow gets a single pass, since k_org is lowered together with k.
      k_org = 1;
      k = 1;
      r.se_F("kougeki");
      break;
    case kEnergyEnd:
      // Takes one heart per pass and stops at the last. With e_h 4, hearts 4, 3 and 2 go off in
      // three passes, and the fourth arrival releases the hero's figure, which has been waiting on
      // its frame 58.
      if (e_h > 1) {
        if (Clip* h = devilHeart(e_h)) h->gotoAndStop("off");
        e_h -= 1;
        gotoAndPlay("energy_be");
      } else {
        record();
        gotoAndStop("stay");
        inWorld("yuusha.ppp").gotoAndPlay("energy_off");
      }
      break;
    default: noCue();
  }
}

void SecretBattleScript::afterHeroHit() {
  auto& r = secretRoot(*this);
  hold();
  // The order matters: the branches below accept any e_h above 0, so the true ending, which needs
  // exactly one heart left at boss_lvl 4, has to be tested first. The repeat strike is granted
  // once, and after that a surviving devil steps down to another form.
  if (e_h > 0 && e_h == 1 && r.boss_lvl == 4) {
    inWorld("yuusha").gotoAndPlay("saigo");  // the true ending
  } else if (e_h > 0 && shoki == 1) {
    shoki = 0;
    if (Clip* form = aite.get()) form->gotoAndPlay(daresore_e);  // the same form strikes again
  } else if (e_h > 0) {
    inWorld("boss").play();  // on to the next lower form, which strikes
  } else {
    r.bgm_F("OFF");
    inWorld("game_over").gotoAndStop("on");
    inWorld("boss.boss").gotoAndStop("die");
  }
}

void SecretBattleScript::afterDevilHit() {
  hold();
  // The lower limit is tested first, because a p_h of 1 also passes the test for 5. With 5 hearts
  // or more the hero strikes back at once; with 2 to 4 he does so after "tate" has flown off.
  // Below 2, even at 0, "kabuto" flies off and its last frame starts the energy attack, so no
  // defeat of the hero is decided here.
  if (p_h < 2) {
    inWorld("yuusha.huttobi").gotoAndPlay("kabuto");
    inWorld("yuusha.ppp").gotoAndStop("kabuto");
  } else if (p_h < 5) {
    inWorld("yuusha.huttobi").gotoAndPlay("tate");
    inWorld("yuusha.ppp").gotoAndStop("tate");
  } else {
    inWorld("yuusha").gotoAndPlay(daresore);
  }
}

// --- SecretHeroFigure, ArmourFly -------------------------------------------------------------------------

SecretHeroFigure::SecretHeroFigure() : Clip(kFrames) {
  setLook("secret.hero.figure");
  label("stay", 2);
  label("shiro", 3);
  label("aka", 4);
  label("tate", 5);
  label("kabuto", 6);
  label("energy_dan", 7);
  label("energy_off", 59);
}

void SecretHeroFigure::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 58:
      // Waits with the attack in the air while the script drains the devil's hearts. The script
      // then plays "energy_off", the frame after this one.
      hold();
      worldAt(*this, "yuusha.sentou").gotoAndPlay("on_energy");
      worldAt(*this, "boss.boss").gotoAndPlay("energy_dan");
      break;
    case 62:
      worldAt(*this, "boss.boss").gotoAndPlay("energy_dan_off");
      break;
    case 71:
      // The energy attack leads to "saigo" from here, without passing through afterHeroHit().
      worldAt(*this, "yuusha").gotoAndPlay("saigo");
      gotoAndStop("kabuto");
      break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
      hold();  // a pose or a flash: rests
      break;
    default: noCue();
  }
}

ArmourFly::ArmourFly() : Clip(kFrames) {
  setLook("secret.hero.huttobi");
  label("stay", 2);
  label("tate", 3);
  label("kabuto", 21);
}

void ArmourFly::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 7:
    case 21:
      r.se_F("hakai");
      break;
    case 20:
      // Two flights share this timeline. Without the hold, "tate" would run on into "kabuto" at
      // frame 21 and set off the energy attack as well.
      hold();
      worldAt(*this, "yuusha").gotoAndPlay("boss_att");
      break;
    case kFrames:
      hold();
      worldAt(*this, "yuusha.ppp").gotoAndPlay("energy_dan");
      break;
    default: noCue();
  }
}

// --- the king and the fallen devil ---------------------------------------------------------------

SecretKing::SecretKing() : Clip(kFrames) {
  setLook("secret.hero.king");
  label("stay", 2);
  label("on", 3);
}

void SecretKing::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 553:
      r.se_F("mahou");
      break;
    case 570:
      r.se_F("chiyu");
      break;
    case kFrames:
      hold();
      // The hero has been holding since kKingHeals, and play() releases him. The devil is started
      // first, so that the waking runs alongside the hero's next frames.
      if (Clip* hero = parent()) {
        hero->at("boss.me").gotoAndPlay("on");  // the devil wakes
        hero->play();
      }
      break;
    default: noCue();
  }
}

FallenDevil::FallenDevil() : Clip(1) {
  setLook("secret.hero.fallen_devil");
  place<DevilWaking>("me", 1, 1);
}

DevilWaking::DevilWaking() : Clip(kFrames) {
  setLook("secret.hero.fallen_devil.me");
  label("stay", 2);
  label("on", 3);
  // Placed on the last frame alone, so the lunge begins once the waking is over. The hold on that
  // frame keeps it on stage while it plays.
  place<DevilLunge>("tobikakari", kFrames, kFrames);
}

void DevilWaking::cue(int frame) {
  if (frame == 1) gotoAndStop("stay");
  else if (frame == kFrames) hold();
  else noCue();
}

DevilLunge::DevilLunge() : Clip(kFrames) {
  setLook("secret.hero.fallen_devil.lunge");
}

void DevilLunge::cue(int frame) {
  if (frame != kFrames) return noCue();
  // The end of the lunge hands the scene to anime_akushu.
  hold();
  worldAt(*this, "anime_akushu").gotoAndPlay("on");
}

// --- BearNose -----------------------------------------------------------------------------------------

BearNose::BearNose() : Clip(kFrames) {
  setLook("secret.kumachan_hana");
  label("stay", 2);
  label("on", 3);
}

void BearNose::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 7:
      r.se_F("bakuhatsu");
      worldAt(*this, "velk").visible = false;
      // The corner has stopped at the end of its "kuma_chan" part, frame 162, and this step moves
      // it past that stop.
      worldAt(*this, "p1.dekoboko").nextFrame();
      break;
    case kFrames:
      hold();
      worldAt(*this, "haikei_ushiro").gotoAndPlay("kuma_chan");
      break;
    default: noCue();
  }
}

// --- the hero's stride and the body that keeps in step with it ------------------------------

HeroStride::HeroStride() : Clip(kFrames) {
  setLook("secret.hero.douki");
  // Not meant to be seen: it serves as a clock whose current frame HeroSync reads.
  visible = false;
}

// Takes its length from HeroStride, so each frame of the stride has a body frame with the same
// number.
HeroBody::HeroBody() : Clip(HeroStride::kFrames) {
  setLook("secret.hero.p");
  place<HeroSync>("douki", 1, HeroStride::kFrames);
}

void HeroBody::cue(int frame) {
  if (frame == 1) hold();  // the sync moves it
  else noCue();
}

// The parent's parent is the hero; its stride says which frame to show.
Clip* HeroSync::source() {
  Clip* hero = parent() ? parent()->parent() : nullptr;
  return hero ? hero->find("scpt_douki") : nullptr;
}

}  // namespace velk
