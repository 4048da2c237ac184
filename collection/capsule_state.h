// The capsule draw and the picture book on the root: the drawn picture, the
// frame-rate switch while the capsule screen is open, the side-path count,
// and the operations the book's pictures, counters and puffs call.
#pragma once

#include <string>
#include <string_view>

#include "runtime/clip.h"

namespace velk {

class PictureClip;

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

  // The count of picture n (0 when never drawn, or n out of range).
  int getCount(int n) const;

  // fps_org = fps_i = the secret rate while the capsule screen is open; back
  // to the current stage's rate when it closes.
  void gacha_fps_on_F();
  void gacha_fps_off_F();
  // wakimichi_nokori = how many side-path scenes are still unseen.
  void wakimichi_check_F();
  // The machine's close button: the world and the panel bar come back and
  // the capsule screen closes.
  void gacha_close_F();

  // A book picture's first look: "stay" when never drawn, else "on"; it
  // ignores taps unless it carries a working hint.
  void get_hantei_F(const std::string& name, PictureClip& clip);
  // The picture inside the capsule box: remembered and hidden.
  void G_panel_F(Clip& clip);
  // The grey filter, darkened by 100 x level on the 0..255 scale.
  void saido0_F(Clip& clip, double level);
  // A hint button's tap: the hint window shows that picture's hint.
  void hint_F(Clip& tapped);
  // The end of a pop-in: the capsule box closes, the book takes swipes and
  // the duplicate button again.
  void hamekomi_owari_F();

  // Puffs on top of the root at a root point.
  void dupli_basun(double x, double y);
  void dupli_basun1_2(double x, double y);
  void dupli_basun2_1(double x, double y);
  void dupli_basun2_2(double x, double y);
};

}  // namespace velk
