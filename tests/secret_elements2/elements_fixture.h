// The secret world with the real cloud, sky, egg, creatures and cut-in
// scenes, and neighbours for the poison (p1), the iceberg (p2) and the
// volcano (p3): small clips that take the labels the cloud and the egg send
// and hand on where those elements do.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "secret/secret_fixture.h"
#include "worlds/secret/cloud.h"
#include "worlds/secret/cloud_shadow.h"
#include "worlds/secret/creatures.h"
#include "worlds/secret/cutin.h"
#include "worlds/secret/egg.h"
#include "worlds/secret/sky.h"

namespace velk::testing {

// Labelled segments of 4 frames each from `first` on: a cue at the start and
// one at the end (which stops unless `end` plays on).
struct Segments {
  struct Seg {
    std::string label;
    std::function<void(Clip&)> start, end;
    bool playOn = false;  // the end plays into the next segment
  };
  static constexpr int kLength = 4;
  int first = 0;
  std::vector<Seg> segs;
  int frames() const { return static_cast<int>(segs.size()) * kLength; }
  void declare(const std::function<void(std::string, int)>& label) const {
    for (size_t i = 0; i < segs.size(); ++i) label(segs[i].label, first + static_cast<int>(i) * kLength);
  }
  bool run(Clip& c, int frame) const {
    if (frame < first) return false;
    size_t i = static_cast<size_t>((frame - first) / kLength);
    if (i >= segs.size()) return false;
    int f = first + static_cast<int>(i) * kLength;
    if (frame == f && segs[i].start) segs[i].start(c);
    if (frame == f + kLength - 1) {
      if (!segs[i].playOn) c.stop();
      if (segs[i].end) segs[i].end(c);
    }
    return frame == f || frame == f + kLength - 1;
  }
};

// A resting piece with segments (the corners' `yuki`, `mizu`, the iceberg's tip).
class ScriptedPiece : public Clip {
 public:
  explicit ScriptedPiece(std::vector<Segments::Seg> segs) : Clip(2 + 4 * static_cast<int>(segs.size())) {
    seg_.first = 3;
    seg_.segs = std::move(segs);
    label("stay", 2);
    seg_.declare([this](std::string l, int f) { label(std::move(l), f); });
  }

 protected:
  void cue(int frame) override {
    if (frame == 1) gotoAndStop("stay");
    else if (!seg_.run(*this, frame)) noCue();
  }
  Segments seg_;
};

inline Clip& worldAt(Clip& c, std::string_view path) {
  if (auto* w = secretWorldOf(c)) return w->at(path);
  return nullClip();
}

class NeighbourCorner : public TerrainCorner {
 public:
  NeighbourCorner(Corner corner, std::vector<Segments::Seg> segs)
      : TerrainCorner(corner, kCycleEnd + 4 * static_cast<int>(segs.size())) {
    seg_.first = kCycleEnd + 1;
    seg_.segs = std::move(segs);
    seg_.declare([this](std::string l, int f) { label(std::move(l), f); });
  }
  template <class... A>
  void piece(std::string name, A&&... a) {
    place<ScriptedPiece>(std::move(name), 1, totalFrames(), At{}, std::forward<A>(a)...);
  }

 protected:
  void cue(int frame) override {
    if (frame <= kCycleEnd) TerrainCorner::cue(frame);
    else if (!seg_.run(*this, frame)) noCue();
  }
  Segments seg_;
};

// An element slot 1..3: "on" hands on at its 5th frame, later steps idle
// (an iceberg played on by rain skips that hand-on); then labelled segments.
class NeighbourElement : public Clip, public SkipsNextHandOn, public StartedByCloud {
 public:
  static constexpr int kGap = 8, kIdle = 9;
  NeighbourElement(int slot, std::vector<Segments::Seg> segs) : Clip(kIdle + 4 * static_cast<int>(segs.size())), slot_(slot) {
    label("stay", 2);
    label("on", 3);
    seg_.first = kIdle + 1;
    seg_.segs = std::move(segs);
    seg_.declare([this](std::string l, int f) { label(std::move(l), f); });
  }
  int idles = 0;
  void part(std::string name, std::function<std::unique_ptr<Clip>()> make) {
    placeWith(std::move(name), 1, totalFrames(), At{}, std::move(make));
  }

 protected:
  void cue(int frame) override {
    auto& r = gameRoot(*this);
    Corner c;
    switch (frame) {
      case 1: gotoAndStop("stay"); return;
      case 3:
        if (slotCorner(slot_, c)) r.settleCorner(c);
        return;
      case 7: pass(); hold(); return;
      case kIdle:
        if (junban_nashi) {
          junban_nashi = false;
          stepBack();
        } else {
          ++idles;
          idle();
        }
        return;
    }
    if (!seg_.run(*this, frame)) return noCue();
    // Whatever a segment did, the element's later steps idle.
    // Whatever a segment did, the element's later steps idle; a resting
    // label that the element's own step plays through hands on there.
    if (frame >= seg_.first && (frame - seg_.first) % Segments::kLength == Segments::kLength - 1) {
      bool rest = seg_.segs[static_cast<size_t>((frame - seg_.first) / Segments::kLength)].playOn;
      if (rest) gotoAndPlay(kGap + 1);
      else gotoAndStop(kGap);
    }
  }
  int slot_;
  Segments seg_;
};

using Seg = Segments::Seg;

inline std::unique_ptr<Clip> makeNeighbour(int slot) {
  auto passOn = [](Clip& c) { c.pass(); };
  std::unique_ptr<NeighbourElement> e;
  if (slot == 1) {
    e = std::make_unique<NeighbourElement>(
        1, std::vector<Seg>{{"bin_to_yuki", nullptr, nullptr, true},
                            {"yuki_nomi", nullptr, nullptr, true},
                            {"hanbun", nullptr, nullptr, true},
                            {"bin_ware", nullptr, nullptr, true},
                            {"hurasuko_ware", [](Clip& c) { c.play(); },  // the flask breaks by itself
                             [passOn](Clip& c) {
                               auto& m1 = gameRoot(c).m(1);
                               if (!m1.max && m1.n < 3) m1.n = 3;
                               passOn(c);  // the flask's poison pool hands on
                             }},
                            {"kuma_chan"}});
    e->part("dekoboko", [] {
      auto corner = std::make_unique<NeighbourCorner>(
          Corner::LD, std::vector<Seg>{{"mizu", [](Clip& c) { gameRoot(c).ike_doku_lvl = 1; }}, {"kuma_chan"}});
      corner->piece("yuki", std::vector<Seg>{{"yuki_on_bin"}, {"yuki_nomi"}});
      return std::unique_ptr<Clip>(std::move(corner));
    });
  } else if (slot == 2) {
    e = std::make_unique<NeighbourElement>(2, std::vector<Seg>{{"koori_yuki"}, {"kuma_chan"}});
    e->part("dekoboko", [] {
      return std::unique_ptr<Clip>(
          std::make_unique<NeighbourCorner>(Corner::LU, std::vector<Seg>{{"yuki_on"}, {"ame_on"}}));
    });
    // The iceberg's tip: the gathering ends the turn, so does the bear round.
    e->part("hyouzan", [] {
      auto endTurn = [](Clip& c) {
        if (auto* w = secretWorldOf(c)) w->end_F();
      };
      return std::unique_ptr<Clip>(std::make_unique<ScriptedPiece>(std::vector<Seg>{
          {"cyclops", [](Clip& c) { worldAt(c, "lilliput").gotoAndPlay("hyouzan_go2"); }},
          {"lilliput2", [](Clip& c) { worldAt(c, "bomboy").gotoAndPlay("hyouzan_go2"); }},
          {"gathered", nullptr,
           [endTurn](Clip& c) {
             gameRoot(c).m(2) = Level{0};
             endTurn(c);
           }},
          {"lilliput", [](Clip& c) { worldAt(c, "bomboy").gotoAndPlay("hyouzan_go"); }},
          {"bear", nullptr, endTurn}}));
    });
  } else {
    e = std::make_unique<NeighbourElement>(
        3, std::vector<Seg>{{"hi_dis_pre",
                             [](Clip& c) {
                               auto& r = gameRoot(c);
                               r.m(3) = Level{0};
                               r.dekoboko_RU = true;
                             },
                             [](Clip& c) {
                               auto& v = dynamic_cast<StartedByCloud&>(c);
                               if (v.kumo_chu) v.kumo_chu = false;
                               else c.pass();
                             }},
                            {"kuma_chan"}});
    e->part("dekoboko", [passOn] {
      auto corner = std::make_unique<NeighbourCorner>(Corner::RU, std::vector<Seg>{{"onsen_kansei", nullptr, passOn}});
      corner->piece("mizu", std::vector<Seg>{{"ame_nomi"}, {"cyclops_on"}});
      corner->piece("yuki", std::vector<Seg>{{"on"}});
      return std::unique_ptr<Clip>(std::move(corner));
    });
  }
  return e;
}

class ElementsFixture : public SecretFixture {
 protected:
  static SecretWorldParts parts() {
    SecretWorldParts p;
    for (int k = 1; k <= 3; ++k) p.elements[k - 1] = [k] { return makeNeighbour(k); };
    p.elements[3] = [] { return std::make_unique<Cloud>(); };
    p.elements[4] = [] { return std::make_unique<Egg>(); };
    auto add = [&](const char* name, auto make) { p.pieces[name] = make; };
    add("kumo_kage", [] { return std::make_unique<CloudShadow>(); });
    add("inazuma", [] { return std::make_unique<LightningField>(); });
    add("sora", [] { return std::make_unique<Sky>(); });
    add("tsukikumo", [] { return std::make_unique<MoonCloudArrival>(); });
    add("lilliput", [] { return std::make_unique<Lilliputians>(); });
    add("cyclops", [] { return std::make_unique<Cyclops>(); });
    add("bomboy", [] { return std::make_unique<BombBoy>(); });
    add("bakudan", [] { return std::make_unique<Bombs>(); });
    add("ya", [] { return std::make_unique<Arrows>(); });
    add("anime_lilliput", [] { return std::make_unique<LilliputCutIn>(); });
    add("anime_cyclops", [] { return std::make_unique<CyclopsCutIn>(); });
    add("anime_bomboy", [] { return std::make_unique<BombBoyCutIn>(); });
    add("anime_sogeki", [] { return std::make_unique<BottleShotCutIn>(); });
    add("anime_sogeki2", [] { return std::make_unique<FlaskShotCutIn>(); });
    add("anime_yuusha_zako", [] { return std::make_unique<MinionKickCutIn>(); });
    add("anime_saigo", [] { return std::make_unique<FinalBlowCutIn>(); });
    add("anime_akushu", [] { return std::make_unique<HandshakeCutIn>(); });
    p.moon = [] { return std::make_unique<Moon>(); };
    return p;
  }

  // As startSecretRound, with these elements.
  void startRound() {
    startSecretRoundWith([] { return std::make_unique<SecretWorld>(withStandIns(parts())); });
    // The elements' own rules are looked at with the devil kept at level 1:
    // its level-ups (flask, moon, no more stomps) would change what the
    // elements find. The devil's levelling has tests of its own.
    if (!devilLevels) root().boss_next_exp = 1000;
  }
  bool devilLevels = false;

  // Places slot k once it takes a tap and runs its turn to its end.
  ::testing::AssertionResult turn(int k) {
    if (!untilTappable()) return ::testing::AssertionFailure() << "no slot takes a tap: " << roundSituation(*stage);
    return placeAndRun(k);
  }

  // Every diagnostic error so far, except those naming `allowed`.
  std::vector<std::string> errorsExcept(const std::string& allowed = "") {
    std::vector<std::string> out;
    for (const auto& e : stage->diagnostics().errors())
      if (allowed.empty() || e.message.find(allowed) == std::string::npos) out.push_back(e.message);
    return out;
  }

  void setCorner(Corner c, const char* state) { root().dekoboko_ST(c) = state; }
  Clip& at(std::string_view path) { return *clip(path); }
};

}  // namespace velk::testing
