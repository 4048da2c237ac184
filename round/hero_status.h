// The hero's status panel (root instance `yuusha_st`, normal stage): the
// texts `lvl_txt`, `kougeki_txt`, `bougyo_txt`, `coin_txt`, the hearts
// `heart1`..`heart6` and the items `item1`..`item3`.
#pragma once

#include "runtime/clip.h"

namespace velk {

class HeroStatusPanel : public Clip {
 public:
  HeroStatusPanel();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
