// A whole normal round with its finale: from the first panel tap to the
// ending board, on the real worlds, headless.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "game/round_driver.h"

namespace {

using Game = velk::bench::BenchGame;

void BM_NormalRoundWithFinale(benchmark::State& state) {
  const int orders[][8] = {{3, 1, 2, 8, 4, 5, 6, 7}, {8, 7, 6, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6, 7, 8},
                           {5, 4, 6, 3, 7, 2, 8, 1}};
  size_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Game g;
    bool ready = g.toNormalStage().empty();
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
