// Coins: the reward panel with its number window and spinning coin, and the
// coin display with its capsule button and capsule icon.
#pragma once

#include <string>

#include "runtime/clip.h"

namespace velk {

// The reward panel (root instance `coin_get_panel`).
// Frames: 1 first cue; 2 "stay"; 3 "on" (cues 7, 11); 15 "owari" (cue 24);
// 25 "on_tweet" (cues 31, 35, 36; back to "stay" at 44). The number window
// `coin_w` is present from 3 on, so it is absent on "stay" and every award
// builds it fresh.
class CoinGetPanel : public Clip {
 public:
  static constexpr int kFrames = 44;
  CoinGetPanel();

  unsigned coin_i = 0;   // the amount to show and add
  std::string shichu;    // the kind of award
  ClipHandle mc;           // the clip resumed when the panel closes

  bool resumesCaller() const { return shichu == "get" || shichu == "kidou" || shichu == "new_order"; }

 protected:
  void cue(int frame) override;

 private:
  void setMouse(bool on);
};

// The number window `coin_w`: the amount, or the share roulette 1, 2, 3, ...
class CoinRoulette : public Clip {
 public:
  CoinRoulette();

 protected:
  void cue(int frame) override;
};

// The spinning coin `coin` of the number window: "on" (2) is one turn, ending
// at 11; "stay" (12).
class SpinningCoin : public Clip {
 public:
  static constexpr int kurukuru_max = 4;
  SpinningCoin();
  int kurukuru_i = 0;

 protected:
  void cue(int frame) override;
};

// The coin display (root instance `coin_all`).
// Frames: 1 first cue; 5 "stay"; 6 "gacha_on" (cue 31); 32 "gacha_off"
// (cue 44); 45 "off".
class CoinDisplay : public Clip {
 public:
  CoinDisplay();
  // Writes the purse into `coin_i_txt`.
  void showPurse();
  // Gives both texts a colour (RGB).
  void setTextColour(uint32_t rgb);
  // Arms the capsule button `gacha_btn` (it opens the capsule screen).
  void armCapsuleButton();

 protected:
  void cue(int frame) override;

 private:
  bool shifted_ = false;
};

// The capsule icon `gacha` of the coin display: a loop from "on" while shown.
class CapsuleIcon : public Clip {
 public:
  CapsuleIcon();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
