// The game in a window: SDL2 for the window, input and the frame pacing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/geometry.h"

namespace velk {

class Stage;
class Clip;

struct WindowOptions {
  std::string title = "VELK RPG Σ";
  int width = 0, height = 0;  // 0: fit the display
  bool trace = false;
  // Typing into a text field of the game: while wantsText() holds, typed
  // characters go to typeText and Backspace to eraseText.
  std::function<bool()> wantsText;
  std::function<void(const char* utf8)> typeText;
  std::function<void()> eraseText;
  // The letterbox bands (stage pixels) the game put its edge clips in; kept
  // in view whatever shape the window takes later.
  std::function<Point()> bands;
  // Called after every tick, once its frame is on screen.
  std::function<void()> afterTick;
};

// F11 and Alt+Enter switch between the window and full screen (the desktop's
// own mode: the picture is letterboxed and drawn at the display's pixels).

//
// Opens the window, then installs the root that makeRoot builds for the
// window's size in pixels, and runs the stage in real time until the window
// closes or quit is asked for. Returns the process exit status.
int runWindow(Stage& stage, const WindowOptions& opts,
              const std::function<std::unique_ptr<Clip>(double screenW, double screenH)>& makeRoot,
              const std::function<bool()>& quitRequested);

}  // namespace velk
