/*
 * Decides who moves once the orb has landed: with boss_turn at 0 the sequencer restarts, otherwise
 * the minions play on and the flag is cleared.
 */
#include "worlds/normal/orb.h"

#include "worlds/normal/root_access.h"

namespace velk {

NormalVelkOrb::NormalVelkOrb() : VelkOrb(kFrames) { setLook("velk_orb"); }

void NormalVelkOrb::landed() {
  NormalRoot r = normalRoot(*this);
  if (r.w.boss_turn == 0) {
    r.clip.at("all.junban").gotoAndPlay("start");
  } else {
    r.clip.at("all.zako").play();
    r.w.boss_turn = 0;
  }
  gotoAndStop("stay");
}

std::function<std::unique_ptr<Clip>()> normalOrbFactory() {
  return [] { return std::make_unique<NormalVelkOrb>(); };
}

}  // namespace velk
