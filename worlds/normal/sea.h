// The sea (p7), with the sea water (boss.sea) and the lake (boss.lake) in the
// landscape.
#pragma once

#include "worlds/normal/normal_clip.h"

namespace velk {

// p7. 2 "stay", 3 "on" … 9 the water comes in, 10 the lake dries up, 12 final.
class SeaElement : public NormalClip {
 public:
  SeaElement();

 protected:
  void cue(int frame) override;
};

// boss.sea. 2 "stay"; "lv1" 3 … 27, "lv2" 28 … 45, "lv3" 46 … 64, "lv4"
// 65 … 85 (water standing in a ditch that deep); "lv0" 86 … 100 (no ditch:
// the water runs into the lake).
class SeaWater : public NormalClip {
 public:
  SeaWater();

 protected:
  void cue(int frame) override;
};

// boss.lake. 2 "stay" … 12 fills, 13 "jouhatsu" … 27 dries up.
class Lake : public NormalClip {
 public:
  Lake();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
