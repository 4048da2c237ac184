// The egg's creatures: the three Lilliputians, the Cyclops and the BombBoy,
// with their falling eggs, the bombs and the arrows of their finale attacks.
#pragma once

#include <string>
#include <vector>

#include "runtime/clip.h"

namespace velk {

// Lilliputians (`lilliput`): 1 first cue (to "stay"); 2 "stay"; "on" 3 (they
// hatch: 35, 37, 39 lp2, lp1, lp3 bounce; 41 stops); "hyouzan_go" 42 and
// "hyouzan_go2" 64 (the walk to the iceberg; 63, 83 stop); "kougeki" 84 (90
// the first volley, and the hero moves on at once when the Cyclops will
// attack; 93, 96 the other volleys; 113 stops); "senmetsu" 114 (127 stops);
// "kuma_chan" 128 (135 stops). Children lp1..lp3 (LilliputSeat), l1, ｌ2, l3.
class Lilliputians : public Clip {
 public:
  static constexpr int kFrames = 135, kStay = 2, kOn = 3, kHyouzanGo = 42, kHyouzanGo2 = 64, kKougeki = 84;
  static constexpr int kSenmetsu = 114, kKumaChan = 128;
  Lilliputians();

 protected:
  void cue(int frame) override;
};

// `lp1`..`lp3`: the seat of one Lilliputian, its figure `ppp`.
class LilliputSeat : public Clip {
 public:
  LilliputSeat();
};

// A Lilliputian (`lpN.ppp`): 1 first cue (to "stay"); 2 "stay"; "baund" 3
// (16 stops, its face wakes; 24 stops, and the one in lp3 starts the cut-in).
class Lilliput : public Clip {
 public:
  static constexpr int kFrames = 24, kStay = 2, kBaund = 3, kWake = 16, kUp = 24;
  Lilliput();

 protected:
  void cue(int frame) override;
};

// The face `kao`: 1..4 the looks (the first cue picks one at random);
// "mezame" 5 (12 awake: stops and plays the figure on).
class LilliputFace : public Clip {
 public:
  static constexpr int kFrames = 12, kLooks = 4, kMezame = 5, kAwake = 12;
  LilliputFace();

 protected:
  void cue(int frame) override;
};

// The Lilliputians' walk to the iceberg, playing by itself: at its 48th frame
// it stops and plays the iceberg's tip from "lilliput" (a bear round) or
// "lilliput2" (the gathering).
class LilliputWalk : public Clip {
 public:
  static constexpr int kFrames = 48;
  LilliputWalk();

 protected:
  void cue(int frame) override;
};

// Cyclops (`cyclops`):
//   1 first cue (to "stay"); 2 "stay"; "on" 3 (11 by the RD corner: to
//   "on_flat"); "on_flat" 12 (the falling eggs t1, t2, 12..61); "on_deko" 13
//   (23); "on_boko" 24 and "on_boko_mizu" 28 (34); "lvl_up" 35 (markers; 60);
//   "tanjou" 61 (birth clips c1, c2); "iwa_on" 62 (the rock `iwa`);
//   "hurasuko" 63 (135 the flask is taken; 176 the shot; 183);
//   "hurasuko_non" 184, "hurasuko_stay" 185; "onsen_go" 186 (269, 280 the
//   hot spring hands on); "takibi_go" 281 (331 seated: hands on);
//   "kuma_chan" 332 (340); "hyouzan_go" 341 (431 on the iceberg's tip);
//   "kougeki" 470 (488, 498 hearts; 500 the hero moves on; 507); "senmetsu"
//   508 (541).
class Cyclops : public Clip {
 public:
  static constexpr int kFrames = 541, kStay = 2, kOn = 3, kOnFlat = 12, kOnDeko = 13, kOnBoko = 24;
  static constexpr int kOnBokoMizu = 28, kLvlUp = 35, kTanjou = 61, kIwaOn = 62, kHurasuko = 63;
  static constexpr int kHurasukoNon = 184, kHurasukoStay = 185, kOnsenGo = 186, kTakibiGo = 281;
  static constexpr int kKumaChan = 332, kHyouzanGo = 341, kKougeki = 470, kSenmetsu = 508;
  Cyclops();

 protected:
  void cue(int frame) override;
};

// The Cyclops's birth clips `c1`, `c2`: play when shown; at 24 they stop and
// c1 sends the Cyclops to "iwa_on".
class CyclopsBirth : public Clip {
 public:
  static constexpr int kFrames = 24;
  CyclopsBirth();

 protected:
  void cue(int frame) override;
};

// The Cyclops's rock `iwa`: its first cue plays "on" (2); at 12 it stops and
// the Cyclops's cut-in plays.
class CyclopsRock : public Clip {
 public:
  static constexpr int kFrames = 12, kOn = 2;
  CyclopsRock();

 protected:
  void cue(int frame) override;
};

// A falling egg (`b1`, `b2` in the BombBoy, `t1`, `t2` in the Cyclops): "on"
// 1, plays when shown; at `lvlUp` the first of the pair plays its parent from
// "lvl_up"; at `hatch` they stop and the first sends the parent to "tanjou";
// stops at `end`. From `hatch` on it shows its launcher piece.
class FallingEgg : public Clip {
 public:
  FallingEgg(int lvlUp, int hatch, int end);

 protected:
  void cue(int frame) override;

 private:
  bool first() const;
  int lvlUp_, hatch_, end_;
};

// The launcher piece: plays "on" (1); at 30 it stops, and in `b1` it plays
// its grandparent (the BombBoy) from "tousekiki".
class LauncherPiece : public Clip {
 public:
  static constexpr int kFrames = 30;
  LauncherPiece();

 protected:
  void cue(int frame) override;
};

// BombBoy (`bomboy`): 1 first cue (to "stay"); 2 "stay"; "on" 3 (the eggs
// b1, b2 fall, 3..17; 12); "lvl_up" 13 (markers; 16); "tanjou" 17;
// "tousekiki" 18 (the launcher; 39 stops, the cut-in); "tousekiki_on" 42 (t1
// and t2 come out); "hyouzan_go" 43 (56 t1 walks to the iceberg);
// "hyouzan_go2" 57 (70 likewise); "kougeki" 71 (87, 92 the throws; 108 the
// hero moves on); "senmetsu" 109 (128).
class BombBoy : public Clip {
 public:
  static constexpr int kFrames = 128, kStay = 2, kOn = 3, kLvlUp = 13, kTanjou = 17, kTousekiki = 18;
  static constexpr int kTousekikiOn = 42, kHyouzanGo = 43, kHyouzanGo2 = 57, kKougeki = 71, kSenmetsu = 109;
  BombBoy();

 protected:
  void cue(int frame) override;
};

// A bomb boy (`bomboy.t1`, `t2`): 1 first cue (to "stay"); 2 "stay"; 3 "on";
// 4 "go" (throws); "hyouzan_go" 5 and "hyouzan_go2" 21 (the walk to the
// iceberg: at 20 and 36 it stops and the iceberg's tip plays on); "kuma_chan"
// 37 (44).
class BombBoyFigure : public Clip {
 public:
  static constexpr int kFrames = 44, kStay = 2, kOn = 3, kGo = 4, kHyouzanGo = 5, kHyouzanGo2 = 21, kKumaChan = 37;
  BombBoyFigure();

 protected:
  void cue(int frame) override;
};

// Bombs (`bakudan`): 1 first cue (to "stay"); 2 "stay"; "b1_go" 3 (arc b1);
// "b2_go" 8 (arc b2); hearts at 32, 36, 40; 46 stops, the flash ends.
class Bombs : public Clip {
 public:
  static constexpr int kFrames = 46, kStay = 2, kB1Go = 3, kB2Go = 8;
  Bombs();

 protected:
  void cue(int frame) override;
};

// A bomb arc, playing by itself: 16 its `bbb` blinks; 24 stops (b1 turns the
// hero's flash "aka").
class BombArcShot : public Clip {
 public:
  static constexpr int kFrames = 24;
  BombArcShot();

 protected:
  void cue(int frame) override;
};

// A blinking bomb: 1 rests; "tenmetsu" 2 .. 8.
class BombBlink : public Clip {
 public:
  BombBlink();

 protected:
  void cue(int frame) override;
};

// Arrows (`ya`): volleys y1, y2, y3 and the arrow-hit clip `sasari`.
class Arrows : public Clip {
 public:
  Arrows();
};

// A volley (`ya.yN`): 1 first cue (to "stay"); 2 "stay"; "on" 3 (three arrows
// a1, a2, a3 leave one after another; 9 stops).
class ArrowVolley : public Clip {
 public:
  static constexpr int kFrames = 9, kStay = 2, kOn = 3;
  ArrowVolley();

 protected:
  void cue(int frame) override;
};

// An arrow: at its 14th frame it stops and moves `ya.sasari` one frame on.
class Arrow : public Clip {
 public:
  static constexpr int kFrames = 14;
  Arrow();

 protected:
  void cue(int frame) override;
};

// The arrow-hit clip (`ya.sasari`): 1 first cue (to "stay"); 2 "stay"; each of
// the nine arrows moves it one frame on: 3 the hero flashes "shiro"; 11 a
// heart, and it plays on; 20 the hero moves on unless the Cyclops attacks,
// the flash ends, to "stay".
class ArrowHit : public Clip {
 public:
  static constexpr int kFrames = 20, kStay = 2;
  ArrowHit();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
