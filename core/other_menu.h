// The other menu: the footer's button `sonota` and the list of entries it
// opens (review, ranking, achievements, capsule draw, terms of use, inquiry,
// data transfer and receiving transferred data, the three links, how to
// play), with the promotion of the
// makers' sibling game.
#pragma once

#include <string>

#include "runtime/clip.h"

namespace velk {

// The other-menu button `sonota`: "stay" (frame 1, closed; `sonota_btn`),
// "off" (6, hidden during stage transitions), "oshikomi" (12, pressed: the
// list `list` shows; `sonota_btn_push` and the list's `close_btn` close it).
class OtherMenuButton : public Clip {
 public:
  OtherMenuButton();
  static constexpr int kStay = 1, kOff = 6, kOshikomi = 12;
  // Closes the list (its close buttons, and the back key in state "sonota").
  void click_close_F();

 protected:
  void cue(int frame) override;
};

// The list of entries; its first cue listens on every entry.
class OtherMenuList : public Clip {
 public:
  OtherMenuList();

 protected:
  void cue(int frame) override;
};

// The how-to entry `how_to` of the list: "on" (1) in the normal stage, where
// it opens the how-to overlay; "off" (2) elsewhere, offering nothing.
class HowToButton : public Clip {
 public:
  HowToButton();

 protected:
  void cue(int frame) override;
};

// The promotion of the makers' sibling game: `panel_btn` opens its store
// page in the player's language.
class SiblingGameButton : public Clip {
 public:
  SiblingGameButton();
  // The address its button opens (taken on its first cue).
  const std::string& url() const { return url_; }

 protected:
  void cue(int frame) override;

 private:
  std::string url_;
};

}  // namespace velk
