// Puffs and the spin decoration of the capsule draw and the picture book.
#pragma once

#include <string>

#include "runtime/clip.h"

namespace velk {

// A puff effect: a spawned copy plays from "on" (2) and removes itself at its
// 19th frame. The copy a spawner shows as its child "b" only marks the place:
// an instance whose name begins with "b" hides itself and stops.
class Puff : public Clip {
 public:
  static constexpr int kFrames = 19;
  explicit Puff(std::string look);

 protected:
  void cue(int frame) override;
};

// The four puffs: a picture's pop-in, a side-path picture's pop-in, the
// opening capsule, the flower of a hundred draws.
class BASUN : public Puff {
 public:
  BASUN() : Puff("puff.basun") {}
};
class BASUN1_2 : public Puff {
 public:
  BASUN1_2() : Puff("puff.basun1_2") {}
};
class BASUN2_1 : public Puff {
 public:
  BASUN2_1() : Puff("puff.basun2_1") {}
};
class BASUN2_2 : public Puff {
 public:
  BASUN2_2() : Puff("puff.basun2_2") {}
};

// Placed in an animation, at its first frame it spawns its puff on top of the
// root at its own place.
class PuffSpawner : public Clip {
 public:
  enum class Kind { Basun, Basun1_2, Basun2_1, Basun2_2 };
  explicit PuffSpawner(Kind kind);

 protected:
  void cue(int frame) override;

 private:
  Kind kind_;
};

// One turning sprite of a spin decoration: the sprite `ppp` and its step.
class SpinPart : public Clip {
 public:
  SpinPart(std::string look, double kaiten_i);
  double kaiten_i;  // degrees per frame
};

// Up to four parts `p1`..`p4` (steps -30, -15, 30, 20) that turn once per
// frame from the first frame to the 15th, then the clip stops.
class SpinDecoration : public Clip {
 public:
  static constexpr int kFrames = 15;
  SpinDecoration();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
