#include "round/level_marker.h"

#include "core/game_root.h"
#include "round/round_util.h"
#include "runtime/stage.h"

namespace velk {

namespace {

// A marker's position in root coordinates.
Point rootPosition(Clip& c) { return c.rootClip().globalToLocal(c.localToGlobal({0, 0})); }

// The shared first cue and timeline of LEVEL_UP and BEAR_UP.
void effectCue(Clip& fx, int frame) {
  switch (frame) {
    case 1:
      if (!fx.name().empty() && fx.name()[0] == 'b') {
        fx.visible = false;  // the preview inside a marker
        fx.stop();
      } else {
        fx.gotoAndPlay("on");
      }
      break;
    case 12:
      gameRoot(fx).se_F("lv_up");
      break;
    case 31:
      fx.removeSelf();
      break;
    default: fx.noCue();
  }
}

}  // namespace

// --- LevelMarker --------------------------------------------------------------------

LevelMarker::LevelMarker() : Clip(1) {
  visible = false;
  mouseEnabled = false;
  mouseChildren = false;
  place<LevelUpEffect>("b", 1, 1);
}

void LevelMarker::cue(int frame) {
  if (frame != 1) return noCue();
  auto& r = gameRoot(*this);
  const std::string& n = name();
  if (!n.empty() && n[0] == 'm') {
    int k = nameIndex(n);
    if (k >= 1 && k <= 8) r.m(k).raise();
  }
  Point p = rootPosition(*this);
  r.dupli(p.x, p.y, n.substr(0, 1));
}

// --- LEVEL_UP -----------------------------------------------------------------------

LevelUpEffect::LevelUpEffect() : Clip(kFrames) {
  setLook("level_up");
  mouseEnabled = false;
  mouseChildren = false;
  label("on", 2);
}

void LevelUpEffect::cue(int frame) { effectCue(*this, frame); }

// --- BearMarker and BEAR_UP -----------------------------------------------------------

BearMarker::BearMarker() : Clip(1) {
  visible = false;
  mouseEnabled = false;
  mouseChildren = false;
  place<BearUpEffect>("b", 1, 1);
}

void BearMarker::cue(int frame) {
  if (frame != 1) return noCue();
  Point p = rootPosition(*this);
  gameRoot(*this).dupli_bear(p.x, p.y, name().substr(0, 1));
}

BearUpEffect::BearUpEffect() : Clip(kFrames) {
  setLook("bear_up");
  mouseEnabled = false;
  mouseChildren = false;
  label("on", 2);
}

void BearUpEffect::cue(int frame) { effectCue(*this, frame); }

// --- the root's effect operations -------------------------------------------------------

void RoundState::dupli(double x, double y, const std::string& name) {
  GameRoot& r = self();
  auto fx = std::make_unique<LevelUpEffect>();
  fx->x = x;
  fx->y = y;
  fx->shozoku = name;
  if (r.stage()) r.stage()->addEffect(std::move(fx));
}

void RoundState::dupli_bear(double x, double y, const std::string&) {
  GameRoot& r = self();
  auto fx = std::make_unique<BearUpEffect>();
  fx->x = x;
  fx->y = y;
  if (r.stage()) r.stage()->addEffect(std::move(fx));
}

}  // namespace velk
