// The secret stage's finale, carried by the hero (world instance `yuusha`):
// the walk-in, the march of the attackers, the sweep, the duel with the
// devil and the endings.
//
// SecretHero timeline:
//   1 first cue (registration; to "stay" 2); "on" 3 (12 velkchu := 1; 34 on
//   to "gouryuu"); "on_chokushin" 35; "gouryuu" 37; 39 velkchu := 1;
//   98 music off, "velk_switch"; 105 the bear ending when kuma_chan;
//   118..124 the march (one attacker a frame, the hero waits at each);
//   125 the minion-kick cut-in; "senmetsu" 129; 135..171 the sweep, one
//   element every six frames ("s_bomb" 146, "s_kazan" 152, "s_hyou" 158,
//   "s_kumo" 164, "s_naosu" 177); 178 the background; "boss_he" 200;
//   226 the status displays come up; "boss_sen_kaishi" 228; 229 the duel
//   starts; 239 the devil strikes first; "boss_att" 242 (254 the hit, 257
//   stops); "saigo" 260 (271 the final blow's cut-in); "taoreru" 280;
//   "ousama" 290 (385 the king comes, 399 the king heals); 619 stops.
// Children: `sentou` (SecretBattleScript), `ppp` (SecretHeroFigure), `huttobi`
// (ArmourFly), `king` (SecretKing), `boss` (FallenDevil with `me`),
// `scpt_douki`, `p`.
#pragma once

#include <string>
#include <vector>

#include "runtime/clip.h"
#include "worlds/secret/small_clips.h"

namespace velk {

class SecretHero : public Clip {
 public:
  static constexpr int kFrames = 619;
  static constexpr int kStay = 2, kOn = 3, kChokushin = 35, kGouryuu = 37;
  static constexpr int kLilliput = 118, kCyclops = 119, kBomboy = 120, kVolcano = 121, kIceberg = 122;
  static constexpr int kCloud = 123, kPoison = 124, kKick = 125, kSenmetsu = 129;
  static constexpr int kSLilliput = 135, kSCyclops = 141, kSBomboy = 147, kSVolcano = 153, kSIceberg = 159;
  static constexpr int kSCloud = 165, kSPoison = 171, kBackground = 178, kBossHe = 200, kStUp = 226;
  static constexpr int kSenKaishi = 228, kDuel = 229, kFirstStrike = 239, kBossAtt = 242, kHit = 254;
  static constexpr int kHitEnd = 257, kSaigo = 260, kSaigoCutIn = 271, kTaoreru = 280, kOusama = 290;
  static constexpr int kKing = 385, kKingHeals = 399;
  SecretHero();

  // The rows the march and the sweep took ("119 cyclops: kougeki" ...).
  std::vector<std::string> route;

 protected:
  void cue(int frame) override;

 private:
  void march(int frame);
  void sweep(int frame);
  void startDuel();
  bool MC_shoki_ = false;
};

// The duel's bookkeeping (`sentou`): frames 1 first cue (shoki := 1, to
// "stay" 2); the hero's hit "on" 18 (19 applies it, "on_be" 20 blinks the
// devil, 22 after the blinks); the devil's hit "enemy" 27 (applies it,
// "enemy_be" 28 blinks the hero, 30 after the blinks); the energy blast
// "on_energy" 43 ("energy_be" 44, 46 drains the devil to 1 heart).
class SecretBattleScript : public Clip {
 public:
  static constexpr int kFrames = 46, kStay = 2, kOnLabel = 18, kHeroHit = 19, kOnBe = 20, kHeroHitEnd = 22;
  static constexpr int kEnemy = 27, kEnemyBe = 28, kEnemyEnd = 30, kOnEnergy = 43, kEnergyBe = 44, kEnergyEnd = 46;
  SecretBattleScript();

  int p_h = 0, e_h = 0, att = 0, att_e = 0, def = 1, k_org = 8, k = 8, shoki = 1;
  std::string daresore = "boss_att", daresore_e = "kougeki_boss";
  ClipHandle aite;
  // Hearts of both after each hit, in order ("hero 37 devil 42" ...).
  std::vector<std::string> exchanges;

 protected:
  void cue(int frame) override;

 private:
  void afterHeroHit();
  void afterDevilHit();
  Clip& inWorld(std::string_view path);
};

// The hero's figure (`ppp`): 1 first cue (to "stay" 2); the damage flashes
// "shiro" 3, "aka" 4; without the shield "tate" 5, without the helmet
// "kabuto" 6; "energy_dan" 7 (58 the blast); "energy_off" 59 (62 the devil
// recovers, 71 the hero plays "saigo" and the figure goes to "kabuto").
class SecretHeroFigure : public Clip {
 public:
  static constexpr int kFrames = 71;
  SecretHeroFigure();

 protected:
  void cue(int frame) override;
};

// The armour that flies off (`huttobi`): "stay" 2; "tate" 3 (7 "hakai",
// 20 the hero attacks on); "kabuto" 21 (21 "hakai", 35 the energy blast).
class ArmourFly : public Clip {
 public:
  static constexpr int kFrames = 35;
  ArmourFly();

 protected:
  void cue(int frame) override;
};

// The king of the true ending (`king`): "stay" 2; "on" 3 (the hero sends it
// there and later plays it on); 553 "mahou"; 570 "chiyu"; 615 stops, the fallen devil wakes
// and the hero plays on.
class SecretKing : public Clip {
 public:
  static constexpr int kFrames = 615;
  SecretKing();

 protected:
  void cue(int frame) override;
};

// The fallen devil of the last scene (`boss`), holding its waking `me`.
class FallenDevil : public Clip {
 public:
  FallenDevil();
};

// The devil waking (`me`): "stay" 2; "on" 3; 20 stops on its lunge.
class DevilWaking : public Clip {
 public:
  static constexpr int kFrames = 20;
  DevilWaking();

 protected:
  void cue(int frame) override;
};

// The devil's lunge: plays by itself; 28 stops and the handshake scene starts.
class DevilLunge : public Clip {
 public:
  static constexpr int kFrames = 28;
  DevilLunge();

 protected:
  void cue(int frame) override;
};

// The hero's stride (`scpt_douki`): an invisible loop that keeps the time of
// the hero's steps.
class HeroStride : public Clip {
 public:
  static constexpr int kFrames = 12;
  HeroStride();
};

// The hero's body (`p`): shows the frame of the stride, kept there by its
// HeroSync child.
class HeroBody : public Clip {
 public:
  HeroBody();

 protected:
  void cue(int frame) override;
};

// Keeps its parent on the frame that the hero's `scpt_douki` shows: plays
// from "on", at its 4th frame sends the parent there, at its 5th plays "on"
// again.
class HeroSync : public FrameSync {
 protected:
  Clip* source() override;
};

// The bear's nose of the bear ending (world instance `kumachan_hana`):
// "stay" 2; "on" 3 (7 the blast: the orb hides, the poison corner steps on;
// 15 stops, the far mountains play "kuma_chan").
class BearNose : public Clip {
 public:
  static constexpr int kFrames = 15;
  BearNose();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
