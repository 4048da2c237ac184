// Scenery that follows the world flags: each decides its look once, on its
// first frame, whenever a scene that contains it is shown.
#pragma once

#include "worlds/normal/normal_clip.h"

namespace velk {

class BargeSign : public NormalClip {  // shown once the harbour has its barge
 public:
  BargeSign();

 protected:
  void cue(int frame) override;
};

class HarbourWall : public NormalClip {  // shown until the harbour has its raft
 public:
  HarbourWall();

 protected:
  void cue(int frame) override;
};

class RaftSign : public NormalClip {  // shown once the harbour has its raft
 public:
  RaftSign();

 protected:
  void cue(int frame) override;
};

class GroundGrass : public NormalClip {  // frame 2 over a ditch at least 2 deep
 public:
  GroundGrass();

 protected:
  void cue(int frame) override;
};

class SeaShore : public NormalClip {  // shown when the sea ended at "MAX"
 public:
  SeaShore();

 protected:
  void cue(int frame) override;
};

class Firewood : public NormalClip {  // burns in a loop; out once the sailing ship is built
 public:
  Firewood();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
