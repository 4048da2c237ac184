#include "round/round_state.h"

#include "core/game_root.h"
#include "collection/coins.h"
#include "online/order_upload.h"

namespace velk {

namespace {
NoOrderUpload noOrderUpload;
}  // namespace

GameRoot& RoundState::self() { return static_cast<GameRoot&>(*this); }

OrderUpload& RoundState::orderUploader() { return orderUpload ? *orderUpload : noOrderUpload; }

// Round reset: the first panel_i slots unplaced at level 1, the lists empty.
void RoundState::shoki_settei_F() {
  GameRoot& r = self();
  for (int k = 1; k <= static_cast<int>(r.panel_i); ++k) {
    ppp(k) = 1;
    m(k) = Level{1};
  }
  if (auto* score = dynamic_cast<TextField*>(r.find("score_all.score_i")))
    score->text = std::to_string(r.local_score);
  yazirushi_on = false;
  r.mc_array.clear();
  r.junban.clear();
  panel_zumi_i = 0;
  d_name.clear();
  r.game_owari = false;
  r.velkchu = 0;
  r.t_max_i = 0;
  r.kuma_chan = false;
  round_ten = 0;
  round_new_order = false;
  if (auto* display = r.atAs<CoinDisplay>("coin_all")) {
    display->gotoAndStop("stay");
    display->setTextColour(r.txt_color_normal);
  }
}

}  // namespace velk
