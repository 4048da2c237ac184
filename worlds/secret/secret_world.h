// The secret stage's world container (root instance `all`) and the pieces
// every secret-world clip shares: the terrain corners' stomp cycle, the
// resting clips that carry only labels, and the way a clip reaches its world.
//
// SecretWorld timeline (every persistent child spans all of it):
//   1  first cue: the container's set-up; the world rests here in a round
//   2  "kazan_on"  the world turns red (the devil's level-3 step)
//   30 stops; with kazan_tsuno_ready the volcano corner plays "tsuno_on" (the
//      horn ends the turn), else end_F
//   31 "naosu"     the background is restored (the finale)
//   33 the near mountains' `kazan1` and `kazan2` play "off"
//   40 stops
//   41 "sameru"    the red glow dies down (the horn); 45 stops
//   46 "st_up"     the status displays come up
//   47 `boss_st` plays "on"
//   51 stops; the hero plays from "boss_sen_kaishi"
//   52 "st_dis"    the status displays fade out
//   60 "st_dis_stay" they are gone; stops
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "round/world.h"
#include "runtime/clip.h"
#include "worlds/secret/secret_world_state.h"

namespace velk {

class SecretRoot;

// --- the corners ----------------------------------------------------------------------

// A terrain corner (`dekoboko` of the poison, the iceberg and the volcano).
// Each stomp plays it on one step to the next state of its cycle, and only its
// own cues write the corner's state field. LU and RU rise first; LD sinks first.
//
// Frames: 1 first cue (registration; to "flat"); 2 "flat"; 9 first change
// ("deko", LD "boko"); 16 "flat2"; 23 second change ("boko", LD "deko");
// 30 "flat3"; 31 again from the first change. An element's own corner class
// derives from this one, calls TerrainCorner::cue for frames up to
// kCycleEnd and adds its labels after it.
class TerrainCorner : public Clip {
 public:
  static constexpr int kFlat = 2, kFirst = 9, kFlat2 = 16, kSecond = 23, kFlat3 = 30, kCycleEnd = 31;
  explicit TerrainCorner(Corner corner, int totalFrames = kCycleEnd);
  Corner corner() const { return corner_; }

 protected:
  void cue(int frame) override;

 private:
  Corner corner_;
  bool MC_shoki_ = false;
};

// --- resting clips -----------------------------------------------------------------------

// A clip that carries only the labels others send it to, each shown by its
// look: frame 1 goes to the first label, every label is one frame that stops.
// The world's `hane` and `zishin_s` are such clips without a look.
class RestingClip : public Clip {
 public:
  using Labels = std::vector<std::string>;
  explicit RestingClip(Labels labels, std::string look = {});

 protected:
  void cue(int frame) override;
};

// The hero's 42 hearts in the secret world (`yuusha_st`): drawn by
// heart_set_himitsu_F when the world is built, and by damage_F.
class SecretHeroHearts : public Clip {
 public:
  SecretHeroHearts();

 protected:
  void cue(int frame) override;
};

// --- the world ------------------------------------------------------------------------

// What a secret world is built from: the game's own are secretWorldParts();
// a test brings its fixture's. A part left unset is not placed, and whatever
// addresses it is reported as a path that does not resolve.
struct SecretWorldParts {
  using Maker = std::function<std::unique_ptr<Clip>()>;
  std::array<Maker, 5> elements;  // p1..p5
  // Other world children by instance name ("yuusha", "lilliput", "sora", ...).
  std::map<std::string, Maker> pieces;
  // The far mountains' moon `tsuki`.
  Maker moon;
};

// The secret world's own elements, the clips they send and its finale.
SecretWorldParts secretWorldParts();

class SecretWorld : public SecretWorldBase {
 public:
  static constexpr int kFrames = 60;
  static constexpr int kKazanOn = 2, kKazanEnd = 30, kNaosu = 31, kNaosuKazanOff = 33, kNaosuEnd = 40;
  static constexpr int kSameru = 41, kSameruEnd = 45, kStUp = 46, kStUpPanel = 47, kStUpEnd = 51;
  static constexpr int kStDis = 52, kStDisStay = 60;

  // The world with its own elements (secretWorldParts()).
  SecretWorld();
  explicit SecretWorld(SecretWorldParts parts);

  std::optional<Point> elementSpot(int k) const override;
  const char* elementFamily() const override { return "secret"; }
  EndingLines endingLines(const std::string& ending) const override;

  // The finale's flag: the cloud's fist is open (the lightning stops).
  bool kobushi_hiraku = false;
  // Where the world rests (x is the root's all_x): what a quake restores.
  double rest_y = 0;

 protected:
  void cue(int frame) override;
};

// The secret world the clip is in (the root's `all`), or null after a
// diagnostic when there is none.
SecretWorldBase* secretWorldOf(Clip& c);
// A clip of the secret world by path, for cues (an inert stand-in, after the
// diagnostic, when the path does not resolve or there is no secret world).
Clip& inWorld(Clip& c, std::string_view path);
// The secret world's turn operations, from any clip in it (nothing outside it).
void worldEnd(Clip& c);
void worldNext(Clip& c);
void kougekiNext(Clip& c);

}  // namespace velk
