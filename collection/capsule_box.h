// The capsule box: the 94 frames of one draw, from the coin going in to the
// picture flying into the book, with the choice of the picture and the
// booking of the draw.
#pragma once

#include <string>

#include "runtime/clip.h"

namespace velk {

// The holder `panel` inside the box: frame N shows picture pN; every frame
// carries the page label of its picture ("p1" from 1, "p2" from 12, "p3" from
// 28, "p4" from 41, "p5" from 55, "p6" from 71, "p7" from 87).
class PictureHolder : public Clip {
 public:
  PictureHolder();

 protected:
  void cue(int frame) override;
};

// The box `box` of the capsule screen: 1 "toziru" (closed); 2 "open"; 74
// "hamekomi_on"; 81 "owari" (to 94).
class CapsuleBox : public Clip {
 public:
  static constexpr int kFrames = 94;
  CapsuleBox();

  bool hamekomi_ok = false;  // the book shows the drawn picture's page
  std::string panel_label;

  // What the 52nd frame chose.
  struct Choice {
    std::string name;             // "p17"
    bool fromFirstPool = false;   // from the undrawn first pool
    size_t index = 0;             // its place in that list
  };
  const Choice& choice() const { return choice_; }

 protected:
  void cue(int frame) override;

 private:
  void choose();
  void book();
  Choice choice_;
};

}  // namespace velk
