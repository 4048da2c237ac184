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

// Shows the level-up badge of element k on its place in the world that
// `from` is part of, captioned with its name and new level. False when `from`
// is in no world that knows its elements' places.
bool showLevelUp(Clip& from, int k);

// LEVEL_UP: frames 1 first cue; 2 "on"; 12 "lv_up"; 31 removes itself. A
// preview named "b..." (inside a marker) hides itself and rests.
class LevelUpEffect : public Clip {
 public:
  static constexpr int kFrames = 31;
  LevelUpEffect();
  std::string shozoku;  // first letter of the spawning marker's name
  // Shows which element rose to which level under the badge ("森 Lv3").
  void setCaption(std::string text);
  const std::string& caption() const { return caption_; }
  int element = 0;  // the element whose level rose (0: not an element's)
  int shownOn = 0;  // the element whose place it pops up on

 protected:
  void cue(int frame) override;

 private:
  void showCaption();
  std::string caption_;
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
