// The devil's experience meter (`exp_meter` of the Devil): it opens when a
// spark arrives, its band slides one point, and it closes, blinks into a
// level-up or bursts at the last one.
//
// ExperienceMeter: 1 first cue (measures, to "stay"); 2 "stay" (closed);
// 3 "on" (opens; 9 plays on; 12 stops and sends the gauge to "on");
// 13 "off" (20 a waiting level-up happens; to "stay"); 21 "bakuhatu"
// (26 the devil plays "lvl4"; 30 the level rises; stops).
// The gauge `meter` lives on the open frames (3..19; and on frame 1, where
// the meter measures it), so its band is built afresh at every opening.
#pragma once

#include "runtime/clip.h"

namespace velk {

class ExperienceMeter : public Clip {
 public:
  static constexpr int kFrames = 30, kStay = 2, kOn = 3, kPlayOn = 9, kOpen = 12, kOff = 13, kClosed = 20;
  static constexpr int kBakuhatu = 21, kDevilLvl4 = 26, kBurst = 30;
  static constexpr int kGaugeFrom = kOn, kGaugeTo = kClosed - 1;
  ExperienceMeter();

  bool lvl_up_ok = false;  // the band's level-up waits for the meter's closing

 protected:
  void cue(int frame) override;

 private:
  bool MC_shoki_ = false;
};

// The meter's full-width bar `beta`.
class MeterBar : public Clip {
 public:
  static constexpr double kWidth = 37;
  MeterBar();
  double width() const { return kWidth * scaleX; }
};

// MeterGauge (`meter`): 7 the slide counter is reset; 8 "stay" (rests while
// the band plays its ending); 14 "on" ("meter_up"; the band slides one point
// in frame_i frames, then "meter_stop" and the band's ending).
// Children `beta` (MeterBar) and `obi` (ExperienceBand).
class MeterGauge : public Clip {
 public:
  static constexpr int kFrames = 14, kReset = 7, kStay = 8, kOn = 14;
  MeterGauge();

  int k = 0;         // slide frames so far
  double obi_x = 0;  // where the band is

 protected:
  void cue(int frame) override;

 private:
  void slide();
  void stopSliding();
};

// ExperienceBand (`obi`): 1 first cue (starts at the points before the new
// one; to "stay"); 2 "stay"; 3 "on" (a point; 15 its ending closes the meter
// and, with no spark in flight, resumes a parked turn; after a later point
// has opened the meter again it leaves both to that point's slide, and during
// the devil's last change it resumes nothing); 16 "lvl_up"
// (22 the blinks are counted, 23 "be", 25 blinks again or, once the turn is
// parked, lets the meter close into the level-up). Child `ppp` (BandColour).
class ExperienceBand : public Clip {
 public:
  static constexpr int kFrames = 25, kStay = 2, kOn = 3, kOnEnd = 15, kLvlUp = 16, kBlinkReset = 22;
  static constexpr int kBe = 23, kBlink = 25;
  static constexpr double kBurstX = 37;  // where the band stands when the meter bursts
  ExperienceBand();

  int now_memory = 0;  // points within the level before the new one
  int blink = 0, blinkMax = 3;
  int shown_exp = 0;   // the points the band showed when its slide stopped

 protected:
  void cue(int frame) override;
};

// The band's colour: frame boss_lvl (1..4).
class BandColour : public Clip {
 public:
  BandColour();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
