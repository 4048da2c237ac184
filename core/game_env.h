// What the front end hands the game: where the save data lives and the save
// stores come from, the real screen size, the audio backend and the app-level
// actions.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace velk {

class AudioBackend;
class StoreOpener;

struct GameEnv {
  std::filesystem::path dataDir;   // empty: the user data directory
  bool memoryStores = false;       // keep the save stores in memory only (headless runs)
  // Opens the save stores. nullptr: SQLite files in dataDir, or in memory
  // with memoryStores.
  std::shared_ptr<StoreOpener> stores;
  double f_ww = 480, f_hh = 800;   // the full screen (window or configured size)
  // The system's language as the platform names it ("ja_JP.UTF-8", "en-US",
  // "fr"): the desktop's locale, the browser's language in the web build.
  std::string systemLanguage = "ja";
  AudioBackend* audio = nullptr;   // nullptr: silent
  std::function<void()> quit;                          // quits the app
  std::function<void(const std::string&)> openUrl;     // opens an address in the browser
};

}  // namespace velk
