// The coexistence stage's world (root instance `all` on the coexistence
// frame): the hero's and the devil's world at peace, where the bomb boy
// throws a bomb from his catapult that bursts into fireworks, over and over.
//
// The loop: the bomb boy's "reborn" shows the catapult, which throws at its
// 84th frame (the bomb `bakudan` to "on"); the bomb's arc blinks at its 8th
// frame and at its 16th starts the fireworks `hanabi` and puts the bomb
// away; the bursts open, big ("h..") or small ("s.."); at the fireworks' 53rd
// frame the bomb boy is reborn and it all starts over. Nothing waits for
// input and nothing ends the loop while the stage is shown.
#pragma once

#include <string>
#include <vector>

#include "runtime/clip.h"

namespace velk {

// CoexistenceWorld: one frame; its first cue moves it down by the letterbox
// offset and holds. Children `haikei_ushiro`, `haikei_mae`, `boss`,
// `bomboy`, `bakudan`, `hanabi`, `p` and three resting decorations.
class CoexistenceWorld : public Clip {
 public:
  CoexistenceWorld();

 protected:
  void cue(int frame) override;
};

// The bomb boy (`bomboy`): 1 first cue plays from "reborn" (2); the
// catapult `tama_nage` lives on 2..100; 101 "stay" (rests, no catapult).
class CoexistenceBombBoy : public Clip {
 public:
  static constexpr int kFrames = 101, kReborn = 2, kCatapultTo = 100, kStay = 101;
  CoexistenceBombBoy();

 protected:
  void cue(int frame) override;
};

// The catapult: 1 plays from "stay_go" (2); 84 the bomb goes to "on";
// 98 holds.
class CoexistenceCatapult : public Clip {
 public:
  static constexpr int kFrames = 98, kStayGo = 2, kThrow = 84;
  CoexistenceCatapult();

 protected:
  void cue(int frame) override;
};

// The thrown bomb (`bakudan`): 1 first cue (to "stay" 2); "on" 3, where
// its arc `kiseki` lives.
class CoexistenceBomb : public Clip {
 public:
  static constexpr int kFrames = 3, kStay = 2, kOn = 3;
  CoexistenceBomb();

 protected:
  void cue(int frame) override;
};

// The bomb's flight: 8 its bomb `bbb` blinks; 16 holds, the fireworks
// play from "on" and the bomb goes to "stay".
class BombArc : public Clip {
 public:
  static constexpr int kFrames = 16, kBlink = 8;
  BombArc();

 protected:
  void cue(int frame) override;
};

// The blinking bomb: 1 first cue (to "stay" 2); "tenmetsu" 3..8, looping.
class BlinkingBomb : public Clip {
 public:
  static constexpr int kFrames = 8;
  BlinkingBomb();

 protected:
  void cue(int frame) override;
};

// Fireworks (`hanabi`): 1 to "stay" (2); "on" 3; the bursts live on
// "on".."on" + 49, each opening a frame after the one before; 28 the first
// burst's spark fades; 53 the bomb boy is reborn, back to "stay".
class Fireworks : public Clip {
 public:
  static constexpr int kFrames = 53, kStay = 2, kOn = 3, kFade = 28, kReborn = 53;
  Fireworks();
  // The bursts' names: h1..h10, h12, h14, ..., h24 (big), s11, s13, ..., s25 (small).
  static std::vector<std::string> burstNames();

 protected:
  void cue(int frame) override;
};

// A burst: 4 opens "dai" (5) when its name begins with "h", else "shou"
// (27); 26 holds (a big one has opened); 51 holds and its spark `hhh` fades;
// 56 plays again from "be" (52).
class FireworkBurst : public Clip {
 public:
  static constexpr int kFrames = 56, kOpen = 4, kDai = 5, kDaiEnd = 26, kShou = 27, kShouEnd = 51, kBe = 52;
  FireworkBurst();

 protected:
  void cue(int frame) override;
};

// A burst's spark (`hhh`): 1 first cue (to "stay" 2); "dis" 3 fades; 10 holds.
class FadingSpark : public Clip {
 public:
  static constexpr int kFrames = 10;
  FadingSpark();

 protected:
  void cue(int frame) override;
};

// A decoration copied from the secret world (the glacier cat, the far
// mountains, a puff): it goes to "stay" on its first cue and rests there.
class CoexistenceDecoration : public Clip {
 public:
  explicit CoexistenceDecoration(std::string look);

 protected:
  void cue(int frame) override;
};

}  // namespace velk
