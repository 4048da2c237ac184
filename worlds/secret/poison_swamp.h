// The poison swamp (slot 1, lower-left corner): the bottle and its swamp, the
// corner under it with the mound top, the blood and poison pools soaking into
// the orb, the poison hand, the swamp's smoke, and the orb's stained face.
//
// PoisonSwamp (`p1`) timeline:
//   1 first cue (to "stay"); 2 "stay"; 3 "on"; 11 the appearance by the corner
//   12 "bin_nomi" (rest: the bottle on the mound; 21 idles)
//   22 "yuki_nomi" (rest: snow on the mound, no bottle); 31 the bottle on snow
//   32 "bin_to_yuki" (rest: bottle and snow; 41 idles)
//   42 "on_boko" (the bottle in the dry hollow; 66 idles)
//   67 "hanbun" (rain fills the hollow under it: half sunk, then gone at 83,
//      a plain stop; the next step idles at 85)
//   86 "on_mizu" (floats on the rain water; 106 idles)
//   107 "on_mizu_shizumu" (sinks: gone at 143; 149 idles)
//   150 "on_flat" (lands on level ground and is shot at 162)
//   163 "bin_ware" (the bottle breaks; 165 the blood soaks in, 166 rests;
//      167 idles)
//   168 "hurasuko_ware" (the flask breaks; 178 the hand is born; 188 hands on;
//      189 steps back onto it)
//   190 "senmetsu_lvl1_flat" (210 stops), 211 "senmetsu_lvl1_boko" (229 stops)
#pragma once

#include <string>

#include "runtime/clip.h"

namespace velk {

class PoisonSwamp : public Clip {
 public:
  static constexpr int kFrames = 229;
  static constexpr int kChoice = 11, kBinNomiIdle = 21, kOnSnow = 31, kBinToYukiIdle = 41, kBokoIdle = 66;
  static constexpr int kHanbunGone = 83, kHanbunIdle = 85, kMizuIdle = 106, kSunk = 143, kSunkIdle = 149;
  static constexpr int kShot = 162, kBinWare = 163, kBloodSoak = 165, kBloodRest = 166, kBloodIdle = 167;
  static constexpr int kHurasukoWare = 168, kHandBirth = 178, kHandOn = 188, kHandIdle = 189;
  static constexpr int kSenmetsuFlatEnd = 210, kSenmetsuBokoEnd = 229;
  PoisonSwamp();

 protected:
  void cue(int frame) override;
};

// PoisonCorner (`p1.dekoboko`): the LD corner, hollow first.
//   1 first cue (to "stay"); 2 "stay" (FLAT); 21 BOKO; 22 on from "flat"
//   23 "mizu" (rain fills the hollow; 30 stops)
//   31 "chi_no_ike" (the blood pool; 67 hands on)
//   68 "senmetsu_chi" (76 stops)
//   77 "doku_ike" (the poison pool; 92 the soak starts; 106 hands on)
//   107 "hand_tanjou_on" (118 the hand rises; stops)
//   119 "senmetsu" (128 stops)   129 "flat" (145 FLAT)   153 DEKO
//   154 on from "deko_flat"   155 "kuma_chan" (162 stops; the bear's nose
//   moves it one frame on; 171 stops)   172 "deko_flat" (188 to "stay")
//   208 "koori_on" (215 stops)   216 "koori_off" (223 stops)
// Children: `yuki` (BottleSnow); smoke and bubbles over the pools.
class PoisonCorner : public Clip {
 public:
  static constexpr int kFrames = 223;
  static constexpr int kBoko = 21, kToFlat = 22, kMizu = 23, kMizuEnd = 30, kChiNoIke = 31, kChiEnd = 67;
  static constexpr int kSenmetsuChi = 68, kSenmetsuChiEnd = 76, kDokuIke = 77, kDokuSoak = 92, kDokuEnd = 106;
  static constexpr int kHandTanjou = 107, kHandUp = 118, kSenmetsu = 119, kSenmetsuSound = 120, kSenmetsuEnd = 128;
  static constexpr int kFlat = 129, kFlatEnd = 145, kDeko = 153, kToDekoFlat = 154, kKumaChan = 155;
  static constexpr int kKumaChanEnd = 162, kBearNoseEnd = 171, kDekoFlat = 172, kDekoFlatEnd = 188;
  static constexpr int kTailEnd = 207, kKooriOn = 208, kKooriOnEnd = 215, kKooriOff = 216, kKooriOffEnd = 223;
  PoisonCorner();

 protected:
  void cue(int frame) override;
};

// BottleSnow (`p1.dekoboko.yuki`), the mound top:
//   2 "stay"; 3 "yuki_nomi" (21 the corner freezes; stops)
//   22 "yuki_on_bin" (36 the corner freezes; stops)
//   37 "bin_nomi" (60 hands on)   61 "bin_on_yuki" (79 hands on)
//   80 "senmetsu_bin_nomi" (90 stops)
//   91 "senmetsu_bin_on_yuki" (104 the ice melts; 112 stops)
class BottleSnow : public Clip {
 public:
  static constexpr int kFrames = 112;
  BottleSnow();

 protected:
  void cue(int frame) override;
};

// The bottle breaking (on the swamp's "bin_ware" frames): at 30 the blood pool.
class BottleBreak : public Clip {
 public:
  BottleBreak();

 protected:
  void cue(int frame) override;
};

// The flask breaking (on "hurasuko_ware"): at 36 the poison pool.
class FlaskBreak : public Clip {
 public:
  FlaskBreak();

 protected:
  void cue(int frame) override;
};

// PoisonSoak (`shimikomi`): the pool soaking towards the orb.
//   2 "stay"; 3 "on0" (the blood, from the swamp); 20 "on" (the poison, from
//   the corner); 36 end of both
//   37 "kougeki_chi_no_ike" (63 stops)   79 "kougeki_doku_no_ike" (105 stops)
//   106 "senmetsu_chi" (116 stops)   117 "senmetsu" (126 stops)
// The poison pool's corner hands on itself at its 106th frame, so it sets
// junban_nashi when it starts the soak: that soak ends without a hand-on.
class PoisonSoak : public Clip {
 public:
  static constexpr int kFrames = 126, kOn0 = 3, kOn = 20, kEnd = 36;
  PoisonSoak();
  bool junban_nashi = false;

 protected:
  void cue(int frame) override;
};

// PoisonHand (`doku_hand`): 2 "stay"; 23 "on" (the birth plays; 27 stops);
// 24 "kougeki" (the attack plays by itself; 27 stops); 28 "senmetsu" (41
// stops, the corner plays "senmetsu"). Children `tanjou` (PoisonHandBirth,
// whole span), `kougeki` (PoisonHandAttack, on the attack's frames).
class PoisonHand : public Clip {
 public:
  static constexpr int kFrames = 41, kOn = 23, kKougeki = 24, kRest = 27, kSenmetsu = 28, kEnd = 41;
  PoisonHand();

 protected:
  void cue(int frame) override;
};

// 2 "stay"; 3 "on"; 11 the birth begins (the smoke and bubbles pause); 54
// hands on.
class PoisonHandBirth : public Clip {
 public:
  static constexpr int kFrames = 54;
  PoisonHandBirth();

 protected:
  void cue(int frame) override;
};

// Plays "on" when shown: four hearts (24th to 27th frames), 47 kougeki_next_F.
class PoisonHandAttack : public Clip {
 public:
  static constexpr int kFrames = 49;
  PoisonHandAttack();

 protected:
  void cue(int frame) override;
};

// PoisonSmoke: 2 "stay" (checks every frame with odds 1 in k_org); 3 "on"
// (one puff); 42 back to "stay".
class PoisonSmoke : public Clip {
 public:
  static constexpr int kFrames = 42, kStay = 2, kOn = 3, kEnd = 42;
  PoisonSmoke();
  int k_org = 150;

 protected:
  void cue(int frame) override;
};

// A smoke piece: a random scale in 0.7..1.3 and a random frame of its own.
class SmokePiece : public Clip {
 public:
  SmokePiece();

 protected:
  void cue(int frame) override;
};

// The orb's face in the secret world (`velk.velk`): 1 "stay"; 2 "chi" (the
// blood stain); 3 "doku" (the poison stain); 4 "senmetsu_chi"; 5 "senmetsu".
// Children `velk_chi`, `velk_doku` (PoisonStain).
class PoisonStainedFace : public Clip {
 public:
  PoisonStainedFace();

 protected:
  void cue(int frame) override;
};

// A stain on the orb: 1 first cue (to "stay"); 2 "stay"; 3 "tenmetsu" (blinks
// from 3 to 8, again and again).
class PoisonStain : public Clip {
 public:
  explicit PoisonStain(std::string look);

 protected:
  void cue(int frame) override;
};

}  // namespace velk
