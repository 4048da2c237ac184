/*
 * Holds the rules and root operations shared by the capsule draw and the picture book. Names such
 * as "p17" become numbers, and numbers lead to pages and draw counts. The root operations use
 * these to set a picture's first look, open hints and finish a pop-in, reaching the screen's parts
 * by their path under the footer.
 */
#include "collection/capsule_state.h"

#include <algorithm>
#include <charconv>

#include "collection/capsule_box.h"
#include "collection/collection_root.h"
#include "collection/picture_book.h"
#include "collection/picture_book_picture.h"
#include "runtime/stage.h"

namespace velk {

namespace {

constexpr const char* kScreen = "footer.gacha_all";

}  // namespace

// Only the plain spelling passes: "p0" and "p07" fail on the zero, "p5x" on the unread tail, "p-5"
// and "p101" on the range.
int pictureNumber(std::string_view name) {
  if (name.size() < 2 || name.size() > 4 || name[0] != 'p' || name[1] == '0') return 0;
  int n = 0;
  auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
  if (ec != std::errc() || end != name.data() + name.size() || n < 1 || n > 100) return 0;
  return n;
}

// Both ends of a range belong to the page: 28 and 40 are on page 3, 41 is on page 4.
int pageOfPicture(int n) {
  for (int k = 0; k < 7; ++k)
    if (n >= kPageRanges[k].i_kara && n <= kPageRanges[k].i_made) return k + 1;
  return 0;
}

bool isSidePathPicture(std::string_view name) {
  return std::find(std::begin(kSidePathPictures), std::end(kSidePathPictures), name) != std::end(kSidePathPictures);
}

// Pictures count from 1 and the list from 0, so picture 1 is in slot 0.
int CollectionRoot::getCount(int n) const {
  if (n < 1 || static_cast<size_t>(n) > local_getArr.size()) return 0;
  return static_cast<int>(local_getArr[n - 1]);
}

void CollectionRoot::gacha_fps_on_F() { set_fps_org_F(CoreState::fps_secret); }

void CollectionRoot::gacha_fps_off_F() {
  set_fps_org_F(mode_i == GameMode::tsuujou ? CoreState::fps_normal : CoreState::fps_secret);
}

void CollectionRoot::wakimichi_check_F() {
  int unseen = 0;
  // Without a store every scene counts as unseen, which gives 8.
  for (const char* name : kSidePathPictures)
    if (!S_iroiro || !S_iroiro->getBool(std::string("waki_") + name)) ++unseen;
  wakimichi_nokori = unseen;
}

void CollectionRoot::get_hantei_F(const std::string& name, PictureClip& clip) {
  clip.gotoAndStop(getCount(pictureNumber(name)) == 0 ? "stay" : "on");
  if (!clip.wakimichi_on) {
    clip.mouseEnabled = false;
    clip.mouseChildren = false;
  }
}

void CollectionRoot::G_panel_F(Clip& clip) {
  G_panel_MC = clip.handle();
  clip.gotoAndStop("non");
}

void CollectionRoot::saido0_F(Clip& clip, double level) {
  // Each of red, green and blue becomes a third of their sum plus 100 x level:
  // grey, and darker for a negative level.
  clip.grey = 1;
  if (auto* picture = dynamic_cast<PictureClip*>(&clip)) {
    picture->saido = level;
    // The shadow stands for the darkening: level -0.51 gives alpha 51 / 255 = 0.2, and a level of
    // 0 or above gives 0.
    if (Clip* kage = picture->child("kage")) kage->alpha = std::clamp(-level * 100 / 255, 0.0, 1.0);
  }
}

void CollectionRoot::hint_F(Clip& tapped) {
  auto* book = dynamic_cast<PictureBook*>(clip().find(std::string(kScreen) + ".page"));
  // Taps are dropped while a draw runs or the pages move; a missing book does not block the hint.
  if (gacha_chu || (book && (book->swipe_chu || book->scroll_chu))) return;
  se_F("egg_go");
  clip().at(std::string(kScreen) + ".hint_w").gotoAndStop(tapped.name());
}

void CollectionRoot::hamekomi_owari_F() {
  clip().at(std::string(kScreen) + ".box").gotoAndPlay("owari");
  if (auto* book = dynamic_cast<PictureBook*>(clip().find(std::string(kScreen) + ".page"))) book->armInput();
}

}  // namespace velk
