// Rendering a busy world frame: a normal round driven as the simulator drives
// it (title tap, then each slot tapped through its own button) to the middle
// of its eighth turn, with all eight elements placed, the boss on its hill and
// the turn's effects on screen. Only the render of that frame through the
// Cairo painter at 480 x 800 is timed, the same StageView the window and the
// simulator draw with.
//
//   VELK_BENCH_PNG=busy.png velk-bench --benchmark_filter=BusyWorld
// also writes the frame it times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/stage_view.h"
#include "bench/bench_game.h"
#include "game/game_root.h"
#include "game/round_driver.h"
#include "round/world.h"
#include "runtime/audio.h"
#include "runtime/stage.h"

namespace {

// The clearing order: by its eighth turn every element has grown to its
// fullest, so the world holds the most at once.
constexpr int kOrder[8] = {3, 1, 6, 7, 8, 2, 4, 5};
// Ticks after the eighth tap: the falling panel has landed and the turn's
// elements are moving.
constexpr int kTicksIntoLastTurn = 60;
// Ticks of the last turn rendered one by one (its elements, the boss and the
// level-up effects; the round ends some while later).
constexpr int kLastTurnTicks = 200;

struct Game : velk::bench::BenchGame {
  Game() : BenchGame(/*memoryStores=*/true) {}

  // Plays the title and the first seven turns, taps the eighth slot and runs
  // `ticks` more; an empty text when the round got there.
  std::string driveToLastTurn(int ticks) {
    if (auto e = toNormalStage(); !e.empty()) return e;
    for (int k : kOrder) {
      if (!runUntil([&] { return velk::slotTappable(stage, k); })) return "p" + std::to_string(k) + " never tappable";
      velk::tapSlot(stage, k);
    }
    for (int i = 0; i < ticks; ++i) stage.tick();
    if (velk::roundEnded(root())) return "the round ended before the frame";
    return {};
  }
};

// Argument: the image's width in pixels (480 is the stage's own size, 960 a
// high-DPI window of the same shape).
void BM_RenderBusyWorldFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = w * 800 / 480;
  Game g;
  if (auto e = g.driveToLastTurn(kTicksIntoLastTurn); !e.empty()) {
    state.SkipWithError(e.c_str());
    return;
  }
  velk::StageView view(g.stage);
  int stride = 0;
  for (int i = 0; i < 3; ++i) view.render(w, h, &stride);  // texts laid out and cached
  for (auto _ : state) benchmark::DoNotOptimize(view.render(w, h, &stride));
  auto* world = dynamic_cast<velk::World*>(g.root().find("all"));
  state.counters["turn"] = world ? world->kkk : 0;
  size_t clips = 0;
  auto count = [&](auto& self, const velk::Clip& c) -> void {
    ++clips;
    for (auto& k : c.children()) self(self, *k);
  };
  count(count, *g.stage.root());
  state.counters["clips"] = double(clips);
  if (const char* out = std::getenv("VELK_BENCH_PNG")) view.writePng(out, w, h);
}
BENCHMARK(BM_RenderBusyWorldFrame)
    ->Arg(480)
    ->Arg(960)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The whole last turn frame by frame, as the window shows it: each tick
// advances the round untimed, then only its frame's render is timed, so the
// figures cover every pose the turn passes through. Counters: the median, the
// 90th percentile and the slowest frame, in milliseconds.
void BM_RenderLastTurnFrames(benchmark::State& state) {
  std::unique_ptr<Game> g;
  std::unique_ptr<velk::StageView> view;
  std::vector<double> ms;
  int left = 0, stride = 0;
  for (auto _ : state) {
    if (left == 0) {
      view.reset();
      g = std::make_unique<Game>();
      if (auto e = g->driveToLastTurn(0); !e.empty()) {
        state.SkipWithError(e.c_str());
        break;
      }
      view = std::make_unique<velk::StageView>(g->stage);
      left = kLastTurnTicks;
    }
    g->stage.tick();
    --left;
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(view->render(480, 800, &stride));
    std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
    state.SetIterationTime(d.count());
    ms.push_back(d.count() * 1e3);
    if (const char* slow = std::getenv("VELK_BENCH_SLOW_MS"); slow && ms.back() > std::atof(slow))
      std::fprintf(stderr, "slow frame %d ticks into the turn: %.2f ms\n", kLastTurnTicks - left, ms.back());
  }
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
  state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_RenderLastTurnFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

}  // namespace
