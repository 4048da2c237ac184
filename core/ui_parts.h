// Small building blocks: a plain button and a plain text field, neither with
// cues of its own, so a parent may address them from its first cue.
#pragma once

#include <string>

#include "runtime/clip.h"

namespace velk {

class Button : public Clip {
 public:
  explicit Button(std::string look = {}, Rect hit = {-40, -20, 80, 40}) : Clip(1) {
    setLook(std::move(look));
    setHitArea(hit);
  }
};

class PlainText : public TextField {
 public:
  PlainText(std::string text = {}, double size = 20, uint32_t argb = 0xff000000,
            Align align = Align::Left)
      : TextField(std::move(text), size) {
    color = argb;
    this->align = align;
  }
};

// Runs the handler a button is listening with, as a tap on it would. False
// when it is not listening.
inline bool pressButton(Clip& button) {
  if (!button.listening()) return false;
  auto fn = button.tapHandler();
  fn();
  return true;
}

}  // namespace velk
