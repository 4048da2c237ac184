// Rendering speed: a 480 x 800 frame of the test scene with 40 text and emoji
// items (Japanese text and emoji, some turned or scaled, a few translucent,
// one greyed panel), drawn through the Cairo painter.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/cairo_painter.h"
#include "runtime/clip.h"
#include "runtime/looks.h"
#include "runtime/renderer.h"

namespace velk {
namespace {

// A clip with a look and a chosen number of frames, so that the benchmark can step it through its
// poses with gotoAndStop().
class Animated : public Clip {
 public:
  Animated(std::string look, int frames) : Clip(frames) {
    setLook(std::move(look));
  }
};

// The raw pointers lead into the tree that root owns and are valid while it lives. Moving a Scene
// keeps them good, as the clips stay where they are on the heap.
struct Scene {
  std::unique_ptr<Clip> root;
  std::vector<Clip*> animated;  // clips stepped each frame
  std::vector<Clip*> turning;   // clips turned each frame
  // A tally kept by hand for the report: 14 for the panels, 4 for caption, ribbon, demon and coin,
  // 10 lines and 12 glyphs make 40. Adding an item means updating it.
  int textItems = 0;
};

Scene buildScene() {
  Scene s;
  s.root = std::make_unique<Picture>("test_scene.backdrop");
  Clip& root = *s.root;
  // Adds a text and counts it, then returns the child in its place in the tree so that callers can
  // style it. The cast holds because the child added is the TextField made here.
  auto text = [&](Clip& parent, const char* t, double size, double x, double y) -> TextField& {
    auto f = std::make_unique<TextField>(t, size);
    f->x = x;
    f->y = y;
    ++s.textItems;
    return static_cast<TextField&>(parent.addChild(std::move(f)));
  };

  // Seven panels, each an emoji on a card; one greyed.
  const char* panels[] = {"forest", "ship", "castle", "sea", "tower", "rock", "gold"};
  for (int i = 0; i < 7; ++i) {
    auto p = std::make_unique<Picture>(std::string("test_scene.panel.") + panels[i]);
    // Four to a row: panel 5 lands in column 1 of row 1, at x = 12 + 116 = 128 and y = 620 + 84 =
    // 704.
    p->x = 12 + (i % 4) * 116;
    p->y = 620 + (i / 4) * 84;
    p->scaleX = p->scaleY = 0.8;
    if (i == 5) p->grey = 1;
    Clip& panel = root.addChild(std::move(p));
    text(panel, panels[i], 14, 8, 70).color = 0xff333333;  // small name under the glyph
    ++s.textItems;                                          // the card's own emoji
  }

  auto caption = std::make_unique<Picture>("test_scene.caption");
  caption->x = 20;
  caption->y = 24;
  root.addChild(std::move(caption));
  ++s.textItems;
  auto ribbon = std::make_unique<Picture>("test_scene.ribbon");
  ribbon->x = 90;
  ribbon->y = 110;
  root.addChild(std::move(ribbon));
  ++s.textItems;

  auto demon = std::make_unique<Animated>("test_scene.demon", 40);
  demon->x = 380;
  demon->y = 300;
  s.animated.push_back(&root.addChild(std::move(demon)));
  ++s.textItems;
  auto coin = std::make_unique<Animated>("test_scene.coin", 20);
  coin->x = 100;
  coin->y = 420;
  s.animated.push_back(&root.addChild(std::move(coin)));
  ++s.textItems;

  // Status lines, labels and loose emoji.
  const char* lines[] = {"ゆうしゃ レベル 12", "まおう レベル MAX", "ターン 7 / 8", "きろく 12,400 てん",
                         "こうかい に でる", "もり が そだつ", "しろ が たつ", "うみ が ひろがる",
                         "ベルク RPG Σ", "パネルを置く順番がすべてを決める"};
  for (int i = 0; i < 10; ++i) {
    auto& f = text(root, lines[i], 16 + (i % 3) * 4, 24, 170 + i * 38);
    f.color = i % 2 ? 0xff1a237e : 0xff3e2723;
    f.bold = i % 3 == 0;
    // The last line leaves the column and is centred in a box 200 wide.
    if (i == 9) {
      f.width = 200;
      f.align = TextField::Align::Centre;
      f.x = 250;
      f.y = 520;
    }
    if (i == 4 || i == 7) f.alpha = 0.5;
  }
  const char* glyphs[] = {"🌲", "⛵", "🏰", "🌊", "🗼", "🪨", "💰", "😈", "🌲", "🌊", "⛵", "💰"};
  for (int i = 0; i < 12; ++i) {
    // Three rows of four: glyph 11 has size 28 + 18 = 46, x = 250 + 168 = 418 and y = 180 + 180 =
    // 360. Glyph 6 meets all three conditions below, so it is turned, enlarged and translucent at
    // once.
    auto& f = text(root, glyphs[i], 28 + (i % 4) * 6, 250 + (i % 4) * 56, 180 + (i / 4) * 90);
    if (i % 3 == 0) {
      // A starting angle only; the frame step in renderTestScene() overwrites it before the first
      // drawing.
      f.rotation = 15;
      s.turning.push_back(&f);
    }
    if (i % 5 == 1) f.scaleX = f.scaleY = 1.5;
    if (i == 6 || i == 11) f.alpha = 0.6;
  }
  return s;
}

// Setup and warm-up stand outside the state loop and are not timed. The benchmark library may call
// this several times while it settles the iteration count, and each call builds its own looks,
// scene and painter.
void renderTestScene(benchmark::State& state, double scale) {
  LookBook looks;
  if (!looks.load(std::string(VELK_ASSET_DIR) + "/looks")) {
    state.SkipWithError(looks.errors().front().c_str());
    return;
  }
  Scene scene = buildScene();
  // The image grows with the scale, so scale 2 draws the same scene into four times the pixels.
  CairoPainter painter(int(kStageWidth * scale), int(kStageHeight * scale), scale);
  Renderer renderer(looks);
  auto frame = [&](int n) {
    // Frames count from 1: at n = 45 a clip of 40 frames stands on 1 + 5 = 6. The angles run from
    // -30 to 29 degrees and repeat after 60 frames.
    for (Clip* c : scene.animated) c->gotoAndStop(1 + n % c->totalFrames());
    for (Clip* c : scene.turning) c->rotation = (n % 60) - 30;
    painter.clear(0xff000000);
    renderer.render(*scene.root, painter);
  };
  // Sixty frames cover the 60 angles and the 40 and 20 poses; a longer cycle would need a longer
  // warm-up.
  for (int n = 0; n < 60; ++n) frame(n);  // every pose once: the cache is warm
  auto warm = painter.textCacheStats();
  int n = 0;
  for (auto _ : state) {
    frame(n++);
    benchmark::DoNotOptimize(painter.data());
  }
  auto end = painter.textCacheStats();
  state.counters["text_items"] = scene.textItems;
  // The statistics are running totals, so the warm-up's share is subtracted. Zero means that no
  // layout was built during the timed frames.
  state.counters["layouts_built_while_timed"] = double(end.layoutsBuilt - warm.layoutsBuilt);
  state.counters["images_built_while_timed"] = double(end.imagesBuilt - warm.imagesBuilt);
  if (const char* out = std::getenv("VELK_BENCH_PNG")) painter.writePng(out);
}

void BM_RenderTestScene(benchmark::State& state) { renderTestScene(state, 1); }
void BM_RenderTestSceneAtScale2(benchmark::State& state) { renderTestScene(state, 2); }

BENCHMARK(BM_RenderTestScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTestSceneAtScale2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velk
