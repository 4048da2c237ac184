// The capsule machine of the capsule screen: its close button, the count of
// pictures collected, the open arrow that starts a draw, and the backdrop
// whose states carry the collection achievements.
#pragma once

#include <string>

#include "runtime/clip.h"

namespace velk {

// The backdrop `haikei`: "h0" (2) and "h1".."h10" from frames 15, 21, 26,
// 31, 36, 41, 46, 51, 56, 61; entering a state of K tens unlocks the
// achievement for 10 x K pictures.
class CapsuleBackdrop : public Clip {
 public:
  static constexpr int kFrames = 65;
  CapsuleBackdrop();
  // The state for the pictures collected now ("h9" at 100 while a side-path
  // scene is unseen).
  static std::string stateFor(class CollectionRoot& r);
  // Enters the state for the pictures collected now, also when it shows it
  // already, so that every draw unlocks the achievement of its tens again.
  void enterState(class CollectionRoot& r);

 protected:
  void cue(int frame) override;
};

// The open arrow `yazirushi`: 1 first cue; 2 "stay"; 3 "on" (arms the open
// button `open_btn` at 7); 8 "be" (idle loop to 43); 44 "open" (to 56).
class OpenArrow : public Clip {
 public:
  static constexpr int kFrames = 56;
  OpenArrow();

 protected:
  void cue(int frame) override;
};

// The machine `gacha`: 1 first cue; 2 "stay"; 7 "on"; 17 "off". Children:
// the backdrop `haikei` (on the open frames, so each opening shows the
// current state), `get_i` (pictures collected), `close_btn`, `yazirushi`.
class CapsuleMachine : public Clip {
 public:
  static constexpr int kFrames = 17;
  CapsuleMachine();

  void armClose();
  void disarmClose();
  void armOpen();
  void disarmOpen();
  // The tap on the open button: one draw starts.
  void startDraw();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
