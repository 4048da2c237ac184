// Level markers inside the element animations and the effects they spawn.
//
// A LevelMarker is invisible; its instance name says which level rises
// ("m1".."m8"; any other name shows the effect only). Place it on one frame
// of the element's timeline: each entry of that frame builds it afresh and its
// first cue runs again.
#pragma once

#include <string>

#include "runtime/clip.h"

namespace velk {

class LevelMarker : public Clip {
 public:
  LevelMarker();

 protected:
  void cue(int frame) override;
};

// LEVEL_UP: frames 1 first cue; 2 "on"; 12 "lv_up"; 31 removes itself. A
// preview named "b..." (inside a marker) hides itself and rests.
class LevelUpEffect : public Clip {
 public:
  static constexpr int kFrames = 31;
  LevelUpEffect();
  std::string shozoku;  // first letter of the spawning marker's name

 protected:
  void cue(int frame) override;
};

// The bear's marker: shows the bear effect, changes no level.
class BearMarker : public Clip {
 public:
  BearMarker();

 protected:
  void cue(int frame) override;
};

// BEAR_UP: as LEVEL_UP, without `shozoku`.
class BearUpEffect : public Clip {
 public:
  static constexpr int kFrames = 31;
  BearUpEffect();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
