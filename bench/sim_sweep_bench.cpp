// The simulator's sweeps: normal rounds played one after another in one
// process, each on a fresh game (start-up, title, round, finale, report), and
// a share of all 40 320 normal orders on two threads.
//
// Targets: a round with its finale at most 3 ms of CPU in a long run; all
// 40 320 orders within 2 minutes on 2 cores (the /1 run, about a minute), e.g.
//   taskset -c 0,1 build/bench/velk-bench --benchmark_filter=Sweep
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <sstream>

#include "app/sim_run.h"

namespace {

using namespace velk::sim;

std::vector<std::string> normalOrders() {
  std::vector<int> slots(8);
  std::iota(slots.begin(), slots.end(), 1);
  std::vector<std::string> orders;
  do {
    std::string o;
    for (int k : slots) o += "p" + std::to_string(k);
    orders.push_back(o);
  } while (std::next_permutation(slots.begin(), slots.end()));
  return orders;
}

Options normalOptions() {
  Options o;
  o.stage = "normal";
  o.json = true;
  return o;
}

// One order per iteration, each on a fresh game, the loaded data shared: what
// every order of a long velk-sim run costs.
void BM_SweepNormalRoundInALongRun(benchmark::State& state) {
  Options o = normalOptions();
  SharedAssets assets;
  OrderPlayer player(o, assets);
  auto orders = normalOrders();
  size_t n = 0;
  for (auto _ : state) {
    Round r = player.play(orders[(n++ * 7919) % orders.size()], false);
    if (r.status != kOk || r.report.value("result", "") != "ended") {
      state.SkipWithError(("the round did not end: " + r.report.dump()).c_str());
      break;
    }
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_SweepNormalRoundInALongRun)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Every Nth of the 40 320 normal orders (N the argument; 1: all of them)
// through run() on two threads, as velk-sim --jobs 2 plays them; all_orders_s
// is the whole sweep at that pace.
void BM_SweepNormalOrdersOnTwoThreads(benchmark::State& state) {
  auto all = normalOrders();
  Options o = normalOptions();
  o.jobs = 2;
  for (size_t i = 0; i < all.size(); i += static_cast<size_t>(state.range(0))) o.orders.push_back(all[i]);
  double seconds = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    auto start = std::chrono::steady_clock::now();
    int status = run(o, out, err);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != kOk) {
      state.SkipWithError(("a round did not end: " + err.str().substr(0, 400)).c_str());
      break;
    }
  }
  state.counters["orders"] = static_cast<double>(o.orders.size());
  state.counters["all_orders_s"] = benchmark::Counter(
      seconds * static_cast<double>(all.size()) / static_cast<double>(o.orders.size()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SweepNormalOrdersOnTwoThreads)->Arg(10)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
