// The capsule draw and the picture book on the root: the drawn picture and
// the rendering quality. The operations the capsule screen, the book's
// pictures, counters and puffs call are the collection's view's
// (collection/collection_root.h).
#pragma once

#include <string>
#include <string_view>

#include "runtime/clip.h"

namespace velk {

// The picture book's pages: page K holds pictures i_kara .. i_made.
struct PageRange {
  int i_kara, i_made;
};
inline constexpr PageRange kPageRanges[7] = {{1, 11}, {12, 27}, {28, 40}, {41, 54},
                                             {55, 70}, {71, 86}, {87, 100}};
// The page (1..7) that holds picture n (1..100); 0 for anything else.
int pageOfPicture(int n);
// "p17" -> 17; 0 for a name that is not p1..p100.
int pictureNumber(std::string_view name);

// The eight side-path pictures and the store key each waits for.
inline constexpr const char* kSidePathPictures[8] = {"p23", "p40", "p20", "p30", "p51", "p52", "p58", "p59"};
bool isSidePathPicture(std::string_view name);

struct CapsuleState {
  static constexpr long long scoreNewGacha = 10;
  static constexpr long long scoreSpentGacha = 5;
  static constexpr long long scoreCong_gacha = 100000000;
  static constexpr int G_p_max = 7;
  static constexpr int kCountMax = 101;  // a picture's count stops here

  int panel_Num = 0;          // number of the drawn picture
  std::string panel_label;    // its page label, "p1".."p7"
  ClipHandle G_panel_MC;      // the picture shown inside the capsule box
  // The stage's rendering quality: "best", or "autolow" while pages move.
  std::string stage_quality = "best";
};

}  // namespace velk
