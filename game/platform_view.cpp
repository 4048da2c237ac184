// The game's side of the platform services' view: the share button's control
// and what a share at the round's end does to the panel bar.
#include "game/game_root.h"
#include "platform/score_panel.h"

namespace velk {

void GameRoot::tweet_on_F(const std::string& form) { offerShareButton(*this, form); }

void GameRoot::tweet_off_F() { withdrawShareButton(*this); }

void GameRoot::hideOrderNumbers() {
  if (Clip* bar = find("panel")) {
    for (unsigned k = 1; k <= panel_i; ++k)
      if (Clip* n = bar->find("p" + std::to_string(k) + ".junban_txt")) n->alpha = 0;
    if (Clip* reveal = bar->child("junban_saihyouzi")) reveal->gotoAndStop("on");
  }
}

}  // namespace velk
