// A whole normal round with its finale: from the first panel tap to the
// ending board, on the real worlds, headless.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "core/game_root.h"
#include "round/round_driver.h"
#include "runtime/audio.h"
#include "runtime/stage.h"

namespace {

struct Game {
  std::filesystem::path dir;
  velk::RecordingAudio audio;
  velk::Stage stage{velk::StageOptions{.frameRate = 21}};

  Game() {
    std::string t = (std::filesystem::temp_directory_path() / "velk-bench-XXXXXX").string();
    dir = ::mkdtemp(t.data()) ? std::filesystem::path(t) : std::filesystem::temp_directory_path();
    velk::GameEnv env;
    env.dataDir = dir;
    env.audio = &audio;
    stage.setRoot(std::make_unique<velk::GameRoot>(env));
  }
  ~Game() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  velk::GameRoot& root() { return static_cast<velk::GameRoot&>(*stage.root()); }
  bool runUntil(const std::function<bool()>& done, int max = 20000) {
    for (int i = 0; i < max; ++i) {
      if (done()) return true;
      stage.tick();
    }
    return done();
  }
  bool curtainOpen() {
    velk::Clip* c = root().find("maku");
    return c && c->currentLabel() == "stay" && !c->playing();
  }
};

void BM_NormalRoundWithFinale(benchmark::State& state) {
  const int orders[][8] = {{3, 1, 2, 8, 4, 5, 6, 7}, {8, 7, 6, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6, 7, 8},
                           {5, 4, 6, 3, 7, 2, 8, 1}};
  size_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Game g;
    bool ready = g.runUntil([&] { return g.root().game_joutai == "title_gamen" && g.curtainOpen(); }) &&
                 g.stage.tapPath("title_btn") &&
                 g.runUntil([&] { return g.root().game_joutai == "tsuujou" && g.curtainOpen() && !g.root().playing(); });
    const int* order = orders[n++ % 4];
    state.ResumeTiming();
    if (!ready) {
      state.SkipWithError("the normal stage never came");
      break;
    }
    for (int i = 0; i < 8; ++i) {
      g.runUntil([&] { return velk::slotTappable(g.stage, order[i]); });
      velk::tapSlot(g.stage, order[i]);
    }
    if (!g.runUntil([&] { return velk::roundEnded(g.root()); })) {
      state.SkipWithError("the round did not end");
      break;
    }
  }
}
BENCHMARK(BM_NormalRoundWithFinale)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
