#include "round/velk_orb.h"

#include "core/game_root.h"
#include "round/round_util.h"

namespace velk {

VelkOrb::VelkOrb(int frames) : Clip(frames) {
  label("stay", kStay);
  label("on", kOn);
}

void VelkOrb::cue(int frame) {
  auto& r = gameRoot(*this);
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

NormalVelkOrb::NormalVelkOrb() : VelkOrb(kFrames) { setLook("velk_orb"); }

void NormalVelkOrb::landed() {
  auto& r = gameRoot(*this);
  if (r.boss_turn == 0) {
    r.at("all.junban").gotoAndPlay("start");
  } else {
    r.at("all.zako").play();
    r.boss_turn = 0;
  }
  gotoAndStop("stay");
}

SecretVelkOrb::SecretVelkOrb(std::function<std::unique_ptr<Clip>()> face) : VelkOrb(kFrames) {
  setLook("velk_orb.himitsu");
  if (face) placeWith("velk", 1, kFrames, At{}, std::move(face));
}

void SecretVelkOrb::landed() {
  gameRoot(*this).at("all.junban").gotoAndPlay("start");
  gotoAndStop("stay");
}

}  // namespace velk
