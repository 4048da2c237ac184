// velk: the game in a window.
#include <cstring>
#include <iostream>
#include <string>

#include "app/sdl_front.h"
#include "app/test_scene.h"
#include "runtime/stage.h"

namespace {

const char* kUsage =
    "usage: velk [--data-dir DIR] [--trace]\n"
    "\n"
    "  --data-dir DIR   where the save data lives (default ~/.local/share/velk)\n"
    "  --trace          print the debug trace to stderr\n"
    "\n"
    "Mouse or touch to tap; Esc or Backspace is the back key.\n";

}  // namespace

int main(int argc, char** argv) {
  velk::WindowOptions win;
  std::string dataDir;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--trace") {
      win.trace = true;
    } else if (a == "--data-dir" && i + 1 < argc) {
      dataDir = argv[++i];
    } else {
      std::cerr << "velk: unknown argument " << a << "\n\n" << kUsage;
      return 2;
    }
  }
  velk::Stage stage(velk::StageOptions{.virtualClock = false});
  if (win.trace) stage.diagnostics().setSink([](std::string_view l) { std::cerr << l << '\n'; });
  stage.setRoot(std::make_unique<velk::TestScene>());
  return velk::runWindow(stage, win, nullptr);
}
