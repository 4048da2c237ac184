/*
 * Turns seven pages of pictures round a ring by sliding two holders side by side. The names
 * p_C_now, p_L_now and p_R_now are the state: startMove places the old page and its neighbour,
 * then advances the names at once, so during a slide they already name the destination. swipeFrame
 * or scrollFrame moves the holders until the old page has gone 500 units, and a closing frame then
 * saves the names. Input is armed on frame 7 and released on frame 2, which also finishes a slide
 * cut short by closing.
 */
#include "collection/picture_book.h"

#include <cmath>
#include <cstdlib>

#include "collection/capsule_box.h"
#include "collection/capsule_machine.h"
#include "collection/capsule_state.h"
#include "collection/collection_root.h"
#include "collection/picture_book_picture.h"
#include "core/ui_parts.h"
#include "runtime/stage.h"

namespace velk {

namespace {

std::string pageLabel(int k) { return "p" + std::to_string(k); }

// "p3" -> 3; 0 for anything that is not p1..p7.
int pageNumber(std::string_view label) {
  // A number outside the ring counts as no page, so "p8" gives 0.
  int n = pictureNumber(label);
  return n >= 1 && n <= 7 ? n : 0;
}

// One lower ("p1" becomes "p7") or one higher ("p7" becomes "p1").
std::string turned(const std::string& label, int direction) {
  int k = pageNumber(label);
  // An invalid label is treated as page 1, so the result is still a page of the ring.
  if (k == 0) k = 1;
  k = direction == 1 ? (k == 1 ? 7 : k - 1) : (k == 7 ? 1 : k + 1);
  return pageLabel(k);
}

// Where picture i of a page sits: four to a row, four rows above the footer.
At cardPlace(int index) {
  // Index 5 is column 1 of row 1: x = 66 + 116 = 182, y = 42 + 78 = 120.
  return At{8 + 58 + (index % 4) * 116.0, 4 + 38 + (index / 4) * 78.0, 0.92, 0.92};
}

}  // namespace

// --- BookPage -------------------------------------------------------------------

BookPage::BookPage(int page) : Clip(1), page_(page) {
  setLook("book.page" + std::to_string(page));
  mouseEnabled = false;
  const PageRange r = kPageRanges[page - 1];
  i_kara = r.i_kara;
  i_made = r.i_made;
  // Both ends of the range belong to the page, hence the + 1: a range of 1 to 16 counts as small,
  // 1 to 15 does not.
  const bool small = i_made - i_kara + 1 >= 16;
  for (int n = i_kara; n <= i_made; ++n) {
    // The name carries the picture's own number, not its place on the page. The duplicate counter
    // reads that number back from the name to find its count.
    std::string name = "p" + std::to_string(n);
    if (isSidePathPicture(name)) place<SidePathPictureClip>(name, 1, 1, cardPlace(n - i_kara), small);
    else place<PictureClip>(name, 1, 1, cardPlace(n - i_kara), small);
  }
}

// --- PageHolder ------------------------------------------------------------------

PageHolder::PageHolder() : Clip(7) {
  for (int k = 1; k <= 7; ++k) label(pageLabel(k), k);
  mouseEnabled = false;
  // A page exists on its own frame only, so a goto to "p3" brings in ppp3 and drops the page shown
  // before.
  place<P1>("ppp1", 1, 1);
  place<P2>("ppp2", 2, 2);
  place<P3>("ppp3", 3, 3);
  place<P4>("ppp4", 4, 4);
  place<P5>("ppp5", 5, 5);
  place<P6>("ppp6", 6, 6);
  place<P7>("ppp7", 7, 7);
}

void PageHolder::cue(int frame) {
  // Only the construction entry of frame 1 picks the page: later entries of
  // "p1" are the book's own choice.
  if (frame != 1) return noCue();
  if (entries() > 1) return;
  auto* book = dynamic_cast<PictureBook*>(parent());
  if (!book) {
    hold();
    return;
  }
  if (name() == "CCC") {
    gotoAndStop(book->p_C_now);
  } else {
    gotoAndStop(name() == "LLL" ? book->p_L_now : book->p_R_now);
    visible = false;
  }
}

// --- PictureBook -------------------------------------------------------------------

PictureBook::PictureBook() : Clip(kFrames) {
  setLook("book");
  label("stay", 2);
  label("on", 7);
  // The holders exist only on frame 7, so code that looks them up must run while the book is open.
  // They stand 500 apart, the distance one page move covers.
  place<PageHolder>("CCC", 7, 7, At{0, 0});
  place<PageHolder>("LLL", 7, 7, At{-500, 0});
  place<PageHolder>("RRR", 7, 7, At{500, 0});
  place<Button>("daburi_btn", 1, kFrames, At{424, -26}, std::string("book.daburi_btn"), Rect{-48, -18, 96, 36});
}

int PictureBook::currentPage() const { return std::max(1, pageNumber(p_C_now)); }

void PictureBook::readPages() {
  auto& r = collectionRoot(*this);
  // Without a store the three names keep the values they have.
  if (!r.S_iroiro) return;
  std::string c = r.S_iroiro->getText("G_page_C", "p1");
  int k = pageNumber(c);
  if (k == 0) {
    stage()->diagnostics().trace("picture book: stored page \"" + c + "\" is not a page; showing p1");
    k = 1;
  }
  // The neighbours follow from the centre, so the three always name three
  // consecutive pages round the ring.
  p_C_now = pageLabel(k);
  // For "p1" this gives "p7" on the left and "p2" on the right.
  p_L_now = turned(p_C_now, 1);
  p_R_now = turned(p_C_now, -1);
}

// Stores all three names, although readPages takes only the centre one back.
void PictureBook::savePages() {
  auto& r = collectionRoot(*this);
  r.save_F(r.S_iroiro, "G_page_C", p_C_now);
  r.save_F(r.S_iroiro, "G_page_L", p_L_now);
  r.save_F(r.S_iroiro, "G_page_R", p_R_now);
}

// Shifting all three the same way keeps them consecutive: left, centre, right p7 p1 p2 turned with
// 1 become p6 p7 p1.
void PictureBook::rotate(int direction) {
  p_C_now = turned(p_C_now, direction);
  p_L_now = turned(p_L_now, direction);
  p_R_now = turned(p_R_now, direction);
}

void PictureBook::armInput() {
  stage()->listenStage(*this, StageEvent::Swipe, [this](const StageEventInfo& e) {
    // A finger moving right pulls in the page from the left, the lower one.
    if (e.dx > 0) swipe_F(1);
    else if (e.dx < 0) swipe_F(-1);
  });
  at("daburi_btn").listen([this] { daburi_org_F(); });
}

void PictureBook::disarmInput() {
  if (stage()) stage()->stopListeningStage(*this, StageEvent::Swipe);
  at("daburi_btn").stopListening();
}

void PictureBook::cue(int frame) {
  switch (frame) {
    case 1:
      readPages();
      pX_C_org = 0;
      pX_L_org = -500;
      pX_R_org = 500;
      swipe_chu = scroll_chu = daburi_state = false;
      speed = speed_org;
      gotoAndStop("stay");
      break;
    case 2:
      // Closed: a page move still under way ends where it was going.
      if (swipe_chu || scroll_chu || motion_) {
        // The frame handlers look up holders that exist only on frame 7, so they must not run on
        // after the book has left it.
        clearEnterFrame();
        swipe_chu = scroll_chu = false;
        // motion_ also covers the gap between arrival and the closing frame, when swipe_chu and
        // scroll_chu are already false but the pages are not yet saved.
        motion_ = false;
        speed = speed_org;
        collectionRoot(*this).stage_quality = "best";
        // The names were advanced when the move began, so this stores the destination.
        savePages();
      }
      daburi_state = false;
      disarmInput();
      break;
    case 7:
      // The pages as saved last (the store may have changed while closed).
      readPages();
      armInput();
      break;
    default: noCue();
  }
}

// Hands the page just reached over from the side holder to the centre one, so that the next move
// can start from the same layout.
void PictureBook::showCurrent() {
  Clip& ccc = at("CCC");
  ccc.gotoAndStop(p_C_now);
  ccc.x = pX_C_org;
  at("LLL").visible = false;
  at("RRR").visible = false;
}

// The call to rotate must come last, because the lines before it need the old names. From p3 with
// direction 1, CCC shows p3, LLL shows p2, and only then does p_C_now become p2.
void PictureBook::startMove(int direction, double startSpeed) {
  houkou_now = direction;
  speed = startSpeed;
  motion_ = true;
  Clip& ccc = at("CCC");
  Clip& lll = at("LLL");
  Clip& rrr = at("RRR");
  lll.visible = rrr.visible = false;
  ccc.x = pX_C_org;
  ccc.gotoAndStop(p_C_now);
  Clip& side = direction == 1 ? lll : rrr;
  side.gotoAndStop(direction == 1 ? p_L_now : p_R_now);
  side.x = direction == 1 ? pX_L_org : pX_R_org;
  side.visible = true;
  rotate(direction);
}

// May be called while an earlier swipe is still moving. The names already point at the page that
// swipe was heading for, so the new move starts from there and two quick swipes turn two pages.
// The buttons shut here are armed again by swipeFrame.
void PictureBook::swipe_F(int offset) {
  if (offset != 1 && offset != -1) return;
  auto& r = collectionRoot(*this);
  auto* machine = dynamic_cast<CapsuleMachine*>(parent() ? parent()->child("gacha") : nullptr);
  if (r.gacha_open_ready && machine) machine->disarmOpen();
  if (machine) machine->disarmClose();
  at("daburi_btn").stopListening();
  daburi_state = false;
  r.stage_quality = "autolow";
  speed = speed_org;
  clearEnterFrame();  // a swipe still moving stops where it is
  swipe_chu = true;
  startMove(offset, speed_org);
  onEnterFrame([this] { swipeFrame(); });
}

// The steps 190, 133, 93.1, 65.2 and 45.6 add up to about 527, so the old page passes 500 in the
// fifth frame. They can never add up to more than 190 / 0.3, about 633. If speed_org or speed_k
// were lowered until that limit fell below 500, the move would not end.
void PictureBook::swipeFrame() {
  Clip& ccc = at("CCC");
  Clip& side = at(houkou_now == 1 ? "LLL" : "RRR");
  if (swipe_chu) {
    ccc.x += speed * houkou_now;
    side.x += speed * houkou_now;
    speed *= speed_k;
    if (houkou_now == 1 ? ccc.x >= pX_R_org : ccc.x <= pX_L_org) {
      // Takes back the overshoot of about 27, so the arriving page rests in the centre until CCC
      // takes over in the next frame.
      side.x = pX_C_org;
      swipe_chu = false;
    }
    return;
  }
  // The first frame after the move.
  clearEnterFrame();
  motion_ = false;
  auto& r = collectionRoot(*this);
  showCurrent();
  r.stage_quality = "best";
  speed = speed_org;
  savePages();
  // A draw started while the page still moved keeps its buttons shut: the
  // draw arms them again when it ends.
  if (r.gacha_chu) return;
  at("daburi_btn").listen([this] { daburi_org_F(); });
  if (auto* machine = dynamic_cast<CapsuleMachine*>(parent() ? parent()->child("gacha") : nullptr)) {
    machine->armClose();
    if (r.gacha_open_ready) machine->armOpen();
  }
}

// Makes one page step; scrollFrame calls it again with the same target until the last one. Pages
// up to 3 apart are reached directly, others over the ends of the ring. From 1 to 6, pos is -5, so
// the direction is 1 and the way leads over 7 to 6.
void PictureBook::scroll_F(int k) {
  auto& r = collectionRoot(*this);
  const int pos = currentPage() - k;
  if (k < 1 || k > p_max || pos == 0) {
    // Nothing to turn to: the draw goes on at once.
    if (k < 1 || k > p_max) stage()->diagnostics().trace("picture book: no page " + std::to_string(k) + " to scroll to");
    scroll_chu = false;
    motion_ = false;
    if (auto* box = dynamic_cast<CapsuleBox*>(parent() ? parent()->child("box") : nullptr)) box->hamekomi_ok = true;
    return;
  }
  kataban = k;
  int direction;
  if (std::abs(pos) < 4) direction = pos < 0 ? -1 : 1;
  else direction = pos < 0 ? 1 : -1;
  // The step is the last when the target is a neighbour, also across the join: 7 to 1 gives a pos
  // of 6, 1 to 7 gives -6.
  scrollLast_ = std::abs(pos) == 1 || (pos == 6 && direction == -1) || (pos == -6 && direction == 1);
  r.stage_quality = "autolow";
  scroll_chu = true;
  startMove(direction, kScrollSpeed);
  onEnterFrame([this] { scrollFrame(); });
}

void PictureBook::scrollFrame() {
  Clip& ccc = at("CCC");
  Clip& side = at(houkou_now == 1 ? "LLL" : "RRR");
  if (scroll_chu) {
    ccc.x += speed * houkou_now;
    side.x += speed * houkou_now;
    // Earlier steps keep their speed and take three frames, 3 * 167 = 501. The last one slows down
    // and takes seven, about 511 in all.
    if (scrollLast_) speed *= speed_k;
    if (houkou_now == 1 ? ccc.x >= pX_R_org : ccc.x <= pX_L_org) {
      // CCC must hold the reached page before another step starts. scroll_F then measures the rest
      // of the way from p_C_now, which already names that page.
      showCurrent();
      if (scrollLast_) scroll_chu = false;
      else scroll_F(kataban);
    }
    return;
  }
  // The first frame after the last step.
  clearEnterFrame();
  motion_ = false;
  auto& r = collectionRoot(*this);
  r.stage_quality = "best";
  speed = speed_org;
  savePages();
  if (auto* box = dynamic_cast<CapsuleBox*>(parent() ? parent()->child("box") : nullptr)) box->hamekomi_ok = true;
}

void PictureBook::daburi_org_F() {
  auto& r = collectionRoot(*this);
  // p_C_now brings its own "p": "pp" + "p3" gives the child name "ppp3".
  Clip* page = at("CCC").child("pp" + p_C_now);
  auto* bookPage = dynamic_cast<BookPage*>(page);
  if (!bookPage) return;
  const char* segment = daburi_state ? "off_click" : "on_click";
  int counters = 0;
  for (int n = bookPage->i_kara; n <= bookPage->i_made; ++n) {
    Clip* picture = bookPage->child("p" + std::to_string(n));
    if (!picture || picture->currentLabel() == "stay") continue;
    if (Clip* counter = picture->child("daburi")) {
      counter->gotoAndPlay(segment);
      ++counters;
    }
  }
  if (!daburi_state) {
    // With no counter started the state stays off, so the next press tries "on_click" again.
    if (counters > 0) {
      r.se_F("egg_go");
      daburi_state = true;
    }
  } else {
    daburi_state = false;
    if (counters > 0) r.se_F("f_push");
  }
}

}  // namespace velk
