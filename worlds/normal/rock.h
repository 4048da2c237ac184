// The rock (p4) that moves off the treasure and then blocks the path, and the
// treasure (p5) whose chest lies under it.
#pragma once

#include "worlds/normal/normal_clip.h"

namespace velk {

// p4. 2 "stay", 3 "on" … 17, 18 the rock moves, 19 the blockade, 21 final.
class RockElement : public NormalClip {
 public:
  RockElement();

 protected:
  void cue(int frame) override;
};

// p4.ooiwa: the holder that carries the big rock aside (2 … 20).
class RockHolder : public NormalClip {
 public:
  RockHolder();

 protected:
  void cue(int frame) override;
};

// p4.ooiwa.ooiwa. 2 "stay" … 61.
class BigRock : public NormalClip {
 public:
  BigRock();

 protected:
  void cue(int frame) override;
};

// p4.kinshi: the rock blocks the path.
class RockBlockade : public NormalClip {
 public:
  RockBlockade();

 protected:
  void cue(int frame) override;
};

// p5. Drives the chest under the rock.
class TreasureElement : public NormalClip {
 public:
  TreasureElement();

 protected:
  void cue(int frame) override;
};

// p4.ooiwa.ooiwa.takara. 2 "stay", 3 … 17 under the rock, 18 … 27 uncovered.
class TreasureChest : public NormalClip {
 public:
  TreasureChest();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
