// The root's dialogs: ExitDialog (`exit_dialog`), ReturnToTitleDialog
// (`title_dialog`) and MessageDialog (`error_dialog`, `ok_dialog`).
// Frames: 1 first cue; 2 "stay"; 7 "on" (arms the buttons). They show and
// take taps only while open; their buttons exist on the open frame alone.
#pragma once

#include "runtime/clip.h"

namespace velk {

class TwoChoiceDialog : public Clip {
 public:
  static constexpr int kOn = 7;

 protected:
  TwoChoiceDialog(const char* look, int frames);
  void shown(bool on);
  void arm();
  void release();
  void closeToStay();  // "f_push"; back to "stay"
  virtual void onOk() = 0;
};

class ExitDialog : public TwoChoiceDialog {
 public:
  ExitDialog();

 protected:
  void cue(int frame) override;
  void onOk() override;
};

// Frame 8 "ok": where the OK button leaves it while the curtain takes the
// game back to the title (it does not touch the screen state there).
class ReturnToTitleDialog : public TwoChoiceDialog {
 public:
  static constexpr int kOk = 8;
  ReturnToTitleDialog();

 protected:
  void cue(int frame) override;
  void onOk() override;
};

// A message with an OK and a close button; callers set `error_txt` and send
// it to "on" (frame 15, which arms the buttons).
class MessageDialog : public Clip {
 public:
  static constexpr int kOn = 15;
  MessageDialog();

 protected:
  void cue(int frame) override;

 private:
  void release();
};

}  // namespace velk
