// velk: the game in a window.
#include <SDL.h>

#include <iostream>
#include <string>

#include "app/sdl_audio.h"
#include "app/sdl_front.h"
#include "core/game_root.h"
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

  std::string audioError;
  std::unique_ptr<velk::SdlAudio> audio = velk::openGameAudio(&audioError);
  if (!audio) std::cerr << "velk: no sound: " << audioError << '\n';

  bool quit = false;
  auto makeRoot = [&](double w, double h) {
    velk::GameEnv env;
    env.dataDir = dataDir;
    env.f_ww = w;
    env.f_hh = h;
    env.audio = audio.get();
    env.quit = [&quit] { quit = true; };
    env.openUrl = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
    return std::make_unique<velk::GameRoot>(std::move(env));
  };
  int status = velk::runWindow(stage, win, makeRoot, [&quit] { return quit; });
  stage.setRoot(std::make_unique<velk::Clip>(1));  // the game ends before its audio
  audio.reset();
  SDL_Quit();
  return status;
}
