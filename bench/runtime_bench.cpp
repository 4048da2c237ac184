// Timeline runtime throughput: a synthetic tree of 300 clips, 60 of them
// playing, with cues on a quarter of their frames.
#include <benchmark/benchmark.h>

#include "runtime/stage.h"

namespace {

int cueWork = 0;

class Runner : public velk::Clip {
 public:
  Runner() : Clip(96) {
    label("loop", 1);
  }

 protected:
  void cue(int frame) override {
    if (frame % 4 != 0) return noCue();
    ++cueWork;
    if (frame == 96) gotoAndPlay("loop");
  }
};

class Still : public velk::Clip {
 public:
  Still() : Clip(10) {}

 protected:
  void cue(int frame) override {
    if (frame == 1) stop();
    else noCue();
  }
};

// 12 groups of 25: 5 runners and 20 still clips each, the still ones nested.
class Group : public velk::Clip {
 public:
  Group() : Clip(1) {
    for (int i = 0; i < 5; ++i) place<Runner>("r" + std::to_string(i), 1, 1);
    for (int i = 0; i < 19; ++i) place<Still>("s" + std::to_string(i), 1, 1);
  }
};

class Tree : public velk::Clip {
 public:
  Tree() : Clip(1) {
    for (int i = 0; i < 12; ++i) place<Group>("g" + std::to_string(i), 1, 1);
  }
};

void BM_RuntimeAdvance(benchmark::State& state) {
  velk::Stage stage;
  stage.setRoot(std::make_unique<Tree>());
  stage.ticks(3);
  for (auto _ : state) stage.tick();
  // 60 runners advance one frame per tick.
  state.SetItemsProcessed(state.iterations() * 60);
  state.counters["clip_frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * 60), benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(cueWork);
}
BENCHMARK(BM_RuntimeAdvance);

// A whole round's worth of ticks from a fresh tree, construction included.
void BM_RuntimeBuildAndRun4000Ticks(benchmark::State& state) {
  for (auto _ : state) {
    velk::Stage stage;
    stage.setRoot(std::make_unique<Tree>());
    stage.ticks(4000);
  }
  state.SetLabel("4000 ticks of the 300-clip tree");
}
BENCHMARK(BM_RuntimeBuildAndRun4000Ticks)->Unit(benchmark::kMillisecond);

}  // namespace
