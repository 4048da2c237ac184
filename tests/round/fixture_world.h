// The fixture world the round engine is tested and measured on: elements
// that appear, then hand on once per step; a boss that ends its turn; a
// player (normal) or hero (secret) whose finale goes straight to an ending.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "game/game_root.h"
#include "round/hearts.h"
#include "round/level_marker.h"
#include "round/velk_orb.h"
#include "round/world.h"
#include "worlds/normal/orb.h"

namespace velk::testing {

// How the fixture's clips behave; the test owns it and may change it between
// rounds (clips read it when they act).
struct FixtureScript {
  std::vector<std::string> log;  // "p3:on", "p3:step", "boss"
  // Per element k: frames between its "on" and its hand-on (0: hands on in
  // its "on" cue itself).
  std::map<int, int> appear;
  std::set<int> neverPasses;     // the appearance holds without handing on
  std::set<int> passesTwice;     // the appearance hands on twice
  std::set<int> parksForDevil;   // the appearance sets boss_lvl_up_chu before handing on
  std::set<int> withMarker;      // a level marker "m<k>" inside the appearance
  bool bossEndsTwice = false;
  std::string ending = "on";     // where the finale sends the ending board
  int appearOf(int k) const {
    auto it = appear.find(k);
    return it == appear.end() ? 3 : it->second;
  }
};

// Element k: 1 first cue (start_F); 2 "stay"; 3 "on"; the appearance hands
// on at 3 + appear; the step frame after it hands on and steps back (idle).
class FixtureElement : public Clip {
 public:
  FixtureElement(FixtureScript* s, int k)
      : Clip(3 + s->appearOf(k) + 2), s_(s), k_(k), handOn_(3 + s->appearOf(k)) {
    label("stay", 2);
    label("on", 3);
    if (s->withMarker.count(k) && handOn_ >= 5) place<LevelMarker>("m" + std::to_string(k), 4, 4);
  }

 protected:
  void cue(int frame) override {
    auto& r = gameRoot(*this);
    std::string tag = "p" + std::to_string(k_);
    if (frame == 1) {
      if (auto* w = dynamic_cast<World*>(parent())) w->start_F(name());
      return;
    }
    if (frame == 3) s_->log.push_back(tag + ":on");
    if (frame == handOn_) {
      hold();
      if (s_->neverPasses.count(k_)) return;
      if (s_->parksForDevil.count(k_)) r.boss_lvl_up_chu = true;
      pass();
      if (s_->passesTwice.count(k_)) pass();
      return;
    }
    if (frame == handOn_ + 2) {
      s_->log.push_back(tag + ":step");
      idle();
    }
  }

 private:
  FixtureScript* s_;
  int k_, handOn_;
};

// The boss (`boss.boss`): 1 rests; played on, at 3 it ends the turn.
class FixtureBoss : public Clip {
 public:
  explicit FixtureBoss(FixtureScript* s) : Clip(3), s_(s) {}

 protected:
  void cue(int frame) override {
    if (frame == 1) {
      hold();
      return;
    }
    if (frame != 3) return;
    s_->log.push_back("boss");
    auto* w = dynamic_cast<World*>(rootClip().find("all"));
    w->end_F();
    if (s_->bossEndsTwice) w->end_F();
    gotoAndStop(1);
  }

 private:
  FixtureScript* s_;
};

// The minions `zako`: played by the orb after a raid, they end the turn.
class FixtureMinion : public Clip {
 public:
  explicit FixtureMinion(FixtureScript* s) : Clip(3), s_(s) {}

 protected:
  void cue(int frame) override {
    if (frame == 1) hold();
    if (frame != 3) return;
    s_->log.push_back("zako");
    dynamic_cast<World*>(parent())->end_F();
    gotoAndStop(1);
  }

 private:
  FixtureScript* s_;
};

// The normal world's `boss`: the boss and the orb.
class FixtureLandscape : public Clip {
 public:
  explicit FixtureLandscape(FixtureScript* s) : Clip(1) {
    place<FixtureBoss>("boss", 1, 1, At{}, s);
    place<NormalVelkOrb>("velk", 1, 1, At{240, 120});
  }
};

// The finale: straight to the ending board.
class FixtureFinale : public Clip {
 public:
  explicit FixtureFinale(FixtureScript* s) : Clip(5), s_(s) {
    label("on_chokushin", 2);
    label("on", 4);
  }

 protected:
  void cue(int frame) override {
    if (frame != 1 && frame != 3 && frame != 5) return;
    hold();
    if (frame == 1) return;
    s_->log.push_back("finale");
    rootClip().find("all.game_over")->gotoAndStop(s_->ending);
  }

 private:
  FixtureScript* s_;
};

// The secret hero's flash clip and the world's status clip with 42 hearts.
class FixtureFlash : public Clip {
 public:
  FixtureFlash() : Clip(3) {
    label("stay", 1);
    label("shiro", 2);
    label("aka", 3);
  }

 protected:
  void cue(int frame) override {
    if (frame == 1) hold();
    else noCue();
  }
};

class FixtureHero : public FixtureFinale {
 public:
  explicit FixtureHero(FixtureScript* s) : FixtureFinale(s) { place<FixtureFlash>("ppp", 1, 5); }
};

class FixtureSecretStatus : public Clip {
 public:
  FixtureSecretStatus() : Clip(1) {
    for (int i = 1; i <= 42; ++i) place<HeartSlot>("heart" + std::to_string(i), 1, 1);
  }

 protected:
  void cue(int frame) override {
    if (frame == 1) stopHearts(*this);
    else noCue();
  }
};

template <class Base>
class FixtureWorldOf : public Base {
 public:
  FixtureWorldOf(FixtureScript* s, int panels) {
    for (int k = 1; k <= panels; ++k)
      this->template place<FixtureElement>("p" + std::to_string(k), 1, 1, At{50.0 * k, 240}, s, k);
    if constexpr (std::is_same_v<Base, SecretWorldBase>) {
      this->template place<SecretBossHolder>("boss", 1, 1, At{}, s);
      this->template place<SecretVelkOrb>("velk", 1, 1, At{240, 120});
      this->template place<FixtureHero>("yuusha", 1, 1, At{}, s);
      this->template place<FixtureSecretStatus>("yuusha_st", 1, 1);
    } else {
      this->template place<FixtureLandscape>("boss", 1, 1, At{}, s);
      this->template place<FixtureFinale>("player", 1, 1, At{}, s);
      this->template place<FixtureMinion>("zako", 1, 1, At{}, s);
    }
    this->placeRoundParts();
  }

  // The secret world's `boss` (the devil) with its form `boss`.
  class SecretBossHolder : public Clip {
   public:
    explicit SecretBossHolder(FixtureScript* s) : Clip(1) {
      place<FixtureBoss>("boss", 1, 1, At{}, s);
    }
  };
};

using FixtureNormalWorld = FixtureWorldOf<World>;
using FixtureSecretWorld = FixtureWorldOf<SecretWorldBase>;

}  // namespace velk::testing
