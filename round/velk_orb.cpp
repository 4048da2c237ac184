/*
 * Plays the landing from "on" to the last frame, then leaves what follows to the derived orb's
 * landed(). The secret orb starts the turn sequencer there and returns to "stay", ready for the
 * next landing.
 */
#include "round/velk_orb.h"

#include "round/round_root.h"
#include "round/round_util.h"

namespace velk {

VelkOrb::VelkOrb(int frames) : Clip(frames) {
  label("stay", kStay);
  label("on", kOn);
}

void VelkOrb::cue(int frame) {
  auto& r = roundRoot(*this);
  if (frame == 1) {
    registerOnce(*this, MC_shoki_);
    hold();
  } else if (frame == kOn) {
    play();  // sent here by the falling panel: the landing runs on
  } else if (frame == kChakuchi) {
    r.se_F("chakuchi");
  } else if (frame == totalFrames()) {
    landed();
  } else {
    noCue();
  }
}

SecretVelkOrb::SecretVelkOrb(std::function<std::unique_ptr<Clip>()> face) : VelkOrb(kFrames) {
  setLook("velk_orb.himitsu");
  // Without a face factory the orb has no `velk` child.
  if (face) placeWith("velk", 1, kFrames, At{}, std::move(face));
}

void SecretVelkOrb::landed() {
  roundRoot(*this).clip().at("all.junban").gotoAndPlay("start");
  gotoAndStop("stay");
}

}  // namespace velk
