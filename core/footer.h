// The footer (root instance `footer`) as far as the root's stages need it:
// stand-ins, named as the real clips, with the labels the curtain, the back
// key and the coin display send them to. The footer's own work (mode switch,
// skip, retry, the other-menu list, how-to, the hosted panels) fills them in.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "runtime/clip.h"

namespace velk {

class Footer : public Clip {
 public:
  Footer();

 protected:
  void cue(int frame) override;
};

// A clip that only has labels: it rests where it is sent.
class LabelStandIn : public Clip {
 protected:
  LabelStandIn(int frames, std::initializer_list<std::pair<const char*, int>> labels, const char* look);
  void cue(int frame) override;
};

class ModeButton : public LabelStandIn {
 public:
  ModeButton();
};

class SkipButton : public LabelStandIn {
 public:
  SkipButton();
};

class RetryButton : public LabelStandIn {
 public:
  RetryButton();
};

class HowToPanel : public LabelStandIn {
 public:
  HowToPanel();
};

// The other-menu button: "stay" (frame 1, closed), "off" (6, hidden during
// stage transitions), "oshikomi" (12, the list open).
class OtherMenuButton : public Clip {
 public:
  OtherMenuButton();
  // Closes the list (its close buttons, and the back key in state "sonota").
  void click_close_F();

 protected:
  void cue(int frame) override;
};

// The capsule screen `gacha_all`: "stay", "on" (11), "off" (19).
class CapsuleScreen : public Clip {
 public:
  CapsuleScreen();

 protected:
  void cue(int frame) override;
};

// A panel hosted by the footer that opens over the other-menu list and
// returns to it ("sonota") through its close button `close_btn`.
class HostedPanel : public Clip {
 protected:
  HostedPanel(const char* look, std::string openState);
  void cue(int frame) override;

 private:
  std::string openState_;
};

// The inquiry panel `toiawase`: "stay", "on".
class InquiryPanel : public HostedPanel {
 public:
  InquiryPanel();
};

// The data-transfer panel `hikitsugi`: "stay", "on", "page2" (its second page).
class DataTransferPanel : public HostedPanel {
 public:
  DataTransferPanel();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
