/*
 * Turns marker clips inside element animations into level rises and badges handed to the stage as
 * effects. A LevelMarker's first cue raises the level, then showLevelUp finds the element's spot
 * in the world and spawns a captioned LevelUpEffect through dupli; if no spot is found, the marker
 * spawns a plain one at its own position. BearMarker takes the short path and changes no level.
 */
#include "round/level_marker.h"

#include "round/round_root.h"
#include "core/game_texts.h"
#include "core/ui_parts.h"
#include "round/world.h"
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
      roundRoot(fx).se_F("lv_up");
      break;
    case 25:
      // The caption fades with the badge.
      if (Clip* t = fx.find("lv_txt")) t->visible = false;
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
  auto& r = roundRoot(*this);
  const std::string& n = name();
  int k = 0;
  if (!n.empty() && n[0] == 'm') {
    // m3 raises element 3; a number outside 1 to 8 raises nothing and falls through to the plain
    // effect.
    k = nameIndex(n);
    if (k >= 1 && k <= 8) r.m(k).raise();
    else k = 0;
  }
  if (k && showLevelUp(*this, k)) return;
  Point p = rootPosition(*this);
  r.dupli(p.x, p.y, n.substr(0, 1));
}

bool showLevelUp(Clip& from, int k) {
  World* world = nullptr;
  Clip* carrier = &from;  // the world's child that carries `from`
  // Climbs until the parent is a World, leaving carrier as that world's direct child; with no
  // World above, the climb ends at the top and the function returns false.
  for (Clip* c = &from; c && !world; c = c->parent()) {
    world = dynamic_cast<World*>(c->parent());
    carrier = c;
  }
  if (!world) return false;
  auto& r = roundRoot(from);
  // On the element's own place once it is placed; before that (a chest found
  // under the rock) on the element that shows it.
  int at = k;
  // For example, element 5 rising inside p3 while ppp(5) is still 1 gives at = 3; once ppp(5) is
  // 0, at stays 5.
  if (r.ppp(k) != 0) {
    int j = nameIndex(carrier->name());
    if (carrier->name().size() >= 2 && carrier->name()[0] == 'p' && j >= 1) at = j;
  }
  auto spot = world->elementSpot(at);
  if (!spot) return false;
  // The marker stands there itself, as if the animation had put it there.
  if (auto* marker = dynamic_cast<LevelMarker*>(&from); marker && marker->parent()) {
    // x and y are relative to the marker's parent, so the world's point is converted into that
    // parent's space, not the root's.
    Point here = marker->parent()->globalToLocal(world->localToGlobal(*spot));
    marker->x = here.x;
    marker->y = here.y;
  }
  Point p = from.rootClip().globalToLocal(world->localToGlobal(*spot));
  auto* badge = dynamic_cast<LevelUpEffect*>(r.dupli(p.x, p.y, "m"));
  // True even without a badge: the spot was found, and false would make the marker call dupli a
  // second time.
  if (!badge) return true;
  badge->element = k;
  badge->shownOn = at;
  const std::string& name = gameText(std::string("element.") + world->elementFamily() + "." + std::to_string(k), r.lang_i);
  // LevelMarker raises the level before this call, so text() already gives the new one; without a
  // name in gameText the badge goes uncaptioned.
  if (!name.empty()) badge->setCaption(name + " " + gameText("level.short", r.lang_i) + r.m(k).text());
  return true;
}

// --- LEVEL_UP -----------------------------------------------------------------------

LevelUpEffect::LevelUpEffect() : Clip(kFrames) {
  setLook("level_up");
  mouseEnabled = false;
  mouseChildren = false;
  label("on", 2);
  place<PlainText>("lv_txt", 1, kFrames, At{0, 2}, std::string(), 16.0, 0xff3e2723u, TextField::Align::Centre);
}

void LevelUpEffect::setCaption(std::string text) {
  caption_ = std::move(text);
  showCaption();
}

void LevelUpEffect::showCaption() {
  if (auto* t = findAs<TextField>("lv_txt")) {
    t->text = caption_;
    t->bold = true;
  }
}

void LevelUpEffect::cue(int frame) {
  effectCue(*this, frame);
  // Written again on the first cue, as setCaption skips the text when lv_txt is not found yet.
  if (frame == 1) showCaption();
}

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
  roundRoot(*this).dupli_bear(p.x, p.y, name().substr(0, 1));
}

BearUpEffect::BearUpEffect() : Clip(kFrames) {
  setLook("bear_up");
  mouseEnabled = false;
  mouseChildren = false;
  label("on", 2);
}

void BearUpEffect::cue(int frame) { effectCue(*this, frame); }

// --- the root's effect operations -------------------------------------------------------

Clip* RoundRoot::dupli(double x, double y, const std::string& name) {
  RoundRoot& r = *this;
  auto fx = std::make_unique<LevelUpEffect>();
  fx->x = x;
  fx->y = y;
  fx->shozoku = name;
  // Without a stage nothing is spawned: fx is destroyed here and the caller gets null.
  return r.clip().stage() ? &r.clip().stage()->addEffect(std::move(fx)) : nullptr;
}

void RoundRoot::dupli_bear(double x, double y, const std::string&) {
  RoundRoot& r = *this;
  auto fx = std::make_unique<BearUpEffect>();
  fx->x = x;
  fx->y = y;
  if (r.clip().stage()) r.clip().stage()->addEffect(std::move(fx));
}

}  // namespace velk
