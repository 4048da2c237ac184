// The secret world's backgrounds: the near and the far mountain ranges, which
// change at the devil's level-2 step, and the near range's two volcanoes,
// which erupt at its level-3 step.
#pragma once

#include <functional>
#include <memory>

#include "runtime/clip.h"

namespace velk {

// NearMountains (`haikei_mae`): 1 first cue (to "stay"); 2 "stay"; 15 "on"
// (the level-2 change; 36 stops, and the flask is there: hurasuko := 1). Both
// ranges have changed before the devil's step ends.
// Children `kazan1`, `kazan2` (MountainVolcano).
class NearMountains : public Clip {
 public:
  static constexpr int kFrames = 37, kStay = 2, kOn = 15, kEnd = 36, kNoFlask = 37;
  NearMountains();

 protected:
  void cue(int frame) override;

 private:
  bool MC_shoki_ = false;
};

// A volcano of the near range: 1 first cue (to "stay"); 2 "stay"; 3 "on"
// (erupts; 14 stops, burning); 15 "off" (goes out; 24 back to "stay").
class MountainVolcano : public Clip {
 public:
  static constexpr int kFrames = 24, kStay = 2, kOn = 3, kBurning = 14, kOff = 15, kOut = 24;
  MountainVolcano();

 protected:
  void cue(int frame) override;
};

// FarMountains (`haikei_ushiro`): 1 first cue (to "stay"); 2 "stay"; 3 "on"
// (the level-2 change; 17 stops, the moon `tsuki` and the world's `hane`
// play "on"); 18 "kuma_chan" (the bear ending; 31 stops, the sky plays
// "kuma_chan"). The moon comes from `makeMoon` (none without).
class FarMountains : public Clip {
 public:
  static constexpr int kFrames = 31, kStay = 2, kOn = 3, kMoon = 17, kKumaChan = 18, kSky = 31;
  using Maker = std::function<std::unique_ptr<Clip>()>;
  explicit FarMountains(Maker makeMoon = {});

 protected:
  void cue(int frame) override;

 private:
  bool MC_shoki_ = false;
};

}  // namespace velk
