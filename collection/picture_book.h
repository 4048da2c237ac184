// The picture book: seven pages round a ring, turned by swipes or by the
// automatic scroll of a draw, with the duplicate view of the shown page.
#pragma once

#include <string>

#include "runtime/clip.h"

namespace velk {

// A page `P1`..`P7`: its pictures "p" + number, i_kara..i_made. Ignores taps
// itself.
class BookPage : public Clip {
 public:
  explicit BookPage(int page);
  int page() const { return page_; }
  int i_kara, i_made;

 private:
  int page_;
};

class P1 : public BookPage { public: P1() : BookPage(1) {} };
class P2 : public BookPage { public: P2() : BookPage(2) {} };
class P3 : public BookPage { public: P3() : BookPage(3) {} };
class P4 : public BookPage { public: P4() : BookPage(4) {} };
class P5 : public BookPage { public: P5() : BookPage(5) {} };
class P6 : public BookPage { public: P6() : BookPage(6) {} };
class P7 : public BookPage { public: P7() : BookPage(7) {} };

// Holds one page: frames "p1".."p7", the frame labelled "pK" holding page K
// as "ppp" + K. `CCC` shows the book's current page, `LLL` and `RRR` the
// pages to the left and right (hidden) from their first frame on.
class PageHolder : public Clip {
 public:
  PageHolder();

 protected:
  void cue(int frame) override;
};

// The book (`page` of the capsule screen). Frames: 1 first cue; 2 "stay";
// 7 "on" (the holders are present on "on", so each opening builds the pages
// afresh). Children: the holders, the duplicate button `daburi_btn`.
class PictureBook : public Clip {
 public:
  static constexpr int kFrames = 7;
  static constexpr double speed_org = 190;
  static constexpr double speed_k = 0.7;
  static constexpr double kScrollSpeed = 167;  // ceil(500 / 3): three frames a page
  PictureBook();

  std::string p_C_now = "p1", p_L_now = "p7", p_R_now = "p2";
  double pX_C_org = 0, pX_L_org = -500, pX_R_org = 500;
  double speed = speed_org;
  bool swipe_chu = false, scroll_chu = false;
  int houkou_now = 1;  // 1: to the lower page, -1: to the higher page
  bool daburi_state = false;
  int kataban = 0;
  int p_max = 7;

  // The automatic scroll to page k, the shorter way round.
  void scroll_F(int k);
  // Toggles the duplicate view of the shown page.
  void daburi_org_F();
  // Swipes and the duplicate button.
  void armInput();
  void disarmInput();
  // A horizontal swipe with offset 1 (finger to the right) or -1.
  void swipe_F(int offset);
  // The current page's number (1..7).
  int currentPage() const;

 protected:
  void cue(int frame) override;

 private:
  void readPages();
  void savePages();
  void rotate(int direction);
  void showCurrent();
  void startMove(int direction, double startSpeed);
  void swipeFrame();
  void scrollFrame();
  void endMotion();
  bool scrollLast_ = false;
  bool motion_ = false;  // a page move or its closing frame is still to come
};

}  // namespace velk
