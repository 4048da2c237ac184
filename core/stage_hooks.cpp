// Operations of later subsystems that the root's stages already call. Each
// does what can be done before its owner exists; the round engine, the score
// panel and the capsule draw take them over.
#include "collection/coins.h"
#include "core/game_root.h"

namespace velk {

// Round reset (round engine).
void GameRoot::shoki_settei_F() {
  for (int k = 1; k <= static_cast<int>(panel_i); ++k) {
    ppp(k) = 1;
    m(k) = Level{1};
  }
  yazirushi_on = false;
  mc_array.clear();
  junban.clear();
  panel_zumi_i = 0;
  d_name.clear();
  game_owari = false;
  velkchu = 0;
  t_max_i = 0;
  kuma_chan = false;
  if (auto* display = atAs<CoinDisplay>("coin_all")) {
    display->gotoAndStop("stay");
    display->setTextColour(txt_color_normal);
  }
}

// Hero status texts and hearts (round engine): nothing to show yet.
void GameRoot::st_set_F() {}
void GameRoot::heart_set_F() {}
void GameRoot::heart_set_himitsu_F() {}

// The total score (round end): kept and stored; the score panel and the
// leaderboard are not there yet.
void GameRoot::score_mugen_F(long long points) {
  long long total = static_cast<long long>(local_score) + points;
  local_score = total < 0 ? 0u : static_cast<unsigned>(total);
  save_F(S_iroiro, "score_i", int64_t{local_score});
}

// The share button (score panel).
void GameRoot::tweet_on_F(const std::string&) {}
void GameRoot::tweet_off_F() {}

// The end-of-round footer state (round end).
void GameRoot::omake_on_F() {}

// The capsule screen (capsule draw).
void GameRoot::gacha_on_F() {}

}  // namespace velk
