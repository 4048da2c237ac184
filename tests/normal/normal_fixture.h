// The normal world in the whole game on a headless stage: panels are placed
// by tapping their slots, every turn runs through the real sequencer, orb and
// turn ledger. Helpers read the world's clips, levels and flags.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/game_fixture.h"
#include "game/round_driver.h"
#include "round/turn_sequencer.h"
#include "round/world.h"
#include "worlds/normal/normal_world.h"

namespace velk::testing {

// Where the finale's hero stands in a round of the elements alone: it rests.
class HeroStandIn : public Clip {
 public:
  HeroStandIn() : Clip(1) {}
};

class NormalFixture : public GameFixture {
 protected:
  static constexpr int kRoundTicks = 40000;

  void bootRound() {
    stage.reset();
    stage = std::make_unique<Stage>(StageOptions{.frameRate = CoreState::fps_normal, .seed = seed});
    stage->clock().setWallTime([this] { return wall; });
    auto r = std::make_unique<GameRoot>(env);
    r->makeWorld = [](const std::string& mode) -> std::unique_ptr<Clip> {
      if (mode == "tsuujou") return std::make_unique<NormalWorld>([] { return std::make_unique<HeroStandIn>(); });
      return nullptr;
    };
    stage->setRoot(std::move(r));
    ASSERT_TRUE(runUntil([&] { return onTitle() && curtainAtRest(); })) << "the title never came";
  }

  // Title -> normal stage -> intro, until the slots can be tapped.
  void startRound() {
    bootRound();
    ASSERT_TRUE(tap("title_btn"));
    ASSERT_TRUE(runUntil([&] { return anySlotTappable() && root().find("panel")->currentFrame() == 10; }))
        << stage->diagnostics().summary();
  }

  bool anySlotTappable() {
    for (int k = 1; k <= 8; ++k)
      if (slotTappable(*stage, k)) return true;
    return false;
  }

  // Places slot k and runs its turn to its end (the next slot tappable, or
  // the round's end); false when the turn never ends.
  bool place(int k) {
    if (!tapSlot(*stage, k)) return false;
    unsigned before = world().kkk;
    return runUntil([&] { return world().kkk > before && (anySlotTappable() || world().kkk >= 8); },
                    kRoundTicks);
  }

  // Places the panels in this order, each turn run to its end.
  ::testing::AssertionResult placeAll(const std::vector<int>& order) {
    for (int k : order)
      if (!place(k)) return ::testing::AssertionFailure() << "placing p" << k << ": " << roundSituation(*stage);
    return ::testing::AssertionSuccess();
  }

  // Runs until nothing in the world moves any more (the last turn's tails).
  void settle(int ticks = 400) { stage->ticks(ticks); }

  World& world() { return *root().findAs<World>("all"); }
  Clip& w(std::string_view path) {
    Clip* c = root().find("all." + std::string(path));
    EXPECT_NE(c, nullptr) << path;
    return c ? *c : nullClip();
  }
  template <class T>
  T& wAs(std::string_view path) {
    T* c = root().findAs<T>("all." + std::string(path));
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  Level level(int k) { return root().m(k); }
  NormalWorldState& flags() { return root(); }

  // The levels after the round's end check, as texts ("MAX", "3", "0").
  std::vector<std::string> levelTexts() {
    std::vector<std::string> v;
    for (int k = 1; k <= 8; ++k) v.push_back(root().m(k).text());
    return v;
  }

  uint64_t seed = 7;
};

}  // namespace velk::testing
