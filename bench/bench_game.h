// The whole game on a headless stage for the benchmarks: a fresh save
// folder, recorded sound, and the steps from the title into the normal stage.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/game_root.h"
#include "runtime/audio.h"
#include "runtime/stage.h"

namespace velk::bench {

struct BenchGame {
  std::filesystem::path dir;
  RecordingAudio audio;
  Stage stage{StageOptions{.frameRate = 21}};

  // memoryStores: the save stores stay in memory (no disk writes timed).
  explicit BenchGame(bool memoryStores = false) {
    std::string t = (std::filesystem::temp_directory_path() / "velk-bench-XXXXXX").string();
    dir = ::mkdtemp(t.data()) ? std::filesystem::path(t) : std::filesystem::temp_directory_path();
    GameEnv env;
    env.dataDir = dir;
    env.memoryStores = memoryStores;
    env.audio = &audio;
    stage.setRoot(std::make_unique<GameRoot>(env));
  }
  ~BenchGame() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  GameRoot& root() { return static_cast<GameRoot&>(*stage.root()); }
  bool runUntil(const std::function<bool()>& done, int max = 20000) {
    for (int i = 0; i < max; ++i) {
      if (done()) return true;
      stage.tick();
    }
    return done();
  }
  bool curtainOpen() {
    Clip* c = root().find("maku");
    return c && c->currentLabel() == "stay" && !c->playing();
  }
  // The title, a tap on it, and the normal stage at rest; an empty text when
  // it got there.
  std::string toNormalStage() {
    if (!runUntil([&] { return root().game_joutai == GameJoutai::title_gamen && curtainOpen(); }))
      return "the title never came";
    if (!stage.tapPath("title_btn")) return "the title takes no tap";
    if (!runUntil([&] { return root().game_joutai == GameJoutai::tsuujou && curtainOpen() && !root().playing(); }))
      return "the normal stage never came";
    return {};
  }
};

}  // namespace velk::bench
