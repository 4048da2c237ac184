// The cloud's shadow on the ground (`kumo_kage`): one segment per movement of
// the cloud, each ending on a stop.
#pragma once

#include "runtime/clip.h"

namespace velk {

// Segments (first frame, stop): "on" 3-24, "ame" 25-56, "ame_kaeru" 57-86,
// "ame_hyouzan_kaeru" 87 and "ame_kazan_kaeru" 90 (both carry on from
// "joushou" at 95), "joushou" 96-101, "yuki" 102-111, "ame_hyouzan" 112-143,
// "ame_kazan" 144-176, "yuki_doku" 177-185, "yuki_LU" 186-199, "yuki_kazan"
// 200-211, "yuki_LU_kaeru" 212-258, "yuki_doku_kaeru" 259-295, "joushou2"
// 296-325, "hand_pre" 326-363, "hand_on" 364-403, "kougeki_shiro" 404-441,
// "kougeki_shiro_kaeru" 442-475, "kougeki_hai" 476-505, "kougeki_hai_kaeru"
// 506-523, "senmetsu_kuro" 524-542, "senmetsu_shiro" 543-566; the fading
// tail of the sweeps 567-606. 1 first cue (to "stay", 2).
class CloudShadow : public Clip {
 public:
  static constexpr int kFrames = 606, kStay = 2, kCarryOn = 95;
  CloudShadow();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
