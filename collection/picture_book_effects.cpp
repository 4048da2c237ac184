/*
 * Plays short puff effects and turns the sprites of a spin decoration. A PuffSpawner converts its
 * own origin to root coordinates and calls the matching CollectionRoot method, which adds a fresh
 * puff to the stage. That copy plays once and removes itself, while the spawner's own child stays
 * hidden. SpinDecoration works apart from this and adds a fixed angle to its sprites on every
 * frame it enters.
 */
#include "collection/picture_book_effects.h"

#include <memory>

#include "collection/collection_root.h"
#include "runtime/stage.h"

namespace velk {

// --- puffs ------------------------------------------------------------------------

Puff::Puff(std::string look) : Clip(kFrames) {
  setLook(std::move(look));
  label("on", 2);
  mouseEnabled = false;
  mouseChildren = false;
}

void Puff::cue(int frame) {
  switch (frame) {
    case 1:
      if (!name().empty() && name()[0] == 'b') {
        visible = false;
        hold();
      } else {
        gotoAndPlay("on");
      }
      break;
    case kFrames:
      removeSelf();
      break;
    default: noCue();
  }
}

namespace {

template <class T>
void spawn(Clip& root, double x, double y) {
  // Without a stage no puff is made. Otherwise ownership passes to addEffect, and x and y are
  // taken as root coordinates.
  if (!root.stage()) return;
  Clip& puff = root.stage()->addEffect(std::make_unique<T>());
  puff.x = x;
  puff.y = y;
}

}  // namespace

void CollectionRoot::dupli_basun(double x, double y) { spawn<BASUN>(clip(), x, y); }
void CollectionRoot::dupli_basun1_2(double x, double y) { spawn<BASUN1_2>(clip(), x, y); }
void CollectionRoot::dupli_basun2_1(double x, double y) { spawn<BASUN2_1>(clip(), x, y); }
void CollectionRoot::dupli_basun2_2(double x, double y) { spawn<BASUN2_2>(clip(), x, y); }

PuffSpawner::PuffSpawner(Kind kind) : Clip(1), kind_(kind) {
  mouseEnabled = false;
  mouseChildren = false;
  // The child's name must begin with "b", or Puff::cue would play it in place beside the spawned
  // copy.
  switch (kind) {
    case Kind::Basun: place<BASUN>("b", 1, 1); break;
    case Kind::Basun1_2: place<BASUN1_2>("b", 1, 1); break;
    case Kind::Basun2_1: place<BASUN2_1>("b", 1, 1); break;
    case Kind::Basun2_2: place<BASUN2_2>("b", 1, 1); break;
  }
}

void PuffSpawner::cue(int frame) {
  if (frame != 1) return noCue();
  auto& r = collectionRoot(*this);
  // The way through global coordinates takes in the clips between the spawner and the root,
  // however deeply the spawner is nested.
  Point at = r.clip().globalToLocal(localToGlobal({0, 0}));
  switch (kind_) {
    case Kind::Basun: r.dupli_basun(at.x, at.y); break;
    case Kind::Basun1_2: r.dupli_basun1_2(at.x, at.y); break;
    case Kind::Basun2_1: r.dupli_basun2_1(at.x, at.y); break;
    case Kind::Basun2_2: r.dupli_basun2_2(at.x, at.y); break;
  }
}

// --- the spin decoration --------------------------------------------------------------

SpinPart::SpinPart(std::string look, double step) : Clip(1), kaiten_i(step) {
  place<Picture>("ppp", 1, 1, At{}, std::move(look));
}

SpinDecoration::SpinDecoration() : Clip(kFrames) {
  mouseEnabled = false;
  mouseChildren = false;
  place<SpinPart>("p1", 1, kFrames, At{-70, -50}, std::string("spin.star"), -30.0);
  place<SpinPart>("p2", 1, kFrames, At{72, -40}, std::string("spin.sparkle"), -15.0);
  place<SpinPart>("p3", 1, kFrames, At{-60, 56}, std::string("spin.sparkle"), 30.0);
  place<SpinPart>("p4", 1, kFrames, At{66, 52}, std::string("spin.star"), 20.0);
}

void SpinDecoration::cue(int frame) {
  for (const char* name : {"p1", "p2", "p3", "p4"}) {
    auto* part = dynamic_cast<SpinPart*>(child(name));
    if (!part) continue;
    // Turns the sprite inside the part, so the part's own placement stays as it is. Over 15 frames
    // a step of -30 adds up to -450 degrees, a step of 20 to 300.
    if (Clip* sprite = part->child("ppp")) sprite->rotation += part->kaiten_i;
  }
  // Stops after the turn above, so the last frame still counts; without the stop the parts would
  // keep turning.
  if (frame == kFrames) hold();
}

}  // namespace velk
