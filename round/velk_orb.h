// The orb that lands after every falling panel and starts the turn.
//
// Frames: 1 first cue; 2 "stay"; 3 "on" (the landing plays on from here);
// 9 "chakuchi"; normal orb 22, secret orb 14: the turn sequencer starts (the
// normal orb plays the minions instead while boss_turn is set).
#pragma once

#include <functional>
#include <memory>

#include "runtime/clip.h"

namespace velk {

class VelkOrb : public Clip {
 public:
  static constexpr int kStay = 2, kOn = 3, kChakuchi = 9;

 protected:
  explicit VelkOrb(int frames);
  void cue(int frame) override;
  // The orb's last cue: what follows the landing.
  virtual void landed() = 0;

 private:
  bool MC_shoki_ = false;
};

// The secret world's orb `all.velk`; its face `velk` (with `velk_chi` and
// `velk_doku`) is the secret world's, given as a factory.
class SecretVelkOrb : public VelkOrb {
 public:
  static constexpr int kFrames = 14;
  explicit SecretVelkOrb(std::function<std::unique_ptr<Clip>()> face = {});

 protected:
  void landed() override;
};

}  // namespace velk
