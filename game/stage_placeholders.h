// Placeholders for the stage pieces that the round engine and the worlds
// build: an empty world (`all`), an empty panel bar (`panel`) and a start
// arrow (`yazirushi`). They sit where the real ones will, register with the
// curtain and carry the labels the stage transitions send them to.
#pragma once

#include "runtime/clip.h"

namespace velk {

class PlaceholderWorld : public Clip {
 public:
  PlaceholderWorld();

 protected:
  void cue(int frame) override;
};

class PlaceholderPanelBar : public Clip {
 public:
  PlaceholderPanelBar();

 protected:
  void cue(int frame) override;
};

class PlaceholderStartArrow : public Clip {
 public:
  PlaceholderStartArrow();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
