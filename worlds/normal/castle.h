// The castle (p6): its storeys, the keep with its fire, the soldiers with
// their king and hall, and the soldiers' thunder sword.
#pragma once

#include "worlds/normal/normal_clip.h"

namespace velk {

// p6. 2 "stay", 3 "on" … 17 (first storey), … 27 (second), 29 the burnt
// castle's check, … 39 (third), 40 and 41 the keep, 43 the sortie, 45 final.
class CastleElement : public NormalClip {
 public:
  CastleElement();

 protected:
  void cue(int frame) override;
};

// p6.shiro3. 2 … 8 fourth storey, 9 … 18 fifth, 24 "houkai" (burnt) … 26.
class CastleKeep : public NormalClip {
 public:
  CastleKeep();

 protected:
  void cue(int frame) override;
};

// p6.shiro3.enjou.
class CastleFire : public NormalClip {
 public:
  CastleFire();

 protected:
  void cue(int frame) override;
};

// p6.heitai. 2 … 269 the castle's defence at the third raid (61 "ou" and 170
// "t2" the king's stretch of a two-storey castle), 272 "die" (fallen),
// 300 "saishu" … 340 the sortie, 350 "saishu_toosenbo" … 470 the sortie
// through the stairs.
class Soldiers : public NormalClip {
 public:
  Soldiers();

 protected:
  void cue(int frame) override;
};

// p6.heitai.ousama: the king. Rests at 28; played on, he calls the thunder at
// 30, which plays the lead minion on.
class CastleKing : public NormalClip {
 public:
  CastleKing();

 protected:
  void cue(int frame) override;
};

// p6.heitai.hall: the king's hall.
class CastleHall : public NormalClip {
 public:
  CastleHall();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
