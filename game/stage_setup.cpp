// The stage set-ups that the root's stage labels run: the normal stage, the
// secret stage and the entry into the coexistence stage.
#include "collection/coins.h"
#include "game/game_root.h"
#include "platform/game_services.h"

namespace velk {

namespace {

// The coin display at a round's start: at rest, in the normal colour.
void coinDisplayAtRoundStart(GameRoot& r) {
  if (auto* display = r.atAs<CoinDisplay>("coin_all")) {
    display->gotoAndStop("stay");
    display->setTextColour(r.txt_color_normal);
  }
}

}  // namespace

void GameRoot::normal_setup_F() {
  shoki_settei_F();
  coinDisplayAtRoundStart(*this);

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
  if (Clip* st = find("yuusha_st"))
    for (const char* item : {"item1", "item2", "item3"})
      if (Clip* c = st->find(item)) c->visible = false;

  // Element maxima.
  const int maxima[] = {5, 3, 8, 3, 2, 5, 2, 4};
  for (int k = 1; k <= 8; ++k) mmax(k) = maxima[k - 1];

  normal_world_reset_F();
}

void GameRoot::secret_setup_F() {
  shoki_settei_F();
  coinDisplayAtRoundStart(*this);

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
  for (int k = 1; k <= 5; ++k) mmax(k) = maxima[k - 1];

  // World flags: the normal world's turn flags the secret world shares, the
  // turn's hold, the secret world's own.
  boss_turn = mizo = zako = boss_war = 0;
  boss_lvl_up_chu = boss_machi = false;
  secret_world_reset_F();
}

void GameRoot::coexistence_entry_F() {
  game_joutai = GameJoutai::kyouzon;
  boss_lvl = 1;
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
