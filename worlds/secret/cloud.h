// The cloud (element 4, `p4`): it drifts over the world, rains into the first
// hollow it finds, snows on the first mound, forms a hand that opens once the
// moon is up (a small cloud flies to the moon and night falls) and opens
// again to start the lightning. Its rain and snow make the pools, the hot
// spring and the snowy corners of the other elements. In the finale it
// attacks with a white, grey or black cloud or with lightning.
#pragma once

#include "runtime/clip.h"
#include "worlds/secret/small_clips.h"

namespace velk {

// What the cloud sets on an element whose step it starts: the iceberg that
// rain plays on one step gets junban_nashi (its next idle cue must not hand
// on), the volcano that snow puts out gets kumo_chu (the cloud started that
// step, so the volcano does not hand on). The Iceberg and the Volcano carry
// these fields themselves; a clip standing in for either derives from one of
// these to take the cloud's step the same way.
struct SkipsNextHandOn {
  virtual ~SkipsNextHandOn() = default;
  bool junban_nashi = false;
};
struct StartedByCloud {
  virtual ~StartedByCloud() = default;
  bool kumo_chu = false;
};

// Cloud (`p4`). Timeline:
//   1 first cue (to "stay"); 2 "stay"; 3 "on" (11 the shadow; 23 hands on)
//   24 the rain check: "ame" 25 (LD; 72 the hollow fills), "ame_hyouzan" 394
//      (LU; 446 .. 495 back to "joushou1"), "ame_kazan" 496 (RU; 544 ..
//      586 back to "joushou1"); "joushou1" 110; 132 the end of every rain
//      and the snow stage's idle point
//   133 the snow check: "yuki_LU" 134 (183 the mound), "yuki_kazan" 587
//      (634 .. 676 back to "joushou2"), "yuki_doku" 677 (726 .. 760 back to
//      "joushou2"); "joushou2" 222; 253 hands on (the hand has formed)
//   254 .. 338 the hand closes into a fist (338 hands on); 23, 132, 253 and
//      338 start the bear round instead in the last turn of p5 p4 p3 p1 p2;
//      339 waits for the
//      moon; 340 the fist opens (the moon cloud's flight ends the step);
//      "toziru" 341 (348 closes); 349 .. 366 the second opening (the fist
//      switches the lightning on and hands on); 371 the hand closes (the
//      hand hands on when closed); 392 hands on; 393 back onto 392 (idle)
//   finale: "kougeki_shiro" 761 (812), "kougeki_hai" 813 (871), "kougeki"
//      872 (lightning; 879), "kougeki_off" 880, "kougeki_kuro" 881 (916),
//      "senmetsu" 917 (929), "senmetsu_kuro" 930 (940), "senmetsu_shiro"
//      941 and "senmetsu_hai" 946 (952); "kuma_chan" 953 (960, the bear).
// Children: `kumo_dummy` (CloudDrift), `kumo1` (CloudBody; CloudFaceBody in
// the scenes over the right corner), `kumo_hand` (its `ppp` CloudHandSpin),
// `tsukikumo` (MoonCloud), rain and snow curtains, the finale strikes, level
// markers `m4` (rain, snow, the fist, the second opening) and devil-
// experience markers (rain, snow).
class Cloud : public Clip {
 public:
  static constexpr int kFrames = 960;
  static constexpr int kStay = 2, kOn = 3, kShadowOn = 11, kOnEnd = 23, kRainCheck = 24;
  static constexpr int kAme = 25, kJoushou1 = 110, kRainEnd = 132, kSnowCheck = 133, kYukiLU = 134;
  static constexpr int kJoushou2 = 222, kHandFormed = 253, kFist = 338, kMoonCheck = 339, kOpen = 340;
  static constexpr int kToziru = 341, kClosed = 348, kSecondOpen = 366, kSecondClose = 371;
  static constexpr int kLast = 392, kIdle = 393;
  static constexpr int kAmeHyouzan = 394, kAmeKazan = 496, kYukiKazan = 587, kYukiDoku = 677;
  static constexpr int kKougekiShiro = 761, kKougekiHai = 813, kKougeki = 872, kKougekiOff = 880;
  static constexpr int kKougekiKuro = 881, kSenmetsu = 917, kSenmetsuKuro = 930, kSenmetsuShiro = 941;
  static constexpr int kSenmetsuHai = 946, kKumaChan = 953, kKumaChanEnd = 960;
  Cloud();

  bool kobushi_hiraku = false;  // the hand is open

 protected:
  void cue(int frame) override;

 private:
  // The cloud body's face: `kumo1.ppp`, or `kumo1` itself over the right corner.
  Clip& face();
  // The end of a step: hands on, or, in the last turn of the order p5, p4,
  // p3, p1, p2, starts the bear round instead (which ends the turn).
  void handOnOrBearRound();
};

// `kumo_dummy`: the cloud's drift, a loop the body follows. It waits on its
// first frame while the hand is open, the game runs slow or a turn runs, and
// drifts on once none of these holds.
class CloudDrift : public Clip {
 public:
  static constexpr int kFrames = 24;
  CloudDrift();

 protected:
  void cue(int frame) override;

 private:
  bool mayDrift(bool resuming);
};

// `kumo1`: the cloud body, kept on the drift's frame by its sync clip `douki`;
// its face is `ppp` (frames 1..5).
class CloudBody : public Clip {
 public:
  CloudBody();

 protected:
  void cue(int frame) override;
};

// `kumo1` over the right corner: the body whose own frames 1..5 are the face.
class CloudFaceBody : public Clip {
 public:
  CloudFaceBody();

 protected:
  void cue(int frame) override;
};

// The cloud's face (`kumo1.ppp`): frames 1..5, never plays by itself.
class CloudFace : public Clip {
 public:
  CloudFace();

 protected:
  void cue(int frame) override;
};

// The sync clip: keeps its parent on the frame `p4.kumo_dummy` shows. 1 "on";
// 4 the parent goes to that frame; 5 plays "on" again.
class CloudSync : public FrameSync {
 protected:
  Clip* source() override;
};

// `kumo_hand`: holds the spinning hand `ppp`.
class CloudHand : public Clip {
 public:
  CloudHand();
};

// `p4.kumo_hand.ppp`: 1 "stay" (stops); "kaiten" 2 (23 stops); "gyaku_kaiten"
// 24 (29 the fist closes; 40 the hand is closed, to "stay"); "kaiten2" 41 (56
// stops); "gyaku_kaiten2" 57 (68, 74 the fist closes; 84 the hand is closed,
// which ends that step of the cloud; to "stay").
class CloudHandSpin : public Clip {
 public:
  static constexpr int kFrames = 84, kStay = 1, kKaiten = 2, kGyakuKaiten = 24, kKaiten2 = 41, kGyakuKaiten2 = 57;
  CloudHandSpin();

 protected:
  void cue(int frame) override;
};

// `p4.kumo_hand.ppp.kobushi`: 1 "stay" (stops); "hiraku" 2 (22 stops, the moon
// cloud is released); "toziru" 23 (48 to "stay"); "hiraku2" 49 (77 stops, the
// lightning field is switched on and the step hands on). Its `ppp` is the
// lightning glow.
class CloudFist : public Clip {
 public:
  static constexpr int kFrames = 77, kStay = 1, kHiraku = 2, kToziru = 23, kHiraku2 = 49;
  CloudFist();

 protected:
  void cue(int frame) override;
};

// The fist's glow: 1 "off", 2 "on".
class FistGlow : public Clip {
 public:
  FistGlow();

 protected:
  void cue(int frame) override;
};

// A rain or a snow curtain: drops that each start at a random frame.
class RainCurtain : public Clip {
 public:
  explicit RainCurtain(bool snow);
};

// A drop: its first cue starts it at a random frame in 1..(frames - 5); 2
// "on"; it loops from "on" at its 9th frame (rain) or 10th (snow).
class Drop : public Clip {
 public:
  explicit Drop(bool snow);

 protected:
  void cue(int frame) override;

 private:
  int loopAt_;
};

// The holder of the lightning strike in the cloud's "kougeki": 1 the strike;
// 2 "stay".
class LightningHolder : public Clip {
 public:
  LightningHolder();

 protected:
  void cue(int frame) override;
};

// The lightning strike (the cloud's "kougeki"): 1 plays "on" (2); the glow and
// the hero's flash blink at 4, 10, 12, 16; a heart at 16, 22, 28, 35;
// kougeki_next_F at 37; 38 all off, the cloud to "kougeki_off", its holder
// to "stay".
class LightningStrike : public Clip {
 public:
  static constexpr int kFrames = 38;
  LightningStrike();

 protected:
  void cue(int frame) override;
};

// The black cloud's strike ("kougeki_kuro"), playing by itself: 37 its `kumo`
// blinks; a heart at 50 (flash "shiro"), 52 and 54; 62 flash off,
// kougeki_next_F.
class BlackCloudStrike : public Clip {
 public:
  static constexpr int kFrames = 62;
  BlackCloudStrike();

 protected:
  void cue(int frame) override;
};

// The black cloud inside the strike: 1 rests; "tenmetsu" 2 .. 9 blinks and rests.
class BlackCloudBlink : public Clip {
 public:
  BlackCloudBlink();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
