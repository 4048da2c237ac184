// The secret world on a whole game: the real world container, devil, meter
// and corners, with fixture elements p1..p5 whose steps carry devil-
// experience markers where a test puts them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_fixture.h"
#include "core/placeholder_world.h"
#include "stand_ins.h"
#include "game/round_driver.h"
#include "round/turn_sequencer.h"
#include "round/world.h"
#include "worlds/secret/devil.h"
#include "worlds/secret/devil_experience.h"
#include "worlds/secret/experience_meter.h"
#include "worlds/secret/secret_world.h"

namespace velk::testing {

// What a fixture element does. steps[0] is its appearance ("on"), the rest
// its development steps; after the last one it idles.
struct ElementScript {
  struct Marker {
    int at;            // frame within the step (1 = the step's first frame)
    std::string name;  // "m2" also raises m2
  };
  struct Step {
    int length = 8;
    std::vector<Marker> markers;
    int passAt = 0;  // frame within the step of its hand-on; 0: the last frame
  };
  std::vector<Step> steps{Step{}, Step{}, Step{}, Step{}, Step{}};
};

// What the fixture elements report: "p2:on", "p2:step1", "p2:idle".
struct FixtureLog {
  std::vector<std::string> events;
  std::function<void(const std::string&)> onEvent;
  void add(const std::string& e) {
    events.push_back(e);
    if (onEvent) onEvent(e);
  }
};

// The volcano's corner with a horn: "tsuno_on" plays the horn scene, which
// ends the devil's level-3 step.
class FixtureVolcanoCorner : public TerrainCorner {
 public:
  static constexpr int kTsunoOn = 32, kHornEnd = 40;
  FixtureVolcanoCorner() : TerrainCorner(Corner::RU, kHornEnd) {
    label("tsuno_on", kTsunoOn);
  }
  int hornEnds = 0;

 protected:
  void cue(int frame) override {
    if (frame <= kCycleEnd) return TerrainCorner::cue(frame);
    if (frame != kHornEnd) return noCue();
    ++hornEnds;
    hold();
    if (auto* w = secretWorldOf(*this)) w->end_F();
  }
};

class FixtureElement : public Clip {
 public:
  FixtureElement(int slot, ElementScript script, FixtureLog* log)
      : Clip(framesFor(script)), slot_(slot), script_(std::move(script)), log_(log) {
    label("stay", 2);
    label("on", 3);
    int f = 3;
    for (size_t i = 0; i < script_.steps.size(); ++i) {
      const auto& s = script_.steps[i];
      starts_.push_back(f);
      ends_.push_back(f + s.length - 1);
      passes_.push_back(s.passAt > 0 ? f + s.passAt - 1 : f + s.length - 1);
      for (const auto& m : s.markers) place<DevilExperienceMarker>(m.name, f + m.at - 1, f + m.at - 1);
      f += s.length;
    }
    idle_ = f + 1;  // f is the gap frame it steps back onto
    Corner c;
    if (slot == 3) place<FixtureVolcanoCorner>("dekoboko", 1, totalFrames());
    else if (slotCorner(slot, c)) place<TerrainCorner>("dekoboko", 1, totalFrames(), At{}, c);
  }

 protected:
  void cue(int frame) override {
    std::string me = "p" + std::to_string(slot_);
    if (frame == 1) {
      gotoAndStop("stay");
      return;
    }
    if (frame == idle_) {
      log_->add(me + ":idle");
      idle();
      return;
    }
    for (size_t i = 0; i < starts_.size(); ++i) {
      if (frame == starts_[i]) {
        if (i == 0) {
          Corner c;
          if (slotCorner(slot_, c)) gameRoot(*this).settleCorner(c);
        }
        log_->add(i == 0 ? me + ":on" : me + ":step" + std::to_string(i));
      }
      if (frame == passes_[i]) {
        log_->add(me + ":pass" + std::to_string(i));
        pass();
        if (passes_[i] == ends_[i]) hold();
      } else if (frame == ends_[i]) {
        hold();
      }
    }
  }

 private:
  static int framesFor(const ElementScript& s) {
    int f = 2;
    for (const auto& step : s.steps) f += step.length;
    return f + 2;  // the gap and the idle frame
  }
  int slot_;
  ElementScript script_;
  FixtureLog* log_;
  std::vector<int> starts_, ends_, passes_;
  int idle_ = 0;
};

class SecretFixture : public GameFixture {
 protected:
  static constexpr int kTurnTicks = 3000;

  // The title, the normal stage and the curtain's switch to the secret
  // stage, until every slot takes a tap.
  void startSecretRound() {
    startSecretRoundWith([this]() -> std::unique_ptr<Clip> {
      if (standIns) return std::make_unique<SecretWorld>(withStandIns({}));
      SecretWorldParts parts;
      for (int k = 1; k <= 5; ++k)
        parts.elements[k - 1] = [this, k] { return std::make_unique<FixtureElement>(k, scripts[k], &log); };
      return std::make_unique<SecretWorld>(withStandIns(std::move(parts)));
    });
    log.events.clear();
  }

  // The same start-up with the secret world `world` makes.
  void startSecretRoundWith(std::function<std::unique_ptr<Clip>()> world) {
    stage.reset();
    stage = std::make_unique<Stage>(
        StageOptions{.frameRate = CoreState::fps_normal, .seed = 7});
    stage->clock().setWallTime([this] { return wall; });
    auto r = std::make_unique<GameRoot>(env);
    r->makeWorld = [world](const std::string& mode) -> std::unique_ptr<Clip> {
      if (mode == "himitsu") return world();
      return std::make_unique<PlaceholderWorld>();
    };
    stage->setRoot(std::move(r));
    ASSERT_TRUE(runUntil([&] { return onTitle() && curtainAtRest(); }));
    ASSERT_TRUE(tap("title_btn"));
    ASSERT_TRUE(runUntil([&] { return root().currentFrame() == GameRoot::kNormalFrame && curtainAtRest(); }));
    curtain().gotoAndPlay("on");
    stage->drain();
    ASSERT_TRUE(runUntil([&] { return root().mode_i == GameMode::himitsu && allSlotsTappable(); }))
        << stage->diagnostics().summary();
  }

  bool allSlotsTappable() {
    for (int k = 1; k <= 5; ++k)
      if (!slotTappable(*stage, k)) return false;
    return true;
  }
  bool anySlotTappable() {
    for (int k = 1; k <= 5; ++k)
      if (slotTappable(*stage, k)) return true;
    return false;
  }
  bool turnOver(unsigned turns) { return world().kkk >= turns && !stage->turns().inTurn(); }

  // Places slot k and runs its turn to its end of turn.
  ::testing::AssertionResult placeAndRun(int k) {
    unsigned before = world().kkk;
    if (!tapSlot(*stage, k)) return ::testing::AssertionFailure() << "p" << k << " takes no tap";
    if (!runUntil([&] { return turnOver(before + 1); }, kTurnTicks))
      return ::testing::AssertionFailure() << "the turn of p" << k << " never ended: " << roundSituation(*stage);
    return ::testing::AssertionSuccess();
  }
  // Runs until the next slot takes a tap (the slots unlock a little after end_F).
  bool untilTappable() { return runUntil([&] { return anySlotTappable(); }, kTurnTicks); }

  SecretWorld& world() { return *root().findAs<SecretWorld>("all"); }
  TurnSequencer& sequencer() { return *world().sequencer(); }
  Clip& devil() { return *clip("all.boss"); }
  ExperienceMeter& meter() { return *root().findAs<ExperienceMeter>("all.boss.exp_meter"); }
  Clip* band() { return clip("all.boss.exp_meter.meter.obi"); }
  int count(const std::string& event) const { return static_cast<int>(std::count(log.events.begin(), log.events.end(), event)); }

  // The devil as if it had already reached `level` with `exp` points.
  void presetDevil(int level, int exp) {
    auto& r = root();
    r.boss_lvl = level;
    r.boss_exp = exp;
    r.boss_next_exp = level == 1 ? SecretWorldState::boss_next_exp1
                      : level == 2 ? SecretWorldState::boss_next_exp2
                                   : SecretWorldState::boss_next_exp3;
    static constexpr int kRest[] = {Devil::kStay, Devil::kLvl2End, Devil::kLvl3End, Devil::kLvl4End};
    // Outside a turn the change's own hand-on or end of turn changes nothing.
    devil().gotoAndStop(kRest[level - 1]);
    stage->drain();
    r.boss_lvl_up_chu = false;
  }

  bool standIns = false;  // the world with a stand-in for every element and piece
  std::map<int, ElementScript> scripts{{1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}};
  FixtureLog log;
};

}  // namespace velk::testing
