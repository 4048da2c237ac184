// The secret world's state on the root: the flags through which its elements
// affect one another, the terrain corners, and the devil's level, experience
// and meter. The secret-stage set-up resets them; the meter and the devil's
// position probe fill in their measures when they are built.
// (boss_turn, mizo, zako, boss_war: NormalWorldState; kuma_chan, velkchu:
// CoreState.)
#pragma once

#include <string>

namespace velk {

// The four terrain corners: upper left and right, lower left and right.
enum class Corner { LU, RU, LD, RD };

struct SecretWorldState {
  // The secret stage's set-up: the flags, the devil and the corners back to
  // their start (the meter's and the probe's measures are kept: the world's
  // build fills them in).
  void secret_world_reset_F();

  int ike_doku_lvl = 0, ike_kazan_lvl = 0, ike_cyclops_lvl = 0, hurasuko = 0;
  int devil_up_i = 0, boss_exp = 0;

  // (boss_lvl_up_chu and boss_machi, which hold a turn while the devil levels
  // up, are the round's: RoundState.)
  bool ike_doku = false, ike_hyouzan = false;
  bool yuki_doku = false, yuki_hyouzan = false, yuki_kazan = false, yuki_cyclops = false;
  bool hyouzan = false, takibi = false, takibi_go_ok = false, takibi_cyclops = false;
  bool onsen_kansei = false, gattai_3biki = false, yuki_LU = false, doku_hand_tanjou_chu = false;
  bool moon_ready = false, tsuno_kazan = false, tsuno_hyouzan = false;
  bool haikei_on = false, haikei_aka = false;
  bool lilliput_kougeki_ok = false, cyclops_kougeki_ok = false, bomboy_kougeki_ok = false;
  bool kazan_tsuno_ready = false;

  // --- the devil ---------------------------------------------------------------
  static constexpr int boss_next_exp1 = 5, boss_next_exp2 = 10, boss_next_exp3 = 15;
  static constexpr int boss_exp_max = 15;
  static constexpr int kDevilMaxLevel = 4;
  int boss_lvl = 1;
  int boss_next_exp = boss_next_exp1;
  int frame_i = 3;  // frames the meter's band takes to slide one point
  int boss_heart_lvl1 = 20, boss_heart_lvl2 = 28, boss_heart_lvl3 = 36, boss_heart_lvl4 = 42;
  // The devil's hearts at a level (1..4; out of range: the nearest level).
  int bossHearts(int level) const;

  // Set by the experience meter when it is built: its width, the width of
  // one point, the band's slide per frame.
  double boss_meter_W = 0, boss_memory1 = 0, boss_memory_speed = 0;
  // Where the sparks fly to (stage coordinates), set by the position probe.
  double boss_x = 0, boss_y = 0;
  // Sparks of level-raising markers that have burst (counted, not shown).
  int lv_count = 0;

  // (The sparks themselves are the secret world's root's: SecretRoot::dupli_d.)

  // --- terrain corners ---------------------------------------------------------
  // Stomp flags (true while the devil's stomps still move the corner) and
  // states ("FLAT", "DEKO" a mound, "BOKO" a hollow).
  bool dekoboko_LU = true, dekoboko_RU = true, dekoboko_LD = true, dekoboko_RD = false;
  std::string dekoboko_LU_ST = "FLAT", dekoboko_RU_ST = "FLAT";
  std::string dekoboko_LD_ST = "FLAT", dekoboko_RD_ST = "FLAT";

  bool& dekoboko(Corner c);
  std::string& dekoboko_ST(Corner c);
  // An element, rain or snow has settled on the corner: the devil's stomps
  // no longer move it.
  void settleCorner(Corner c) { dekoboko(c) = false; }
  // Whether a level-1 devil stomps at all.
  bool anyStompFlag() const { return dekoboko_LU || dekoboko_LD || dekoboko_RU || dekoboko_RD; }
};

}  // namespace velk
