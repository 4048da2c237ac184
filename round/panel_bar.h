// The panel bar (root instance `panel`) with its slots, the start arrow
// (root instance `yazirushi`) and the order-reveal button.
//
// PanelBar frames: 1 first cue (waits for the start arrow on the first
// round after the title); 2 "retry" (shuffle, order list); 3 "on" (the intro
// loop: 5 shows a slot, 8 loops); 10 end of the intro, stops;
// 30 "finish" (round end: 33 k = 1; 39 "be", 40 the reveal loop and the
// scoring); 45 "coin_get_zumi" (waits for the coin award); 58 the banner
// rests; 67 the finale arrow; 68 the finale starts, stops.
#pragma once

#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/store.h"

namespace velk {

class RoundRoot;

class PanelBar : public Clip {
 public:
  static constexpr int kFrames = 68;
  static constexpr int kRetry = 2, kOn = 3, kFinish = 30, kBe = 39, kCoinGetZumi = 45;

  std::vector<int> p_array;               // slot numbers still to appear in the intro
  std::vector<std::string> junban_array;  // slot names in placement order
  TextList L_s_order;                     // working copy of "s_order"
  unsigned k = 1;                         // reveal counter
  unsigned ten = 0;                       // points of this round's order

  bool secret() const { return secret_; }
  int slots() const { return slots_; }

 protected:
  PanelBar(int slots, bool secret);
  void cue(int frame) override;

 private:
  bool& startArrowFlag(RoundRoot& r) const;
  void shuffle(RoundRoot& r);
  void endOfIntro(RoundRoot& r);
  void scoreOrder(RoundRoot& r);
  void startFinale(RoundRoot& r);

  int slots_;
  bool secret_;
  bool MC_shoki_ = false;
};

class NormalPanelBar : public PanelBar {
 public:
  NormalPanelBar() : PanelBar(8, false) {}
};

class SecretPanelBar : public PanelBar {
 public:
  SecretPanelBar() : PanelBar(5, true) {}
};

// The start arrow. Frames: 1 first cue; 2 "stay" (yazirushi_on = false);
// 12 "on" (shows the pointer, or starts the bar at once); 14 "off"
// (20 yazirushi_on = false; 27, secret 25, back to "stay").
class StartArrow : public Clip {
 public:
  static constexpr int kStay = 2, kOn = 12, kOff = 14;

 protected:
  explicit StartArrow(bool secret);
  void cue(int frame) override;

 private:
  bool secret_;
  int offEnd_;
};

class NormalStartArrow : public StartArrow {
 public:
  NormalStartArrow() : StartArrow(false) {}
};

class SecretStartArrow : public StartArrow {
 public:
  SecretStartArrow() : StartArrow(true) {}
};

// The inner pointing arrow `arrow`, shown while the start arrow rests on
// "on": at its 31st frame (secret 25th) it starts the bar's intro, at its
// 39th (secret 31st) it stops.
class StartArrowPointer : public Clip {
 public:
  explicit StartArrowPointer(bool secret);

 protected:
  void cue(int frame) override;

 private:
  int startsBar_, stops_;
};

// The order-reveal button `junban_saihyouzi`: "stay" (2); "on" (19, listens
// on `junban_btn`, which lives on "on" only).
class OrderRevealButton : public Clip {
 public:
  OrderRevealButton();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
