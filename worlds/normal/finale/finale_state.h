// The normal finale's part of the root's state: what the hero's march went
// through (for reports), and what the finale takes from the normal world
// when the world builds its hero.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velk {

class Clip;

struct FinaleState {
  // The scenes and fights of this round's finale in the order they happened
  // ("log_house", "small_minion", "castle", "town_ship", ...). The hero
  // empties it on his first frame.
  std::vector<std::string> finale_route;

  // The king's thunder mark (`all.player.ousama.sander_s`): the thunder
  // sword's end of the normal world. Unset, the king holds a mark that rests
  // where it is sent (the king then never reaches his "sander_off" frame).
  std::function<std::unique_ptr<Clip>()> makeThunderMark;
};

}  // namespace velk
