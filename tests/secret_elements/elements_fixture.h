// The secret world with the real poison swamp, iceberg and volcano, and
// scripted neighbours: a cloud or egg whose steps do what a test asks (rain,
// snow, an errand) and then hand on or wait, and cut-in scenes that end as
// the real ones do (the bottle and the flask break).
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "round/velk_orb.h"
#include "secret/secret_fixture.h"
#include "worlds/secret/iceberg.h"
#include "worlds/secret/poison_swamp.h"
#include "worlds/secret/volcano.h"

namespace velk::testing {

// A neighbour element: step 0 is its appearance. Each step runs its action on
// its first frame and, unless it waits, hands on at its fourth; after the
// last step it idles.
class ScriptedElement : public Clip {
 public:
  struct Step {
    std::function<void(GameRoot&)> action;
    bool waits = false;  // another clip hands this step on
    std::function<void(GameRoot&)> late;  // on the step's last frame, before its hand-on
  };
  static constexpr int kStepLength = 4;
  explicit ScriptedElement(std::vector<Step> steps)
      : Clip(static_cast<int>(steps.size()) * kStepLength + 4), steps_(std::move(steps)) {
    label("stay", 2);
    label("on", 3);
  }

 protected:
  void cue(int frame) override {
    if (frame == 1) return gotoAndStop("stay");
    if (frame == totalFrames()) return idle();
    for (size_t i = 0; i < steps_.size(); ++i) {
      if (frame == start(i) && steps_[i].action) steps_[i].action(gameRoot(*this));
      if (frame == start(i) + kStepLength - 1) {
        if (steps_[i].late) steps_[i].late(gameRoot(*this));
        if (!steps_[i].waits) pass();
        hold();
      }
    }
  }

 private:
  int start(size_t i) const { return 3 + static_cast<int>(i) * kStepLength; }
  std::vector<Step> steps_;
};

// A cut-in scene's ending: at its 20th frame `target` goes to `label`; stops.
class ScriptedCutIn : public Clip {
 public:
  ScriptedCutIn(std::string target, std::string lbl) : Clip(20), target_(std::move(target)), label_(std::move(lbl)) {
    label("stay", 2);
    label("on", 3);
  }
  int plays = 0;

 protected:
  void cue(int frame) override {
    if (frame == 1) return gotoAndStop("stay");
    if (frame != 20) return;
    ++plays;
    hold();
    gameRoot(*this).at("all").at(target_).gotoAndStop(label_);
  }

 private:
  std::string target_, label_;
};

class ElementsFixture : public SecretFixture {
 protected:
  using Steps = std::vector<ScriptedElement::Step>;

  // The round with the real p1..p3 (unless standInTerrain) and the given
  // neighbours p4, p5 (stand-ins when empty).
  void startElementsRound() {
    startSecretRoundWith([this]() -> std::unique_ptr<Clip> {
      SecretWorldParts parts;
      parts.elements[0] = [] { return std::make_unique<PoisonSwamp>(); };
      parts.elements[1] = [] { return std::make_unique<Iceberg>(); };
      parts.elements[2] = [] { return std::make_unique<Volcano>(); };
      for (int k : {4, 5})
        if (auto it = neighbours.find(k); it != neighbours.end()) {
          Steps s = it->second;
          parts.elements[k - 1] = [s] { return std::make_unique<ScriptedElement>(s); };
        }
      parts.pieces["shimikomi"] = [] { return std::make_unique<PoisonSoak>(); };
      parts.pieces["doku_hand"] = [] { return std::make_unique<PoisonHand>(); };
      parts.pieces["uzumaki"] = [] { return std::make_unique<Whirlpool>(); };
      parts.pieces["kaen"] = [] { return std::make_unique<FlameBoy>(); };
      parts.pieces["velk"] = [] {
        return std::unique_ptr<Clip>(std::make_unique<SecretVelkOrb>([] { return std::unique_ptr<Clip>(std::make_unique<PoisonStainedFace>()); }));
      };
      parts.pieces["anime_sogeki"] = [] { return std::make_unique<ScriptedCutIn>("p1", "bin_ware"); };
      parts.pieces["anime_sogeki2"] = [] { return std::make_unique<ScriptedCutIn>("p1", "hurasuko_ware"); };
      for (auto& [name, make] : extraPieces) parts.pieces[name] = make;
      return std::make_unique<SecretWorld>(withStandIns(std::move(parts)));
    });
    // The elements' own rules are looked at with the devil kept at level 1:
    // its level-ups (flask, moon, horn, no more stomps) would change what
    // the elements find. The devil's levelling has tests of its own.
    if (!devilLevels) root().boss_next_exp = 1000;
  }
  bool devilLevels = false;

  // Places each slot in turn, running every turn to its end.
  ::testing::AssertionResult play(const std::vector<int>& order) {
    for (int k : order) {
      if (!untilTappable()) return ::testing::AssertionFailure() << "no slot takes a tap before p" << k << ": "
                                                                 << roundSituation(*stage);
      auto res = placeAndRun(k);
      if (!res) return res;
      if (!stage->diagnostics().errors().empty())
        return ::testing::AssertionFailure() << "after p" << k << ": " << stage->diagnostics().summary();
    }
    return ::testing::AssertionSuccess();
  }

  // Lets what a turn left running (a soak, a spark) come to rest.
  void settle(int ticks = 200) { stage->ticks(ticks); }

  Clip& at(const std::string& path) {
    Clip* c = clip("all." + path);
    EXPECT_NE(c, nullptr) << path;
    return c ? *c : nullClip();
  }
  std::string labelOf(const std::string& path) { return std::string(at(path).currentLabel()); }
  std::string level(int k) { return root().m(k).text(); }

  std::map<int, Steps> neighbours;
  std::map<std::string, SecretWorldParts::Maker> extraPieces;
};

// Rain or snow as the cloud's step brings it (the cloud hands on itself).
inline ScriptedElement::Step rainOn(const std::string& corner) {
  ScriptedElement::Step step{[corner](GameRoot& r) {
    Clip& w = r.at("all");
    if (corner == "LD") {
      w.at("p1.dekoboko").gotoAndPlay("mizu");
      r.dekoboko_LD = false;
    } else if (corner == "LU") {
      w.at("p2.dekoboko").gotoAndPlay("ame_on");
      r.ike_hyouzan = true;
      r.dekoboko_LU = false;
    } else {
      r.ike_kazan_lvl = 1;
      r.dekoboko_RU = false;
      if (r.ppp(3) == 1) w.at("p3.dekoboko.mizu").gotoAndPlay("ame_nomi");
    }
  }};
  if (corner == "LU")
    step.late = [](GameRoot& r) {
      // Later in the rain the cloud plays the iceberg on one step.
      if (r.m(2).max || r.m(2).n >= 1) {
        Clip& p2 = r.at("all").at("p2");
        p2.play();
        if (auto* ice = dynamic_cast<Iceberg*>(&p2)) ice->junban_nashi = true;
      }
    };
  return step;
}

inline ScriptedElement::Step snowOn(const std::string& corner) {
  return {[corner](GameRoot& r) {
    Clip& w = r.at("all");
    if (corner == "LD") {
      r.yuki_doku = true;
      r.dekoboko_LD = false;
      if (r.ppp(1) == 0) {
        w.at("p1.dekoboko.yuki").gotoAndPlay("yuki_on_bin");
        w.at("p1").gotoAndStop("bin_to_yuki");
      } else {
        w.at("p1.dekoboko.yuki").gotoAndPlay("yuki_nomi");
        w.at("p1").gotoAndStop("yuki_nomi");
      }
    } else if (corner == "LU") {
      w.at("p2.dekoboko").gotoAndPlay("yuki_on");
      if (r.ppp(2) == 0) w.at("p2").gotoAndPlay("koori_yuki");
      r.yuki_hyouzan = true;
      r.dekoboko_LU = false;
    } else {
      w.at("p3.dekoboko.yuki").gotoAndPlay("on");
      r.yuki_kazan = true;
      r.dekoboko_RU = false;
      if (r.ppp(3) == 0) {
        w.at("p3").gotoAndPlay("hi_dis_pre");
        if (auto* v = dynamic_cast<Volcano*>(&w.at("p3"))) v->kumo_chu = true;
      }
    }
  }};
}

inline ScriptedElement::Step nothing() { return {}; }

}  // namespace velk::testing
