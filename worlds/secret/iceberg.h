// The iceberg (slot 2, upper-left corner): the iceberg and its corner with
// the ice shard, the peak where the creatures gather, the glacier cat and the
// whirlpool with its arcs.
//
// Iceberg (`p2`) timeline:
//   1 first cue (to "stay"); 2 "stay"; 3 an unplaced iceberg that the cloud's
//   rain plays on stops here again; 4 "on"; 13 the appearance by the corner
//   20 "on_boko" (the ice shard plays and hands on; 21 hands on, 22 steps back)
//   23 "koori_yuki" (snow on the iceberg; 56 a plain stop)
//   58 the peak rises; 60 "on_ike_stay" (rain under it); 72 idles
//   73 "on_flat" (104 hands on, 105 steps back onto it)
//   106 "on_ike" (floats on rain water; 139 idles)
//   140 "chu_boss" (149 stops; 151 idles)
//   152 "on_deko", 160 "on_deko_yuki" (171 idles without snow; with snow 172
//      the snow blinks and the corner sends it to "lvl2")
//   173 "lvl2" (189 hands on; 218 the horn forms; 228 idles)
//   230 "tenmetsu" (the blink loop from 231)
//   232 "dodai_on" (rises onto its base; 238 one level more; 252 plays the
//      volcano's horn on; 254 idles on its base, back onto 253)
//   262 "kougeki"; the sweeps 263 "senmetsu" (287), 288 "senmetsu_tsuno"
//   (300), 301 "senmetsu_lvl1_boko_mizu" (321), 322 "senmetsu_nankyoku"
//   (341), 342 "senmetsu_lvl2" (357), 358 "senmetsu_lvl1_deko" (373),
//   374 "senmetsu_lvl1_flat" (389)
#pragma once

#include "runtime/clip.h"

namespace velk {

class SecretRoot;

class Iceberg : public Clip {
 public:
  static constexpr int kFrames = 389;
  static constexpr int kUnplacedStop = 3, kOn = 4, kChoice = 13, kShard = 20, kBokoOn = 21, kBokoBack = 22;
  static constexpr int kKooriYukiEnd = 56, kPeak = 58, kOnIkeStay = 60, kPeakIdle = 72, kFlatOn = 104;
  static constexpr int kFlatBack = 105, kIkeIdle = 139, kChuBossEnd = 149, kChuBossIdle = 151;
  static constexpr int kDekoCheck = 171, kSnowBlink = 172, kLvl2 = 173, kLvl2On = 189, kHorn = 218;
  static constexpr int kHornIdle = 228, kTenmetsu = 230, kBlinkLoop = 231, kDodai = 232, kRise = 238;
  static constexpr int kDodaiEnd = 252, kDodaiIdle = 254, kKougeki = 262;
  Iceberg();
  // The next idle cue must not hand on (the cloud started this step).
  bool junban_nashi = false;

 protected:
  void cue(int frame) override;
};

// IcebergCorner (`p2.dekoboko`), child `koori` (IceShard):
//   1 first cue; 6 "stay" (FLAT); 15 DEKO; 16 on from "deko_flat"
//   17 "yuki_on" (34 snow lies on it)   35 "yuki_tenmetsu" (52 the iceberg
//   rises: "lvl2"; 53 stops)   54 "deko_flat" (74 FLAT)   85 BOKO
//   86 on from "boko_flat"   87 "ame_on" (rain fills the hollow; 96 stops)
//   97 "senmetsu_mizu" (105)   106 "boko_flat" (123 FLAT, back to "stay")
//   124 "senmetsu" (141)
class IcebergCorner : public Clip {
 public:
  static constexpr int kFrames = 141;
  static constexpr int kStay = 6, kDeko = 15, kToDekoFlat = 16, kYukiOn = 17, kSnowLies = 34, kBlink = 35;
  static constexpr int kLvl2 = 52, kBlinkEnd = 53, kDekoFlat = 54, kFlat = 74, kBoko = 85, kToBokoFlat = 86;
  static constexpr int kAmeOn = 87, kAmeEnd = 96, kSenmetsuMizu = 97, kSenmetsuMizuEnd = 105, kBokoFlat = 106;
  static constexpr int kBokoFlatEnd = 123, kSenmetsu = 124, kSenmetsuEnd = 141;
  IcebergCorner();

 protected:
  void cue(int frame) override;
};

// IceShard (`p2.dekoboko.koori`): 2 "stay"; 3 "on" (21 hands on);
// 22 "kougeki", 23 "be" (the spin; 71 again from "be"); 72
// "senmetsu_lvl1_boko" (86). Children `uu` (the spinning ice), `atari`
// (the hit of each spin).
class IceShard : public Clip {
 public:
  static constexpr int kFrames = 86;
  IceShard();
  int spins = 0;

 protected:
  void cue(int frame) override;
};

// One spin's hit: a heart at 6; at 13 it stops and the first spin's hit
// moves the hero on.
class IceShardHit : public Clip {
 public:
  IceShardHit();

 protected:
  void cue(int frame) override;
};

// IcebergTip (`p2.hyouzan`), the gathering place on the peak:
//   2 "stay"; 3 "cyclops" (20 stops); 21 "lilliput2" (49 waits for the bomb
//   boy; 84 the three have gathered: end of the turn); 85 "lilliput" (114
//   waits for the bomb boy; 115.. the bear round, 227 end of the turn)
// The bomb boy's arrival plays it on from 49 and 114.
class IcebergTip : public Clip {
 public:
  // Where the Lilliputians' arrival plays it from: "lilliput" in a bear round
  // (the Cyclops sits at the bonfire, or the cloud has started one), else
  // "lilliput2", the gathering.
  static const char* arrival(const SecretRoot& r);

  static constexpr int kFrames = 227;
  IcebergTip();

 protected:
  void cue(int frame) override;
};

// Inside the Lilliputians' walk: plays "on" by itself; at 48 the peak plays
// from "lilliput" (a bear round) or "lilliput2" (the gathering).
class IcebergTrip : public Clip {
 public:
  static constexpr int kFrames = 48;
  IcebergTrip();

 protected:
  void cue(int frame) override;
};

// IceCat (`p2.ice_cat`): 2 "stay"; 3 "on" (15 the whirlpool).
class IceCat : public Clip {
 public:
  static constexpr int kFrames = 15;
  IceCat();

 protected:
  void cue(int frame) override;
};

// Whirlpool (`uzumaki`): 2 "stay"; 3 "on" (the glacier cat's: 59 stops);
// 60 "on_tsuno" (66); 67 "on_lvl2" (77); 78 "on_lvl1_deko" (91);
// 92 "on_lvl1_flat" (101). Arcs "uzu_saisho" ... "uzu_saigo" on each.
class Whirlpool : public Clip {
 public:
  static constexpr int kFrames = 101;
  Whirlpool();

 protected:
  void cue(int frame) override;
};

// An arc of the whirlpool; its spinning ice `uuu` shows "k1".."k3".
class WhirlArc : public Clip {
 public:
  enum class Kind { Plain, Flat, Mound };
  explicit WhirlArc(Kind kind);

 protected:
  void cue(int frame) override;

 private:
  Kind kind_;
};

}  // namespace velk
