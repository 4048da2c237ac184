// A whole game with the finale's test world as its normal world: the stage
// is entered, the hero waits on his first frame; tests set the round's
// final state and play him from a frame or a label.
#pragma once

#include <algorithm>
#include <string>

#include "core/game_fixture.h"
#include "round/game_over_board.h"
#include "tests/finale/finale_world.h"

namespace velk::testing {

class FinaleFixture : public GameFixture {
 protected:
  static constexpr int kFinaleTicks = 30000;

  void enterWorld() {
    launch();
    root().makeWorld = [](const std::string&) -> std::unique_ptr<Clip> { return std::make_unique<FinaleTestWorld>(); };
    root().makeThunderMark = thunderMark;
    startNormal();
    ASSERT_NE(hero(), nullptr);
  }

  NormalHero* hero() { return root().findAs<NormalHero>("all.player"); }
  NormalBattleScript& script() { return *root().findAs<NormalBattleScript>("all.player.sentou"); }
  std::string ending() {
    auto* b = root().findAs<GameOverBoard>("all.game_over");
    return b && b->showsEnding() ? std::string(b->currentLabel()) : "";
  }
  int heroFrame() { return hero() ? hero()->currentFrame() : 0; }

  // Every level at `l`.
  void allLevels(Level l) {
    for (int k = 1; k <= 8; ++k) root().m(k) = l;
  }
  void status(int kougeki, int bougyo, int heart, int heart_full, int coins = 0) {
    auto& r = root();
    r.kougeki_i = kougeki;
    r.bougyo_i = bougyo;
    r.heart = heart;
    r.heart_full = heart_full;
    r.coin_i = coins;
  }

  void playHero(std::string_view label) {
    hero()->gotoAndPlay(label);
    stage->drain();
  }
  void playHero(int frame) {
    hero()->gotoAndPlay(frame);
    stage->drain();
  }

  bool storedTrue(std::string_view key) {
    auto v = store().get(key);
    return v && std::holds_alternative<bool>(*v) && std::get<bool>(*v);
  }

  bool routeHas(const std::string& step) {
    auto& r = root().finale_route;
    return std::find(r.begin(), r.end(), step) != r.end();
  }
};

}  // namespace velk::testing
