/*
 * Shows how many times a picture was drawn and rolls the digits up by one after a repeated draw.
 * DuplicateCounter leads: it sets the digits on its read frame, then stops on its hold frame while
 * CountDigits plays the roll. CountDigits pays coins on certain counts and either sends the
 * counter on to "off" or hands it to coin_get_F. The flag get_on tells a draw from a mere look at
 * the count.
 */
#include "collection/picture_book_counter.h"

#include <string>

#include "collection/collection_root.h"
#include "collection/picture_book_effects.h"
#include "core/ui_parts.h"

namespace velk {

namespace {

// Climbs from the parent to the nearest clip whose name yields a picture number; if there is none,
// the count is 0.
int countOfPictureAbove(const Clip& c) {
  for (const Clip* p = c.parent(); p; p = p->parent())
    if (int n = pictureNumber(p->name())) return collectionRoot(const_cast<Clip&>(*p)).getCount(n);
  return 0;
}

}  // namespace

// --- CountDigit -----------------------------------------------------------------

CountDigit::CountDigit() : Clip(1) {
  place<PlainText>("n_txt", 1, 1, At{}, std::string("0"), 18.0, 0xff5d4037u, TextField::Align::Centre);
}

void CountDigit::set(int digit) {
  // Kept as a number so that a roll can add 1 without parsing the text.
  value_ = digit;
  if (auto* t = dynamic_cast<TextField*>(child("n_txt"))) t->text = std::to_string(digit);
}

// --- CountDigits ----------------------------------------------------------------

CountDigits::CountDigits() : Clip(kFrames) {
  setLook("picture.daburi.suuzi");
  label("zouka_on", 2);
  label("stay", 16);
  label("anime1", 27);
  label("anime2", 46);
  label("flower", 62);
  mouseEnabled = false;
  mouseChildren = false;
  place<CountDigit>("n2", 1, kFrames, At{-7, -11});
  place<CountDigit>("n1", 1, kFrames, At{7, -11});
  // These lie exactly over n2 and n1, so showDigits shows just one of each pair.
  place<CountDigit>("n2_now", 1, kFrames, At{-7, -11});
  place<CountDigit>("n1_now", 1, kFrames, At{7, -11});
  // Present on frame 63 only, so the puff comes when the flower plays on, not when the duplicate
  // view stops on 62.
  place<PuffSpawner>("basun", 63, 63, At{}, PuffSpawner::Kind::Basun2_2);
}

int CountDigits::count() const { return countOfPictureAbove(*this); }

void CountDigits::showDigits(bool onesNow, bool tensNow) {
  auto show = [this](const char* name, bool on) {
    if (Clip* c = child(name)) c->visible = on;
  };
  show("n1", !onesNow);
  show("n1_now", onesNow);
  show("n2", !tensNow);
  show("n2_now", tensNow);
}

void CountDigits::cue(int frame) {
  auto& r = collectionRoot(*this);
  auto* counter = dynamic_cast<DuplicateCounter*>(parent());
  auto digit = [this](const char* name) { return dynamic_cast<CountDigit*>(child(name)); };
  const int n = count();
  // Every third draw pays a coin; any other count ends the count-up.
  auto payOrEnd = [&] {
    if (n % PoolState::daburi_get_i == 0) return;
    hold();
    if (counter) counter->gotoAndPlay("off");
  };
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 15:
      // A count ending in 0 means the ones digit has wrapped: 29 to 30 rolls both digits, 23 to 24
      // only the ones.
      gotoAndPlay(n != 0 && n % 10 == 0 ? "anime2" : "anime1");
      break;
    case 16:
      showDigits(false, false);
      break;
    case 27:
      // n1 still holds the digit from before the draw. It cannot be 9 here, since that case takes
      // "anime2".
      if (digit("n1") && digit("n1_now")) digit("n1_now")->set(digit("n1")->value() + 1);
      showDigits(true, false);
      break;
    case 32:
    case 51:
      // A count of 24 plays on to the payment; 25 stops here and sends the counter to "off".
      payOrEnd();
      break;
    case 33:
    case 52:
      r.se_F("pay");
      break;
    case 39:
    case 58:
      hold();
      // On this path the counter is passed to coin_get_F instead of being sent to "off" from here.
      if (counter) r.coin_get_F(1, "get", *counter);
      break;
    case 46:
      // From 29 to 30 the new ones digit is 0 and the new tens digit 2 + 1 = 3. The tens stay
      // below 10 because a count of 100 takes the flower instead.
      if (digit("n1_now")) digit("n1_now")->set(0);
      if (digit("n2") && digit("n2_now")) digit("n2_now")->set(digit("n2")->value() + 1);
      showDigits(true, true);
      break;
    case 62:
      for (const char* name : {"n1", "n2", "n1_now", "n2_now"})
        if (Clip* c = child(name)) c->visible = false;
      if (counter && counter->get_on) {
        r.se_F("sp_get");
        // The counter enters this frame with gotoAndStop, so the flower runs only if it is started
        // again here.
        play();
      }
      break;
    case 70:
      hold();
      if (counter && counter->get_on) {
        // Only the count of exactly 100 pays; from 101 on the flower just ends.
        if (n == 100) r.coin_get_F(9, "get", *counter);
        else counter->gotoAndPlay("off");
      }
      break;
    default: noCue();
  }
}

// --- DuplicateCounter -------------------------------------------------------------

DuplicateCounter::DuplicateCounter(bool layoutB)
    : Clip(layoutB ? 24 : 26),
      layoutB_(layoutB),
      readFrame_(13),
      holdFrame_(layoutB ? 16 : 17),
      endFrame_(layoutB ? 23 : 25) {
  // Both layouts share one cue method. They differ in their labels and in the frame numbers kept
  // in holdFrame_ and endFrame_.
  setLook(layoutB ? "picture.daburi_b" : "picture.daburi_a");
  label("on_click", 2);
  label("on", 3);
  label("off", layoutB ? 17 : 18);
  label("off_click", layoutB ? 19 : 20);
  label("stay", layoutB ? 24 : 26);
  mouseEnabled = false;
  mouseChildren = false;
  place<CountDigits>("suuzi", 1, totalFrames(), At{0, 0});
}

int DuplicateCounter::count() const { return countOfPictureAbove(*this); }

void DuplicateCounter::cue(int frame) {
  auto& r = collectionRoot(*this);
  // The count shows only while the duplicate view is on or a draw counts up.
  auto showCount = [this](bool on) {
    if (Clip* digits = child("suuzi")) digits->visible = on;
  };
  if (frame == 1) {
    showCount(false);
    gotoAndStop("stay");
    return;
  }
  if (frame == 2) {
    showCount(true);
    // Clears what an earlier draw may have left, so opening the duplicate view neither counts up
    // nor reports a finished draw. Playback that starts at "on" skips this frame and keeps the
    // flag.
    get_on = false;
    return;
  }
  auto* digits = dynamic_cast<CountDigits*>(child("suuzi"));
  if (frame == readFrame_) {
    showCount(true);
    const int n = count();
    get_i = n;
    if (n < 100 && digits) digits->gotoAndStop("stay");
    if (get_on) {
      --get_i;  // the count before this draw, which the digits count up from
      r.se_F("daburi_on");
    }
    if (digits) {
      // For a draw that makes the count 24, get_i is 23 by now and the digits start as 2 and 3.
      if (auto* ones = dynamic_cast<CountDigit*>(digits->child("n1"))) ones->set(get_i % 10);
      if (auto* tens = dynamic_cast<CountDigit*>(digits->child("n2"))) tens->set(get_i < 10 ? 0 : (get_i / 10) % 10);
      // The flower stands for a hundred draws and more: the hundredth draw
      // shows it too and pays its coins there.
      if (n >= 100) {
        // The duplicate view leaves the digits standing on the flower's
        // first frame; a goto there would enter nothing, the flower would
        // not run and the draw would wait for it for ever.
        if (digits->currentFrame() == digits->frameOf("flower")) digits->gotoAndStop("stay");
        digits->gotoAndStop("flower");
      }
    }
  } else if (frame == holdFrame_) {
    // From 100 on the flower was already started on the read frame, so no roll is started over it.
    if (get_on && count() < 100 && digits) digits->gotoAndPlay("zouka_on");
    // The counter waits here until it is sent on, by the digits after a draw or by "off_click"
    // from the book.
    hold();
  } else if (frame == endFrame_) {
    // Closing the duplicate view passes this frame too, and must not report a draw as finished.
    if (get_on) {
      r.hamekomi_owari_F();
      if (!layoutB_) r.se_F("daburi_off");
    }
    showCount(false);
    gotoAndStop("stay");
  } else {
    noCue();
  }
}

}  // namespace velk
