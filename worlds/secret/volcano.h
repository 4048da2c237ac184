// The volcano (slot 3, upper-right corner): the volcano and its corner with
// the crater water and the snow cover, the horn, the flame boy with its flame
// links, and the ambient pieces (lava, bonfire, flame pillar, bubbles).
//
// Volcano (`p3`) timeline:
//   1 first cue (to "stay"); 2 "stay"; 3 "on"; 11 the appearance by the corner
//   12 "on_flat" (32 hands on; 33 the bonfire; 47 idles)
//   48 "kuma_chan" (60 stops)   61 "senmetsu_lvl1_flat" (77 stops)
//   78 "on_deko_yuki" (lands on snow) 100 "hi_dis_pre" (snow puts the fire
//      out at 113; 120 idles, without a hand-on when the cloud started it)
//   121 "on_deko" (138 hands on; 139 the bonfire invites; 168 the Cyclops
//      comes or it plays on; 170 idles)
//   171 "senmetsu_lvl1_deko" (179)  180 "senmetsu_lvl2_flat" (198)
//   199 "senmetsu_lvl2_deko" (214)
//   215 "on_boko" (221 the fire is lit: the crater water or the corner hands
//      this step on; 222 rests; 223 idles)
//   236 "kougeki" (the fire cat)   237 "senmetsu" (245 stops)
#pragma once

#include <string>
#include <vector>

#include "runtime/clip.h"

namespace velk {

class Volcano : public Clip {
 public:
  static constexpr int kFrames = 245;
  static constexpr int kChoice = 11, kFlatOn = 32, kTakibi = 33, kTakibiIdle = 47, kKumaChanEnd = 60;
  static constexpr int kSenmetsu1FlatEnd = 77, kHiDis = 100, kPutOut = 113, kPutOutIdle = 120, kDekoOn = 138;
  static constexpr int kInvite = 139, kCyclops = 168, kInviteIdle = 170, kSenmetsu1DekoEnd = 179;
  static constexpr int kSenmetsu2FlatEnd = 198, kSenmetsu2DekoEnd = 214, kOnBoko = 215, kFire = 221;
  static constexpr int kFireRest = 222, kFireIdle = 223, kKougeki = 236, kSenmetsu = 237, kSenmetsuEnd = 245;
  Volcano();
  // The cloud started this step: the volcano must not hand on.
  bool kumo_chu = false;

 protected:
  void cue(int frame) override;
};

// VolcanoCorner (`p3.dekoboko`), children `mizu` (CraterWater), `yuki`
// (SnowCover):
//   1 first cue; 2 "stay" (FLAT); 17 DEKO; 30 FLAT; 43 BOKO; 44 on from
//   "boko_flat"; 45 "onsen_kansei" (59 hands on); 60 "fire_on" (107 hands on)
//   108 "tsuno_on" (119 the horn rises); 120 "non" (rest, under the horn)
//   121 "senmetsu_yougan" (129 stops); 130 "boko_flat" (150 to "stay")
class VolcanoCorner : public Clip {
 public:
  static constexpr int kFrames = 150;
  static constexpr int kDeko = 17, kFlat = 30, kBoko = 43, kToBokoFlat = 44, kOnsen = 45, kOnsenEnd = 59;
  static constexpr int kFireOn = 60, kFireEnd = 107, kTsunoOn = 108, kHornUp = 119, kNon = 120;
  static constexpr int kSenmetsuYougan = 121, kSenmetsuYouganEnd = 129, kBokoFlat = 130, kBokoFlatEnd = 150;
  VolcanoCorner();

 protected:
  void cue(int frame) override;

 private:
  bool MC_shoki_ = false;
};

// CraterWater (`p3.dekoboko.mizu`): 2 "stay"; 3 "ame_nomi" (the rain water
// feeds the devil three points; 14 stops);
// 15 "hi_on_ame" (35 on to "onsen"); 36 "onsen" (98 the hot spring is ready);
// 99 "cyclops_on" (rest: the Cyclops bathes).
class CraterWater : public Clip {
 public:
  static constexpr int kFrames = 99, kOnsenReady = 98;
  CraterWater();

 protected:
  void cue(int frame) override;
};

// SnowCover (`p3.dekoboko.yuki`): 2 "stay"; 3 "on" (21 stops); 22 "off" (30).
class SnowCover : public Clip {
 public:
  static constexpr int kFrames = 30;
  SnowCover();

 protected:
  void cue(int frame) override;
};

// Horn (`p3.tsuno`): 2 "stay"; 3 "on" (68 the corner hides; 76 the red glow
// dies down; 83 ends the devil's step unless the iceberg has a horn; 127 the
// iceberg blinks; 142 the iceberg rises onto its base and plays the horn on
// when it is up; 157 ends the devil's step); 158 "chu_boss" (184 stops);
// 185 "senmetsu", 190 "senmetsu_tsuno" (195 stops).
// Children `deiriguchi` (with an inner `deiriguchi`), `fire_cat`, `h1`, `h2`,
// `kage`.
class Horn : public Clip {
 public:
  static constexpr int kFrames = 195, kOn = 3, kHide = 68, kSameru = 76, kCheck = 83, kIceberg = 127;
  static constexpr int kDodai = 142, kEnd = 157, kChuBoss = 158, kChuBossEnd = 184, kSenmetsu = 185;
  static constexpr int kSenmetsuTsuno = 190, kSenmetsuEnd = 195;
  Horn();

 protected:
  void cue(int frame) override;
};

// The horn's entrance (its inner `deiriguchi`): 2 "stay"; 3 "on" (10 stops,
// open); 11 "off" (18 stops, closed).
class HornEntrance : public Clip {
 public:
  HornEntrance();

 protected:
  void cue(int frame) override;
};

// The horn's fire cat (`p3.tsuno.fire_cat`), the volcano's own attack:
// 2 "stay"; 3 "on": four hearts, one kougeki_next_F; 34 stops.
class FireCat : public Clip {
 public:
  static constexpr int kFrames = 34;
  FireCat();

 protected:
  void cue(int frame) override;
};

// FlameBoy (`kaen`), children `f1`..`f15` (FlameLink) and `F11`:
//   2 "stay"; 10 "on_tsuno" (from the horn; 56 stops)
//   57 "on_lvl1_flat" (a chain of 12 flames; 69 stops)
//   70 "on_lvl1_deko" (a chain of 15 flames; 82 stops)
//   84 "on_yougan" (the lava chain; 98 stops)
//   99 "on_takibi" (the bonfire flames, three hearts; 151 stops)
class FlameBoy : public Clip {
 public:
  static constexpr int kFrames = 151;
  FlameBoy();
  std::string saigo_no_name;  // the last link of the chain

 protected:
  void cue(int frame) override;
};

// FlameLink `f<n>`: 2 "stay"; 3 "on" (11 the next link; 13 the last link
// hits; 17 stops); 18 "on_yougan" (28 the next link or the last hits; 36 the
// last hits again; 40 stops).
class FlameLink : public Clip {
 public:
  static constexpr int kFrames = 40;
  FlameLink();

 protected:
  void cue(int frame) override;

 private:
  static int nameIndexOf(const std::string& n);
};

// A flame piece: shows the frame named by the digits of its own, its
// parent's or its grandparent's name (frames "1".."15").
class FlamePiece : public Clip {
 public:
  FlamePiece();

 protected:
  void cue(int frame) override;
};

// A looping flame: from "be" (2..9), or "be2" (10..17) under a parent named F...
class LoopingFlame : public Clip {
 public:
  LoopingFlame();

 protected:
  void cue(int frame) override;
};

// LavaFlow: at its first frame it waits (checking every frame) while a turn
// runs or the rate is low; then it flows; at 30 it starts again.
class LavaFlow : public Clip {
 public:
  static constexpr int kFrames = 30;
  LavaFlow();

 protected:
  void cue(int frame) override;
};

// The bonfire: loops, back to its 1st frame at its 24th.
class Bonfire : public Clip {
 public:
  Bonfire();

 protected:
  void cue(int frame) override;
};

// A flame pillar: plays "on" (2) when created, stops at 17, to "stay" (28) at 27.
class FlamePillar : public Clip {
 public:
  FlamePillar();

 protected:
  void cue(int frame) override;
};

// A bubble, steam puff or sparkle: 2 "stay" (joins its emitter's list);
// 3 "on"; 8 a random scale; its end back to "stay".
class BubblePiece : public Clip {
 public:
  enum class Kind { Bubble, Steam, Sparkle };
  explicit BubblePiece(Kind kind);
  static int endFrame(Kind k) { return k == Kind::Bubble ? 32 : k == Kind::Steam ? 38 : 18; }

 protected:
  void cue(int frame) override;

 private:
  Kind kind_;
};

// The first steam puff: a random scale at 8; stops at 31.
class FirstSteamPuff : public Clip {
 public:
  FirstSteamPuff();

 protected:
  void cue(int frame) override;
};

// The `Bubbles` emitter (BubbleEmitter; the normal world has a Bubbles of its own): plays "on" (2) when created; at 10 it stops and checks
// every frame, with odds 1 in k, whether one of its resting pieces rises.
// The swamp's emitter also waits while the poison hand is born.
class BubbleEmitter : public Clip {
 public:
  static constexpr int kFrames = 10;
  BubbleEmitter(int odds, bool pausesForHand);
  int k;
  std::vector<ClipHandle> list;  // resting pieces
  void addPiece(Clip& piece);

 protected:
  void cue(int frame) override;

 private:
  bool pausesForHand_;
};

}  // namespace velk
