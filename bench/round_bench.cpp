// A whole round of the fixture world: eight taps, eight turns, the reveal,
// the scoring with its coin award and the finale, on a headless stage.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numeric>

#include "game/round_driver.h"
#include "runtime/stage.h"
#include "tests/round/fixture_world.h"

namespace {

using namespace velk;

// The world factory captures this and hands out the address of script, so a Game must stay where
// it was built. The constructor returns with the game past its title, waiting for a first tap.
struct Game {
  testing::FixtureScript script;
  std::filesystem::path dir;
  std::unique_ptr<Stage> stage;

  Game() {
    // On Linux /dev/shm is held in memory, which keeps disk speed out of the timings.
    std::string pattern = "/dev/shm/velk-bench-XXXXXX";
    if (!std::filesystem::exists("/dev/shm")) pattern = (std::filesystem::temp_directory_path() / "velk-bench-XXXXXX").string();
    // mkdtemp() writes the chosen name over the X's, so it needs a writable buffer ending in a
    // null.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    dir = mkdtemp(buf.data());
    GameEnv env;
    env.dataDir = dir;
    stage = std::make_unique<Stage>(StageOptions{.frameRate = 21});
    auto r = std::make_unique<GameRoot>(env);
    r->makeWorld = [this](const std::string& mode) -> std::unique_ptr<Clip> {
      return std::make_unique<testing::FixtureNormalWorld>(&script, 8);
    };
    stage->setRoot(std::move(r));
    run([&] { return root().currentFrame() == GameRoot::kTitleFrame; });
    stage->tapPath("title_btn");
    waitTappable();
  }
  ~Game() {
    // The game goes before the folder it was given for its data.
    stage.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  GameRoot& root() { return static_cast<GameRoot&>(*stage->root()); }
  template <class F>
  bool run(F done, int max = 20000) {
    for (int i = 0; i < max; ++i) {
      if (done()) return true;
      stage->tick();
    }
    return false;
  }
  bool anyTappable() {
    for (int k = 1; k <= 8; ++k)
      if (slotTappable(*stage, k)) return true;
    return false;
  }
  void waitTappable() {
    run([&] { return stage->root()->find("panel") && stage->root()->find("panel")->currentFrame() == 10 && anyTappable(); });
  }
  bool playRound(const std::vector<int>& order) {
    for (int k : order) {
      if (!tapSlot(*stage, k)) return false;
      // After the eighth tap no slot may open again, so the round's end also has to finish this
      // wait.
      if (!run([&] { return anyTappable() || roundEnded(root()); })) return false;
    }
    return run([&] { return roundEnded(root()); });
  }
};

// One game serves all iterations; the return to a tappable board is kept out of both the time and
// the tick count.
void BM_FixtureRound(benchmark::State& state) {
  Game game;
  std::vector<int> order(8);
  std::iota(order.begin(), order.end(), 1);
  uint64_t ticks = 0;
  for (auto _ : state) {
    uint64_t before = game.stage->tickCount();
    if (!game.playRound(order)) {
      state.SkipWithError("the round did not reach its ending");
      break;
    }
    ticks += game.stage->tickCount() - before;
    state.PauseTiming();
    // Goes from 1..8 to 1,2,3,4,5,6,8,7 and so on, and wraps to the sorted order after 40320
    // rounds.
    std::next_permutation(order.begin(), order.end());  // a new order every round
    game.root().retry_F();
    game.stage->drain();
    game.waitTappable();
    state.ResumeTiming();
  }
  // kAvgIterations divides the total by the number of iterations.
  state.counters["ticks_per_round"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FixtureRound)->Unit(benchmark::kMillisecond);

}  // namespace
