// The empty world (`all`) the root places when makeWorld gives no world for a
// stage (tests that build one stage only): it sits where a world rests,
// registers with the curtain and stops.
#pragma once

#include "runtime/clip.h"

namespace velk {

class PlaceholderWorld : public Clip {
 public:
  PlaceholderWorld();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
