// The transfer screen `hikitsugi` of the footer: hands this device's save data
// over to another device. "stay" (closed), "on" (first confirmation), "on2"
// (second confirmation, which sends the queued orders and then the game
// state), "on3" (the transfer code and password; the local data has been
// reset). `close_btn` takes no taps: the back key closes the screen at "on".
#pragma once

#include <string>

#include "runtime/clip.h"

namespace velk {

class TransferScreen : public Clip {
 public:
  TransferScreen();
  static constexpr int kStay = 2, kOn = 13, kOn2 = 20, kOn3 = 29;
  // Back to "stay" and the other menu.
  void close_F();

 protected:
  void cue(int frame) override;

 private:
  void sendOrdersOrState();
  void uploadState();
  bool busy_ = false;  // a request of the screen is under way
  std::string transferCode_, transferPass_;  // what "on3" shows
};

}  // namespace velk
