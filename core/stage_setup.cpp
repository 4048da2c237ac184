// The stage set-ups that the root's stage labels run: the normal stage, the
// secret stage and the entry into the coexistence stage.
#include "collection/coins.h"
#include "core/game_root.h"
#include "platform/game_services.h"

namespace velk {

// shoki_settei_F runs first, so the values written below win over whatever it leaves in the same
// fields.
void GameRoot::normal_setup_F() {
  shoki_settei_F();

  // Hero status.
  lvl_i = Level{1};
  kougeki_i = 1;
  bougyo_i = 1;
  coin_i = 0;
  st_set_F();
  heart_full = 3;
  heart = 3;
  heart_set_F();
  item_key = item_bomb = item_last = 0;
  // The status clip and its item icons are looked up with find and tested, so a root without them
  // just skips the hiding.
  if (Clip* st = find("yuusha_st"))
    for (const char* item : {"item1", "item2", "item3"})
      if (Clip* c = st->find(item)) c->visible = false;

  // Element maxima.
  const int maxima[] = {5, 3, 8, 3, 2, 5, 2, 4};
  // mmax counts from 1 and the table from 0: mmax(1) becomes 5 and mmax(8) becomes 4.
  for (int k = 1; k <= 8; ++k) mmax(k) = maxima[k - 1];

  // World flags.
  boss_turn = mizo = zako = zako01_husho = boss_war = 0;
  sea = hashike = ikada = hosen = bomb_ready_ok = woodsfoll = 0;
  korokoro_ok = takara = tosenbo = saishu_ok = castle_lv = houkai = 0;
  orb_ok = densetsu_ken = densetsu_yoroi = panda_kao_ok = panda_ok = false;
}

void GameRoot::secret_setup_F() {
  shoki_settei_F();

  // Hero status.
  lvl_i = Level::Max();
  kougeki_i = 1;
  bougyo_i = 1;
  coin_i = 0;
  heart_full = 42;
  heart = 42;
  heart_set_himitsu_F();

  // Element maxima.
  const int maxima[] = {5, 4, 4, 5, 3};
  // The table has five elements here, so mmax(6) to mmax(8) are not written by this loop.
  for (int k = 1; k <= 5; ++k) mmax(k) = maxima[k - 1];

  // World flags.
  boss_turn = mizo = zako = boss_war = 0;
  ike_doku_lvl = ike_kazan_lvl = ike_cyclops_lvl = 0;
  hurasuko = devil_up_i = boss_exp = 0;
  boss_lvl_up_chu = boss_machi = false;
  ike_doku = ike_hyouzan = false;
  yuki_doku = yuki_hyouzan = yuki_kazan = yuki_cyclops = false;
  hyouzan = takibi = takibi_go_ok = takibi_cyclops = false;
  onsen_kansei = gattai_3biki = yuki_LU = doku_hand_tanjou_chu = false;
  moon_ready = tsuno_kazan = tsuno_hyouzan = false;
  haikei_on = haikei_aka = false;
  lilliput_kougeki_ok = cyclops_kougeki_ok = bomboy_kougeki_ok = false;
  kazan_tsuno_ready = false;

  // The devil and the terrain corners.
  boss_lvl = 1;
  // boss_lvl and boss_next_exp go together: level 1 starts with the threshold boss_next_exp1.
  boss_next_exp = boss_next_exp1;
  frame_i = 3;
  boss_heart_lvl1 = 20;
  boss_heart_lvl2 = 28;
  boss_heart_lvl3 = 36;
  boss_heart_lvl4 = 42;
  // Three corners start true and the lower right one false, while all four _ST names start as
  // "FLAT".
  dekoboko_LU = dekoboko_RU = dekoboko_LD = true;
  dekoboko_RD = false;
  dekoboko_LU_ST = dekoboko_RU_ST = dekoboko_LD_ST = dekoboko_RD_ST = "FLAT";
}

void GameRoot::coexistence_entry_F() {
  game_joutai = GameJoutai::kyouzon;
  boss_lvl = 1;
  // The reward belongs to level 1. Storing 2 ends that stage, so once cong_lvl() reads back 2 a
  // further entry skips the score, the achievement and the save, but still does the unlocks below.
  if (cong_lvl() == 1) {
    score_mugen_F(scoreCong_himitsu);
    GameService_UnlockAchievement(achievement_sigma_mode_clear);
    save_F(S_iroiro, "cong_lvl", int64_t{2});
  }
  if (auto* display = atAs<CoinDisplay>("coin_all")) display->setTextColour(txt_color_new_world);
  kaihou_F("local_secret_wakimichiArr");
  kaihou_F("local_secret1Arr");
  kaihou_F("local_secret2Arr");
}

}  // namespace velk
