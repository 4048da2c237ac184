#include "online/comm_indicator.h"

#include "online/online_root.h"

namespace velk {

namespace {

constexpr const char* kCloseButton = "footer.hikitsugi.close_btn";

}  // namespace

CommIndicator::CommIndicator() : Clip(kFrames) {
  setLook("tsuushin_chu");
  label("on", kOn);
  label("on_normal", kOnNormal);
  label("off", kOff);
  label("on_game_finish", kOnGameFinish);
  mouseEnabled = false;
  mouseChildren = false;
}

void CommIndicator::cue(int frame) {
  OnlineRoot& r = onlineRoot(*this);
  switch (frame) {
    case 1:
      y += r.kakushukuSlideY;
      gotoAndStop("off");
      break;
    case kDim:
      if (Clip* close = r.clip().find(kCloseButton)) close->alpha = 0.5;
      break;
    case kDecide:
      if (r.tsuushin_game_finish) {
        r.tsuushin_game_finish = false;
        gotoAndPlay("on_game_finish");
      } else {
        gotoAndStop("on_normal");
      }
      break;
    case kOff:
      if (Clip* close = r.clip().find(kCloseButton)) close->alpha = 0;
      hold();
      break;
    case kFrames:
      hold();
      break;
    default: noCue();
  }
}

}  // namespace velk
