// Small clips of the secret world: the sync clip that keeps a piece on
// another clip's frame, and decorations that play by themselves (the horn's
// splashes, the spinning ice shards, a steam puff and a rising mark).
#pragma once

#include <string>

#include "runtime/clip.h"

namespace velk {

// A sync clip: keeps its parent on the frame that another clip (`source()`)
// shows. Plays from "on" (1); at its 4th frame the parent goes to that frame,
// at its 5th it plays "on" again.
class FrameSync : public Clip {
 public:
  FrameSync();

 protected:
  void cue(int frame) override;
  virtual Clip* source() = 0;
};

// A splash (the horn's `h1`, `h2`): plays when shown; the one named "h1"
// stops at its 12th frame, any other keeps splashing.
class Splash : public Clip {
 public:
  static constexpr int kFrames = 16, kH1Rest = 12;
  explicit Splash(std::string look);

 protected:
  void cue(int frame) override;
};

// Spinning ice shards: loop their first 7 frames (the 8th sends them back).
class SpinningShards : public Clip {
 public:
  static constexpr int kFrames = 8, kLoopEnd = 7;
  SpinningShards();

 protected:
  void cue(int frame) override;
};

// A puff of steam: plays when shown and stops at its 10th frame.
class SteamPuff : public Clip {
 public:
  static constexpr int kFrames = 10;
  SteamPuff();

 protected:
  void cue(int frame) override;
};

// A rising mark: plays from "on" (2) when created and stops at its 23rd frame.
class RisingMark : public Clip {
 public:
  static constexpr int kFrames = 23, kOn = 2;
  RisingMark();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
