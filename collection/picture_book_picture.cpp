/*
 * Runs the cards of the picture book along their timelines. On its first cue a card takes its look
 * from its instance name and passes itself to the collection root; at the end of the pop-in it
 * asks the root how often the picture was drawn. A count of 1 is reported to the root as a
 * finished pop-in, while duplicates start the counter child. The side-path card does its grey step
 * before the base's first cue and replaces the end of the pop-in with its own.
 */
#include "collection/picture_book_picture.h"

#include <string>

#include "collection/collection_root.h"
#include "collection/picture_book_counter.h"
#include "collection/picture_book_effects.h"
#include "core/ui_parts.h"

namespace velk {

namespace {

// The card: 104 x 78 around the picture's origin.
constexpr Rect kCard{-52, -39, 104, 78};

// A name without a line here gets 0: p26, for example, falls through, while p20 reads its own
// field.
double meido(const CollectionRoot& r, std::string_view name) {
  if (name == "p20") return r.meido_p20;
  if (name == "p23") return r.meido_p23;
  if (name == "p30") return r.meido_p30;
  if (name == "p40") return r.meido_p40;
  if (name == "p51") return r.meido_p51;
  if (name == "p52") return r.meido_p52;
  if (name == "p58") return r.meido_p58;
  if (name == "p59") return r.meido_p59;
  return 0;
}

}  // namespace

PictureClip::PictureClip(bool layoutB) : PictureClip(layoutB, false) {}

PictureClip::PictureClip(bool layoutB, bool sidePath) : Clip(kFrames) {
  label("stay", 2);
  label("on", 3);
  label("non", 4);
  label("hamekomi", kHamekomi);
  label("kurun", kKurun);
  // Clear until the grey filter darkens the card.
  place<Picture>("kage", 1, kFrames, At{.alpha = 0}, std::string("picture.kage"));
  place<DuplicateCounter>("daburi", 1, kFrames, At{layoutB ? 34.0 : 36.0, layoutB ? 22.0 : 24.0}, layoutB);
  place<PuffSpawner>("basun", kHamekomi, kHamekomi, At{},
                     sidePath ? PuffSpawner::Kind::Basun1_2 : PuffSpawner::Kind::Basun);
}

int PictureClip::number() const { return pictureNumber(name()); }

void PictureClip::firstLook() {
  // The look is chosen by name, which the clip only has once placed.
  setLook("picture." + name());
  auto& r = collectionRoot(*this);
  // The parent's instance name alone picks the call, so renaming "panel" would reroute its cards.
  if (parent() && parent()->name() == "panel") r.G_panel_F(*this);
  else r.get_hantei_F(name(), *this);
}

void PictureClip::popInEnd() {
  auto& r = collectionRoot(*this);
  scaleX = scaleY = 1;
  // Any count but 1, 0 included, goes on to the counter; the side-path card starts its counter
  // only above 1.
  if (r.getCount(number()) == 1) {
    r.hamekomi_owari_F();
    return;
  }
  if (auto* counter = dynamic_cast<DuplicateCounter*>(child("daburi"))) {
    counter->get_on = true;
    counter->gotoAndPlay("on");
  }
}

void PictureClip::cue(int frame) {
  switch (frame) {
    case 1:
      firstLook();
      break;
    case 14:
      // Overshoot for a single frame: popInEnd sets the scale back to 1 on the next cue.
      scaleX = scaleY = 1.1;
      break;
    case 15:
      hold();
      popInEnd();
      break;
    case 24:
      gotoAndStop("non");  // the turn is over: the picture has flown into the book
      break;
    default: noCue();
  }
}

// --- SidePathPictureClip ----------------------------------------------------------

SidePathPictureClip::SidePathPictureClip(bool layoutB) : PictureClip(layoutB, true) {
  place<Button>("hint_btn", 1, kFrames, At{}, std::string("picture.hint_btn"), kCard);
}

void SidePathPictureClip::greyAndHint() {
  auto& r = collectionRoot(*this);
  // For p23 the flag is "waki_p23"; once it is set, the card is neither greyed nor armed here.
  if (!r.S_iroiro || r.S_iroiro->getBool("waki_" + name()) || r.getCount(number()) == 0) return;
  wakimichi_on = true;
  r.saido0_F(*this, meido(r, name()));
  mouseEnabled = true;
  at("hint_btn").listen([this] { collectionRoot(*this).hint_F(*this); });
}

void SidePathPictureClip::cue(int frame) {
  auto& r = collectionRoot(*this);
  switch (frame) {
    case 1:
      // The base cue sets this look as well, but only after greyAndHint has worked on the card.
      setLook("picture." + name());
      greyAndHint();
      PictureClip::cue(1);
      break;
    case 15:
      // A picture with count 0 on the first cue was skipped there; this call catches it if it has
      // been drawn since.
      greyAndHint();
      mouseChildren = wakimichi_on;
      scaleX = scaleY = 1;
      // Duplicates stop on this frame; the others play on to 16.
      if (r.getCount(number()) > 1) {
        hold();
        if (auto* counter = dynamic_cast<DuplicateCounter*>(child("daburi"))) {
          counter->get_on = true;
          counter->gotoAndPlay("on");
        }
      }
      break;
    case 16:
      hold();
      // Count 0 also reaches this frame and must not be reported.
      if (r.getCount(number()) == 1) r.hamekomi_owari_F();
      break;
    default:
      PictureClip::cue(frame);
  }
}

}  // namespace velk
