// How the normal world's clips reach the root's state and their world
// container. Any root clip that has the state structs as bases serves: the
// game's root, or a small root in tests. This is the one place that knows how
// the root is put together.
#pragma once

#include <string>
#include <string_view>

#include "core/core_state.h"
#include "core/sound_state.h"
#include "round/round_state.h"
#include "runtime/clip.h"
#include "runtime/random.h"
#include "worlds/normal/normal_world_state.h"

namespace velk {

// The parts of the root a normal-world clip reads and writes.
struct NormalRoot {
  Clip& clip;             // the root clip itself
  NormalWorldState& w;    // the world flags (mizo, sea, ...)
  RoundState& round;      // levels, slots, hero status, rest positions
  CoreState& core;        // frame rates, placement order, stores, registration
  SoundState* sound;      // null: silent

  Level& m(int k) { return round.m(k); }
  int& ppp(int k) { return round.ppp(k); }
};

// The root of the tree `c` is in, as the normal world's root. A root without
// the state structs is reported once and served by a detached stand-in, so a
// misplaced clip never crashes the game.
NormalRoot normalRoot(Clip& c);

// What a normal-world clip asks of its world container (`all`).
class WorldLink {
 public:
  virtual void end_F() = 0;
  virtual void start_F(const std::string& name) = 0;

 protected:
  ~WorldLink() = default;
};

// The world container `c` lives in: its nearest ancestor named "all" (the
// root's child `all`), or the root when there is none.
Clip& worldOf(Clip& c);
// The container's operations, or null (reported) when the container offers none.
WorldLink* worldLink(Clip& c);

// --- root operations ------------------------------------------------------------
void se(Clip& c, const std::string& name);         // se_F
void bgm(Clip& c, const std::string& name);        // bgm_F
void stopAllSounds(Clip& c);                       // stop every playing sound
void saveIroiro(Clip& c, std::string_view key, bool value);  // save_F("S_iroiro", key, value)
// Registers the clip once with the curtain's stop list (the MC_shoki guard).
void registerClip(Clip& c, bool& MC_shoki);
// The game's draws, and the draws of rate-dependent decorations (shakes).
Random& gameRandom(Clip& c);
Random& decorationRandom(Clip& c);

// Adds `d` to a level; a level that is "MAX" stays "MAX".
inline void raiseLevel(Level& l, int d = 1) {
  if (!l.max) l.n += d;
}

}  // namespace velk
