/*
 * Plays the opening of a capsule as a frame-driven clip: cue() acts on fixed frames, drawing a
 * picture at 52, checking the book's page at 63, waiting at 73 until that page is shown, and
 * recording the result at 79. The draw is kept in choice_ between choose() and book(), so the
 * first must run before the second, and the lists it was drawn from must not change in between.
 * Counts, lists and score live in the collection root, which is shared with the machine and the
 * book, and are saved to its store as they change.
 */
#include "collection/capsule_box.h"

#include <algorithm>

#include "collection/capsule_machine.h"
#include "collection/collection_root.h"
#include "collection/picture_book.h"
#include "collection/picture_book_effects.h"
#include "collection/picture_book_picture.h"
#include "runtime/stage.h"

namespace velk {

// --- PictureHolder ------------------------------------------------------------------

PictureHolder::PictureHolder() : Clip(100) {
  // The labels mark where each page's pictures begin, so with the holder stopped on frame n,
  // currentLabel() names the page of picture n. CapsuleBox reads it that way at frame 63.
  for (int k = 1; k <= 7; ++k) label("p" + std::to_string(k), kPageRanges[k - 1].i_kara);
  mouseEnabled = false;
  mouseChildren = false;
  for (int n = 1; n <= 100; ++n) {
    std::string name = "p" + std::to_string(n);
    // Picture n exists on frame n alone, so stopping on a frame shows exactly one picture.
    if (isSidePathPicture(name)) place<SidePathPictureClip>(name, n, n);
    else place<PictureClip>(name, n, n);
  }
}

void PictureHolder::cue(int frame) {
  if (frame == 1) hold();
  else noCue();
}

// --- CapsuleBox -------------------------------------------------------------------------

CapsuleBox::CapsuleBox() : Clip(kFrames) {
  setLook("capsule.box");
  label("toziru", 1);
  label("open", 2);
  label("hamekomi_on", 74);
  label("owari", 81);
  mouseEnabled = false;
  mouseChildren = false;
  place<PictureHolder>("panel", 1, kFrames, At{0, -6, 1.6, 1.6});
  place<SpinDecoration>("kira", 52, 66);
  place<PuffSpawner>("basun", 52, 52, At{}, PuffSpawner::Kind::Basun2_1);
}

void CapsuleBox::choose() {
  auto& r = collectionRoot(*this);
  Random& random = stage()->random();
  choice_ = {};
  // The first pool is used until it is empty, and only then the unlocked pictures. The index is
  // the random number times the size, rounded down: 0.5 over five names gives 2.
  if (!r.local_normal_saishoArr_mada.empty()) {
    choice_.index = static_cast<size_t>(random.next() * r.local_normal_saishoArr_mada.size());
    choice_.name = r.local_normal_saishoArr_mada[choice_.index];
    choice_.fromFirstPool = true;
  } else {
    // Values 1 to 3 draw from the undrawn list, 0 from all unlocked pictures, so a repeat can come
    // up while new ones remain. When the undrawn list is empty, the full list serves for any
    // value.
    const int r4 = static_cast<int>(random.next() * 4);
    const TextList& from = r4 != 0 && !r.local_kaihouArr_mada.empty() ? r.local_kaihouArr_mada : r.local_kaihouArr;
    if (!from.empty()) {
      choice_.index = static_cast<size_t>(random.next() * from.size());
      choice_.name = from[choice_.index];
    }
  }
  // Also catches the case where all lists were empty and the name stayed blank. After this the
  // number is at least 1, which book() needs for its n - 1 index; clearing the flag keeps book()
  // from erasing a first-pool entry by index.
  if (pictureNumber(choice_.name) == 0) {
    stage()->diagnostics().trace("capsule draw: \"" + choice_.name +
                                 "\" is not a picture of the collection; p1 is drawn instead");
    choice_.name = "p1";
    choice_.fromFirstPool = false;
  }
}

void CapsuleBox::book() {
  auto& r = collectionRoot(*this);
  Store* s = r.S_iroiro;
  const int n = pictureNumber(choice_.name);

  // 1. The picture pops into its place on the shown page.
  const std::string pagePath = "page.CCC.pp" + panel_label + "." + choice_.name;
  // For example, label "p2" and picture "p17" give the path page.CCC.ppp2.p17.
  if (parent()) parent()->at(pagePath).gotoAndPlay("hamekomi");

  // 2-4. A new picture, the score, the whole collection.
  const bool isNew = r.getCount(n) == 0;
  // Whether the picture is new was read before its count goes up in step 6; afterwards every
  // picture would look already owned.
  if (isNew && r.local_G_get_i < 100) {
    ++r.local_G_get_i;
    r.save_F(s, "G_get_i", int64_t{r.local_G_get_i});
  }
  r.addScore(isNew ? r.scoreNewGacha : r.scoreSpentGacha);
  if (r.local_G_get_i == 100 && r.cong_lvl() != 3) {
    r.addScore(r.scoreCong_gacha);
    r.save_F(s, "cong_lvl", int64_t{3});
  }

  // 5. The draw's coin.
  r.coin_zou_F(-1);

  // 6. The count.
  if (r.local_getArr.size() < 100) r.local_getArr.resize(100, 0);
  // The count stops at kCountMax, and then nothing is saved.
  if (r.local_getArr[n - 1] < r.kCountMax) {
    ++r.local_getArr[n - 1];
    r.save_F(s, "get_arr", r.local_getArr);
  }

  // 7-8. Off the undrawn lists.
  if (choice_.fromFirstPool && choice_.index < r.local_normal_saishoArr_mada.size()) {
    r.local_normal_saishoArr_mada.erase(r.local_normal_saishoArr_mada.begin() +
                                        static_cast<std::ptrdiff_t>(choice_.index));
    r.save_F(s, "normal_saishoArr_mada", r.local_normal_saishoArr_mada);
  }
  // Erased by name, whichever list it was drawn from; for a repeat there is nothing to erase.
  std::erase(r.local_kaihouArr_mada, choice_.name);
  r.save_F(s, "kaihouArr_mada", r.local_kaihouArr_mada);

  // 9. The machine shows the new total.
  if (parent()) {
    Clip& machine = parent()->at("gacha");
    if (auto* t = machine.atAs<TextField>("get_i")) t->text = std::to_string(r.local_G_get_i);
    if (auto* backdrop = machine.atAs<CapsuleBackdrop>("haikei")) backdrop->enterState(r);
  }

  // 10. Tiers opened by the draws themselves.
  if (!s->getBool("normal1Arr_kaihou") && s->getTextList("normal_saishoArr_mada").empty()) {
    // The condition reads the stored first pool, not the local one, so this step must come after
    // the save in step 7.
    r.kaihou_F("local_normal1Arr");
  } else if (r.local_kaihouArr_mada.empty()) {
    // With the undrawn list used up, the next closed tier opens: at level 0 a normal one, at level
    // 1 a secret one, provided the first secret tier is open. Other levels open nothing.
    const int cong = r.cong_lvl();
    if (cong == 0) {
      r.kaihou_F(s->getBool("normal1Arr_kaihou") ? "local_normal2Arr" : "local_normal1Arr");
    } else if (cong == 1 && s->getBool("secret_saishoArr_kaihou")) {
      r.kaihou_F(s->getBool("secret1Arr_kaihou") ? "local_secret2Arr" : "local_secret1Arr");
    }
  }
}

void CapsuleBox::cue(int frame) {
  auto& r = collectionRoot(*this);
  switch (frame) {
    case 1:
      hamekomi_ok = false;
      hold();
      break;
    case 25:
      r.se_F("coin_in");
      r.game_joutai = GameJoutai::gacha_now;
      break;
    case 31:
      r.se_F("gacha1");
      break;
    case 41:
      r.se_F("gacha2");
      break;
    case 52:
      r.se_F("takara_open");
      choose();
      r.panel_Num = pictureNumber(choice_.name);
      at("panel").gotoAndStop(r.panel_Num);
      break;
    case 63: {
      panel_label = std::string(at("panel").currentLabel());
      r.panel_label = panel_label;
      if (Clip* shown = r.G_panel_MC.get()) shown->gotoAndStop("on");
      else stage()->diagnostics().trace("capsule box: no picture in the box to show");
      auto* book = dynamic_cast<PictureBook*>(parent() ? parent()->child("page") : nullptr);
      const std::string stored = r.S_iroiro ? r.S_iroiro->getText("G_page_C", "p1") : std::string("p1");
      // If another page is showing, the book is told to scroll and hamekomi_ok stays false, which
      // makes frame 73 wait. Without a book it is set at once, or the box would wait forever.
      if (stored != panel_label && book) book->scroll_F(pictureNumber(panel_label));
      else hamekomi_ok = true;
      break;
    }
    case 64:
      r.se_F("tenmetsu_on");
      r.stage_quality = "best";
      break;
    case 71:
      r.se_F("tenmetsu_off");
      break;
    case 72:
      // Frame 73 steps back to this one, and play() sends the box on again, so the two alternate
      // while it waits.
      play();
      break;
    case 73:
      if (hamekomi_ok) {
        hamekomi_ok = false;
        gotoAndPlay("hamekomi_on");
      } else {
        prevFrame();  // waits here until the book shows the page
      }
      break;
    case 74:
      if (Clip* shown = r.G_panel_MC.get()) shown->gotoAndPlay("kurun");
      break;
    case 79:
      book();
      break;
    case 80:
      r.se_F("egg_go");
      hold();
      break;
    case 94:
      if (parent()) parent()->at("gacha").gotoAndStop("on");
      r.gacha_chu = false;
      r.tweet_on_F("hikaeme");
      // Returning to frame 1 also clears hamekomi_ok for the next capsule.
      gotoAndStop("toziru");
      r.game_joutai = GameJoutai::gacha;
      break;
    default: noCue();
  }
}

}  // namespace velk
