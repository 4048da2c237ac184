// The dungeon below the stairs.
//
// DungeonVisit frames: 47 the panda check; 48 the first chest; "panda" 62 the
// panda path; "gouryuu" 100; 116 and 131 the early turns back; 135 … 151 the
// spring; "kaihuku_skip" 158; 171 … 194 the door and the last item; 195 … 216
// the way out; "hikikaesu" 217 and "kaeru" 225 … 242 turning back.
#pragma once

#include "worlds/normal/finale/finale_clip.h"

namespace velk {

class DungeonVisit : public FinaleClip {
 public:
  DungeonVisit();

 protected:
  void cue(int frame) override;

 private:
  void setLeadMinionPose();
  void checkPanda();
};

// The wall (`kabe`): "kabe1" 2, "kabe2_orb_ari" 3, "kabe2_orb_nashi" 4,
// "kabeMAX" 5, chosen on its first frame.
class DungeonBackdrop : public FinaleClip {
 public:
  DungeonBackdrop();

 protected:
  void cue(int frame) override;
};

// The door (`tobira`): hidden without the orb.
class DungeonDoor : public FinaleClip {
 public:
  DungeonDoor();

 protected:
  void cue(int frame) override;
};

// The chest behind the door (`takara2`): hidden without the orb; 2 "open".
class OrbChest : public FinaleClip {
 public:
  OrbChest();

 protected:
  void cue(int frame) override;
};

// The last item (`last_danjon`): shown.
class FinalItem : public FinaleClip {
 public:
  FinalItem();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
