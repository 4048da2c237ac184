#include "app/sim_run.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/stage_view.h"
#include "app/test_scene.h"
#include "runtime/stage.h"

namespace velk::sim {

namespace {

// Ticks a round may take before the simulator calls it stalled.
constexpr uint64_t kLoadTicks = 60;

struct Round {
  nlohmann::json report;
  int status = kOk;
};

Round playOne(const Options& o, const std::string& order, bool last, std::ostream& err) {
  StageOptions so;
  so.seed = o.seed;
  so.checkUndeclaredCues = true;
  Stage stage(so);
  if (o.trace) stage.diagnostics().setSink([&err](std::string_view l) { err << l << '\n'; });
  stage.setRoot(std::make_unique<TestScene>());

  uint64_t until = kLoadTicks;
  for (auto& [t, f] : o.pngAt) until = std::max(until, t);
  std::unique_ptr<StageView> view;  // made on the first picture
  bool pngFailed = false;
  auto shoot = [&](const std::string& file) {
    if (!view) view = std::make_unique<StageView>(stage);
    if (auto e = view->writePng(file)) {
      err << "velk-sim: " << *e << '\n';
      pngFailed = true;
    }
  };
  for (auto& [t, f] : o.pngAt)
    if (t == 0) shoot(f);
  while (stage.tickCount() < until) {
    stage.tick();
    for (auto& [t, f] : o.pngAt)
      if (t == stage.tickCount()) shoot(f);
  }
  if (last && !o.pngAtEnd.empty()) shoot(o.pngAtEnd);

  Round r;
  if (pngFailed) r.status = kOutputFailed;
  r.report = {{"stage", o.stage}, {"order", order}, {"seed", o.seed}, {"ticks", stage.tickCount()},
              {"result", "loaded"}};
  auto& errors = stage.diagnostics().errors();
  if (!errors.empty()) {
    r.status = kStalled;
    nlohmann::json list = nlohmann::json::array();
    for (auto& d : errors) {
      list.push_back(std::string(diagKindName(d.kind)) + ": " + d.message);
      err << "velk-sim: " << order << ": " << diagKindName(d.kind) << ": " << d.message << '\n';
    }
    r.report["result"] = "error";
    r.report["errors"] = list;
  }
  return r;
}

}  // namespace

int run(const Options& o, std::ostream& out, std::ostream& err) {
  if (o.orders.empty()) {
    err << "velk-sim: no order given (--order or --orders-file)\n" << kUsageText;
    return kUsage;
  }
  int status = kOk;
  for (size_t i = 0; i < o.orders.size(); ++i) {
    Round r = playOne(o, o.orders[i], i + 1 == o.orders.size(), err);
    out << r.report.dump() << '\n';
    status = std::max(status, r.status);
  }
  out.flush();
  return status;
}

}  // namespace velk::sim
