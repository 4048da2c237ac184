// The log house (the settlers' house, when the harbour ended at MAX): coins
// + 10 at 75, attack + 1 at 103, and at 129 it plays the hero on.
#pragma once

#include "worlds/normal/finale/finale_clip.h"

namespace velk {

class LogHouseVisit : public FinaleClip {
 public:
  LogHouseVisit();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
