// The game in a web page: the stage drawn on the page's canvas each tick,
// pointer and key events as taps, swipes and the back key, the frame pacing
// on requestAnimationFrame. The page's script (js/page.js) wires the events
// to the exported functions below.
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "core/core_state.h"
#include "game/game_root.h"
#include "online/download_screen.h"
#include "game/online_services.h"
#include "online/server_config.h"
#include "platform/score_panel.h"
#include "game/round_driver.h"
#include "runtime/looks.h"
#include "runtime/renderer.h"
#include "runtime/stage.h"
#include "runtime/stage_fit.h"
#include "runtime/sqlite_store.h"
#include "web/canvas_painter.h"
#include "web/canvas_screen_shot.h"
#include "web/fetch_http_client.h"
#include "web/web_audio.h"
#include "web/web_sharing.h"

namespace velk {
namespace {

// What the letterbox bands show beyond the world's own drawing (as the desktop).
constexpr Argb kBackdrop = 0xff20242c;
// A press that moves less than this is a tap; a horizontal move of more than
// kSwipe stage pixels is a swipe (as the desktop).
constexpr double kTapSlop = 12, kSwipe = 40;
// Sound rendering between frames: at most this long per frame.
constexpr double kSoundBudgetMs = 4;
// At most this many ticks run in one animation frame.
constexpr int kMaxTicksPerFrame = 4;

EM_JS(int, page_width, (), { return VP.width(); });
EM_JS(int, page_height, (), { return VP.height(); });
EM_JS(char*, page_text, (const char* what), {
  var s = VP.text(UTF8ToString(what));
  var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});
EM_JS(double, page_number, (const char* name, double fallback), { return VP.number(UTF8ToString(name), fallback); });
EM_JS(void, page_open_url, (const char* url), { VP.openUrl(UTF8ToString(url)); });
EM_JS(void, page_report, (const char* line), { VP.report(UTF8ToString(line)); });

std::string pageText(const char* what) {
  char* p = page_text(what);
  std::string s(p);
  std::free(p);
  return s;
}

struct FrameStats {
  uint64_t frames = 0;
  double totalMs = 0, maxMs = 0, renderMs = 0, renderMaxMs = 0;
  uint64_t maxTick = 0;
  uint64_t over = 0;           // frames over the stage's frame time
  uint64_t over47 = 0;         // frames over 47 ms (a slow phone's budget)
  std::vector<double> recent;  // tick + render times of the last frames
};

// Test modes from the address: ?virtual=1 runs the stage on its virtual
// clock, one tick per animation frame (or ?speed=K ticks, the last one
// drawn), as velk-sim does, so that a tick number means the same picture;
// ?stop_at=N holds the stage after tick N.
struct Modes {
  bool virtualClock = page_number("virtual", 0) != 0;
  int speed = std::max(1, static_cast<int>(page_number("speed", 1)));
  uint64_t stopAt = static_cast<uint64_t>(page_number("stop_at", 0));
};

StageOptions stageOptions(const Modes& m) {
  StageOptions o;
  o.virtualClock = m.virtualClock;
  if (m.virtualClock) o.frameRate = CoreState::fps_normal;  // as velk-sim starts
  return o;
}

class App : public Display {
 public:
  Modes modes;
  Stage stage{stageOptions(modes)};
  LookBook looks;
  CanvasPainter painter{CanvasPainter::kPage};
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<WebAudio> audio;
  bool soundsReady = false;
  std::unique_ptr<WebSharing> sharing;
  CanvasScreenShooter shooter;
  std::unique_ptr<OnlineServices> online;
  Fit fit;
  double next = 0;
  bool pressed = false;
  Point down;
  FrameStats stats;
  double startMs = 0, firstFrameMs = -1;

  GameRoot* root() { return dynamic_cast<GameRoot*>(stage.root()); }

  // A tick marks the picture as changed; the animation frame draws it once.
  void present(Stage&) override { changed = true; }
  bool changed = false;

  void draw() {
    double t0 = emscripten_get_now();
    int w = page_width(), h = page_height();
    GameRoot* r = root();
    fit = Fit::of(w, h, stage.width(), stage.height(), r ? r->kakushukuSlideX : 0, r ? r->kakushukuSlideY : 0);
    painter.begin(w, h, fit.scale, fit.offsetX, fit.offsetY, kBackdrop);
    if (stage.root()) renderer->render(*stage.root(), painter);
    painter.end();
    double ms = emscripten_get_now() - t0;
    stats.renderMs += ms;
    stats.renderMaxMs = std::max(stats.renderMaxMs, ms);
    if (firstFrameMs < 0) {
      firstFrameMs = emscripten_get_now();
      page_report(("first-frame " + std::to_string(firstFrameMs)).c_str());
    }
  }

  void count(double ms) {
    ++stats.frames;
    stats.totalMs += ms;
    if (ms > stats.maxMs) stats.maxMs = ms, stats.maxTick = stage.tickCount();
    if (ms > 1000.0 / stage.frameRate()) ++stats.over;
    if (ms > 47) ++stats.over47;
    stats.recent.push_back(ms);
    if (stats.recent.size() > 600) stats.recent.erase(stats.recent.begin());
  }

  void frame() {
    double now = emscripten_get_now();
    if (modes.stopAt && stage.tickCount() >= modes.stopAt) return;
    if (modes.virtualClock) {
      // Ticks as fast as frames come; only the last of a batch is drawn.
      int n = modes.speed;
      if (modes.stopAt) n = static_cast<int>(std::min<uint64_t>(n, modes.stopAt - stage.tickCount()));
      stage.setDisplay(nullptr);
      for (int i = 0; i < n; ++i) {
        if (i == n - 1) stage.setDisplay(this);
        stage.tick();
      }
    } else if (now >= next) {
      // Every tick that is due (a fast-forward can tick faster than the
      // page's animation frames), at most a few, then one picture.
      for (int n = 0; n < kMaxTicksPerFrame && now >= next; ++n) {
        stage.tick();
        next += 1000.0 / stage.frameRate();
      }
      if (now > next + 250) next = now;  // fell far behind (a hidden tab): do not race
    }
    if (changed) {
      changed = false;
      draw();
      count(emscripten_get_now() - now);
    }
    // The sounds once the first frame is out, a few between frames.
    if (audio && !soundsReady && firstFrameMs >= 0) {
      soundsReady = audio->prepare(kSoundBudgetMs);
      if (soundsReady) page_report(("sounds-ready " + std::to_string(emscripten_get_now())).c_str());
    }
  }
};

App* app = nullptr;

void loop() { app->frame(); }

std::optional<Rect> hitBox(const Clip& c) {
  std::optional<Rect> box;
  auto unite = [&box](Rect r) {
    if (!box) {
      box = r;
      return;
    }
    double x0 = std::min(box->x, r.x), y0 = std::min(box->y, r.y);
    double x1 = std::max(box->x + box->w, r.x + r.w), y1 = std::max(box->y + box->h, r.y + r.h);
    box = Rect{x0, y0, x1 - x0, y1 - y0};
  };
  if (c.hitArea()) unite(*c.hitArea());
  else if (!c.lookKey().empty())
    if (auto b = app->looks.bounds(c)) unite(*b);
  for (auto& k : c.children()) {
    if (!k->visible) continue;
    if (auto b = hitBox(*k)) {
      Affine m = k->localTransform();
      Point a = m.apply({b->x, b->y}), d = m.apply({b->x + b->w, b->y + b->h});
      unite(Rect{std::min(a.x, d.x), std::min(a.y, d.y), std::fabs(d.x - a.x), std::fabs(d.y - a.y)});
    }
  }
  return box;
}

}  // namespace
}  // namespace velk

using namespace velk;

extern "C" {

// Pointer events in canvas pixels: kind 0 down, 1 up, 2 cancelled.
EMSCRIPTEN_KEEPALIVE void velk_pointer(int kind, double x, double y) {
  if (!app) return;
  Point p = app->fit.toStage({x, y});
  if (kind == 0) {
    app->pressed = true;
    app->down = p;
    app->stage.touchDown(p);
  } else if (kind == 1 && app->pressed) {
    app->pressed = false;
    double dx = p.x - app->down.x, dy = p.y - app->down.y;
    if (std::hypot(dx, dy) <= kTapSlop) app->stage.tap(app->down);
    else if (std::fabs(dx) >= kSwipe && std::fabs(dx) > std::fabs(dy)) app->stage.swipe(dx);
  } else {
    app->pressed = false;
  }
}

EMSCRIPTEN_KEEPALIVE void velk_back() {
  if (app) app->stage.backKey();
}

EMSCRIPTEN_KEEPALIVE void velk_visible(int visible) {
  if (!app) return;
  if (visible) app->stage.activate();
  else app->stage.deactivate();
}

// Typing for the receiving screen: the page shows its text field while this
// is true and hands over what is typed.
EMSCRIPTEN_KEEPALIVE int velk_wants_text() { return app && app->root() && wantsText(*app->root()) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void velk_type_text(const char* utf8) {
  if (app && app->root()) app->stage.external([&] { typeText(*app->root(), utf8); });
}
EMSCRIPTEN_KEEPALIVE void velk_erase_text() {
  if (app && app->root()) app->stage.external([&] { eraseText(*app->root()); });
}

// --- what the page's tests use ------------------------------------------------

EMSCRIPTEN_KEEPALIVE int velk_tap_path(const char* path) { return app && app->stage.tapPath(path) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int velk_slot_tappable(int k) { return app && slotTappable(app->stage, k) ? 1 : 0; }

// The centre of a clip's drawing in canvas pixels, for real pointer taps
// (-1, -1 when it is not there or draws nothing).
EMSCRIPTEN_KEEPALIVE void velk_clip_point(const char* path, double* out) {
  out[0] = out[1] = -1;
  if (!app || !app->stage.root()) return;
  Clip* c = app->stage.root()->find(path);
  if (!c) return;
  auto b = hitBox(*c);  // what hit tests use: hit areas and looks' boxes over the subtree
  if (!b) return;
  Point i = app->fit.toImage(c->localToGlobal({b->x + b->w / 2, b->y + b->h / 2}));
  out[0] = i.x;
  out[1] = i.y;
}

// The instance path of the clip a tap at canvas pixel (x, y) reaches.
EMSCRIPTEN_KEEPALIVE const char* velk_hit(double x, double y) {
  static std::string out;
  out.clear();
  if (!app) return out.c_str();
  for (Clip* c = app->stage.hitTest(app->fit.toStage({x, y})); c && c->parent(); c = c->parent())
    out = c->name() + (out.empty() ? "" : "." + out);
  return out.c_str();
}

// The screen, the round and the frame figures as JSON.
EMSCRIPTEN_KEEPALIVE const char* velk_state() {
  static std::string out;
  nlohmann::json j;
  j["ticks"] = app ? app->stage.tickCount() : 0;
  if (app) {
    j["fps"] = app->stage.frameRate();
    if (GameRoot* root = app->root()) {
      j["screen"] = std::string(toText(root->game_joutai));
      Clip* maku = root->find("maku");
      j["curtain_rest"] = maku && maku->currentLabel() == "stay" && !maku->playing();
      j["ending"] = endingOf(*root);
      j["lang"] = root->lang_i;
      if (roundEnded(*root)) j["round"] = roundFields(app->stage, 0);
      if (Clip* h = root->find("footer.how_to")) j["how_to"] = std::string(h->currentLabel());
      if (root->S_iroiro) j["queued_orders"] = root->S_iroiro->getTextList("s_order");
      if (Clip* u = root->find("footer.uketori")) j["uketori"] = std::string(u->currentLabel());
      if (auto* r = root->findAs<ReceiveScreen>("footer.uketori")) {
        j["typed_code"] = r->typed(ReceiveScreen::Field::kCode);
        j["typed_pass"] = r->typed(ReceiveScreen::Field::kPass);
      }
    }
    auto& s = app->stats;
    std::vector<double> r = s.recent;
    std::sort(r.begin(), r.end());
    j["frames"] = s.frames;
    j["frame_ms_mean"] = s.frames ? s.totalMs / s.frames : 0;
    j["frame_ms_max"] = s.maxMs;
    j["frame_ms_max_tick"] = s.maxTick;
    j["frames_over_budget"] = s.over;
    j["frames_over_47ms"] = s.over47;
    j["frame_ms_p95_recent"] = r.empty() ? 0 : r[r.size() * 95 / 100];
    j["render_ms_mean"] = s.frames ? s.renderMs / s.frames : 0;
    j["render_ms_max"] = s.renderMaxMs;
    j["sound_render_ms"] = app->audio ? app->audio->renderMs() : 0;
    j["sounds_ready"] = app->soundsReady;
    j["main_to_first_frame_ms"] = app->firstFrameMs - app->startMs;
    j["painter_calls"] = app->painter.calls();
    const auto& k = app->painter.keptStats();
    j["kept"] = {{"built", k.built}, {"hits", k.hits}, {"direct", k.direct}, {"entries", k.entries},
                 {"bytes", k.bytes}, {"evictions", k.evictions}};
    j["errors"] = nlohmann::json::array();
    for (auto& d : app->stage.diagnostics().errors()) j["errors"].push_back(d.message);
  }
  out = j.dump();
  return out.c_str();
}

// Holds the stage after tick n (0: runs on).
EMSCRIPTEN_KEEPALIVE void velk_stop_at(double n) {
  if (app) app->modes.stopAt = static_cast<uint64_t>(n);
}

EMSCRIPTEN_KEEPALIVE void velk_reset_stats() {
  if (app) app->stats = FrameStats{};
}

}  // extern "C"

int main() {
  app = new App;
  app->startMs = emscripten_get_now();
  page_report(("main " + std::to_string(app->startMs)).c_str());
  app->stage.diagnostics().setSink([](std::string_view l) { std::fprintf(stderr, "%.*s\n", int(l.size()), l.data()); });

  std::string audioError;
  app->audio = WebAudio::open(&audioError);
  if (!app->audio) std::fprintf(stderr, "velk: no sound: %s\n", audioError.c_str());
  page_report(("sounds-read " + std::to_string(emscripten_get_now())).c_str());

  if (!app->looks.load(std::string(VELK_ASSET_DIR) + "/looks"))
    for (auto& e : app->looks.errors()) std::fprintf(stderr, "looks: %s\n", e.c_str());
  app->looks.setTextMeasure([](std::string_view t, Point at, const TextStyle& s) { return app->painter.measureText(t, at, s); });
  app->renderer = std::make_unique<Renderer>(app->looks);
  page_report(("looks-loaded " + std::to_string(emscripten_get_now())).c_str());
  app->stage.setBoundsSource(&app->looks);

  // ?server=URL, else the page's own origin (the game server serves the page);
  // ?server=none plays without one, as velk-sim does.
  ServerConfig config;
  std::string server = pageText("server");
  bool offline = server == "none";
  if (!server.empty() && !offline)
    if (auto e = applyServerUrl(config, server)) std::fprintf(stderr, "velk: %s\n", e->c_str());

  GameEnv env;
  env.dataDir = "/data";  // the page keeps its files in IndexedDB
  env.stores = std::make_shared<SqliteStoreOpener>(env.dataDir);
  env.f_ww = page_width();
  env.f_hh = page_height();
  env.systemLanguage = pageText("language");  // the browser's, e.g. "ja" or "en-US"
  env.audio = app->audio.get();
  env.quit = [] {};  // a page is closed by its browser
  env.openUrl = [](const std::string& url) { page_open_url(url.c_str()); };
  auto root = std::make_unique<GameRoot>(std::move(env));
  if (!offline) app->online = std::make_unique<OnlineServices>(*root, config, std::make_unique<FetchHttpClient>());
  GameRoot* r = root.get();
  app->sharing = std::make_unique<WebSharing>([r](const std::string& text) { showShareNotice(*r, text); });
  root->setSharing(app->sharing.get());
  root->setScreenShooter(&app->shooter);
  app->stage.setRoot(std::move(root));
  page_report(("root-made " + std::to_string(emscripten_get_now())).c_str());
  app->stage.setDisplay(app);
  app->next = emscripten_get_now();
  emscripten_set_main_loop(loop, 0, 0);  // on requestAnimationFrame
  return 0;
}
