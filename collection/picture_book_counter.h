// The duplicate counter of a picture: how many times it was drawn, shown in
// the duplicate view and counted up after a repeated draw, with the coins
// that every third draw pays and the flower of a hundred draws.
#pragma once

#include "runtime/clip.h"

namespace velk {

// One digit: a text `n_txt`.
class CountDigit : public Clip {
 public:
  CountDigit();
  void set(int digit);
  int value() const { return value_; }

 private:
  int value_ = 0;
};

// The digits `suuzi` of a counter: `n2` `n1` (tens, ones) and, after counting
// up, `n2_now` `n1_now`.
// Frames: 1 first cue; 2 "zouka_on" (to 15); 16 "stay"; 27 "anime1" (the ones
// digit rolls; cues 32, 33, 39); 46 "anime2" (both roll; cues 51, 52, 58);
// 62 "flower" (to 70).
class CountDigits : public Clip {
 public:
  static constexpr int kFrames = 70;
  CountDigits();

 protected:
  void cue(int frame) override;

 private:
  int count() const;  // the count of the picture the digits belong to
  void showDigits(bool onesNow, bool tensNow);
};

// Layout A (frames 13, 17, 25; "daburi_off" at the end) and layout B
// (frames 13, 16, 23, silent at the end).
// A: 1 first cue; 2 "on_click"; 3 "on"; 18 "off"; 20 "off_click"; 26 "stay".
// B: 1 first cue; 2 "on_click"; 3 "on"; 17 "off"; 19 "off_click"; 24 "stay".
class DuplicateCounter : public Clip {
 public:
  explicit DuplicateCounter(bool layoutB);

  bool get_on = false;  // counting up after a draw
  int get_i = 0;        // the count shown
  bool layoutB() const { return layoutB_; }

 protected:
  void cue(int frame) override;

 private:
  int count() const;  // the count of its picture
  bool layoutB_;
  int readFrame_, holdFrame_, endFrame_;
};

}  // namespace velk
