// A world for the finale's tests: the hero, the harbour's sailing ship, the
// chest under the rock, and minions and a boss that attack as the real ones
// do (each attack ends by playing the hero's fight script from "enemy").
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/game_root.h"
#include "round/world.h"
#include "runtime/stage.h"
#include "worlds/normal/finale/battle_script.h"
#include "worlds/normal/finale/normal_hero.h"
#include "worlds/normal/finale/sword_chest.h"
#include "worlds/normal/harbour.h"
#include "worlds/normal/root_access.h"

namespace velk::testing {

using Make = std::function<std::unique_ptr<Clip>()>;

// A one-frame holder of named children.
class Node : public Clip {
 public:
  explicit Node(std::vector<std::pair<std::string, Make>> kids) : Clip(1) {
    // Each child sits on the single frame under its own name, so nested Nodes spell out paths such
    // as "p3.ship.ship" that lookups in the world can follow.
    for (auto& [n, m] : kids) placeWith(n, 1, 1, At{}, m);
  }
};

template <class T, class... A>
Make make(A... a) {
  // The arguments are captured by copy, so the maker can outlive this call and be run repeatedly;
  // each run builds a new clip from the same values.
  return [=] { return std::make_unique<T>(a...); };
}

// A clip whose cues are a table of actions; frame 1 holds unless given.
class Scripted : public Clip {
 public:
  using Action = std::function<void(Scripted&)>;
  // Labels and actions are plain tables: a label says where a clip can be sent, an action what
  // happens when that frame's cue comes. The kids are present from the first frame to the last,
  // whatever label is played.
  Scripted(int frames, std::vector<std::pair<std::string, int>> labels, std::map<int, Action> actions,
           std::vector<std::pair<std::string, Make>> kids = {})
      : Clip(frames), actions_(std::move(actions)) {
    for (auto& [n, f] : labels) label(n, f);
    // Without this default a minion would run from frame 1 into its attacks before anyone sent it
    // there. The check must use actions_, since the parameter has been moved from.
    if (!actions_.count(1)) actions_[1] = [](Scripted& s) { s.hold(); };
    for (auto& [n, m] : kids) placeWith(n, 1, frames, At{}, m);
  }
  Clip& world() { return worldOf(*this); }
  // The path starts at the world, not at the root, so it is the same script that the fixture
  // reaches as "all.player.sentou". The result is dereferenced unchecked: the hero must be in the
  // world.
  NormalBattleScript& script() { return *world().findAs<NormalBattleScript>("player.sentou"); }
  // The enemy's half of a blow ends here: the fight script waits for its "enemy" label to be
  // played, so an attack that never gets this far leaves the fight standing.
  void enemyDone() { world().at("player.sentou").gotoAndPlay("enemy"); }

 protected:
  void cue(int frame) override {
    // find() rather than [] matters: [] would add an empty action for each plain frame, and
    // calling an empty std::function throws.
    auto it = actions_.find(frame);
    if (it != actions_.end()) it->second(*this);
  }

 private:
  std::map<int, Action> actions_;
};

// Does not stop the clip. The attack plays on after the blow until a later rest(), as in the small
// minion, which hits at 38 and rests at 39.
inline Scripted::Action hit() {
  return [](Scripted& s) { s.enemyDone(); };
}
inline Scripted::Action rest() {
  return [](Scripted& s) { s.hold(); };
}

// Sent to "kougeki" at 20, it strikes 18 frames later.
inline std::unique_ptr<Clip> smallMinion() {
  return std::make_unique<Scripted>(39, std::vector<std::pair<std::string, int>>{{"kougeki", 20}},
                                    std::map<int, Scripted::Action>{{38, hit()}, {39, rest()}});
}

// Three stretches share one timeline, each closed by a rest: the one from 31 stops at 44, the
// attack from 45 strikes at 57, and the one from 59 strikes at 77. Without the rest at 44 the
// first stretch would run on into an attack.
inline std::unique_ptr<Clip> blueMinion() {
  return std::make_unique<Scripted>(
      78, std::vector<std::pair<std::string, int>>{{"hurimuku", 31}, {"kougeki", 45}, {"kougeki_ushiro", 59}},
      std::map<int, Scripted::Action>{{44, rest()}, {57, hit()}, {58, rest()}, {77, hit()}, {78, rest()}});
}

// Four attacks, from 370, 400, 490 and 515, each strike once and then rest; the two "_f" ones play
// on longer after the blow, to 436 and 544. The stretch from 440 strikes nothing: it takes hearts
// from the enemy himself.
inline std::unique_ptr<Clip> leadMinion() {
  auto koutai = [](Scripted& s) {
    auto& sc = s.script();
    // Never takes the last heart. The picture is switched off before the count drops, because its
    // name is built from the count: with e_h at 4, three calls switch off e4, e3 and e2 and leave
    // 1.
    if (sc.e_h > 1) {
      s.world().at("player.e" + std::to_string(sc.e_h)).gotoAndStop("off");
      sc.e_h -= 1;
    }
  };
  return std::make_unique<Scripted>(
      552,
      std::vector<std::pair<std::string, int>>{{"kougeki_full", 370},
                                               {"kougeki_full_f", 400},
                                               {"koutai", 440},
                                               {"kougeki_fusho", 490},
                                               {"kougeki_fusho_f", 515},
                                               {"full", 550},
                                               {"husho_ok", 551},
                                               {"husho_no", 552}},
      std::map<int, Scripted::Action>{{384, hit()},
                                      {385, rest()},
                                      {412, hit()},
                                      {436, rest()},
                                      {443, koutai},
                                      {450, koutai},
                                      {456,
                                       [koutai](Scripted& s) {
                                         // The third and last call of the stretch. After it the
                                         // thunder mark is sent to its closing frames and the hero
                                         // to "danmatsuma", so the minion drives both from his own
                                         // timeline.
                                         koutai(s);
                                         s.world().at("player.ousama.sander_s").gotoAndPlay("owari");
                                         s.world().at("player").gotoAndPlay("danmatsuma");
                                       }},
                                      {463, rest()},
                                      {503, hit()},
                                      {504, rest()},
                                      {527, hit()},
                                      {544, rest()}},
      std::vector<std::pair<std::string, Make>>{
          {"hinshi", [] {
             return std::make_unique<Node>(std::vector<std::pair<std::string, Make>>{
                 {"sander", [] {
                    // It waits on frame 1 by the default hold and stops at 5, so it runs once each
                    // time it is played.
                    return std::make_unique<Scripted>(5, std::vector<std::pair<std::string, int>>{},
                                                      std::map<int, Scripted::Action>{{5, rest()}});
                  }}});
           }}});
}

inline std::unique_ptr<Clip> boss() {
  // Hands the turn over: the boss stops on his frame and the hero, who stands waiting, plays on.
  auto heroPlays = [](Scripted& s) {
    s.hold();
    s.world().at("player").play();
  };
  auto pick = [](int n, const char* fire) {
    // A draw of 0 jumps to the fire attack; otherwise the plain attack goes on. Both ways lead to
    // exactly one hit: from 141 either on to 150, or by way of 160 to 184. The inner lambda copies
    // n and fire because it outlives this call.
    return [n, fire](Scripted& s) {
      if (s.stage()->random().below(n) == 0) s.gotoAndPlay(fire);
    };
  };
  return std::make_unique<Scripted>(
      275,
      std::vector<std::pair<std::string, int>>{{"war", 100},
                                               {"kougeki_boss", 135},
                                               {"go_fire", 160},
                                               {"die", 190},
                                               {"kougeki_boss_red", 220},
                                               {"go_fire_red", 250}},
      std::map<int, Scripted::Action>{{113, heroPlays},
                                      {133, heroPlays},
                                      {141, pick(4, "go_fire")},
                                      {150, hit()},
                                      {155, rest()},
                                      {184, hit()},
                                      {185, rest()},
                                      {194, [](Scripted& s) { gameRoot(s).stop_all_sounds_F(); }},
                                      {211, heroPlays},
                                      {231, pick(2, "go_fire_red")},
                                      {240, hit()},
                                      {245, rest()},
                                      {274, hit()},
                                      {275, rest()}});
}

// The thunder sword's end, as the king's mark: loops at 6; sent to "owari"
// it rests at 14 and moves its parent on one frame.
inline std::unique_ptr<Clip> thunderMark() {
  // Frames 3 to 6 repeat until someone sends the clip to "owari" at 7, which lies outside the
  // loop. It holds before it moves its parent, so the step is made once and not again on a new
  // pass.
  return std::make_unique<Scripted>(
      14, std::vector<std::pair<std::string, int>>{{"be", 3}, {"owari", 7}},
      std::map<int, Scripted::Action>{{6, [](Scripted& s) { s.gotoAndPlay("be"); }},
                                      {14, [](Scripted& s) {
                                         s.hold();
                                         s.parent()->nextFrame();
                                       }}});
}

class FinaleTestWorld : public World {
 public:
  FinaleTestWorld() : World(1) {
    using Kids = std::vector<std::pair<std::string, Make>>;
    placeWith("p3", 1, 1, At{}, [] {
      return std::make_unique<Node>(Kids{{"ship", [] { return std::make_unique<Node>(Kids{{"ship", make<SailingShip>()}}); }}});
    });
    placeWith("p4", 1, 1, At{}, [] {
      return std::make_unique<Node>(Kids{{"ooiwa", [] {
        return std::make_unique<Node>(Kids{{"ooiwa", [] {
          return std::make_unique<Node>(Kids{{"takara", [] {
            return std::make_unique<Node>(Kids{{"takara", make<LegendarySwordChest>()}});
          }}});
        }}});
      }}});
    });
    placeWith("boss", 1, 1, At{}, [] { return std::make_unique<Node>(Kids{{"boss", boss}}); });
    placeWith("zako", 1, 1, At{}, [] {
      return std::make_unique<Node>(Kids{{"zako01", leadMinion}, {"zako02", blueMinion}, {"zako03", smallMinion}});
    });
    // The hero must come after the minions: later children are drawn on top, and the test of the
    // blue minion fought from behind starts by asserting that "player" stands above "zako".
    place<NormalHero>("player", 1, 1);
    placeRoundParts();
  }
};

}  // namespace velk::testing
