// Stand-ins for the parts of the secret world a test does not bring: clips
// that rest on the labels others send them to, so that what addresses them
// meets a clip that does nothing.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "round/round_util.h"
#include "round/velk_orb.h"
#include "worlds/secret/devil.h"
#include "worlds/secret/secret_root.h"
#include "worlds/secret/secret_world.h"

namespace velk::testing {

// A resting clip with the labels others send it to, and resting children.
class RestingStandIn : public RestingClip {
 public:
  using RestingClip::RestingClip;
  // A resting child of the same kind spanning the whole timeline.
  void addPart(std::string name, Labels labels) {
    place<RestingStandIn>(std::move(name), 1, totalFrames(), At{}, std::move(labels));
  }
};

// The corner an element slot stands on (slots 1..3), or none.
inline bool slotCorner(int slot, Corner& out) {
  switch (slot) {
    case 1: out = Corner::LD; return true;
    case 2: out = Corner::LU; return true;
    case 3: out = Corner::RU; return true;
  }
  return false;
}

// An element that only takes its turn: its appearance (clearing its corner's
// stomp flag) hands on, and every later step idles. Slots 1..3 carry their
// corner `dekoboko`.
//
// Frames: 1 first cue (to "stay"); 2 "stay"; 3 "on" (settles the corner);
// 8 hands on; 10 idles (back onto 9).
class SecretElementStandIn : public Clip {
 public:
  explicit SecretElementStandIn(int slot) : Clip(10), slot_(slot) {
    label("stay", 2);
    label("on", 3);
    Corner c;
    if (slotCorner(slot, c)) place<TerrainCorner>("dekoboko", 1, 10, At{}, c);
  }

 protected:
  void cue(int frame) override {
    Corner c;
    switch (frame) {
      case 1:
        gotoAndStop("stay");
        break;
      case 3:
        if (slotCorner(slot_, c)) secretRoot(*this).settleCorner(c);  // standing on it: no more stomps there
        break;
      case 8:
        pass();
        hold();
        break;
      case 10:
        idle();
        break;
      default: noCue();
    }
  }

 private:
  int slot_;
};

// `parts` with a stand-in for every part it leaves unset: a resting clip with
// the labels the world's clips send it to, the devil without its duel forms,
// the orb with a resting face, a resting hero and moon.
inline SecretWorldParts withStandIns(SecretWorldParts parts) {
  auto resting = [](RestingClip::Labels labels) -> SecretWorldParts::Maker {
    return [labels] { return std::make_unique<RestingStandIn>(labels); };
  };
  const std::pair<const char*, RestingClip::Labels> pieces[] = {
      {"sora", {"stay", "on", "kuma_chan"}},
      {"tsukikumo", {"stay", "on", "toziru"}},
      {"uzumaki", {"stay"}},
      {"kaen", {"stay"}},
      {"shimikomi", {"stay"}},
      {"doku_hand", {"stay"}},
      {"lilliput", {"stay", "on"}},
      {"cyclops", {"stay", "on"}},
      {"bomboy", {"stay", "on"}},
      {"kumo_kage", {"stay"}},
      {"inazuma", {"stay", "on"}},
      {"bakudan", {"stay", "on"}},
      {"ya", {"stay", "on"}},
      {"kumachan_hana", {"stay", "on"}},
      {"anime_lilliput", {"stay", "on"}},
      {"anime_cyclops", {"stay", "on"}},
      {"anime_bomboy", {"stay", "on"}},
      {"anime_sogeki", {"stay", "on"}},
      {"anime_sogeki2", {"stay", "on"}},
      {"anime_yuusha_zako", {"stay", "on"}},
      {"anime_saigo", {"stay", "on"}},
      {"anime_akushu", {"stay", "on"}},
  };
  auto unset = [&](const std::string& name) {
    auto it = parts.pieces.find(name);
    return it == parts.pieces.end() || !it->second;
  };
  for (const auto& [name, labels] : pieces)
    if (unset(name)) parts.pieces[name] = resting(labels);
  if (unset("boss")) parts.pieces["boss"] = [] { return std::make_unique<Devil>(); };
  if (unset("velk"))
    parts.pieces["velk"] = [] {
      return std::make_unique<SecretVelkOrb>([] {
        auto face = std::make_unique<RestingStandIn>(RestingClip::Labels{"stay"});
        face->addPart("velk_chi", {"stay", "on"});
        face->addPart("velk_doku", {"stay", "on"});
        return std::unique_ptr<Clip>(std::move(face));
      });
    };
  if (unset("yuusha"))
    parts.pieces["yuusha"] = [] {
      auto hero = std::make_unique<RestingStandIn>(
          RestingClip::Labels{"stay", "on", "on_chokushin", "boss_sen_kaishi", "taoreru"});
      hero->addPart("ppp", {"stay", "shiro", "aka"});
      return std::unique_ptr<Clip>(std::move(hero));
    };
  for (int k = 1; k <= 5; ++k)
    if (!parts.elements[k - 1]) parts.elements[k - 1] = [k] { return std::make_unique<SecretElementStandIn>(k); };
  if (!parts.moon) parts.moon = [] { return std::make_unique<RestingStandIn>(RestingClip::Labels{"stay", "on"}); };
  return parts;
}

}  // namespace velk::testing
