/*
 * Runs the two background ranges and the near range's volcanoes as frame timelines whose cues stop
 * at resting frames. The near range records the arrival of the flask in the root's hurasuko. The
 * far range, once changed, starts the moon and the world's hane, or the sky at the bear ending.
 */
#include "worlds/secret/mountains.h"

#include "worlds/secret/secret_root.h"
#include "round/round_util.h"
#include "worlds/secret/secret_world.h"

namespace velk {

// --- NearMountains --------------------------------------------------------------------

NearMountains::NearMountains() : Clip(kFrames) {
  setLook("secret.haikei_mae");
  label("stay", kStay);
  label("on", kOn);
  label("non_hurasuko", kNoFlask);  // shown without the flask (the Cyclops took it)
  place<MountainVolcano>("kazan1", 1, kFrames, At{120, 0});
  place<MountainVolcano>("kazan2", 1, kFrames, At{360, 10});
}

void NearMountains::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      registerOnce(*this, MC_shoki_);
      gotoAndStop("stay");
      break;
    case kEnd:
      // Without this stop the range would run on into 37, the picture without the flask.
      hold();
      r.hurasuko = 1;  // the flask now stands on the mountains
      break;
    default: noCue();
  }
}

MountainVolcano::MountainVolcano() : Clip(kFrames) {
  setLook("secret.haikei_mae.kazan");
  label("stay", kStay);
  label("on", kOn);
  label("off", kOff);
}

void MountainVolcano::cue(int frame) {
  switch (frame) {
    case 1:
    case kOut:
      // Burnt out, the volcano returns to the same rest as at the start, ready to erupt again.
      gotoAndStop("stay");
      break;
    case kBurning:
      hold();
      break;
    default: noCue();
  }
}

// --- FarMountains ------------------------------------------------------------------------

FarMountains::FarMountains(Maker makeMoon) : Clip(kFrames) {
  setLook("secret.haikei_ushiro");
  label("stay", kStay);
  label("on", kOn);
  label("kuma_chan", kKumaChan);
  if (makeMoon) placeWith("tsuki", 1, kFrames, At{390, -90}, std::move(makeMoon));
}

void FarMountains::cue(int frame) {
  switch (frame) {
    case 1:
      registerOnce(*this, MC_shoki_);
      gotoAndStop("stay");
      break;
    case kMoon:
      // Stops ahead of 18, where the bear ending begins.
      hold();
      at("tsuki").gotoAndPlay("on");
      inWorld(*this, "hane").gotoAndPlay("on");
      break;
    case kSky:
      hold();
      inWorld(*this, "sora").gotoAndPlay("kuma_chan");
      break;
    default: noCue();
  }
}

}  // namespace velk
