// The devil of the finale's duel: the secret world's `boss` with its four
// duel forms, and the numbers each form sets for the battle script.
//
// DuelDevil adds to the Devil's timeline:
//   78  "sentou_lvl4": form-4 numbers; sentou_shoki := false
//   84, 106, 128  "lvl_down" sounds on the way to the next lower form
//   100 "sentou_lvl3", 122 "sentou_lvl2", 144 "sentou_lvl1": stops, sets the
//       form's numbers, and the form strikes unless the duel starts here
//   150 form 1 strikes again; back to "lvl1_be" (145)
// The forms (`boss`): DevilForm4 on 78..83, DevilForm3Duel on 84..105,
// DevilForm2Duel on 106..127, DevilForm1Duel on 128..150.
#pragma once

#include <vector>

#include "worlds/secret/devil.h"

namespace velk {

class DuelDevil : public Devil {
 public:
  static constexpr int kLvlDown4 = 84, kLvlDown3 = 106, kLvlDown2 = 128, kForm1Again = 150;
  DuelDevil();

  // True from the duel's start until the form it starts at has set its numbers.
  bool sentou_shoki = false;

 protected:
  void cue(int frame) override;

 private:
  void setNumbers(int att_e, int att, int def);
  void formStrikes();
};

// What every duel form shares: "stay" 2; the energy blast ("energy_dan",
// looping while the blast lasts, then "energy_dan_off" back to "stay") and
// "die": the blast from `tail` (looping at tail + 11, its end tail + 12 to
// tail + 20), "die" after that and after the form's own frames.
class DuelForm : public Clip {
 public:
  static constexpr int kStay = 2;
  DuelForm(std::string look, int tail, std::vector<int> ownCues);

 protected:
  void cue(int frame) override;
  virtual void attackCue(int frame) { noCue(); }
  // The devil's hit on the hero: the battle script plays from "enemy".
  void strike();
  Clip& inWorld(std::string_view path);

 private:
  int energy_, energyLoop_, energyOff_, energyOffEnd_, die_, dieEnd_;
  bool MC_shoki_ = false;
};

// Form 1: "kougeki_boss" 24, hits at 46, stops at 51; the blast from 3
// (14 loops), its end 15..23.
class DevilForm1Duel : public DuelForm {
 public:
  DevilForm1Duel();

 protected:
  void attackCue(int frame) override;
};

// Form 2: "kougeki_boss" 3; at 21 it stops and its body plays "kougeki".
class DevilForm2Duel : public DuelForm {
 public:
  DevilForm2Duel();

 protected:
  void attackCue(int frame) override;
};

// Form 2's body: "stay" 2; "kougeki" 3, hits at 57, stops at 67.
class DevilForm2DuelBody : public Clip {
 public:
  static constexpr int kFrames = 67;
  DevilForm2DuelBody();

 protected:
  void cue(int frame) override;
};

// Form 3: "kougeki_boss" 3, hits at 27 in front of the hero (the world's
// `boss` and `yuusha` swap their drawing order), 32 swaps back, 35 stops.
class DevilForm3Duel : public DuelForm {
 public:
  DevilForm3Duel();

 protected:
  void attackCue(int frame) override;
};

// Form 4: "kougeki_boss" 3; at 24 one of its four attacks is drawn out of
// the list (none repeats within a duel):
//   "kougeki0" 25: hits at 47, stops at 52
//   "kougeki1" 53: its flame `honoo` (55..77) hits at its 13th frame; 77 stops
//   "kougeki2" 78: 118 the hero hides, the script to "enemy" (stopped);
//              132 the hero shows and the script plays on; 140 stops
//   "kougeki3" 141: 168 the hero hides; "dageki" 189, 195, 201; 237 the inner
//              hero `yuusha` to "zubo", the script to "enemy" (stopped);
//              249 the hero shows; 252 the hero plays "boss_att", stops
class DevilForm4 : public DuelForm {
 public:
  static constexpr int kPick = 24;
  DevilForm4();
  const std::vector<int>& attacks() const { return list_; }

 protected:
  void cue(int frame) override;
  void attackCue(int frame) override;

 private:
  std::vector<int> list_;
};

// Form 4's flame: plays by itself when shown; 13 hits; 20 stops.
class DevilFlame : public Clip {
 public:
  DevilFlame();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
