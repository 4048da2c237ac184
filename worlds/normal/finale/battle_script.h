// The hero's fight script (`all.player.sentou`) and the heart clips the
// fights show.
//
// NormalBattleScript frames: 1 first cue; 2 "stay"; 9 "set_stay" (the hearts
// are drawn, it rests); 12 "on" … 19 the hero's hit; 20 "on_be", 21, 22 the
// enemy flashes; 23 "enemy" … 27 the enemy's hit; 28 "enemy_be", 29, 30 the
// hero flashes. The hero fills the fields and sends the script to
// "set_stay", then plays it from "on"; each attack of the enemy ends by
// playing the script from "enemy".
#pragma once

#include <string>

#include "runtime/clip.h"
#include "worlds/normal/boss.h"
#include "worlds/normal/finale/finale_clip.h"

namespace velk {

// A heart of the fights: 1 "no" (not shown), 2 "off" (empty), 3 "on" (full).
class FightHeart : public Clip {
 public:
  static constexpr int kNo = 1, kOff = 2, kOn = 3;
  // lit: the heart goes to "on" on its first frame (else it rests on "no").
  explicit FightHeart(bool lit = false);

 protected:
  void cue(int frame) override;

 private:
  bool lit_;
};

class NormalBattleScript : public FinaleClip, public BattleHearts {
 public:
  NormalBattleScript();

  ClipHandle aite;  // the enemy
  int att = 0;      // hearts one hit of the hero takes from the enemy
  int def = 0;      // hearts one normal hit of the enemy takes from the hero
  int e_h = 0;      // the enemy's hearts left
  int p_h = 0;      // the hero's hearts left
  int fire = 0;     // 1: every third attack of the enemy is a special one
  int f_org = 3, f = 3;                // the special-attack countdown
  int k_org = 8, k = 8, k_f_org = 16;  // flashes, and after a special attack
  std::string daresore;                // the hero's label of his next hit
  std::string daresore_e, daresore_f;  // the enemy's normal and special attack
  int suketto = 0;                     // 1: the ally saves the hero

  int& enemyHearts() override { return e_h; }

 protected:
  void cue(int frame) override;

 private:
  Clip* enemy();
  // Hero hearts h1.. and the status panel's heart1.. from `from` to `to`.
  void heroHearts(int to, const char* state);
  void enemyHeartsTo(int to, const char* state);
};

}  // namespace velk
