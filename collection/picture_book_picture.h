// The pictures of the book: one clip per picture, its empty state, its
// pop-in after a draw and its turn inside the capsule box; the side-path
// pictures add the grey filter and the hint button until their scene is seen.
#pragma once

#include <string>

#include "runtime/clip.h"

namespace velk {

// Frames: 1 first cue; 2 "stay" (never drawn); 3 "on" (drawn); 4 "non"
// (hidden); 5 "hamekomi" (the pop-in, cues 14 and 15, a side-path picture
// also 16); 17 "kurun" (the turn inside the capsule box, to 24, where the
// picture has flown into the book and hides).
// Children: `daburi` (its duplicate counter), `kage` (the darkening of the
// grey filter), `basun` (a puff at the start of the pop-in).
class PictureClip : public Clip {
 public:
  static constexpr int kFrames = 24;
  static constexpr int kHamekomi = 5, kKurun = 17;
  // layoutB: the counter of the smaller cards (pages of sixteen pictures).
  explicit PictureClip(bool layoutB = false);

  bool wakimichi_on = false;  // a working hint (side-path pictures only)
  double saido = 0;           // level of the grey filter, when it is on

 protected:
  PictureClip(bool layoutB, bool sidePath);
  void cue(int frame) override;
  // The number in the instance name ("p17" -> 17).
  int number() const;
  void firstLook();
  void popInEnd();
};

// A side-path picture: drawn before its scene was seen in a world, it stays
// grey with a hint button (`hint_btn`).
class SidePathPictureClip : public PictureClip {
 public:
  explicit SidePathPictureClip(bool layoutB = false);

 protected:
  void cue(int frame) override;

 private:
  // The grey/hint step: only while drawn and the scene unseen.
  void greyAndHint();
};

}  // namespace velk
