#include "app/sim_run.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/stage_view.h"
#include "core/curtain.h"
#include "core/game_root.h"
#include "online/online_services.h"
#include "round/round_driver.h"
#include "round/world.h"
#include "worlds/normal/finale/finale_report.h"
#include "worlds/normal/normal_report.h"
#include "worlds/secret/secret_report.h"
#include "runtime/audio.h"
#include "runtime/stage.h"

namespace velk::sim {

namespace {

// Ticks a phase may take before the simulator calls the run stalled.
constexpr uint64_t kPhaseTicks = 2000;

// A fresh folder for a run's save data, removed when the run ends.
struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    std::string t = (std::filesystem::temp_directory_path() / "velk-sim-XXXXXX").string();
    if (::mkdtemp(t.data())) path = t;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

struct Round {
  nlohmann::json report;
  int status = kOk;
};

Round playOne(const Options& o, const std::string& order, bool last, std::ostream& err) {
  StageOptions so;
  so.seed = o.seed;
  so.frameRate = CoreState::fps_normal;
  Stage stage(so);
  if (o.trace) stage.diagnostics().setSink([&err](std::string_view l) { err << l << '\n'; });

  std::unique_ptr<ScratchDir> scratch;
  RecordingAudio audio;
  GameEnv env;
  if (o.dataDir.empty()) {
    // Nothing of the run is kept: the save stores live in memory.
    scratch = std::make_unique<ScratchDir>();
    env.dataDir = scratch->path;
    env.memoryStores = true;
  } else {
    env.dataDir = o.dataDir;
  }
  env.f_ww = o.screenW;
  env.f_hh = o.screenH;
  env.audio = &audio;
  stage.setRoot(std::make_unique<GameRoot>(env));
  auto& root = static_cast<GameRoot&>(*stage.root());
  std::unique_ptr<OnlineServices> online;
  if (!o.server.empty()) {
    ServerConfig config;
    applyServerUrl(config, o.server);
    online = std::make_unique<OnlineServices>(root, config);
  }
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
  auto tick = [&] {
    for (auto& [t, path] : o.tapAt) {
      if (t != stage.tickCount() + 1) continue;
      if (path == "back") stage.backKey();  // the device's back key
      else if (!stage.tapPath(path))
        err << "velk-sim: the tap before tick " << t << " on " << path << " was not taken\n";
    }
    stage.tick();
    for (auto& [t, f] : o.pngAt)
      if (t == stage.tickCount()) shoot(f);
  };
  // Ticks until the condition holds; false when it does not within a phase.
  auto until = [&](const std::function<bool()>& done) {
    for (uint64_t i = 0; i < kPhaseTicks; ++i) {
      if (done()) return true;
      tick();
    }
    return done();
  };
  auto curtainOpen = [&] {
    Clip* c = root.find("maku");
    return c && c->currentLabel() == "stay" && !c->playing();
  };
  // The title's sign-up has its answer before the round starts.
  auto tapTitle = [&] {
    if (online) online->server().waitForAnswers(HttpTimeouts{}.totalMs + 1000);
    return stage.tapPath("title_btn");
  };
  std::string stalled;
  if (o.noPlay) {
    uint64_t last = 0;
    for (auto& [t, f] : o.pngAt) last = std::max(last, t);
    for (auto& [t, f] : o.tapAt) last = std::max(last, t);
    while (stage.tickCount() < last) tick();
    if (!o.pngAtEnd.empty()) shoot(o.pngAtEnd);
    Round r;
    if (pngFailed) r.status = kOutputFailed;
    r.report = {{"order", order}, {"ticks", stage.tickCount()}, {"result", "not played"},
                {"stage", o.stage}, {"seed", o.seed}};
    return r;
  }
  // The splash, then the title; a tap on the title leads into the normal stage.
  if (!until([&] { return root.game_joutai == GameJoutai::title_gamen && curtainOpen(); }))
    stalled = "the title never came (root at frame " + std::to_string(root.currentFrame()) + ")";
  else if (!tapTitle())
    stalled = "the title button takes no tap";
  else if (!until([&] { return root.game_joutai == GameJoutai::tsuujou && curtainOpen() && !root.playing(); }))
    stalled = "the normal stage never came (root at frame " + std::to_string(root.currentFrame()) + ")";
  else if (o.stage == "secret") {
    // As the mode switch does: the curtain's stage switch from the normal stage.
    root.at("maku").gotoAndPlay("on");
    stage.drain();
    if (!until([&] { return root.game_joutai == GameJoutai::himitsu && curtainOpen() && !root.playing(); }))
      stalled = "the secret stage never came (root at frame " + std::to_string(root.currentFrame()) + ")";
  }

  // The round: each slot is tapped through its own button once it takes a
  // tap, then the round runs to its ending board.
  bool playable = stalled.empty() && dynamic_cast<World*>(root.find("all")) != nullptr;
  uint64_t roundStart = stage.tickCount();
  // The world flags after the last turn, and the side paths set before the round.
  nlohmann::json flags, finale;
  size_t finaleEntries = 0;
  std::vector<std::string> sidePathsBefore = sidePathsSet(root);
  if (playable) {
    StallWatch watch;
    auto runUntil = [&](const std::function<bool()>& done, const std::string& what) {
      for (;;) {
        if (done()) return true;
        if (!stage.diagnostics().errors().empty()) {
          stalled = what + ": " + roundSituation(stage);
          return false;
        }
        tick();
        auto* world = dynamic_cast<World*>(root.find("all"));
        // The secret finale's route, kept while its hero is there: the true
        // ending leads on into another stage, which takes the world away.
        if (o.stage == "secret" && world && world->kkk >= root.panel_i) {
          // Read again only when the hero has taken a row or a hit more.
          size_t entries = secretFinaleEntryCount(root);
          if (entries != finaleEntries) {
            finaleEntries = entries;
            finale = secretFinaleFields(root);
          }
        }
        if (flags.is_null() && world && world->kkk >= root.panel_i)
          flags = o.stage == "normal" ? normalWorldFlags(root) : secretWorldFlags(root);
        if (auto report = watch.observe(stage)) {
          stalled = what + ": " + *report;
          return false;
        }
      }
    };
    for (int k : slotsOf(order)) {
      if (!runUntil([&] { return slotTappable(stage, k); }, "waiting to place p" + std::to_string(k))) break;
      if (!tapSlot(stage, k)) {
        stalled = "p" + std::to_string(k) + " takes no tap";
        break;
      }
    }
    if (stalled.empty()) runUntil([&] { return roundEnded(root); }, "waiting for the ending");
  }
  uint64_t extra = 0;
  for (auto& [t, f] : o.pngAt) extra = std::max(extra, t);
  while (stage.tickCount() < extra) tick();
  // The round's order upload has its answer before the run ends.
  if (online && !online->server().waitForAnswers(HttpTimeouts{}.totalMs + 1000))
    err << "velk-sim: the game server did not answer\n";
  if (last && !o.pngAtEnd.empty()) shoot(o.pngAtEnd);

  Round r;
  if (pngFailed) r.status = kOutputFailed;
  if (playable) {
    r.report = roundFields(stage, stage.tickCount() - roundStart);
    r.report["order"] = order;
    bool normal = o.stage == "normal";
    r.report.update(normal ? finaleFields(root) : finale.is_null() ? secretFinaleFields(root) : finale);
    if (flags.is_null()) flags = normal ? normalWorldFlags(root) : secretWorldFlags(root);
    r.report["flags"] = flags;
    nlohmann::json waki = nlohmann::json::array();
    for (auto& k : sidePathsSet(root))
      if (std::find(sidePathsBefore.begin(), sidePathsBefore.end(), k) == sidePathsBefore.end()) waki.push_back(k);
    r.report["waki"] = waki;
    r.report["result"] = stalled.empty() ? "ended" : "stalled";
  } else {
    // A stage whose world cannot play a round yet: it loads and shows.
    r.report = {{"order", order}, {"ticks", stage.tickCount()}, {"result", "no world yet"}};
  }
  r.report["stage"] = o.stage;
  r.report["seed"] = o.seed;
  if (!stalled.empty()) {
    stage.diagnostics().report(DiagKind::Stall, stalled);
  }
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
