#include "worlds/secret/small_clips.h"

namespace velk {

FrameSync::FrameSync() : Clip(5) {
  visible = false;
  label("on", 1);
  cues({4, 5});
}

void FrameSync::cue(int frame) {
  if (frame == 4) {
    Clip* from = source();
    if (from && parent()) parent()->gotoAndStop(from->currentFrame());
  } else if (frame == 5) {
    gotoAndPlay("on");
  }
}

Splash::Splash(std::string look) : Clip(kFrames) {
  setLook(std::move(look));
  cues({kH1Rest});
}

void Splash::cue(int frame) {
  if (frame == kH1Rest && name() == "h1") hold();
}

SpinningShards::SpinningShards() : Clip(kFrames) {
  setLook("secret.iceberg.spinning_shards");
  cues({kFrames});
}

void SpinningShards::cue(int frame) {
  if (frame == kFrames) gotoAndPlay(1);
}

SteamPuff::SteamPuff() : Clip(kFrames) {
  setLook("secret.steam_puff");
  cues({kFrames});
}

void SteamPuff::cue(int frame) {
  if (frame == kFrames) hold();
}

RisingMark::RisingMark() : Clip(kFrames) {
  setLook("secret.rising_mark");
  label("on", kOn);
  cues({1, kFrames});
}

void RisingMark::cue(int frame) {
  if (frame == 1) gotoAndPlay("on");
  else if (frame == kFrames) hold();
}

}  // namespace velk
