/*
 * Runs the exchange of blows between the hero and one enemy as a timeline in which each side's hit
 * ends in a flashing loop. When a loop runs out, the script stops and starts the other side: the
 * enemy at an attack label after the hero's hit, the parent player at `daresore` after the
 * enemy's. It then waits to be played again from outside. The counts `e_h` and `p_h` decide
 * whether the fight goes on.
 */
#include "worlds/normal/finale/battle_script.h"

#include <algorithm>

#include "runtime/stage.h"

namespace velk {

FightHeart::FightHeart(bool lit) : Clip(3), lit_(lit) {
  setLook("finale.heart");
  label("no", kNo);
  label("off", kOff);
  label("on", kOn);
}

void FightHeart::cue(int frame) {
  if (frame != 1) return noCue();
  if (lit_)
    gotoAndStop("on");
  else
    hold();
}

// --- NormalBattleScript -------------------------------------------------------------

NormalBattleScript::NormalBattleScript() : FinaleClip(30, "finale.sentou") {
  label("stay", 2);
  label("set_stay", 9);
  label("on", 12);
  label("on_be", 20);
  label("enemy", 23);
  label("enemy_be", 28);
}

Clip* NormalBattleScript::enemy() {
  // `aite` may yield null. The loss is then reported and the callers skip their step, so at frame
  // 22 nobody is sent to attack and the script stays at rest.
  Clip* a = aite.get();
  if (!a && stage())
    stage()->diagnostics().report(DiagKind::UnresolvedPath,
                                  "the fight script at '" + path() + "' has no enemy (cue at frame " +
                                      std::to_string(currentFrame()) + ")");
  return a;
}

void NormalBattleScript::heroHearts(int to, const char* state) {
  Clip& player = *parent();
  FinaleRoot& r = root();
  for (int i = 1; i <= std::min(to, 6); ++i) {
    player.at("h" + std::to_string(i)).gotoAndStop(state);
    r.clip().at("yuusha_st.heart" + std::to_string(i)).gotoAndStop(state);
  }
}

void NormalBattleScript::enemyHeartsTo(int to, const char* state) {
  Clip& player = *parent();
  for (int i = 1; i <= std::min(to, 12); ++i) player.at("e" + std::to_string(i)).gotoAndStop(state);
}

void NormalBattleScript::cue(int frame) {
  FinaleRoot& r = root();
  Clip& player = *parent();
  switch (frame) {
    case 1:
      registerOnce();
      gotoAndStop("stay");
      break;
    case 9:  // the hearts of both sides
      for (int i = 1; i <= std::min(r.heart_full, 6); ++i) player.at("h" + std::to_string(i)).gotoAndStop("off");
      for (int i = 1; i <= std::min(p_h, 6); ++i) player.at("h" + std::to_string(i)).gotoAndStop("on");
      enemyHeartsTo(e_h, "on");
      hold();
      break;
    case 19:  // the hero's hit
      if (r.boss_war == 1 && !r.orb_ok) {
        // The boss without the orb: its hearts are the strip's.
        if (att != 0) {
          // The index is read before the subtraction: with `e_h` at 16 and `att` at 1, e16 goes
          // off and 15 remain.
          player.at("sakujo.e" + std::to_string(e_h)).gotoAndStop("off");
          e_h -= att;
        }
      } else {
        enemyHeartsTo(e_h, "off");
        e_h -= att;
        enemyHeartsTo(e_h, "on");
      }
      sound(att != 0 ? "kougeki" : "kougeki_miss");
      break;
    case 20:
      if (att != 0)
        if (Clip* a = enemy()) a->visible = false;
      break;
    case 21:
      if (att != 0)
        if (Clip* a = enemy()) a->visible = true;
      break;
    case 22:
      // Counts passes through frames 20 to 22: `k` at 8 gives seven jumps back and ends on the
      // eighth pass.
      k -= 1;
      if (k > 0) {
        gotoAndPlay("on_be");
        break;
      }
      k = k_org;
      if (e_h > 0) {
        hold();
        if (Clip* a = enemy()) {
          if (f > 1) {
            a->gotoAndPlay(daresore_e);
          } else {
            a->gotoAndPlay(daresore_f);
            // This longer count is for the hero's flashes at frames 28 to 30, so it must come
            // after the reset above; frame 30 restores `k_org`.
            k = k_f_org;
          }
        }
      } else {
        if (Clip* a = enemy()) a->alpha = r.boss_war == 1 ? 1 : 0;
        hold();
        player.play();
      }
      break;
    case 23:
      // An attack that sends the script here and stops it still gets its hit.
      play();
      break;
    case 27:  // the enemy's hit
      heroHearts(r.heart_full, "off");
      if (f > 1) {
        sound("dageki");
        p_h -= def;
        // With `fire` at 1, `f` runs 3, 2, 1: two hits cost `def` each, the third costs three
        // times `def` and resets `f`. With `fire` at 0 the countdown stands still.
        if (fire == 1) f -= 1;
      } else {
        p_h -= 3 * def;
        f = f_org;
      }
      // Clamped before it is copied and drawn, so a blow larger than what is left ends at exactly
      // 0, the value the rescue test below looks for.
      p_h = std::max(p_h, 0);
      r.heart = p_h;
      heroHearts(p_h, "on");
      if (p_h == 0 && suketto == 1) player.at("heart_tenmetsu").gotoAndPlay("on");
      break;
    case 28:
      player.at("p").visible = false;
      break;
    case 29:
      player.at("p").visible = true;
      break;
    case 30:
      k -= 1;
      if (k > 0) {
        gotoAndPlay("enemy_be");
        break;
      }
      k = k_org;
      hold();
      if (p_h > 0) {
        player.gotoAndPlay(daresore);
      } else if (suketto != 1) {
        player.at("p").alpha = 0;  // the hero has fallen
        inWorld("game_over").gotoAndStop("on");
      } else {
        route("rescue");
        player.gotoAndPlay("suketo");
      }
      break;
    default: noCue();
  }
}

}  // namespace velk
