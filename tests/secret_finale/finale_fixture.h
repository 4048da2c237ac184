// The secret stage as the game builds it, for the finale: a round is started
// and its state set as the five turns would have left it; then the finale is
// played from the point a test needs.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/game_fixture.h"
#include "round/game_over_board.h"
#include "game/round_driver.h"
#include "worlds/secret/duel.h"
#include "worlds/secret/secret_hero.h"
#include "worlds/secret/secret_world.h"

namespace velk::testing {

class FinaleFixture : public GameFixture {
 protected:
  static constexpr int kFinaleTicks = 6000;

  void startSecretRound() {
    stage.reset();
    stage = std::make_unique<Stage>(
        StageOptions{.frameRate = CoreState::fps_normal, .seed = 7});
    stage->clock().setWallTime([this] { return wall; });
    stage->setRoot(std::make_unique<GameRoot>(env));
    ASSERT_TRUE(runUntil([&] { return onTitle() && curtainAtRest(); }));
    ASSERT_TRUE(tap("title_btn"));
    ASSERT_TRUE(runUntil([&] { return root().currentFrame() == GameRoot::kNormalFrame && curtainAtRest(); }));
    curtain().gotoAndPlay("on");
    stage->drain();
    ASSERT_TRUE(runUntil([&] { return root().mode_i == GameMode::himitsu && slotTappable(*stage, 1); }))
        << stage->diagnostics().summary();
  }

  // The duel as the status displays' coming up starts it, with the devil at
  // `level` and the hero at `hearts`.
  void startDuel(int level, int hearts) {
    auto& r = root();
    r.boss_lvl = level;
    r.heart = hearts;
    r.heart_set_himitsu_F();
    world().gotoAndPlay("st_up");
    stage->drain();
  }

  bool trueEndingStarted() { return hero().currentFrame() >= SecretHero::kSaigoCutIn && clip("all.anime_saigo")->playing(); }
  bool devilKilled() { return board().currentLabel() == "on"; }
  bool duelOver() {
    return runUntil([&] { return trueEndingStarted() || devilKilled(); }, kFinaleTicks);
  }

  SecretWorld& world() { return *root().findAs<SecretWorld>("all"); }
  SecretHero& hero() { return *root().findAs<SecretHero>("all.yuusha"); }
  SecretBattleScript& script() { return *root().findAs<SecretBattleScript>("all.yuusha.sentou"); }
  Clip& board() { return *clip("all.game_over"); }

  // The devil's hearts after each of the hero's hits, and the hero's after
  // each of the devil's, from the script's exchanges.
  struct Hearts {
    std::vector<int> devil, hero;
  };
  Hearts hearts() {
    Hearts h;
    int hero = -1000, devil = -1000;
    bool first = true;
    for (const auto& e : script().exchanges) {
      std::istringstream in(e);
      std::string w1, w2;
      int p, d;
      in >> w1 >> p >> w2 >> d;
      if (first || p != hero) h.hero.push_back(p);
      if (!first && d != devil) h.devil.push_back(d);
      if (first && d != root().bossHearts(root().boss_lvl)) h.devil.push_back(d);
      hero = p;
      devil = d;
      first = false;
    }
    return h;
  }
};

}  // namespace velk::testing
