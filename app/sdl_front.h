// The game in a window: SDL2 for the window, input and the frame pacing.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace velk {

class Stage;

struct WindowOptions {
  std::string title = "VELK RPG Σ";
  int width = 0, height = 0;  // 0: fit the display
  bool trace = false;
};

// Runs the stage in real time until the window closes or quit is asked for.
// Returns the process exit status.
int runWindow(Stage& stage, const WindowOptions& opts, const std::function<bool()>& quitRequested);

}  // namespace velk
