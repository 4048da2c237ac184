// velk: the game in a window.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/sdl_audio.h"
#include "app/sdl_clipboard.h"
#include "app/sdl_front.h"
#include "game/game_root.h"
#include "desktop/cairo_screen_shot.h"
#include "desktop/curl_http_client.h"
#include "online/download_screen.h"
#include "game/online_services.h"
#include "platform/desktop_sharing.h"
#include "platform/score_panel.h"
#include "game/round_driver.h"
#include "round/level_marker.h"
#include "runtime/sqlite_store.h"
#include "runtime/stage.h"

namespace {

// The desktop's language: the user's first preferred locale ("ja_JP"),
// else the locale variables; "" when nothing names one.
std::string desktopLanguage() {
  // SDL ends its locale list with an entry whose language is null, so testing the first entry also
  // covers an empty list.
  std::string lang;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language) {
      lang = locales[0].language;
      if (locales[0].country) lang += std::string("_") + locales[0].country;
    }
    // The list is a single SDL allocation; lang has copied the strings by now.
    SDL_free(locales);
  }
  if (!lang.empty()) return lang;
  // LC_ALL comes first because it overrides the others. The value is returned whole, so a suffix
  // such as the one in "ja_JP.UTF-8" stays on.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "";
}

const char* kUsage =
    "usage: velk [--data-dir DIR] [--server URL] [--size WxH] [--trace]\n"
    "\n"
    "  --data-dir DIR   where the save data lives (default ~/.local/share/velk)\n"
    "  --server URL     the game server, e.g. http://127.0.0.1:8080 (default: the\n"
    "                   data folder's server.json, else $VELK_SERVER, else\n"
    "                   http://127.0.0.1:8080)\n"
    "  --size WxH       the window's size in screen points (default: fit the display)\n"
    "  --trace          print the debug trace to stderr\n"
    "\n"
    "Mouse or touch to tap; Esc or Backspace is the back key; F11 or Alt+Enter\n"
    "switches full screen.\n"
    "\n"
    "With VELK_REPORT=1 in the environment velk prints its start-up and frame\n"
    "figures to stderr: \"velk: report EVENT AT_MS\" with AT_MS the wall clock in\n"
    "milliseconds since 1970, for the events main, sounds-ready, window-open,\n"
    "first-frame, screen=STATE (the screen\n"
    "state changes), curtain-rest (the curtain opened), ending=NAME, reward and\n"
    "reward-ok (a coin reward panel opens; it waits on its OK button),\n"
    "level-up=CAPTION (an element's level-up badge stands), and every\n"
    "second fps=TICKS/RATE (ticks run per second over that second / the\n"
    "stage's rate; a fast-forward may run several ticks a picture).\n";

// What VELK_REPORT prints: moments of the start-up and the round, and the
// ticks run each second.
class Report {
 public:
  explicit Report(velk::Stage& stage) : stage_(stage) {}

  // Compares the game's state with what the previous call saw and prints the differences, so a
  // state that lasts many ticks gives one line. The clock is read once, so events found in the
  // same call carry the same time.
  void afterTick() {
    double now = epochMs();
    if (!firstFrame_) {
      firstFrame_ = true;
      line("first-frame", now);
      secondStart_ = now;
    }
    // Counts ticks since secondStart_. The window closes at the first tick 1000 ms or more after
    // it opened, so the count is divided by the real length: 21 ticks in 1050 ms print 20.0, not
    // 21.
    ++frames_;
    if (now - secondStart_ >= 1000) {
      char fps[48];
      std::snprintf(fps, sizeof fps, "fps=%.1f/%d", frames_ * 1000.0 / (now - secondStart_),
                    static_cast<int>(stage_.frameRate()));
      line(fps, now);
      frames_ = 0;
      secondStart_ = now;
    }
    // A missing root or one that is not a GameRoot ends the call here; the tick figures above need
    // no game.
    auto* root = dynamic_cast<velk::GameRoot*>(stage_.root());
    if (!root) return;
    // screen_ starts empty, so the first state seen is printed as well.
    if (toText(root->game_joutai) != screen_) {
      screen_ = toText(root->game_joutai);
      line("screen=" + screen_, now);
    }
    velk::Clip* maku = root->find("maku");
    bool rest = maku && maku->currentLabel() == "stay" && !maku->playing();
    // Prints on the change from moving to resting. A curtain that leaves "stay", or is gone,
    // clears the flag, and the next rest is reported again.
    if (rest && !curtainRest_) line("curtain-rest", now);
    curtainRest_ = rest;
    std::string ending = velk::endingOf(*root);
    if (ending != ending_ && !ending.empty()) line("ending=" + ending, now);
    // Stored even when empty: that is what lets the same ending be reported again in a later
    // round.
    ending_ = ending;
    // A reward panel opening, and waiting on its OK button.
    velk::Clip* reward = root->find("coin_get_panel");
    // Frame 0 stands for no panel. Once the panel has gone the remembered frame falls back to 0,
    // so a new panel reaching frame 3 counts as a change.
    int rewardFrame = reward ? reward->currentFrame() : 0;
    // A panel waiting on frame 35 keeps its frame number, so this test holds "reward-ok" to one
    // line per wait.
    if (rewardFrame != rewardFrame_) {
      if (rewardFrame == 3 || rewardFrame == 25) line("reward", now);
      if (rewardFrame == 35) line("reward-ok", now);
      rewardFrame_ = rewardFrame;
    }
    // An element's level-up badge standing at its full size.
    for (const auto& c : root->children())
      if (auto* fx = dynamic_cast<const velk::LevelUpEffect*>(c.get());
          fx && fx->element && fx->currentFrame() == 12 && fx->uid() != lastBadge_) {
        lastBadge_ = fx->uid();
        line("level-up=" + fx->caption(), now);
      }
  }

 // Static, like line(), because main() stamps and prints events outside afterTick(). The double
 // keeps fractions of a millisecond.
 static double epochMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
  }
  static void line(const std::string& event, double at) {
    std::fprintf(stderr, "velk: report %s %.1f\n", event.c_str(), at);
    std::fflush(stderr);
  }

 private:
  velk::Stage& stage_;
  bool firstFrame_ = false, curtainRest_ = false;
  std::string screen_, ending_;
  int rewardFrame_ = 0;
  uint64_t lastBadge_ = 0;
  int frames_ = 0;
  double secondStart_ = 0;
};

}  // namespace

// Parses the options, then builds what the game borrows (audio, clipboard, sharing, screen
// shooter) before runWindow() asks makeRoot for the game. The root receives raw pointers to these
// locals, so they must live until the root is replaced after the loop. Returns 0 after --help, 2
// on a bad argument, else the window loop's status.
int main(int argc, char** argv) {
  // Taken before anything else runs, but printed further down, once VELK_REPORT has been read.
  double mainAt = Report::epochMs();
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
    } else if (a == "--size" && i + 1 < argc) {
      int w = 0, h = 0;
      char end = 0;
      // The extra %c catches trailing text: "600x1000" converts two items and passes, "600x1000px"
      // converts three and "600" one, and both are refused.
      if (std::sscanf(argv[++i], "%dx%d%c", &w, &h, &end) != 2 || w < 120 || h < 200 || w > 16384 || h > 16384) {
        std::cerr << "velk: --size wants WxH, at least 120x200, e.g. 600x1000\n\n" << kUsage;
        return 2;
      }
      win.width = w;
      win.height = h;
    } else if (a == "--data-dir" && i + 1 < argc) {
      dataDir = argv[++i];
    } else if (a == "--server" && i + 1 < argc) {
      server = argv[++i];
      // The URL is tried on a throwaway config so that a bad one stops the program before a window
      // opens. The text itself goes to loadServerConfig() later.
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
  std::unique_ptr<Report> report;
  // Unset, empty and "0" all leave reporting off; report then stays null and win.afterTick unset.
  if (const char* v = std::getenv("VELK_REPORT"); v && *v && std::string(v) != "0") {
    report = std::make_unique<Report>(stage);
    Report::line("main", mainAt);
    win.afterTick = [&report] { report->afterTick(); };
  }

  std::string audioError;
  std::unique_ptr<velk::SdlAudio> audio = velk::openGameAudio(&audioError);
  // Missing sound does not stop the game: the root is then given a null audio pointer.
  if (!audio) std::cerr << "velk: no sound: " << audioError << '\n';
  if (report) Report::line("sounds-ready", Report::epochMs());

  // The resolved folder serves the server config and the save stores, while env.dataDir below gets
  // the option's text as typed, empty without --data-dir.
  const std::filesystem::path saveDir = dataDir.empty() ? velk::defaultDataDir() : std::filesystem::path(dataDir);
  std::vector<std::string> problems;
  velk::ServerConfig serverConfig =
      velk::loadServerConfig(saveDir, std::getenv(velk::kServerEnvVariable), server, &problems);
  // Problems with the configuration are printed and the start goes on with the config that was
  // returned.
  for (const auto& p : problems) std::cerr << "velk: " << p << '\n';
  // Declared out here, though filled in makeRoot, because it needs the finished root and has to
  // outlast that call. The same goes for sharing.
  std::unique_ptr<velk::OnlineServices> online;

  // A share writes its picture and message to the shares folder in the
  // user's pictures directory and puts the message on the clipboard.
  velk::SdlClipboard clipboard;
  std::unique_ptr<velk::DesktopSharing> sharing;
  velk::CairoScreenShooter shooter;

  bool quit = false;
  // Run by runWindow(), which passes the width and height the game is to start with. It captures
  // main's locals by reference, so it must not be kept beyond main.
  auto makeRoot = [&](double w, double h) {
    if (report) Report::line("window-open", Report::epochMs());
    velk::GameEnv env;
    env.dataDir = dataDir;
    env.stores = std::make_shared<velk::SqliteStoreOpener>(saveDir);
    env.f_ww = w;
    env.f_hh = h;
    env.systemLanguage = desktopLanguage();
    env.audio = audio.get();
    // Only raises the flag; the loop learns of it through the predicate given to runWindow(), so
    // the game is not torn down inside its own call.
    env.quit = [&quit] { quit = true; };
    env.openUrl = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
    auto root = std::make_unique<velk::GameRoot>(std::move(env));
    online = std::make_unique<velk::OnlineServices>(*root, serverConfig, std::make_unique<velk::CurlHttpClient>());
    // root is moved out on return, so the callback takes the plain address, which the move does
    // not change. It is good for as long as that root lives.
    velk::GameRoot* r = root.get();
    sharing = std::make_unique<velk::DesktopSharing>(
        velk::defaultSharesFolder(), &clipboard,
        [r](const std::string& text) { velk::showShareNotice(*r, text); });
    root->setSharing(sharing.get());
    root->setScreenShooter(&shooter);
    return root;
  };
  // Looks the root up afresh on each call, since the stage's root can be replaced. The result is
  // null when there is no root or it is another kind of clip, hence the checks in the hooks below.
  auto gameRoot = [&stage]() -> velk::GameRoot* { return dynamic_cast<velk::GameRoot*>(stage.root()); };
  win.wantsText = [gameRoot] { return gameRoot() && velk::wantsText(*gameRoot()); };
  win.typeText = [gameRoot](const char* t) { if (gameRoot()) velk::typeText(*gameRoot(), t); };
  win.eraseText = [gameRoot] { if (gameRoot()) velk::eraseText(*gameRoot()); };
  // Without a game root the bands are zero.
  win.bands = [gameRoot] {
    velk::GameRoot* r = gameRoot();
    return r ? velk::Point{r->kakushukuSlideX, r->kakushukuSlideY} : velk::Point{};
  };
  int status = velk::runWindow(stage, win, makeRoot, [&quit] { return quit; });
  stage.setRoot(std::make_unique<velk::Clip>(1));  // the game ends before its audio
  online.reset();
  // Closed after the root that borrowed it has been replaced, and before SDL_Quit() shuts SDL
  // down.
  audio.reset();
  SDL_Quit();
  return status;
}
