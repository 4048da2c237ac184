// The normal world's hero (`all.player`): the finale's one long timeline.
// The panel bar plays him after the round end; he walks through the world
// the round has built, the scenes on his timeline hold him while they run,
// he fights the minions and the boss and ends on one of the three endings.
//
// Labels (jump targets): "no_log" 60, "zako01_att" 107, "skip_castle" 171,
// "go_castle" 181, "town_in" 200, "zako02_att_mae" 276, "hosen_off" 327,
// "ship_off" 340, "tower_in" 374, "skip_tower" 379, "zako02_ari" 395,
// "zako02_att" 429, "tougou" 480, "full" 590, "full_att" 607, "husho_ok" 630,
// "husho_att" 663, "husho_no" 670, "danmatsuma" 690, "last_gouryu" 715,
// "takara_skip" 890, "boss_att" 1034, "panda_end" 1061 (the panda ending,
// to 1240), "suketo" 1241 (the ally's rescue, to 1284).
#pragma once

#include "worlds/normal/finale/finale_clip.h"

namespace velk {

class NormalBattleScript;

class NormalHero : public FinaleClip {
 public:
  static constexpr int kFrames = 1290;
  NormalHero();

  NormalBattleScript& sentou();

 protected:
  void cue(int frame) override;

 private:
  // lvl_i + 1, one heart container more and one heart more.
  void levelUp();
  // The world's `zako` and `player` trade their drawing order.
  void swapWithMinions();
  void refillHearts();
};

// The panda ending's farewell on the hero's timeline: at its last frame it
// plays the hero on.
class PandaFarewell : public FinaleClip {
 public:
  PandaFarewell();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
