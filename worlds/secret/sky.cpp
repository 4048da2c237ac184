/*
 * Passes a nightfall scene from clip to clip, each starting the next from a frame cue. The small
 * cloud in p4 sends off its piece, the piece wakes the world's own tsukikumo, that cloud starts
 * the moon's crescent run, and the moon sends the sky to "yoru", where pass() ends the step. The
 * clips do not check on one another, so a lost cue or label halts the scene at that point. The
 * lightning field stands apart: it rolls the stage's decoration dice frame by frame and flashes in
 * short bursts.
 */
#include "worlds/secret/sky.h"

#include "worlds/secret/secret_root.h"
#include "round/level_marker.h"
#include "round/round_util.h"
#include "runtime/stage.h"
#include "worlds/secret/secret_world.h"

namespace velk {

// --- Sky ---------------------------------------------------------------------------------

Sky::Sky() : Clip(kFrames) {
  setLook("secret.sky");
  label("stay", kStay);
  label("yoru", kYoru);
  label("kuma_chan", kKumaChan);
}

void Sky::cue(int frame) {
  switch (frame) {
    case 1:
      registerOnce(*this, MC_shoki_);
      gotoAndStop("stay");
      break;
    case kNight:
      pass();
      hold();
      break;
    case kBear:
      hold();
      inWorld(*this, "game_over").gotoAndStop("bear_over");
      break;
    default: noCue();
  }
}

// --- Moon --------------------------------------------------------------------------------

Moon::Moon() : Clip(kFrames) {
  setLook("secret.moon");
  label("stay", kStay);
  label("on", kOn);
  label("mikaduki_on", kMikaduki);
  // Placed for frame 30 alone, six frames into the crescent run that starts at 24. The run from
  // "on" is held at 23, so it ends before it can reach the marker.
  place<LevelMarker>("m4", 30, 30);  // night falls
}

void Moon::cue(int frame) {
  switch (frame) {
    case 1:
      registerOnce(*this, MC_shoki_);
      gotoAndStop("stay");
      break;
    case kReady:
      hold();
      secretRoot(*this).moon_ready = true;
      break;
    case kCloudGone:
      inWorld(*this, "tsukikumo").gotoAndStop("stay");
      break;
    case kNight:
      hold();
      inWorld(*this, "sora").gotoAndPlay("yoru");
      break;
    default: noCue();
  }
}

// --- the moon cloud -------------------------------------------------------------------------

MoonCloud::MoonCloud() : Clip(kFrames) {
  setLook("secret.moon_cloud");
  label("stay", kStay);
  label("on", kOn);
  place<MoonCloudPiece>("ppp", 1, kFrames);
}

void MoonCloud::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    // The cloud itself stops four frames later, at 71, but its piece needs 47 frames from "go" to
    // its arrival at 50, so the piece carries the scene on while its parent rests.
    case kGo:
      at("ppp").gotoAndPlay("go");
      break;
    case kEnd:
      hold();
      break;
    default: noCue();
  }
}

MoonCloudPiece::MoonCloudPiece() : Clip(kFrames) {
  setLook("secret.moon_cloud.piece");
  label("stay", kStay);
  label("go", kGo);
}

void MoonCloudPiece::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case kClose:
      inWorld(*this, "p4").gotoAndPlay("toziru");
      break;
    case kArrive:
      hold();
      inWorld(*this, "tsukikumo").gotoAndPlay("on");
      break;
    default: noCue();
  }
}

MoonCloudArrival::MoonCloudArrival() : Clip(kFrames) {
  setLook("secret.moon_cloud.arrival");
  label("stay", kStay);
  label("on", kOn);
}

void MoonCloudArrival::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case kMoon:
      hold();
      inWorld(*this, "haikei_ushiro.tsuki").gotoAndPlay("mikaduki_on");
      break;
    default: noCue();
  }
}

// --- LightningField --------------------------------------------------------------------------

LightningField::LightningField() : Clip(kFrames) {
  setLook("secret.lightning_field");
  label("on", kOn);
  label("stay", kStay);
  label("pikapika", kPikapika);
  place<LightningFlash>("inazuma", 1, kFrames);
}

// Installs the per-frame check. At odds 30 an eligible frame has one chance in 30 of starting a
// burst. The check removes itself before the burst plays, so a second burst cannot cut in; the cue
// at kBack installs it again.
void LightningField::startChecking() {
  onEnterFrame([this] {
    auto& r = secretRoot(*this);
    auto* w = dynamic_cast<SecretWorld*>(secretWorldOf(*this));
    bool handOpen = w && w->kobushi_hiraku;  // the finale has begun
    if (handOpen || !r.fullRate() || r.velkchu != 0) return;
    Random& dice = stage()->decorationRandom();
    if (dice.below(odds) != 0) return;
    clearEnterFrame();
    repeatMax = 1 + dice.below(5);
    gotoAndPlay("pikapika");
  });
}

void LightningField::cue(int frame) {
  switch (frame) {
    case 1:
      odds = 30;
      counter = 0;
      gotoAndStop("stay");
      break;
    case kOn:
      startChecking();
      break;
    case kFlash:
      if (stage()) at("inazuma").gotoAndStop(1 + stage()->decorationRandom().below(LightningFlash::kPictures));
      break;
    case kRepeat:
      // With repeatMax 3, the counter reaches 1 and 2 and replays, then reaches 3 and falls back
      // to 0: three flashes in all, with the counter ready for the next burst.
      counter += 1;
      if (counter < repeatMax) gotoAndPlay("pikapika");
      else counter = 0;
      break;
    case kBack:
      gotoAndStop("stay");
      startChecking();
      break;
    default: noCue();
  }
}

LightningFlash::LightningFlash() : Clip(kPictures) {
  setLook("secret.lightning_field.flash");
}

void LightningFlash::cue(int frame) {
  if (frame == 1) hold();
  else noCue();
}

}  // namespace velk
