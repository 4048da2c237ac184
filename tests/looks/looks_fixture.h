// A whole game on a headless stage with the shipped looks: plays rounds of
// both stages by tapping the slots, and records every look key the clips on
// stage name while it runs.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/game_fixture.h"
#include "game/round_driver.h"
#include "runtime/looks.h"

namespace velk::testing {

class LooksFixture : public GameFixture {
 protected:
  void SetUp() override {
    book.load(std::string(VELK_ASSET_DIR) + "/looks");
    beforeRoot = [this](Stage& s) { s.setBoundsSource(&book); };
  }

  // Every look key named on stage now, with the first clip path naming it.
  void recordLooks() {
    std::function<void(const Clip&)> walk = [&](const Clip& c) {
      if (!c.visible) return;
      if (!c.lookKey().empty()) used.emplace(c.lookKey(), c.path());
      for (const auto& k : c.children()) walk(*k);
    };
    walk(*stage->root());
  }
  // Ticks (recording) until the condition holds.
  bool runRecording(const std::function<bool()>& done, int max = 20000) {
    return runUntil([&] {
      recordLooks();
      return done();
    }, max);
  }

  // Taps the slots of an order (1-based slot numbers), each once it takes a
  // tap, and runs the round to its ending board, recording looks.
  void playRound(const std::vector<int>& order) {
    for (int k : order) {
      ASSERT_TRUE(runRecording([&] { return slotTappable(*stage, k); })) << "p" << k << " never became tappable";
      ASSERT_TRUE(tapSlot(*stage, k));
    }
    ASSERT_TRUE(runRecording([&] { return roundEnded(root()); })) << roundSituation(*stage);
    for (int i = 0; i < 60; ++i) {
      stage->tick();
      recordLooks();
    }
  }
  // The retry button, once it takes a tap, and the curtain to its rest.
  void retry() {
    ASSERT_TRUE(runRecording([&] {
      Clip* b = clip("footer.retry.retry_btn");
      return b && stage->tappable(*b);
    }));
    ASSERT_TRUE(tap("footer.retry.retry_btn"));
    ASSERT_TRUE(runCurtain());
  }
  void setStored(const char* key, int64_t v) { root().save_F(root().S_iroiro, key, v); }

  LookBook book;
  std::map<std::string, std::string> used;  // look key -> a clip that named it
};

}  // namespace velk::testing
