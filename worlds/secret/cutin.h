// The secret world's full-screen cut-in scenes. They share one pattern:
//   1 first cue: registration, to "stay" (2)
//   "on" 3; at 10 the skip button `skip_b` takes taps
//   a tap on it plays the scene from "owari" and stops listening
//   near the end the button stops listening and "anime_owari" sounds; the
//   last cue stops the scene (after junbanNext where the scene hands on).
// Dancers that play their scene from "owari" live only before "owari", so
// that after a skip the ending runs once.
#pragma once

#include <string>
#include <vector>

#include "runtime/clip.h"

namespace velk {

class CutInScene : public Clip {
 public:
  static constexpr int kStay = 2, kOn = 3, kArm = 10;
  struct Pattern {
    int frames;
    int owari;     // where a skip leads
    int closing;   // the button stops listening, "anime_owari"
    int end;       // the last cue
    bool handsOn;  // junbanNext at the last cue
  };
  CutInScene(std::string look, Pattern p);
  const Pattern& pattern() const { return p_; }

 protected:
  void cue(int frame) override;
  // The scene's own cues (the shared ones run first).
  virtual void sceneCue(int frame) {}
  // What a tap on the skip button does after it stops listening.
  virtual void skip() { gotoAndPlay("owari"); }
  Clip& inWorld(std::string_view path);

 private:
  Pattern p_;
  bool MC_shoki_ = false;
};

// The skip button: a one-frame button in the scene's corner.
class CutInSkipButton : public Clip {
 public:
  CutInSkipButton();
};

// A dancer of a scene: 1 first cue (to "stay"); 2 "stay"; its dance from
// `dance` (3) for `length` frames; at the end it stops, and the leader plays
// its scene from "owari".
class CutInDancer : public Clip {
 public:
  CutInDancer(std::string look, std::string dance, int length, bool leads);

 protected:
  void cue(int frame) override;

 private:
  bool leads_;
};

// anime_lilliput: 21, 23, 25 the dancers lp1..lp3; 27 stops (lp3 leads into
// "owari" 28); 41 closing; 56 hands on.
class LilliputCutIn : public CutInScene {
 public:
  LilliputCutIn();

 protected:
  void sceneCue(int frame) override;
};

// anime_cyclops: 22 c1 "banzai", c2 "zidanda"; 26 stops (c1 leads into
// "owari" 27); 43 closing; 61 hands on.
class CyclopsCutIn : public CutInScene {
 public:
  CyclopsCutIn();

 protected:
  void sceneCue(int frame) override;
};

// anime_bomboy: 17 the inner bomb boys blink and the world's bomboy goes to
// "tousekiki_on"; 28 the inner `all` plays (it resumes the scene from its
// stops at 46 and 64 and leads from 158 into "owari" 159); 163 closing;
// 180 hands on.
class BombBoyCutIn : public CutInScene {
 public:
  BombBoyCutIn();

 protected:
  void sceneCue(int frame) override;
};

// The inner stage of anime_bomboy (`all`, 3..158): 1 first cue (to "stay");
// 2 "stay"; "on" 3 (26 and 50 play the scene on; 150 stops and plays it from
// "owari"). Its `b1`, `b2` blink from "tenmetsu".
class BombBoyCutInStage : public Clip {
 public:
  static constexpr int kFrames = 150;
  BombBoyCutInStage();

 protected:
  void cue(int frame) override;
};

// A blinking figure of a scene: 1 rests; "tenmetsu" 2 .. 12 blinks and rests.
class CutInBlink : public Clip {
 public:
  explicit CutInBlink(std::string look);

 protected:
  void cue(int frame) override;
};

// anime_sogeki: "owari" 60; 72 the bottle breaks (`p1` to "bin_ware"),
// closing; 80 stops (the poison clips hand on).
class BottleShotCutIn : public CutInScene {
 public:
  BottleShotCutIn();

 protected:
  void sceneCue(int frame) override;
};

// anime_sogeki2: "owari" 50; 57 the flask breaks (`p1` to "hurasuko_ware",
// the Cyclops to "hurasuko_non"), closing; 63 the Cyclops to
// "hurasuko_stay"; 77 stops (the poison clips hand on).
class FlaskShotCutIn : public CutInScene {
 public:
  FlaskShotCutIn();

 protected:
  void sceneCue(int frame) override;
};

// anime_yuusha_zako: "owari" 80; 91 closing; 97 the hero plays "senmetsu";
// 103 stops.
class MinionKickCutIn : public CutInScene {
 public:
  MinionKickCutIn();

 protected:
  void sceneCue(int frame) override;
};

// anime_saigo: 169 stops until the mutual strike `sousai` (120..169) resumes
// it; 170..181 the last hearts blink; 182 both go out; 187 the status
// displays leave; 198 the devil and the hero fall; "owari" 200; 210 closing;
// 219 stops and the hero plays "ousama". A skip also silences the music,
// clears the displays and lets both fall.
class FinalBlowCutIn : public CutInScene {
 public:
  FinalBlowCutIn();

 protected:
  void sceneCue(int frame) override;
  void skip() override;
};

// The mutual strike: 17 the music stops and "sousai" sounds; 68 stops and
// plays its scene on.
class MutualStrike : public Clip {
 public:
  static constexpr int kFrames = 68;
  MutualStrike();

 protected:
  void cue(int frame) override;
};

// anime_akushu: 44 its hero plays "on"; 83 its devil grins (the grin resumes
// the scene); 112 its hero grins (likewise); "owari" 120; 132 its hero to
// "akushu_pre", closing; 146 the handshake, the footer's retry "off", stops.
class HandshakeCutIn : public CutInScene {
 public:
  HandshakeCutIn();

 protected:
  void sceneCue(int frame) override;
};

// The devil of the handshake (`boss`): 1 first cue (to "stay"); 2 "stay";
// "niyari" 3 (19 stops and plays the scene on).
class HandshakeDevil : public Clip {
 public:
  static constexpr int kFrames = 19;
  HandshakeDevil();

 protected:
  void cue(int frame) override;
};

// The hero of the handshake (`yuusha`): 1 first cue (to "stay"); 2 "stay";
// "on" 3 (4 stops); "niyari" 5 (12 stops and plays the scene on);
// "akushu_pre" 13; "akushu" 14 (49 skip off; 62 stops, the curtain opens the
// new world).
class HandshakeHero : public Clip {
 public:
  static constexpr int kFrames = 62;
  HandshakeHero();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
