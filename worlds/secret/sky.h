// The sky over the secret world: the sky itself (night falls, the bear sky),
// the moon with the small cloud that flies to it, and the lightning field that
// flashes once the cloud's fist has opened a second time.
#pragma once

#include "runtime/clip.h"

namespace velk {

// Sky (`sora`): 1 first cue (to "stay"); 2 "stay"; "yoru" 3 (night falls; 37
// hands on: the cloud's step is over); "kuma_chan" 38 (55 stops, the ending
// board shows the bear).
class Sky : public Clip {
 public:
  static constexpr int kFrames = 55, kStay = 2, kYoru = 3, kNight = 37, kKumaChan = 38, kBear = 55;
  Sky();

 protected:
  void cue(int frame) override;

 private:
  bool MC_shoki_ = false;
};

// Moon (`haikei_ushiro.tsuki`): 1 first cue (to "stay"); 2 "stay"; "on" 3 (23
// stops: moon_ready); "mikaduki_on" 24 (the crescent: 30 a level marker `m4`;
// 35 the moon cloud rests; 50 stops, the sky plays "yoru").
class Moon : public Clip {
 public:
  static constexpr int kFrames = 50, kStay = 2, kOn = 3, kReady = 23, kMikaduki = 24, kCloudGone = 35, kNight = 50;
  Moon();

 protected:
  void cue(int frame) override;

 private:
  bool MC_shoki_ = false;
};

// The moon cloud's start (`p4.tsukikumo`): 1 first cue (to "stay"); 2
// "stay"; "on" 3 (67 its piece plays "go"; 71 stops). Its `ppp` is the
// drifting piece.
class MoonCloud : public Clip {
 public:
  static constexpr int kFrames = 71, kStay = 2, kOn = 3, kGo = 67, kEnd = 71;
  MoonCloud();

 protected:
  void cue(int frame) override;
};

// The drifting piece (`p4.tsukikumo.ppp`): 1 first cue (to "stay"); 2 "stay";
// "go" 3 (28 the cloud's hand closes; 50 stops and the world's `tsukikumo`
// plays "on").
class MoonCloudPiece : public Clip {
 public:
  static constexpr int kFrames = 50, kStay = 2, kGo = 3, kClose = 28, kArrive = 50;
  MoonCloudPiece();

 protected:
  void cue(int frame) override;
};

// The moon cloud's arrival (the world's `tsukikumo`): 1 first cue (to
// "stay"); 2 "stay"; "on" 3 (56 stops, the moon plays "mikaduki_on").
class MoonCloudArrival : public Clip {
 public:
  static constexpr int kFrames = 56, kStay = 2, kOn = 3, kMoon = 56;
  MoonCloudArrival();

 protected:
  void cue(int frame) override;
};

// LightningField (`inazuma`): 1 first cue (odds 30, counter 0, to "stay");
// 2 "on" (the fist sends it here: a per-frame check starts); 3 "stay";
// "pikapika" 4 (12 the flash `inazuma` shows a random picture; 13 again from
// "pikapika" until the burst is over; 18 back to "stay", checking again).
class LightningField : public Clip {
 public:
  static constexpr int kFrames = 18, kOn = 2, kStay = 3, kPikapika = 4, kFlash = 12, kRepeat = 13, kBack = 18;
  LightningField();

  int odds = 30, counter = 0, repeatMax = 0;

 protected:
  void cue(int frame) override;

 private:
  void startChecking();
};

// The flash pictures inside the field: 4 frames, it never plays by itself.
class LightningFlash : public Clip {
 public:
  static constexpr int kPictures = 4;
  LightningFlash();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
