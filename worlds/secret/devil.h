// The secret world's devil (world instance `boss`): its current form `boss`,
// its experience meter `exp_meter`, the position probe `pos` and the
// transformations between its four forms.
//
// Devil timeline:
//   1   "stay"   level 1 (first cue: registration; rests)
//   2   "lvl2"   the change into the level-2 form
//   19  boss_lvl_up_chu := false; junbanNext; stops (form 2 shows)
//   20  "lvl3"   the change into the level-3 form
//   36  boss_lvl_up_chu := false; junbanNext; stops (form 3 shows)
//   37  "lvl4"   the change into the level-4 form (after the meter bursts)
//   39  "tenmetsu_on"   55 "tenmetsu_off"
//   74  boss_lvl_up_chu := false; end_F (this change ends the turn); stops
//   78  "sentou_lvl4"  100 "sentou_lvl3"  122 "sentou_lvl2"  144 "sentou_lvl1",
//   145 "lvl1_be": the duel (the finale places the duel forms there)
//   151 "kuma_chan" (the bear round; 170 stops), 171 "taoreru" (190 stops)
// The form `boss`: DevilForm1 on 1..9, DevilForm2 on 10..27, DevilForm3 on
// 28..56, DevilStillForm (level 4) on 57..77 and on the bear round.
#pragma once

#include <string>

#include "runtime/clip.h"

namespace velk {

class Devil : public Clip {
 public:
  static constexpr int kFrames = 190;
  static constexpr int kStay = 1, kLvl2 = 2, kLvl2End = 19, kLvl3 = 20, kLvl3End = 36;
  static constexpr int kLvl4 = 37, kBlinkOn = 39, kBlinkOff = 55, kLvl4End = 74;
  static constexpr int kDuel4 = 78, kDuel3 = 100, kDuel2 = 122, kDuel1 = 144, kLvl1Be = 145;
  static constexpr int kKumaChan = 151, kKumaChanEnd = 170, kTaoreru = 171, kTaoreruEnd = 190;
  // Where each form's span starts.
  static constexpr int kForm2From = 10, kForm3From = 28, kForm4From = 57, kForm4To = 77;
  Devil();

 protected:
  void cue(int frame) override;

 private:
  bool MC_shoki_ = false;
};

// The devil's step at level 1: it stomps the corners that still move.
// Frames: 1 first cue (to "stay"); 2 "stay"; 7 stomp or end the turn;
// 8 "doshin"; 19 the stomp (sound, quake, the corners step on); 39 end_F,
// back to "stay". Child `zishin` (SmallQuake).
class DevilForm1 : public Clip {
 public:
  static constexpr int kFrames = 39, kStay = 2, kCheck = 7, kDoshin = 8, kStomp = 19, kEnd = 39;
  DevilForm1();

 protected:
  void cue(int frame) override;

 private:
  bool MC_shoki_ = false;
};

// Level 2: the first step changes the backgrounds, later steps end at once.
// Frames: 1 first cue; 2 "stay"; 7 the check; 8 "doshin" (the body plays
// "on"). Children `body` (DevilForm2Body), `zishin` (SmallQuake).
class DevilForm2 : public Clip {
 public:
  static constexpr int kFrames = 8, kStay = 2, kCheck = 7, kDoshin = 8;
  DevilForm2();

 protected:
  void cue(int frame) override;

 private:
  bool MC_shoki_ = false;
};

// Frames: 1 first cue (to "stay"); 2 "stay"; 3 "on"; 20 the stomp (sound,
// quake, both mountain ranges play "on"); 42 end_F, form and body to "stay".
class DevilForm2Body : public Clip {
 public:
  static constexpr int kFrames = 42, kStay = 2, kOn = 3, kStomp = 20, kEnd = 42;
  DevilForm2Body();

 protected:
  void cue(int frame) override;

 private:
  bool MC_shoki_ = false;
};

// Level 3: the first step turns the world red (and the volcano may grow its
// horn), later steps end at once. Frames: 1 first cue; 2 "stay"; 7 the check;
// 8 "doshin" (the body plays "on"); 9 back through the check (a later step
// played on from "doshin"). Children `body` (DevilForm3Body), `zishin`.
class DevilForm3 : public Clip {
 public:
  static constexpr int kFrames = 9, kStay = 2, kCheck = 7, kDoshin = 8, kAgain = 9;
  DevilForm3();

 protected:
  void cue(int frame) override;

 private:
  bool MC_shoki_ = false;
};

// Frames: 1 first cue (to "stay"); 2 "stay"; 3 "on"; 16 the stomp (sound,
// quake, the world plays "kazan_on", the near mountains' volcanoes "on");
// 23 stops.
class DevilForm3Body : public Clip {
 public:
  static constexpr int kFrames = 23, kStay = 2, kOn = 3, kStomp = 16, kEnd = 23;
  DevilForm3Body();

 protected:
  void cue(int frame) override;

 private:
  bool MC_shoki_ = false;
};

// A form whose step does nothing but end the turn: the level-4 devil during
// the round, and the devil of the bear round.
// Frames: 1 first cue (to "stay"); 2 "stay"; 7 end_F, back to "stay".
class DevilStillForm : public Clip {
 public:
  static constexpr int kFrames = 7, kStay = 2, kEnd = 7;
  explicit DevilStillForm(std::string look = "secret.devil.form4");

 protected:
  void cue(int frame) override;

 private:
  bool MC_shoki_ = false;
};

}  // namespace velk
