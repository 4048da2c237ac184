// velk: the game in a window.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/sdl_audio.h"
#include "app/sdl_clipboard.h"
#include "app/sdl_front.h"
#include "core/game_root.h"
#include "online/download_screen.h"
#include "online/online_services.h"
#include "platform/desktop_sharing.h"
#include "platform/score_panel.h"
#include "runtime/store.h"
#include "runtime/stage.h"

namespace {

const char* kUsage =
    "usage: velk [--data-dir DIR] [--server URL] [--trace]\n"
    "\n"
    "  --data-dir DIR   where the save data lives (default ~/.local/share/velk)\n"
    "  --server URL     the game server, e.g. http://127.0.0.1:8080 (default: the\n"
    "                   data folder's server.json, else $VELK_SERVER, else\n"
    "                   http://127.0.0.1:8080)\n"
    "  --trace          print the debug trace to stderr\n"
    "\n"
    "Mouse or touch to tap; Esc or Backspace is the back key.\n";

}  // namespace

int main(int argc, char** argv) {
  velk::WindowOptions win;
  std::string dataDir;
  std::optional<std::string> server;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--trace") {
      win.trace = true;
    } else if (a == "--data-dir" && i + 1 < argc) {
      dataDir = argv[++i];
    } else if (a == "--server" && i + 1 < argc) {
      server = argv[++i];
      velk::ServerConfig check;
      if (auto e = velk::applyServerUrl(check, *server)) {
        std::cerr << "velk: " << *e << "\n\n" << kUsage;
        return 2;
      }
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

  std::vector<std::string> problems;
  velk::ServerConfig serverConfig = velk::loadServerConfig(
      dataDir.empty() ? velk::defaultDataDir() : std::filesystem::path(dataDir),
      std::getenv(velk::kServerEnvVariable), server, &problems);
  for (const auto& p : problems) std::cerr << "velk: " << p << '\n';
  std::unique_ptr<velk::OnlineServices> online;

  // A share writes its picture and message to the shares folder of the data
  // directory and puts the message on the clipboard.
  velk::SdlClipboard clipboard;
  std::unique_ptr<velk::DesktopSharing> sharing;

  bool quit = false;
  auto makeRoot = [&](double w, double h) {
    velk::GameEnv env;
    env.dataDir = dataDir;
    env.f_ww = w;
    env.f_hh = h;
    env.audio = audio.get();
    env.quit = [&quit] { quit = true; };
    env.openUrl = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
    auto root = std::make_unique<velk::GameRoot>(std::move(env));
    online = std::make_unique<velk::OnlineServices>(*root, serverConfig);
    velk::GameRoot* r = root.get();
    sharing = std::make_unique<velk::DesktopSharing>(
        (dataDir.empty() ? velk::defaultDataDir() : std::filesystem::path(dataDir)) / "shares", &clipboard,
        [r](const std::string& text) { velk::showShareNotice(*r, text); });
    root->setSharing(sharing.get());
    return root;
  };
  auto gameRoot = [&stage]() -> velk::GameRoot* { return dynamic_cast<velk::GameRoot*>(stage.root()); };
  win.wantsText = [gameRoot] { return gameRoot() && velk::wantsText(*gameRoot()); };
  win.typeText = [gameRoot](const char* t) { if (gameRoot()) velk::typeText(*gameRoot(), t); };
  win.eraseText = [gameRoot] { if (gameRoot()) velk::eraseText(*gameRoot()); };
  int status = velk::runWindow(stage, win, makeRoot, [&quit] { return quit; });
  stage.setRoot(std::make_unique<velk::Clip>(1));  // the game ends before its audio
  online.reset();
  audio.reset();
  SDL_Quit();
  return status;
}
