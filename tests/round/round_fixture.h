// The round engine on the fixture world, with the whole game around it
// (curtain, footer, coin panel, store) on a headless stage.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/game_fixture.h"
#include "core/ui_parts.h"
#include "fixture_world.h"
#include "round/game_over_board.h"
#include "round/hearts.h"
#include "round/level_marker.h"
#include "round/panel_bar.h"
#include "round/panel_slot.h"
#include "game/round_driver.h"
#include "round/turn_sequencer.h"
#include "round/velk_orb.h"
#include "round/world.h"

namespace velk::testing {

// A game whose stages hold the fixture world.
class RoundFixture : public GameFixture {
 protected:
  static constexpr int kRoundTicks = 20000;

  void bootRound() {
    stage.reset();
    stage = std::make_unique<Stage>(StageOptions{.frameRate = CoreState::fps_normal, .seed = seed});
    stage->clock().setWallTime([this] { return wall; });
    auto r = std::make_unique<GameRoot>(env);
    r->makeWorld = [this](const std::string& mode) -> std::unique_ptr<Clip> {
      if (mode == "himitsu") return std::make_unique<FixtureSecretWorld>(&script, 5);
      return std::make_unique<FixtureNormalWorld>(&script, 8);
    };
    stage->setRoot(std::move(r));
    ASSERT_TRUE(runUntil([&] { return onTitle() && curtainAtRest(); })) << "the title never came";
  }

  // Title -> normal stage -> the start arrow -> the intro, until every slot
  // can be tapped.
  void startNormalRound() {
    bootRound();
    ASSERT_TRUE(tap("title_btn"));
    ASSERT_TRUE(waitTappable()) << stage->diagnostics().summary();
  }

  // On to the secret stage through the curtain's stage switch.
  void startSecretRound() {
    startNormalRound();
    curtain().gotoAndPlay("on");
    stage->drain();
    ASSERT_TRUE(runUntil([&] { return root().mode_i == GameMode::himitsu && allSlotsTappable(); }));
  }

  bool allSlotsTappable() {
    for (int k = 1; k <= static_cast<int>(root().panel_i); ++k)
      if (!slotTappable(*stage, k)) return false;
    return true;
  }
  bool anySlotTappable() {
    for (int k = 1; k <= static_cast<int>(root().panel_i); ++k)
      if (slotTappable(*stage, k)) return true;
    return false;
  }
  bool waitTappable(int max = kMaxTicks) {
    return runUntil([&] { return anySlotTappable() && root().find("panel")->currentFrame() == 10; }, max);
  }

  // Places one panel and runs its turn to the end (the next slot tappable, or
  // the round's ending).
  bool placeAndRun(int k) {
    if (!tapSlot(*stage, k)) return false;
    return runUntil([&] { return anySlotTappable() || roundEnded(root()); }, kRoundTicks);
  }

  // Plays a whole order; false (with the situation) when a turn never ends.
  ::testing::AssertionResult playOrder(const std::vector<int>& order) {
    for (int k : order)
      if (!placeAndRun(k))
        return ::testing::AssertionFailure() << "placing p" << k << ": " << roundSituation(*stage);
    if (!runUntil([&] { return roundEnded(root()); }, kRoundTicks))
      return ::testing::AssertionFailure() << "no ending: " << roundSituation(*stage);
    return ::testing::AssertionSuccess();
  }

  // Runs the coin award panel to its close, as the player's taps would.
  bool finishCoinAward() {
    return runUntil([&] {
      Clip* btn = clip("coin_get_panel.kakutei_btn");
      if (btn && btn->listening()) pressButton(*btn);
      return clip("coin_get_panel")->currentLabel() == "stay" && !clip("coin_get_panel")->playing();
    });
  }

  World& world() { return *root().findAs<World>("all"); }
  PanelBar& bar() { return *root().findAs<PanelBar>("panel"); }
  TurnSequencer& sequencer() { return *world().sequencer(); }

  FixtureScript script;
  uint64_t seed = 7;
};

}  // namespace velk::testing
