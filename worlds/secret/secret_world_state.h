// The secret world's flags on the root: the devil, the ponds and the terrain
// corners. The secret-stage set-up resets them; the secret world adds the
// rest of its fields here. (boss_turn, mizo, zako, boss_war: NormalWorldState.)
#pragma once

#include <string>

namespace velk {

struct SecretWorldState {
  int ike_doku_lvl = 0, ike_kazan_lvl = 0, ike_cyclops_lvl = 0, hurasuko = 0;
  int devil_up_i = 0, boss_exp = 0;

  bool boss_lvl_up_chu = false, boss_machi = false;
  bool ike_doku = false, ike_hyouzan = false;
  bool yuki_doku = false, yuki_hyouzan = false, yuki_kazan = false, yuki_cyclops = false;
  bool hyouzan = false, takibi = false, takibi_go_ok = false, takibi_cyclops = false;
  bool onsen_kansei = false, gattai_3biki = false, yuki_LU = false, doku_hand_tanjou_chu = false;
  bool moon_ready = false, tsuno_kazan = false, tsuno_hyouzan = false;
  bool haikei_on = false, haikei_aka = false;
  bool lilliput_kougeki_ok = false, cyclops_kougeki_ok = false, bomboy_kougeki_ok = false;
  bool kazan_tsuno_ready = false;

  // The devil.
  static constexpr int boss_next_exp1 = 5, boss_next_exp2 = 10, boss_next_exp3 = 15;
  static constexpr int boss_exp_max = 15;
  int boss_lvl = 1;
  int boss_next_exp = boss_next_exp1;
  int frame_i = 3;
  int boss_heart_lvl1 = 20, boss_heart_lvl2 = 28, boss_heart_lvl3 = 36, boss_heart_lvl4 = 42;

  // Terrain corners: raised or not, and their surface ("FLAT", ...).
  bool dekoboko_LU = true, dekoboko_RU = true, dekoboko_LD = true, dekoboko_RD = false;
  std::string dekoboko_LU_ST = "FLAT", dekoboko_RU_ST = "FLAT";
  std::string dekoboko_LD_ST = "FLAT", dekoboko_RD_ST = "FLAT";
};

}  // namespace velk
