// The devil's experience: the invisible markers in the element animations,
// the spark (DEVIL_UP) that flies from a marker to the devil and adds a point,
// and the probe that tells the sparks where the devil stands.
#pragma once

#include <string>

#include "runtime/clip.h"

namespace velk {

// A single-frame marker on an element's timeline. Its name reads like a level
// marker's: "m3" also raises m3 (unless it is "MAX"); any name sends a spark.
// Each entry of its frame builds it afresh and its first cue runs again.
class DevilExperienceMarker : public Clip {
 public:
  DevilExperienceMarker();

 protected:
  void cue(int frame) override;
};

// DEVIL_UP. Frames: 1 first cue (a preview named "b..." hides itself, any
// other plays from "on"); 6 stops (the preview rests here); 7 "on"; 12
// "lv_up"; 33 stops and flies to the devil; 34 removes itself.
class DevilUpEffect : public Clip {
 public:
  static constexpr int kFrames = 34, kPreviewRest = 6, kOn = 7, kLvUp = 12, kFly = 33, kGone = 34;
  DevilUpEffect();

  std::string shozoku;  // first letter of the spawning marker's name
  double scale_i = 1, scale_k = 0.9, speed = 3.5;
  static constexpr double kArrivalScale = 0.35;

 protected:
  void cue(int frame) override;

 private:
  void flyOneFrame();
};

// The spark's glitter: a three-frame loop.
class DevilSparkLoop : public Clip {
 public:
  DevilSparkLoop();
};

// A point at the devil's position: on its first cue it writes where it is on
// the stage into boss_x and boss_y, then rests on "non".
class DevilPositionProbe : public Clip {
 public:
  DevilPositionProbe();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
