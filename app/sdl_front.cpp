#include "app/sdl_front.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/stage_view.h"
#include "runtime/looks.h"
#include "runtime/stage.h"

namespace velk {

namespace {

// A press that moves less than this is a tap; a horizontal move of more than
// kSwipe stage pixels is a swipe.
constexpr double kTapSlop = 12, kSwipe = 40;
// At most this many ticks run between two pictures (a slow draw still lets
// the stage keep its rate, up to four ticks a picture).
constexpr int kMaxTicksPerPicture = 4;

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int texW = 0, texH = 0;

  ~Window() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

// Shows the stage in the window: a tick marks the picture as changed, and
// the loop draws it once after the ticks that were due.
class WindowDisplay : public Display {
 public:
  WindowDisplay(Window& w, StageView& v, std::function<Point()> bands) : w_(w), view_(v), bands_(std::move(bands)) {}
  void present(Stage&) override { changed_ = true; }
  void drawIfChanged() {
    if (changed_) draw();
  }

  void draw() {
    if (bands_) {
      Point b = bands_();
      view_.setBands(b.x, b.y);
    }
    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(w_.renderer, &dw, &dh);
    if (dw <= 0 || dh <= 0) return;
    if (!w_.texture || dw != w_.texW || dh != w_.texH) {
      if (w_.texture) SDL_DestroyTexture(w_.texture);
      w_.texture = SDL_CreateTexture(w_.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, dw, dh);
      w_.texW = dw;
      w_.texH = dh;
    }
    int stride = 0;
    const unsigned char* px = view_.render(dw, dh, &stride);
    SDL_UpdateTexture(w_.texture, nullptr, px, stride);
    SDL_RenderClear(w_.renderer);
    SDL_RenderCopy(w_.renderer, w_.texture, nullptr, nullptr);
    SDL_RenderPresent(w_.renderer);
    changed_ = false;
  }

 private:
  bool changed_ = false;
  Window& w_;
  StageView& view_;
  std::function<Point()> bands_;
};

void toggleFullScreen(SDL_Window* w) {
  bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
  if (SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    std::fprintf(stderr, "velk: cannot switch to %s: %s\n", full ? "the window" : "full screen", SDL_GetError());
}

bool fullScreenKey(const SDL_KeyboardEvent& k) {
  if (k.repeat) return false;
  return k.keysym.sym == SDLK_F11 ||
         ((k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER) && (k.keysym.mod & KMOD_ALT));
}

}  // namespace

int runWindow(Stage& stage, const WindowOptions& opts,
              const std::function<std::unique_ptr<Clip>(double screenW, double screenH)>& makeRoot,
              const std::function<bool()>& quitRequested) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // touches arrive as mouse presses
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "velk: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  int w = opts.width, h = opts.height;
  if (w <= 0 || h <= 0) {
    SDL_Rect usable{0, 0, 480, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    double s = std::min(1.0, std::min(usable.w * 0.95 / stage.width(), usable.h * 0.9 / stage.height()));
    w = static_cast<int>(stage.width() * s);
    h = static_cast<int>(stage.height() * s);
  }
  Window win;
  win.window = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (win.window) {
    // Frames are drawn on the CPU; the renderer only puts them on screen.
    // Where the window has as many pixels as points, the window system's own
    // framebuffer does that without loading a GPU driver (tens of MB
    // resident); a high-DPI window takes the accelerated renderer, which
    // gives its full pixel size.
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(win.window, &ww, &wh);
    SDL_GetWindowSizeInPixels(win.window, &pw, &ph);
    if (pw <= ww && ph <= wh) {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!win.renderer) win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_ACCELERATED);
    if (!win.renderer) win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!win.window || !win.renderer) {
    std::fprintf(stderr, "velk: cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_SetWindowMinimumSize(win.window, 120, 200);

  StageView view(stage);
  stage.setBoundsSource(&view.looks());
  WindowDisplay display(win, view, opts.bands);
  {
    int dw = w, dh = h;
    SDL_GetRendererOutputSize(win.renderer, &dw, &dh);
    stage.setRoot(makeRoot(dw, dh));
  }
  stage.setDisplay(&display);

  // Window coordinates to stage coordinates, through the drawable's scale.
  auto toStage = [&](int mx, int my) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(win.window, &ww, &wh);
    SDL_GetRendererOutputSize(win.renderer, &dw, &dh);
    Point image{mx * static_cast<double>(dw) / std::max(1, ww), my * static_cast<double>(dh) / std::max(1, wh)};
    return view.fit().toStage(image);
  };

  bool pressed = false;
  Point down{};
  double next = static_cast<double>(SDL_GetTicks64());
  bool running = true;
  bool typing = false;
  SDL_StopTextInput();
  while (running) {
    bool wants = opts.wantsText && opts.wantsText();
    if (wants != typing) {
      typing = wants;
      if (typing) SDL_StartTextInput();
      else SDL_StopTextInput();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: running = false; break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT) {
            pressed = true;
            down = toStage(e.button.x, e.button.y);
            stage.touchDown(down);
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT && pressed) {
            pressed = false;
            Point up = toStage(e.button.x, e.button.y);
            double dx = up.x - down.x, dy = up.y - down.y;
            if (std::hypot(dx, dy) <= kTapSlop) stage.tap(down);
            else if (std::fabs(dx) >= kSwipe && std::fabs(dx) > std::fabs(dy)) stage.swipe(dx);
          }
          break;
        case SDL_TEXTINPUT:
          if (typing && opts.typeText) stage.external([&] { opts.typeText(e.text.text); });
          break;
        case SDL_KEYDOWN:
          if (fullScreenKey(e.key)) {
            toggleFullScreen(win.window);
            display.draw();
          } else if (typing && e.key.keysym.sym == SDLK_BACKSPACE) {
            if (opts.eraseText) stage.external([&] { opts.eraseText(); });
          } else if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                                       e.key.keysym.sym == SDLK_AC_BACK)) {
            stage.backKey();
          }
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) stage.deactivate();
          else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) stage.activate();
          else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
            display.draw();
          break;
        default: break;
      }
    }
    if (quitRequested && quitRequested()) running = false;
    if (!running) break;

    double now = static_cast<double>(SDL_GetTicks64());
    if (now >= next) {
      // Every tick that is due, then one picture: a fast-forward can tick
      // faster than the display shows frames.
      for (int n = 0; n < kMaxTicksPerPicture && now >= next; ++n) {
        stage.tick();
        if (opts.afterTick) opts.afterTick();
        next += 1000.0 / stage.frameRate();
      }
      if (now > next + 250) next = now;  // fell far behind (a pause): do not race to catch up
      display.drawIfChanged();
    } else {
      SDL_Delay(static_cast<uint32_t>(std::clamp(next - now, 1.0, 10.0)));
    }
  }
  stage.setDisplay(nullptr);
  stage.setBoundsSource(nullptr);
  return 0;
}

}  // namespace velk
