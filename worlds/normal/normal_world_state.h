// The normal world's flags on the root. The normal-stage set-up resets them
// with normal_world_reset_F() at the start of every round.
#pragma once

namespace velk {

struct NormalWorldState {
  // --- the boss and its raids (the secret world uses boss_turn, mizo, zako and boss_war too)
  int boss_turn = 0;     // 1 from a slime throw until the landing orb hands over to the minions
  int mizo = 0;          // depth of the ditch, 0..4 (one per stomp)
  int zako = 0;          // slimes thrown, 0..3
  int zako01_husho = 0;  // 1 once the lead minion has been wounded by the castle's thunder
  int boss_war = 0;      // the finale's boss fight

  // --- water, forest and harbour
  int sea = 0;            // 1 while sea water stands in the world
  int hashike = 0;        // the harbour has its barge
  int ikada = 0;          // the harbour has its raft
  int hosen = 0;          // the harbour has its sailing ship
  int bomb_ready_ok = 0;  // the bomb tree may develop
  int woodsfoll = 0;      // the forest's trees have fallen
  int korokoro_ok = 0;    // the forest's log can roll to the harbour

  // --- rock, treasure and castle
  int takara = 0;     // the treasure has been placed
  int tosenbo = 0;    // the rock blocks the path
  int saishu_ok = 0;  // the soldiers have won the castle's defence
  int castle_lv = 0;  // castle storeys built, 0..5
  int houkai = 0;     // the castle has burnt down
  bool orb_ok = false;  // the soldiers have brought the orb out

  // --- finale flags (set by the finale's scenes)
  bool densetsu_ken = false, densetsu_yoroi = false;
  bool panda_kao_ok = false, panda_ok = false;

  // Every flag back to its start value (the normal-stage set-up).
  void normal_world_reset_F() { *this = NormalWorldState{}; }
};

}  // namespace velk
