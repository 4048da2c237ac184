/*
 * Moves a few small clips by one or two frame cues each: a hidden follower that copies another
 * clip's frame to its parent, and decorations that loop or come to rest.
 */
#include "worlds/secret/small_clips.h"

namespace velk {

FrameSync::FrameSync() : Clip(5) {
  visible = false;
  label("on", 1);
}

void FrameSync::cue(int frame) {
  if (frame == 4) {
    // Sampled once in each five-frame pass, so the parent can trail its source by a few frames.
    // Without a source or parent, the pass changes nothing.
    Clip* from = source();
    if (from && parent()) parent()->gotoAndStop(from->currentFrame());
  } else if (frame == 5) {
    gotoAndPlay("on");
  } else {
    noCue();
  }
}

Splash::Splash(std::string look) : Clip(kFrames) {
  setLook(std::move(look));
}

void Splash::cue(int frame) {
  if (frame != kH1Rest) return noCue();
  if (name() == "h1") hold();
}

SpinningShards::SpinningShards() : Clip(kFrames) {
  setLook("secret.iceberg.spinning_shards");
}

void SpinningShards::cue(int frame) {
  if (frame == kFrames) gotoAndPlay(1);
  else noCue();
}

SteamPuff::SteamPuff() : Clip(kFrames) {
  setLook("secret.steam_puff");
}

void SteamPuff::cue(int frame) {
  if (frame == kFrames) hold();
  else noCue();
}

RisingMark::RisingMark() : Clip(kFrames) {
  setLook("secret.rising_mark");
  label("on", kOn);
}

void RisingMark::cue(int frame) {
  if (frame == 1) gotoAndPlay("on");
  else if (frame == kFrames) hold();
  else noCue();
}

}  // namespace velk
