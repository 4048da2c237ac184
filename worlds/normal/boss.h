// The normal boss and its turns (stomps, waits, raids), the screen shake,
// the minions of the raids and the thunder swords.
#pragma once

#include "worlds/normal/normal_clip.h"

namespace velk {

// What the minions' and the boss's finale cues ask of the hero's fight script
// (all.player.sentou): the enemy's hearts left.
class BattleHearts {
 public:
  virtual int& enemyHearts() = 0;  // e_h

 protected:
  ~BattleHearts() = default;
};

// boss.boss. 1 "be" (each stomp starts with the sea check at 2), 15 the stomp,
// 49 its end; 50 "taiki" … 59 a waiting turn; 70 "zako" … 79 a raid, 83 its
// end; 84 the last turn; 100 "war" … 275 the finale's fight.
class NormalBoss : public NormalClip {
 public:
  NormalBoss();
  int fff = 0;  // the finale's random pick

 protected:
  void cue(int frame) override;
};

// boss.boss.boss. Rests at 1; 2 "zako" … 49 a slime throw.
class BossBody : public NormalClip {
 public:
  BossBody();

 protected:
  void cue(int frame) override;
};

// boss.boss.boss.slime: a different slime for each raid.
class SlimeShot : public NormalClip {
 public:
  SlimeShot();

 protected:
  void cue(int frame) override;
};

// The fire of the boss and of the lead minion: 3 "be" … 4 burning loop,
// 5 "finish" (goes out), rests at 6.
class Flame : public NormalClip {
 public:
  Flame();

 protected:
  void cue(int frame) override;
};

// boss.boss.zishin: the screen shake. 2 "stay"; 3 "on" … 9 one jolt, 10 loop.
class QuakeScript : public NormalClip {
 public:
  QuakeScript();
  double k = 0, k_org = 0;
  double x_org = 0, y_org = 0;

 protected:
  void cue(int frame) override;
};

// boss.zako01: the minion that climbs out of the ground. 2 "stay".
class GroundMinion : public NormalClip {
 public:
  GroundMinion();

 protected:
  void cue(int frame) override;
};

// zako: one more minion per raid (2 … 4 the lead minion, 5 … 8 the blue one,
// 9 … 12 the small one).
class MinionGroup : public NormalClip {
 public:
  MinionGroup();

 protected:
  void cue(int frame) override;
};

// zako.zako01. 1, 2, 3 the raids; 14 … 356 the attack on the castle
// (167 "ou", 270 "die"); the finale's attacks from 370.
class LeadMinion : public NormalClip {
 public:
  LeadMinion();

 protected:
  void cue(int frame) override;
};

// zako.zako01.zako. 11 "back_nomal".
class LeadMinionBody : public NormalClip {
 public:
  LeadMinionBody();
  int wing_i = 0;     // the wing's frame kept while the body changes
  int wing_stop = 0;  // 1: the wing stops flapping

 protected:
  void cue(int frame) override;
};

// zako.zako01.zako.wing. 38 "be" … 49 flapping loop; 52 "sss" … 64 still.
class MinionWing : public NormalClip {
 public:
  MinionWing();

 protected:
  void cue(int frame) override;
};

// The thunder that strikes the lead minion: 6 "on", 12 "off" … 19 flicker.
class MinionThunder : public NormalClip {
 public:
  MinionThunder();
  int k = 5;  // flickers left

 protected:
  void cue(int frame) override;
};

// zako.zako01.sss: a pose that the attack steps through.
class MinionPose : public NormalClip {
 public:
  MinionPose();

 protected:
  void cue(int frame) override;
};

// zako.zako01.hinshi: the wounded minion, with the king's thunder `sander`.
class LeadMinionFaint : public NormalClip {
 public:
  LeadMinionFaint();
};

// zako.zako02. 31 "hurimuku" … 44; 45 "kougeki" … 58; 59 "kougeki_ushiro" … 78.
class BlueMinion : public NormalClip {
 public:
  BlueMinion();

 protected:
  void cue(int frame) override;
};

// zako.zako03. 20 "kougeki" … 39.
class SmallMinion : public NormalClip {
 public:
  SmallMinion();

 protected:
  void cue(int frame) override;
};

// A thunder sword: "sander" at 2, loops from 3 "be" at 4.
class ThunderSword : public NormalClip {
 public:
  ThunderSword();

 protected:
  void cue(int frame) override;
};

// The soldiers' thunder sword: rests on its first frame until the attack plays it.
class SoldiersThunderSword : public ThunderSword {
 public:
  SoldiersThunderSword();

 protected:
  void cue(int frame) override;
};

// The end of a thunder sword: loops from 3 "be" at 6; sent past the loop it
// rests at 14 and moves its parent on one frame.
class ThunderSwordEnd : public NormalClip {
 public:
  ThunderSwordEnd();

 protected:
  void cue(int frame) override;
};

// An explosion: at 18 it rests and plays its parent on.
class Blast : public NormalClip {
 public:
  Blast();

 protected:
  void cue(int frame) override;
};

// Turns its child `bakuhatsu` by 2 degrees every frame.
class BlastSpin : public NormalClip {
 public:
  BlastSpin();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
