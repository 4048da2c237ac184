#include "app/sim_run.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

#include "app/stage_view.h"
#include "core/curtain.h"
#include "desktop/cairo_screen_shot.h"
#include "desktop/curl_http_client.h"
#include "game/game_root.h"
#include "game/online_services.h"
#include "game/round_driver.h"
#include "round/panel_bar.h"
#include "round/round_util.h"
#include "round/world.h"
#include "worlds/normal/finale/finale_report.h"
#include "worlds/normal/normal_report.h"
#include "worlds/secret/secret_report.h"
#include "runtime/audio.h"
#include "runtime/looks.h"
#include "runtime/sqlite_store.h"
#include "runtime/stage.h"

namespace velk::sim {

namespace {

// Ticks a phase may take before the simulator calls the run stalled.
constexpr uint64_t kPhaseTicks = 2000;


// A clip looked up by its path once and kept while it stays in the tree:
// the round loop asks for the same few clips every tick.
template <class T = Clip>
class Cached {
 public:
  explicit Cached(std::string path) : path_(std::move(path)) {}
  T* get(Clip& root) {
    if (Clip* c = handle_.get(); c && c == clip_) return typed_;
    clip_ = root.find(path_);
    typed_ = dynamic_cast<T*>(clip_);
    handle_ = clip_ ? clip_->handle() : ClipHandle();
    return typed_;
  }

 private:
  std::string path_;
  ClipHandle handle_;
  Clip* clip_ = nullptr;
  T* typed_ = nullptr;
};

}  // namespace

// A fresh folder for the save data, removed when the player is done; what an
// order leaves in it is removed after the order.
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
  void empty() {
    std::error_code ec;
    if (path.empty()) return;
    for (auto it = std::filesystem::directory_iterator(path, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
      std::filesystem::remove_all(it->path(), ec);
  }
};

OrderPlayer::OrderPlayer(const Options& o, SharedAssets& assets) : o_(o), assets_(assets) {}
OrderPlayer::~OrderPlayer() = default;

SharedAssets::SharedAssets(std::string assetDir) : assetDir_(std::move(assetDir)) {}
SharedAssets::~SharedAssets() = default;

const LookBook& SharedAssets::looks() {
  std::call_once(loaded_, [this] {
    looks_ = std::make_unique<LookBook>();
    looks_->load(assetDir_ + "/looks");
  });
  return *looks_;
}

const std::vector<std::string>& SharedAssets::lookErrors() { return looks().errors(); }

Round OrderPlayer::play(const std::string& order, bool last) {
  const Options& o = o_;
  if (o.dataDir.empty() && !scratch_) scratch_ = std::make_unique<ScratchDir>();
  // Made first, so that it empties the folder once the game is gone.
  struct Emptied {
    ScratchDir* dir;
    ~Emptied() {
      if (dir) dir->empty();
    }
  } emptied{o.dataDir.empty() ? scratch_.get() : nullptr};
  std::ostringstream err;
  StageOptions so;
  so.seed = o.seed;
  so.frameRate = CoreState::fps_normal;
  Stage stage(so);
  if (o.trace) stage.diagnostics().setSink([&err](std::string_view l) { err << l << '\n'; });

  RecordingAudio audio;
  GameEnv env;
  if (o.dataDir.empty()) {
    // Nothing of the run is kept: the save stores live in memory.
    env.dataDir = scratch_->path;
    env.stores = std::make_shared<MemoryStoreOpener>();
  } else {
    env.dataDir = o.dataDir;
    env.stores = std::make_shared<SqliteStoreOpener>(o.dataDir);
  }
  env.f_ww = o.screenW;
  env.f_hh = o.screenH;
  env.systemLanguage = o.lang;
  env.audio = &audio;
  stage.setRoot(std::make_unique<GameRoot>(env));
  auto& root = static_cast<GameRoot&>(*stage.root());
  CairoScreenShooter shooter;
  root.setScreenShooter(&shooter);
  std::unique_ptr<OnlineServices> online;
  if (!o.server.empty()) {
    ServerConfig config;
    applyServerUrl(config, o.server);
    online = std::make_unique<OnlineServices>(root, config, std::make_unique<CurlHttpClient>());
  }
  std::unique_ptr<StageView> view;  // made on the first picture
  bool pngFailed = false;
  auto shoot = [&](const std::string& file) {
    if (!view) {
      view = std::make_unique<StageView>(stage, assets_.looks());
      for (auto& e : assets_.lookErrors()) stage.diagnostics().trace("looks: " + e);
    }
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
  auto until = [&](auto&& done) {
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
    r.report = {{"ticks", stage.tickCount()}, {"result", "not played"}, {"stage", o.stage}, {"seed", o.seed}};
    if (!order.empty()) r.report["order"] = order;
    r.messages = err.str();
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
  Cached<World> world("all");
  Cached<> bar("panel");
  bool playable = stalled.empty() && world.get(root) != nullptr;
  uint64_t roundStart = stage.tickCount();
  // The world flags as the finale starts (the world the hero meets), else
  // after the last turn; the side paths set before the round.
  nlohmann::json flags, lastTurnFlags, finale;
  size_t finaleEntries = 0;
  auto worldFlags = [&] { return o.stage == "normal" ? normalWorldFlags(root) : secretWorldFlags(root); };
  std::vector<std::string> sidePathsBefore = sidePathsSet(root);
  if (playable) {
    StallWatch watch;
    auto runUntil = [&](auto&& done, const auto& what) {
      for (;;) {
        if (done()) return true;
        if (!stage.diagnostics().errors().empty()) {
          stalled = what() + ": " + roundSituation(stage);
          return false;
        }
        // The bar resumed at its finale arrow: this tick the finale starts.
        if (flags.is_null())
          if (Clip* b = bar.get(root); b && b->currentFrame() == PanelBar::kFrames - 1 && b->playing())
            flags = worldFlags();
        tick();
        World* w = world.get(root);
        if (w && w->kkk >= root.panel_i) {
          // The secret finale's route, kept while its hero is there: the true
          // ending leads on into another stage, which takes the world away.
          if (o.stage == "secret") {
            // Read again only when the hero has taken a row or a hit more.
            size_t entries = secretFinaleEntryCount(root);
            if (entries != finaleEntries) {
              finaleEntries = entries;
              finale = secretFinaleFields(root);
            }
          }
          if (lastTurnFlags.is_null()) lastTurnFlags = worldFlags();
        }
        if (auto report = watch.observe(stage)) {
          stalled = what() + ": " + *report;
          return false;
        }
      }
    };
    for (int k : slotsOf(order)) {
      Cached<> button("panel." + slotName(k) + ".p_btn");
      auto tappable = [&] {
        Clip* b = button.get(root);
        return b && stage.tappable(*b);
      };
      if (!runUntil(tappable, [k] { return "waiting to place p" + std::to_string(k); })) break;
      if (!tapSlot(stage, k)) {
        stalled = "p" + std::to_string(k) + " takes no tap";
        break;
      }
    }
    if (stalled.empty())
      runUntil([&] { return roundEnded(root); }, [] { return std::string("waiting for the ending"); });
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
    if (flags.is_null()) flags = lastTurnFlags.is_null() ? worldFlags() : lastTurnFlags;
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
  r.messages = err.str();
  return r;
}

unsigned jobsFor(const Options& o) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)o;
  return 1;  // a build without threads
#else
  size_t orders = std::max<size_t>(1, o.orders.size());
  if (!o.dataDir.empty() || !o.server.empty() || !o.pngAt.empty()) return 1;
  unsigned jobs = o.jobs ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::min<size_t>(jobs, orders));
#endif
}

int run(const Options& o, std::ostream& out, std::ostream& err) {
  if (o.orders.empty() && !o.noPlay) {
    err << "velk-sim: no order given (--order or --orders-file)\n" << kUsageText;
    return kUsage;
  }
  // --no-play without an order: the start alone.
  std::vector<std::string> orders = o.orders.empty() ? std::vector<std::string>{""} : o.orders;
  SharedAssets assets;
  int status = kOk;
  auto write = [&](const Round& r) {
    err << r.messages;
    out << r.report.dump() << '\n';
    status = std::max(status, r.status);
  };
  auto oneAfterAnother = [&] {
    OrderPlayer player(o, assets);
    for (size_t i = 0; i < orders.size(); ++i) write(player.play(orders[i], i + 1 == orders.size()));
    out.flush();
    return status;
  };
  unsigned jobs = jobsFor(o);
  if (jobs <= 1) return oneAfterAnother();
  // Each thread plays the next order not taken yet on a game of its own; the
  // reports are written as soon as all before them are.
  std::vector<std::optional<Round>> done(orders.size());
  std::mutex m;
  std::condition_variable ready;
  std::atomic<size_t> next{0};
  auto work = [&] {
    OrderPlayer player(o, assets);
    for (size_t i; (i = next++) < orders.size();) {
      Round r = player.play(orders[i], i + 1 == orders.size());
      std::lock_guard lock(m);
      done[i] = std::move(r);
      ready.notify_one();
    }
  };
  std::vector<std::thread> threads;
  for (unsigned j = 0; j < jobs; ++j) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error& e) {
      err << "velk-sim: " << threads.size() << " of " << jobs << " threads started (" << e.what() << ")\n";
      break;
    }
  }
  if (threads.empty()) return oneAfterAnother();
  for (size_t i = 0; i < orders.size(); ++i) {
    std::unique_lock lock(m);
    ready.wait(lock, [&] { return done[i].has_value(); });
    Round r = std::move(*done[i]);
    done[i].reset();
    lock.unlock();
    write(r);
  }
  for (auto& t : threads) t.join();
  out.flush();
  return status;
}

}  // namespace velk::sim
