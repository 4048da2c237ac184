/*
 * Turns a marker reached on an element's timeline into a point of devil experience. The marker's
 * cue counts a spark and hands its position to dupli_d, which puts a DevilUpEffect on the stage.
 * That effect flies to boss_x and boss_y, which the position probe writes in its own cue, then
 * adds the point and opens the meter. The clips share all this through the secret root.
 */
#include "worlds/secret/devil_experience.h"

#include <algorithm>

#include "worlds/secret/secret_root.h"
#include "round/round_util.h"
#include "runtime/stage.h"

namespace velk {

// --- DevilExperienceMarker -------------------------------------------------------------

DevilExperienceMarker::DevilExperienceMarker() : Clip(1) {
  setLook("secret.devil_marker");
  visible = false;
  mouseEnabled = false;
  mouseChildren = false;
  place<DevilUpEffect>("b", 1, 1);
}

void DevilExperienceMarker::cue(int frame) {
  if (frame != 1) return noCue();
  auto& r = secretRoot(*this);
  // From here on a hand-on parks the turn until the devil has taken the point.
  r.boss_lvl_up_chu = true;
  // Raised at launch and lowered in flyOneFrame on arrival. The experience band lets a parked turn
  // go on only once this is back at 0.
  r.devil_up_i += 1;
  const std::string& n = name();
  if (!n.empty() && n[0] == 'm') {
    int k = nameIndex(n);
    if (k >= 1 && k <= 8) r.m(k).raise();  // "MAX" stays "MAX"
  }
  Point p = r.clip().globalToLocal(localToGlobal({0, 0}));
  // The first letter travels as shozoku, apart from the clip's own name: "m3" arrives as "m",
  // which makes kLvUp add to lv_count.
  r.dupli_d(p.x, p.y, n.substr(0, 1));
}

// --- DEVIL_UP ------------------------------------------------------------------------------

DevilUpEffect::DevilUpEffect() : Clip(kFrames) {
  setLook("secret.devil_up");
  mouseEnabled = false;
  mouseChildren = false;
  label("on", kOn);
  place<DevilSparkLoop>("loop", 1, kFrames);
}

void DevilUpEffect::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      scale_i = 1;
      scale_k = 0.9;
      speed = 3.5;
      if (!name().empty() && name()[0] == 'b') visible = false;  // the preview inside a marker
      else gotoAndPlay("on");
      break;
    case kPreviewRest:
      hold();
      break;
    case kLvUp:
      if (shozoku == "m") r.lv_count += 1;
      r.se_F("lv_up");
      break;
    case kFly:
      hold();
      onEnterFrame([this] { flyOneFrame(); });
      break;
    case kGone:
      removeSelf();
      break;
    default: noCue();
  }
}

void DevilUpEffect::flyOneFrame() {
  auto& r = secretRoot(*this);
  // Each call covers 1/3.5 of the remaining way. Scale, not distance, decides the arrival: 0.9 to
  // the tenth power is about 0.349, so the tenth call is the first below 0.35, with some 3.5% of
  // the way left.
  x += (r.boss_x - x) / speed;
  y += (r.boss_y - y) / speed;
  scale_i *= scale_k;
  scaleX = scaleY = scale_i;
  if (scale_i >= kArrivalScale) return;
  // Arrived: the devil takes the point, unless nobody is waiting for it.
  if (r.devil_up_i != 0) {
    if (r.devil_up_i > 0) r.devil_up_i -= 1;
    r.boss_exp = std::min(r.boss_exp + 1, SecretWorldState::boss_exp_max);
    r.clip().at("all.boss.exp_meter").gotoAndPlay("on");
  }
  clearEnterFrame();
  // The clip was held on kFly; without this it would never reach kGone and remove itself.
  play();
}

DevilSparkLoop::DevilSparkLoop() : Clip(3) {
  setLook("secret.devil_up.loop");
}

// --- DevilPositionProbe ---------------------------------------------------------------------

DevilPositionProbe::DevilPositionProbe() : Clip(2) {
  setLook("secret.devil_pos");
  visible = false;
  mouseEnabled = false;
  label("non", 2);
}

void DevilPositionProbe::cue(int frame) {
  if (frame != 1) return noCue();
  auto& r = secretRoot(*this);
  Point p = localToGlobal({0, 0});
  r.boss_x = p.x;
  r.boss_y = p.y;
  gotoAndStop("non");
}

// --- the root's spark operation -----------------------------------------------------------------

void SecretRoot::dupli_d(double x, double y, const std::string& name) {
  Clip& r = clip();
  auto fx = std::make_unique<DevilUpEffect>();
  fx->x = x;
  fx->y = y;
  fx->shozoku = name;
  if (r.stage()) r.stage()->addEffect(std::move(fx));
}

}  // namespace velk
