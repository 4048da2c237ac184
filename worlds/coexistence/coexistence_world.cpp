/*
 * Builds the stage as a tree of clips whose cue() reacts to frame numbers by jumping, holding or
 * steering another clip. The acting pieces are siblings that find each other by instance name
 * through worldAt(), so control runs in a ring: the catapult wakes the bomb, the bomb's arc wakes
 * the fireworks, and they wake the bomb boy. Between turns the bomb and the fireworks rest on
 * "stay". The names given to place() and the paths used in the cues have to match, or the ring
 * breaks.
 */
#include "worlds/coexistence/coexistence_world.h"

#include "round/round_root.h"
#include "round/round_util.h"

namespace velk {

namespace {

// Starts from the round's root, so a clip at whatever depth can reach its siblings; without "all"
// the caller gets nullClip() and needs no check of its own.
Clip& worldAt(Clip& c, std::string_view path) {
  if (auto* w = roundRoot(c).clip().find("all")) return w->at(path);
  return nullClip();
}

}  // namespace

// --- CoexistenceWorld ----------------------------------------------------------------------

CoexistenceWorld::CoexistenceWorld() : Clip(1) {
  setLook("coexistence.world");
  place<CoexistenceDecoration>("haikei_ushiro", 1, 1, At{0, 150}, std::string("coexistence.haikei_ushiro"));
  place<CoexistenceDecoration>("yama", 1, 1, At{0, 180}, std::string("coexistence.far_mountains"));
  place<CoexistenceDecoration>("haikei_mae", 1, 1, At{0, 230}, std::string("coexistence.haikei_mae"));
  place<CoexistenceDecoration>("ice_cat", 1, 1, At{90, 330}, std::string("coexistence.ice_cat"));
  place<CoexistenceDecoration>("kemuri", 1, 1, At{120, 470}, std::string("coexistence.puff"));
  place<CoexistenceDecoration>("boss", 1, 1, At{300, 400}, std::string("coexistence.devil"));
  place<CoexistenceDecoration>("yuusha", 1, 1, At{180, 420}, std::string("coexistence.hero"));
  place<CoexistenceBombBoy>("bomboy", 1, 1, At{370, 470});
  place<CoexistenceBomb>("bakudan", 1, 1, At{370, 440});
  place<Fireworks>("hanabi", 1, 1, At{240, 160});
  placeWith("p", 1, 1, At{}, [] { return std::make_unique<Picture>("coexistence.p"); });
}

void CoexistenceWorld::cue(int frame) {
  if (frame != 1) return noCue();
  // The slide is added to y, not assigned, so a second run of this cue would move the world twice.
  y += roundRoot(*this).kakushukuSlideY;
  hold();
}

// --- the bomb boy and his catapult ---------------------------------------------------------

CoexistenceBombBoy::CoexistenceBombBoy() : Clip(kFrames) {
  setLook("coexistence.bomboy");
  label("reborn", kReborn);
  label("stay", kStay);
  // Frames 2 to 100 give the catapult 99 frames, enough to reach its own hold at 98; it is gone
  // when the boy rests on 101.
  place<CoexistenceCatapult>("tama_nage", kReborn, kCatapultTo);
}

void CoexistenceBombBoy::cue(int frame) {
  if (frame == 1) gotoAndPlay("reborn");
  else if (frame == kStay) hold();
  else noCue();
}

CoexistenceCatapult::CoexistenceCatapult() : Clip(kFrames) {
  setLook("coexistence.catapult");
  label("stay_go", kStayGo);
}

void CoexistenceCatapult::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndPlay("stay_go");
      break;
    case kThrow:
      // The bomb stops on "on" while its child arc plays there; the flight is timed by the arc's
      // frames, not the bomb's.
      worldAt(*this, "bakudan").gotoAndStop("on");
      break;
    case kFrames:
      hold();
      break;
    default: noCue();
  }
}

// --- the bomb --------------------------------------------------------------------------------

CoexistenceBomb::CoexistenceBomb() : Clip(kFrames) {
  setLook("coexistence.bakudan");
  label("stay", kStay);
  label("on", kOn);
  place<BombArc>("kiseki", kOn, kOn);
}

void CoexistenceBomb::cue(int frame) {
  if (frame == 1) gotoAndStop("stay");
  else noCue();
}

BombArc::BombArc() : Clip(kFrames) {
  setLook("coexistence.bakudan.kiseki");
  place<BlinkingBomb>("bbb", 1, kFrames);
}

void BombArc::cue(int frame) {
  if (frame == kBlink) {
    at("bbb").gotoAndPlay("tenmetsu");
  } else if (frame == kFrames) {
    hold();
    worldAt(*this, "hanabi").gotoAndPlay("on");
    // Comes last because the arc is placed on the bomb's "on" frame alone: sending the bomb to
    // "stay" takes this very clip away.
    if (Clip* bomb = parent()) bomb->gotoAndStop("stay");
  } else {
    noCue();
  }
}

BlinkingBomb::BlinkingBomb() : Clip(kFrames) {
  setLook("coexistence.bakudan.bbb");
  label("stay", 2);
  label("tenmetsu", 3);
}

void BlinkingBomb::cue(int frame) {
  if (frame == 1) gotoAndStop("stay");
  else if (frame == kFrames) gotoAndPlay("tenmetsu");
  else noCue();
}

// --- the fireworks ------------------------------------------------------------------------------

std::vector<std::string> Fireworks::burstNames() {
  std::vector<std::string> names;
  for (int k = 1; k <= 10; ++k) names.push_back("h" + std::to_string(k));
  // 11 gives s11, 12 gives h12, 25 gives s25. The first letter is more than a name:
  // FireworkBurst::cue() picks the size by it.
  for (int k = 11; k <= 25; ++k) names.push_back((k % 2 == 0 ? "h" : "s") + std::to_string(k));
  return names;
}

Fireworks::Fireworks() : Clip(kFrames) {
  setLook("coexistence.hanabi");
  label("stay", kStay);
  label("on", kOn);
  // Spread over the sky, each opening a frame after the one before.
  int i = 0;
  for (const auto& name : burstNames()) {
    // x steps through -160, 0, 160, -80, 80 and y through 0, 120, 80, 40, so a place comes up
    // again after 20 bursts: s21 (i = 20) opens where h1 did, at -160, 0.
    double x = ((i * 7) % 5 - 2) * 80.0, y = ((i * 3) % 4) * 40.0;
    // With 25 names the last burst appears at frame 27, just before kFade, and the whole set
    // leaves after 52, ahead of the return to "stay".
    place<FireworkBurst>(name, kOn + i, kReborn - 1, At{x, y});
    ++i;
  }
}

void Fireworks::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case kFade:
      at("h1.hhh").gotoAndPlay("dis");
      break;
    case kReborn:
      worldAt(*this, "bomboy").gotoAndPlay("reborn");
      gotoAndStop("stay");
      break;
    default: noCue();
  }
}

FireworkBurst::FireworkBurst() : Clip(kFrames) {
  setLook("coexistence.hanabi.burst");
  label("dai", kDai);
  label("shou", kShou);
  label("be", kBe);
  place<FadingSpark>("hhh", 1, kFrames);
}

void FireworkBurst::cue(int frame) {
  switch (frame) {
    case kOpen:
      // rfind with position 0 tests the prefix only: "h12" opens as "dai", "s11" as "shou".
      gotoAndPlay(name().rfind("h", 0) == 0 ? "dai" : "shou");
      break;
    case kDaiEnd:
      hold();
      break;
    case kShouEnd:
      hold();
      at("hhh").gotoAndPlay("dis");
      break;
    case kFrames:
      gotoAndPlay("be");
      break;
    default: noCue();
  }
}

FadingSpark::FadingSpark() : Clip(kFrames) {
  setLook("coexistence.hanabi.hhh");
  label("stay", 2);
  label("dis", 3);
}

void FadingSpark::cue(int frame) {
  if (frame == 1) gotoAndStop("stay");
  else if (frame == kFrames) hold();
  else noCue();
}

// --- decorations ---------------------------------------------------------------------------------

CoexistenceDecoration::CoexistenceDecoration(std::string look) : Clip(2) {
  setLook(std::move(look));
  label("stay", 2);
}

void CoexistenceDecoration::cue(int frame) {
  if (frame == 1) gotoAndStop("stay");
  else noCue();
}

}  // namespace velk
