/*
 * Finds the round's root for a clip and puts the round's shared state back to its start. A root
 * without the round's view is replaced by a detached one, and an unset order upload by a
 * do-nothing one, so callers need no null test.
 */
#include "round/round_state.h"

#include "platform/game_services.h"
#include "round/round_root.h"
#include "online/order_upload.h"

namespace velk {

namespace {
NoOrderUpload noOrderUpload;
}  // namespace

DetachedRoundRoot::DetachedRoundRoot()
    : clip_(std::make_unique<Clip>(1)), services_(std::make_unique<NoGameServices>()) {}
DetachedRoundRoot::~DetachedRoundRoot() = default;

RoundRoot& roundRoot(Clip& c) {
  return rootView<RoundRoot, DetachedRoundRoot>(c, "round's state");
}

OrderUpload& RoundState::orderUploader() { return orderUpload ? *orderUpload : noOrderUpload; }

// Round reset: the first panel_i slots unplaced at level 1, the lists empty.
void RoundRoot::shoki_settei_F() {
  RoundRoot& r = *this;
  // Index 0 and slots above panel_i keep their values: with panel_i 5, slots 6 to 8 are untouched.
  for (int k = 1; k <= static_cast<int>(r.panel_i); ++k) {
    ppp(k) = 1;
    m(k) = Level{1};
  }
  if (auto* score = dynamic_cast<TextField*>(r.clip().find("score_all.score_i")))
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
}

}  // namespace velk
