// The harbour town and its shop.
//
// TownVisit frames: 29 the ship passage is chosen; 51 the shop's choice;
// "ken" 53 … 77 the copper sword; "heart" 80 … 122 a heart; "buy_panda"
// 125 … 173 the panda face; "kaeru" 175 … 224 leaving the shop; "go"
// 226 … 286 the ship passage; "out" 290 … 312 the hero leaves on foot or by
// ship. The item `key_panda` stands from the first frame; `kp`, `h` and `s`
// are built after the choice.
#pragma once

#include "round/hearts.h"
#include "worlds/normal/finale/finale_clip.h"

namespace velk {

class TownVisit : public FinaleClip, public HeartFlag {
 public:
  TownVisit();

  int ship = 0;                 // the ship passage was bought
  int ken = 0;                  // the copper sword was bought
  // `heart` (HeartFlag): a heart was bought.
  bool panda_hatsubai = false;  // the panda face is on sale
  bool keypanda = false;        // the panda face was bought

 protected:
  void cue(int frame) override;
};

// A shop item: 1 undecided, 2 "key", 3 "panda", "panda_on" 4 … 24 the panda
// face is handed over (at 24 it plays the town on). Child `kagi`.
class ShopItem : public FinaleClip {
 public:
  ShopItem();

 protected:
  void cue(int frame) override;

 private:
  TownVisit* town();
};

// The copper sword on the shop's shelf: named "s", it hides itself when the
// town's `ken` is 1.
class CopperSword : public FinaleClip {
 public:
  CopperSword();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
