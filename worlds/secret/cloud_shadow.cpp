/*
 * Moves a ground shadow through one long strip of labelled segments: whoever starts a label gets
 * that movement, and the cue handler parks the clip when the segment's stop frame comes up.
 */
#include "worlds/secret/cloud_shadow.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace velk {

namespace {

// A label added in the constructor needs its last frame here too, or playback runs on into the
// next segment.
constexpr int kStops[] = {24,  56,  86,  101, 111, 143, 176, 185, 199, 211, 258, 295,
                          325, 363, 403, 441, 475, 505, 523, 542, 566, 585, 593, 606};

}  // namespace

CloudShadow::CloudShadow() : Clip(kFrames) {
  setLook("secret.cloud_shadow");
  label("stay", kStay);
  const std::pair<const char*, int> segments[] = {
      {"on", 3},
      {"ame", 25},
      {"ame_kaeru", 57},
      {"ame_hyouzan_kaeru", 87},
      {"ame_kazan_kaeru", 90},
      {"joushou", 96},
      {"yuki", 102},
      {"ame_hyouzan", 112},
      {"ame_kazan", 144},
      {"yuki_doku", 177},
      {"yuki_LU", 186},
      {"yuki_kazan", 200},
      {"yuki_LU_kaeru", 212},
      {"yuki_doku_kaeru", 259},
      {"joushou2", 296},
      {"hand_pre", 326},
      {"hand_on", 364},
      {"kougeki_shiro", 404},
      {"kougeki_shiro_kaeru", 442},
      {"kougeki_hai", 476},
      {"kougeki_hai_kaeru", 506},
      {"senmetsu_kuro", 524},
      {"senmetsu_shiro", 543},
  };
  for (auto& [name, f] : segments) label(name, f);
}

void CloudShadow::cue(int frame) {
  // Starting at 87 or 90 meets no stop before 95, so the clip jumps to 96 and rests at 101.
  if (frame == 1) gotoAndStop("stay");
  else if (frame == kCarryOn) gotoAndPlay("joushou");
  else if (std::find(std::begin(kStops), std::end(kStops), frame) != std::end(kStops)) hold();
  else noCue();
}

}  // namespace velk
