// The king who calls the thunder on the wounded lead minion (`all.player.ousama`).
// 1 rests; 2 "sander" … 14 the thunder sounds, 17 strikes; 18 the thunder ends.
#pragma once

#include "worlds/normal/finale/finale_clip.h"

namespace velk {

class FinaleKing : public FinaleClip {
 public:
  FinaleKing();

 protected:
  void cue(int frame) override;
};

// The king's thunder mark when the world gives none: rests where it is sent.
class ThunderMarkStandIn : public Clip {
 public:
  ThunderMarkStandIn();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
