// The inquiry screen (footer instance `toiawase`): 1 first cue; 2 "stay"
// (closed); 13 "on" (open: `ok_btn` opens the portal's inquiry form with the
// device details, `cancel_btn` and `close_btn` close it). Its caption
// `caption` shows the Japanese or the English text.
#pragma once

#include "runtime/clip.h"

namespace velk {

class InquiryScreen : public Clip {
 public:
  static constexpr int kStay = 2, kOn = 13;
  InquiryScreen();

 protected:
  void cue(int frame) override;

 private:
  void close(bool sent);
};

// 1 first cue; 2 "ja"; 3 "en".
class InquiryCaption : public Clip {
 public:
  InquiryCaption();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
