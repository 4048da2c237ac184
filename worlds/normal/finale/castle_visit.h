// The castle visit: the picker shows the scene of the castle's final level.
#pragma once

#include "worlds/normal/finale/finale_clip.h"

namespace velk {

// Frames 1..4 the scenes of castle levels 1..4, 5 the "MAX" castle. Goes to
// its scene on its first frame.
class CastleVisitPicker : public FinaleClip {
 public:
  CastleVisitPicker();

 protected:
  void cue(int frame) override;
};

// A castle that gives coins: "takara_open" and the coins at 70, and at 89 it
// plays the hero on.
class CastleVisitCoins : public FinaleClip {
 protected:
  CastleVisitCoins(int coins, std::string look);
  void cue(int frame) override;

 private:
  int coins_;
};

class CastleVisitLv1 : public CastleVisitCoins {
 public:
  CastleVisitLv1() : CastleVisitCoins(5, "finale.castle.lv1") {}
};

class CastleVisitLv2 : public CastleVisitCoins {
 public:
  CastleVisitLv2() : CastleVisitCoins(10, "finale.castle.lv2") {}
};

// Castle levels 3 and 4 give 10 coins, as level 2 does.
class CastleVisitLv3 : public CastleVisitCoins {
 public:
  CastleVisitLv3() : CastleVisitCoins(10, "finale.castle.lv3") {}
};

class CastleVisitLv4 : public CastleVisitCoins {
 public:
  CastleVisitLv4() : CastleVisitCoins(10, "finale.castle.lv4") {}
};

// The "MAX" castle: 10 coins at 51; with the orb the king hands over the key
// (86) and the hero goes on at 107; without it, "kaeru" 110 … 123.
class CastleVisitMax : public FinaleClip {
 public:
  CastleVisitMax();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
