// The drawing layer: the renderer walking clip trees through the Cairo
// painter (checked pixel by pixel), the text cache, and the looks loader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "desktop/cairo_painter.h"
#include "runtime/clip.h"
#include "runtime/looks.h"
#include "desktop/render_png.h"
#include "runtime/renderer.h"

namespace velk::testing {
namespace {

constexpr Argb kWhite = 0xffffffff;
// Both constants are fully opaque, so a test comparing a pixel with them for equality checks the
// alpha byte too, unlike near() and isGrey().
constexpr Argb kRed = 0xffff0000;

// Argb holds alpha in its top byte, then red, green and blue; each helper shifts its channel down
// and masks it to 0..255.
int red(Argb c) { return (c >> 16) & 0xff; }
int green(Argb c) { return (c >> 8) & 0xff; }
int blue(Argb c) { return c & 0xff; }
// Red is compared with green and green with blue, so red and blue may differ by up to twice tol.
// White and black pass as well, which is why callers add a brightness limit when they mean mid
// grey or dark ink.
bool isGrey(Argb c, int tol = 3) {
  return std::abs(red(c) - green(c)) <= tol && std::abs(green(c) - blue(c)) <= tol;
}
// Compares the three colour channels one by one and ignores alpha. The default tolerance absorbs
// rounding in the blend: half red over white may come out as 0x7f or 0x80 in green and blue.
bool near(Argb c, Argb want, int tol = 2) {
  return std::abs(red(c) - red(want)) <= tol && std::abs(green(c) - green(want)) <= tol &&
         std::abs(blue(c) - blue(want)) <= tol;
}
// Eight hex digits and the terminator fit in the 16 bytes.
std::string hex(Argb c) {
  char b[16];
  std::snprintf(b, sizeof b, "%08x", c);
  return b;
}

// A clip with a timeline and labels, for looks that change with the frame.
class Timeline : public Clip {
 public:
  // Each pair is a label name and the frame it starts on. A name may occur twice: the lamp test
  // enters "off" at frame 1 and again at frame 6.
  Timeline(int frames, std::vector<std::pair<std::string, int>> labels, std::string look) : Clip(frames) {
    for (auto& [n, f] : labels) label(n, f);
    setLook(std::move(look));
  }
};

// Ownership goes to the caller, who either moves the clip into addChild or keeps it as a root.
// Tests that need to adjust the child afterwards use the reference addChild returns.
std::unique_ptr<Picture> picture(std::string look, double x = 0, double y = 0) {
  auto p = std::make_unique<Picture>(std::move(look));
  p->x = x;
  p->y = y;
  return p;
}

// Looks used by the pixel tests.
constexpr const char* kLooks = R"({
  "red":    [{"kind": "rect", "x": 0, "y": 0, "w": 20, "h": 20, "fill": "#ff0000"}],
  "blue":   [{"kind": "rect", "x": 0, "y": 0, "w": 20, "h": 20, "fill": "#0000ff"}],
  "block":  [{"kind": "rect", "x": 10, "y": 20, "w": 30, "h": 40, "fill": "#ff0000"}],
  "bar":    [{"kind": "rect", "x": 0, "y": 0, "w": 20, "h": 10, "fill": "#0000ff"}],
  "tree":   [{"kind": "emoji", "emoji": "🌲", "x": 50, "y": 50, "size": 48}],
  "slider": [{"kind": "group", "x": 60, "shapes": [{"kind": "rect", "x": 0, "y": 0, "w": 10, "h": 10, "fill": "#ff0000"}],
              "tweens": [{"frames": [1, 11], "from": {"x": 0}, "to": {"x": 80}}]}]
})";

// GoogleTest builds a new fixture for every test, so the looks are loaded afresh and no painter or
// cache is carried from one test into another.
class Render : public ::testing::Test {
 protected:
  // The streamed part of the assertion runs only when loading fails, so front() is not called on
  // an empty error list.
  void SetUp() override { ASSERT_TRUE(looks.loadText("render_test", kLooks)) << looks.errors().front(); }

  // Renders a tree onto a white 100 x 100 target (scale 1 unless told).
  CairoPainter& draw(const Clip& root, int w = 100, int h = 100, double scale = 1) {
    // Replaces the previous painter, so a reference returned by an earlier draw() dangles after
    // this line; loops must bind the result again on each pass. The size is in device pixels: 100
    // units at scale 2 need a target of 200. A new painter also starts with an empty text cache,
    // so the cache tests keep a painter of their own instead.
    painter = std::make_unique<CairoPainter>(w, h, scale);
    painter->clear(kWhite);
    Renderer(looks).render(root, *painter);
    return *painter;
  }
  // Tests pixel centres, hence the + 0.5: a box from x 10 to 20 takes pixels 10 to 19 and no edge
  // falls on a sample. The box is in device pixels, not look units, and the default one is larger
  // than any target here.
  int countPixels(CairoPainter& p, const std::function<bool(Argb)>& pred, Rect in = {0, 0, 1e9, 1e9}) {
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x)
        if (in.contains({x + 0.5, y + 0.5}) && pred(p.pixel(x, y))) ++n;
    return n;
  }

  LookBook looks;
  std::unique_ptr<CairoPainter> painter;
};

TEST_F(Render, AFilledRectCoversExactlyItsPixelsAtAnyViewScale) {
  Picture root("block");  // x 10..40, y 20..60
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    auto& p = draw(root, int(100 * scale), int(100 * scale), scale);
    // Takes look units and truncates to the device pixel holding the point. At scale 2, 39.9
    // becomes 79, the last column of the block, while 40 becomes 80, the first one past it; 9.9
    // becomes 19, just before it.
    auto at = [&](double x, double y) { return p.pixel(int(x * scale), int(y * scale)); };
    EXPECT_EQ(at(10, 20), kRed);
    EXPECT_EQ(at(39.9, 59.9), kRed);
    EXPECT_EQ(at(25, 40), kRed);
    EXPECT_EQ(at(9.9, 20), kWhite);
    EXPECT_EQ(at(40, 20), kWhite);
    EXPECT_EQ(at(10, 19.9), kWhite);
    EXPECT_EQ(at(10, 60), kWhite);
    // Only pure red counts, so a softened edge would lower the total: 1200 pixels are wanted at
    // scale 1 and 4800 at scale 2.
    EXPECT_EQ(countPixels(p, [](Argb c) { return c == kRed; }), int(30 * 40 * scale * scale));
  }
}

// The two alphas are multiplied: 0.5 x 0.5 leaves a quarter of red over white, so green and blue
// end at 255 x 0.75, about 191 or 0xbf. Swapping which clip carries the 0.5 must make no
// difference.
TEST_F(Render, AlphaMultipliesDownTheTree) {
  struct Case {
    double parent, child;
    Argb want;
  } cases[] = {
      {1.0, 0.5, 0xffff8080},   // half red over white
      {0.5, 0.5, 0xffffbfbf},   // a quarter
      {0.5, 1.0, 0xffff8080},
  };
  for (const auto& c : cases) {
    Clip root;
    root.alpha = c.parent;
    root.addChild(picture("red")).alpha = c.child;
    auto& p = draw(root);
    EXPECT_TRUE(near(p.pixel(5, 5), c.want)) << c.parent << " x " << c.child << ": " << hex(p.pixel(5, 5));
  }
}

TEST_F(Render, GreyFilterGreysItsSubtreeOnly) {
  Clip root;
  auto& greyed = root.addChild(picture("red", 0, 0));
  // The child covers y 60..80, well outside the 20 x 20 red square, so a filter limited to the
  // clip's own look would leave it blue.
  greyed.addChild(picture("blue", 0, 60));  // a child far from the clip's own look
  root.addChild(picture("red", 50, 0));     // the sibling keeps its colour
  for (double level : {1.0, 0.5}) {
    greyed.grey = level;
    auto& p = draw(root);
    Argb own = p.pixel(5, 5), kid = p.pixel(5, 65), sibling = p.pixel(55, 5);
    SCOPED_TRACE("level " + std::to_string(level) + ": " + hex(own) + " " + hex(kid));
    if (level == 1) {
      EXPECT_TRUE(isGrey(own));
      EXPECT_TRUE(isGrey(kid));
      EXPECT_LT(red(own), 200);  // grey, not blank
      EXPECT_LT(red(kid), 200);
    } else {
      // At level 0.5 the colour must be a mix: red still leads green by more than 60, yet green
      // has risen above 20 from the zero of pure red.
      EXPECT_GT(red(own), green(own) + 60);  // half way: still reddish
      EXPECT_GT(green(own), 20);
    }
    EXPECT_EQ(sibling, kRed);
  }
}

// Each case probes one point just inside the expected area and one just outside, so a wrong scale,
// pivot or direction of turn fails. For the turn, a child point (x, y) lands at (50 - y, x): the
// bar's (23, 8) comes to (42, 23).
TEST_F(Render, AParentsTransformMovesScalesAndTurnsItsChildren) {
  struct Case {
    const char* what;
    At parent;
    Point inside, outside;
  } cases[] = {
      // a 20 x 20 child at x 5 under a parent at (20, 10) scaled 2: covers x 30..70, y 10..50
      {"moved and scaled", {20, 10, 2, 2, 0, 1}, {69, 49}, {71, 20}},
      // a 20 x 10 bar turned 90 degrees clockwise about (50, 0), child x 5:
      // covers x 40..50, y 5..25
      {"turned", {50, 0, 1, 1, 90, 1}, {42, 23}, {42, 27}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clip root;
    auto& parent = root.addChild(std::make_unique<Clip>());
    parent.x = c.parent.x;
    parent.y = c.parent.y;
    parent.scaleX = c.parent.scaleX;
    parent.scaleY = c.parent.scaleY;
    parent.rotation = c.parent.rotation;
    // The turned case uses the bar because its sides differ; a square turned by a quarter would
    // still be a square and hide a missed rotation.
    parent.addChild(picture(c.parent.rotation ? "bar" : "red", 5, 0));
    auto& p = draw(root);
    EXPECT_NE(p.pixel(int(c.inside.x), int(c.inside.y)), kWhite);
    EXPECT_EQ(p.pixel(int(c.outside.x), int(c.outside.y)), kWhite);
    // The child starts at x 5, so this pixel would be painted if the parent's transform were
    // ignored.
    EXPECT_EQ(p.pixel(5, 5), kWhite);  // nothing left at the untransformed place
  }
}

TEST_F(Render, LaterChildrenDrawOnTop) {
  Clip root;
  root.addChild(picture("red"));
  root.addChild(picture("blue", 10, 0));
  auto& p = draw(root);
  EXPECT_EQ(p.pixel(5, 5), kRed);
  // Pixel 15 lies where the squares overlap (x 10..20), so it shows which was painted last; pixel
  // 5 lies under the red one alone.
  EXPECT_EQ(p.pixel(15, 5), 0xff0000ffu);
}

// The child is visible and opaque by its own fields, so the empty target proves that hiding works
// on the whole subtree. Scale 0 is a case of its own: it flattens the clip to a matrix that has no
// inverse.
TEST_F(Render, HiddenClipsDrawNothing) {
  struct Case {
    const char* what;
    std::function<void(Clip&)> hide;
  } cases[] = {
      {"invisible", [](Clip& c) { c.visible = false; }},
      {"alpha 0", [](Clip& c) { c.alpha = 0; }},
      {"scaled to nothing", [](Clip& c) { c.scaleX = 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clip root;
    auto& parent = root.addChild(picture("red"));
    parent.addChild(picture("blue", 30, 30));  // shown itself, hidden with its parent
    c.hide(parent);
    auto& p = draw(root);
    EXPECT_EQ(countPixels(p, [](Argb px) { return px != kWhite; }), 0);
  }
}

TEST_F(Render, ClipRectCutsDrawingUntilRestore) {
  CairoPainter p(100, 100);
  p.clear(kWhite);
  p.save();
  p.clipRect({10, 10, 20, 20});
  // The fill is far larger than the clip, so the 400 red pixels counted below are the 20 x 20 clip
  // area itself. Its right and bottom edges are exclusive: pixel 30 stays white.
  p.fillRect({0, 0, 100, 100}, kRed);
  p.restore();
  EXPECT_EQ(countPixels(p, [](Argb c) { return c == kRed; }), 400);
  EXPECT_EQ(p.pixel(10, 10), kRed);
  EXPECT_EQ(p.pixel(30, 30), kWhite);
  p.fillRect({50, 50, 10, 10}, kRed);  // the clip ended with the restore
  EXPECT_EQ(p.pixel(55, 55), kRed);
}

TEST_F(Render, JapaneseTextDrawsDarkPixelsInsideItsMeasuredBox) {
  Clip root;
  auto field = std::make_unique<TextField>("ベルク", 32);
  field->x = 10;
  field->y = 20;
  root.addChild(std::move(field));
  auto& p = draw(root, 200, 100);
  // Measured at the field's own position and size, and at scale 1, so the box can be used directly
  // as a pixel area for counting.
  Rect box = p.measureText("ベルク", {10, 20}, TextStyle{.size = 32});
  EXPECT_GT(box.w, 32 * 2.5);  // three full-width characters
  EXPECT_GT(box.h, 32);
  auto dark = [](Argb c) { return red(c) < 100 && isGrey(c, 10); };
  EXPECT_GT(countPixels(p, dark, box), 150);
  Rect grown{box.x - 1, box.y - 1, box.w + 2, box.h + 2};
  // Subtracts the ink within the grown box from all the ink on the target; zero means none lies
  // outside. The one-pixel margin allows for soft glyph edges.
  EXPECT_EQ(countPixels(p, [&](Argb c) { return c != kWhite; }) - countPixels(p, [&](Argb c) { return c != kWhite; }, grown), 0)
      << "ink outside the measured box";
}

// The darkest pixel stands for a fully covered one, so the strokes must be thick enough to cover
// whole pixels; hence size 40. Black at alpha 0.5 over white leaves about 128, and colour alpha
// 0x80 (128 of 255) leaves 127. A value well below that would mean ink was laid down twice.
TEST_F(Render, TranslucentTextIsPaintedWithItsAlpha) {
  struct Case {
    const char* what;
    double alpha;
    Argb color;
    int darkest;
  } cases[] = {
      {"opaque", 1, 0xff000000, 0},
      {"clip alpha", 0.5, 0xff000000, 128},
      {"colour alpha", 1, 0x80000000, 127},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextField field("ベルク", 40);
    field.alpha = c.alpha;
    field.color = c.color;
    auto& p = draw(field, 200, 100);
    int darkest = 255;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) darkest = std::min(darkest, red(p.pixel(x, y)));
    EXPECT_NEAR(darkest, c.darkest, 3);
  }
}

// Sixteen full-width characters at size 20 need about 320 units, so a width of 120 holds six to a
// line and gives three lines. That is what the height check against twice a single line relies on.
TEST_F(Render, WrappedAndCentredTextStaysInItsWidth) {
  TextField field("パネルを置く順番がすべてを決める", 20);
  field.width = 120;
  field.align = TextField::Align::Centre;
  field.x = 40;
  auto& p = draw(field, 200, 200);
  Rect one = p.measureText(field.text, {0, 0}, TextStyle{.size = 20});
  Rect wrapped = p.measureText(field.text, {40, 0}, TextStyle{.size = 20, .width = 120, .align = TextAlign::Centre});
  EXPECT_GT(wrapped.h, 2 * one.h);  // several lines
  EXPECT_GE(wrapped.x, 40 - 0.5);
  EXPECT_LE(wrapped.x + wrapped.w, 160 + 0.5);
  // The field spans x 40..160; these two strips stop one pixel short of it on either side, which
  // leaves room for soft edges.
  EXPECT_EQ(countPixels(p, [](Argb c) { return c != kWhite; }, {0, 0, 39, 200}), 0);
  EXPECT_EQ(countPixels(p, [](Argb c) { return c != kWhite; }, {161, 0, 39, 200}), 0);
  EXPECT_GT(countPixels(p, [](Argb c) { return c != kWhite; }), 300);
}

TEST_F(Render, AnEmojiDrawsInColourAroundItsCentre) {
  Picture tree("tree");  // centred on (50, 50), 48 px
  auto& p = draw(tree);
  // Calls a pixel colourful when its strongest and weakest channels differ by more than 60, which
  // shuts out white, greys and faint edge pixels. An emoji drawn as a plain black glyph would
  // therefore fail.
  auto colourful = [](Argb c) {
    int hi = std::max({red(c), green(c), blue(c)}), lo = std::min({red(c), green(c), blue(c)});
    return hi - lo > 60;
  };
  EXPECT_GT(countPixels(p, colourful), 300);
  EXPECT_EQ(countPixels(p, colourful, {0, 0, 100, 20}), 0);  // nothing far above the centre
  EXPECT_EQ(countPixels(p, colourful, {0, 80, 100, 20}), 0);
  // Centred on 50 with size 48, the emoji spans 26..74 both ways. An emoji placed by its top left
  // corner would start at 50 and miss much of this box.
  EXPECT_GT(countPixels(p, colourful, {26, 26, 48, 48}), 300);
}

// Inside the segment the position is linear: frame 6 is (6 - 1) / (11 - 1) = 0.5 of the way, so x
// is 40. From frame 12 no segment applies and the group goes back to its own x of 60 instead of
// staying at 80.
TEST_F(Render, ALookFollowsItsClipsFrame) {
  Timeline clip(20, {}, "slider");  // the group slides x 0 -> 80 over frames 1..11, rests at 60
  struct Case {
    int frame;
    int x;
  } cases[] = {{0, 0}, {1, 0}, {6, 40}, {11, 80}, {12, 60}};  // 0: not entered yet, shown as frame 1
  for (const auto& c : cases) {
    if (c.frame > 0) clip.gotoAndStop(c.frame);
    auto& p = draw(clip);
    SCOPED_TRACE("frame " + std::to_string(c.frame));
    EXPECT_EQ(p.pixel(c.x + 5, 5), kRed);
    // Looks for red left at another place: at x 45 when the square is at 0, otherwise at x 5.
    EXPECT_EQ(p.pixel(c.x == 0 ? 45 : 5, 5), kWhite);
  }
}

TEST_F(Render, RenderToPngWritesAFileAndReportsAFailure) {
  // The process id keeps test runs that share the temporary folder out of each other's way.
  auto dir = std::filesystem::temp_directory_path() / ("velk_render_png_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Picture root("block");
  std::string error;
  auto file = (dir / "frame.png").string();
  ASSERT_TRUE(renderToPng(root, looks, 240, 400, file, &error)) << error;
  std::ifstream in(file, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // A PNG file begins with one non-ASCII byte and then the letters PNG, so the comparison skips
  // the first byte. The buffer starts zeroed, so a missing or too short file fails here.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_FALSE(renderToPng(root, looks, 240, 400, (dir / "no/such/dir/frame.png").string(), &error));
  EXPECT_NE(error.find("no/such/dir"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

// --- the text cache -----------------------------------------------------------

TEST_F(Render, UnchangedTextBuildsNothingOnTheNextFrame) {
  Clip root;
  root.addChild(std::make_unique<TextField>("ベルク", 24));
  auto& caption = static_cast<TextField&>(root.addChild(std::make_unique<TextField>("はじまり", 18)));
  caption.y = 40;
  root.addChild(picture("tree"));
  CairoPainter p(100, 100);
  Renderer r(looks);
  // The lambda returns the counters by value, so each result is a snapshot that later frames do
  // not change. The counters add up over the painter's life, hence the comparisons by difference.
  auto frame = [&] {
    p.clear(kWhite);
    r.render(root, p);
    return p.textCacheStats();
  };
  TextCacheStats first = frame();
  // Three, not two: the emoji in the tree picture goes through the text cache like the two fields.
  EXPECT_EQ(first.layoutsBuilt, 3u);
  EXPECT_EQ(first.imagesBuilt, 3u);

  TextCacheStats second = frame();
  EXPECT_EQ(second.layoutsBuilt, first.layoutsBuilt);
  EXPECT_EQ(second.imagesBuilt, first.imagesBuilt);
  EXPECT_EQ(second.hits, first.hits + 3);

  // Only the caption's entry no longer matches, so exactly one layout and one image are added
  // while the other two texts are reused.
  caption.text = "おわり";
  TextCacheStats changed = frame();
  EXPECT_EQ(changed.layoutsBuilt, second.layoutsBuilt + 1);
  EXPECT_EQ(changed.imagesBuilt, second.imagesBuilt + 1);

  caption.color = 0xffff0000;  // a new colour re-renders the kept layout
  TextCacheStats recoloured = frame();
  EXPECT_EQ(recoloured.layoutsBuilt, changed.layoutsBuilt);
  EXPECT_EQ(recoloured.imagesBuilt, changed.imagesBuilt + 1);
}

TEST_F(Render, ScaledTextIsRenderedOncePerScaleNotPerFrame) {
  TextField field("ベルク", 16);
  CairoPainter p(200, 100);
  Renderer r(looks);
  r.render(field, p);
  // Taken after the first draw, so the one layout and the first image are already counted in it.
  auto base = p.textCacheStats();
  field.scaleX = field.scaleY = 3;
  r.render(field, p);
  r.render(field, p);
  auto scaled = p.textCacheStats();
  EXPECT_EQ(scaled.layoutsBuilt, base.layoutsBuilt);     // one layout for every scale
  EXPECT_EQ(scaled.imagesBuilt, base.imagesBuilt + 1);  // one image for the new scale
  field.rotation = 30;                                   // turning needs no new image
  r.render(field, p);
  EXPECT_EQ(p.textCacheStats().imagesBuilt, scaled.imagesBuilt);

  // A bigger window keeps the layouts but renders for its own scale.
  field.rotation = 0;
  field.scaleX = field.scaleY = 1;
  // The painter and its cache survive the resize. The field is back at scale 1 but the view scale
  // is now 2, and images exist so far for 1 and 3, so one more is due.
  p.resize(400, 200, 2);
  p.clear(kWhite);
  r.render(field, p);
  EXPECT_EQ(p.textCacheStats().layoutsBuilt, base.layoutsBuilt);
  EXPECT_EQ(p.textCacheStats().imagesBuilt, scaled.imagesBuilt + 1);
  Rect box = p.measureText(field.text, {0, 0}, TextStyle{.size = 16});
  // The two counts agree only if no ink falls outside the box doubled to device pixels.
  EXPECT_EQ(countPixels(p, [](Argb c) { return c != kWhite; }, {0, 0, 2 * box.w, 2 * box.h}),
            countPixels(p, [](Argb c) { return c != kWhite; }));
  // At the old size the text would end at box.w; ink in the right half shows that it really is
  // drawn twice as large.
  EXPECT_GT(countPixels(p, [](Argb c) { return c != kWhite; }, {box.w, 0, box.w, 2 * box.h}), 50);
}

TEST_F(Render, TheTextCacheKeepsToItsBound) {
  CairoPainter p(100, 100);
  p.setTextCacheLimits(4, 64u << 20);
  // Ten different strings make ten entries; with room for four, the six oldest are evicted.
  for (int i = 0; i < 10; ++i) p.text("テキスト" + std::to_string(i), {0, 0}, {});
  auto s = p.textCacheStats();
  EXPECT_EQ(s.entries, 4u);
  EXPECT_EQ(s.evictions, 6u);
  // A hit leaves the count of layouts at ten, while the dropped text below has to be laid out
  // again and makes it eleven.
  p.text("テキスト9", {0, 0}, {});  // the latest is still kept
  EXPECT_EQ(p.textCacheStats().layoutsBuilt, 10u);
  p.text("テキスト0", {0, 0}, {});  // the oldest was dropped
  EXPECT_EQ(p.textCacheStats().layoutsBuilt, 11u);

  p.setTextCacheLimits(100, 0);  // no room for images: only the text drawn now stays
  // The new limit takes effect at once, with no draw in between. The newest entry stays even with
  // a byte limit of zero, so the cache does not become empty.
  EXPECT_EQ(p.textCacheStats().entries, 1u);
  EXPECT_LE(p.textCacheStats().bytes, 64u * 1024);
}

// --- the looks ----------------------------------------------------------------

constexpr const char* kVariantLooks = R"({
  // blue by default, red while "on", green on frames 4..5
  "lamp": {
    "shapes": [{"kind": "rect", "w": 10, "h": 10, "fill": "#0000ff"}],
    "variants": [
      {"frames": [4, 5], "shapes": [{"kind": "rect", "w": 10, "h": 10, "fill": "#00ff00"}]},
      {"label": "on", "shapes": [{"kind": "rect", "w": 10, "h": 10, "fill": "#ff0000"}]}
    ]
  },
  "mover": [{"kind": "group", "x": 7, "alpha": 0.5,
             "shapes": [{"kind": "rect", "w": 1, "h": 1}],
             "tweens": [{"frames": [1, 11], "from": {"x": 0, "scale": 1}, "to": {"x": 100, "scale": 3, "alpha": 1}},
                        {"frames": [20, 20], "to": {"rotation": 90}}]}]
})";

// Label "on" holds from frame 3 until "off" begins at 6, so on frames 4 and 5 both variants match
// and the frame range, listed first, wins. Where neither matches, the look's default shapes are
// used; the clip counts as unentered at frame 0 and gets them too.
TEST(Looks, AVariantIsChosenByLabelThenFrameRange) {
  LookBook book;
  ASSERT_TRUE(book.loadText("variants", kVariantLooks)) << book.errors().front();
  Timeline lamp(8, {{"off", 1}, {"on", 3}, {"off", 6}}, "lamp");
  struct Case {
    int frame;
    Argb fill;
  } cases[] = {{0, 0xff0000ff}, {1, 0xff0000ff}, {3, 0xffff0000}, {4, 0xff00ff00},
               {5, 0xff00ff00}, {6, 0xff0000ff}, {8, 0xff0000ff}};
  for (const auto& c : cases) {
    if (c.frame > 0) lamp.gotoAndStop(c.frame);
    const auto* shapes = book.shapesFor(lamp);
    ASSERT_NE(shapes, nullptr);
    // Compared as hex strings so that a failure prints readable colours.
    EXPECT_EQ(hex(shapes->at(0).style.fill), hex(c.fill)) << "frame " << c.frame;
  }
  Picture unknown("no.such.look"), none;
  // A null pointer tells a look that is not there from one that exists with an empty shape list.
  EXPECT_EQ(book.shapesFor(unknown), nullptr);
  EXPECT_EQ(book.shapesFor(none), nullptr);
}

TEST(Looks, ATweenInterpolatesLinearlyOverItsSegment) {
  LookBook book;
  ASSERT_TRUE(book.loadText("tweens", kVariantLooks)) << book.errors().front();
  // A reference into the book's own storage, so the book has to outlive it.
  const Shape& g = book.find("mover")->shapes.at(0);
  // The wanted pose lists x, y, scale, rotation and alpha. At frame 6 the fraction is 0.5: x is
  // halfway from 0 to 100, scale from 1 to 3 gives 2, and alpha from 0.5 to 1 gives 0.75. In the
  // segment 20..20 first and last are equal, so the fraction cannot come from dividing by their
  // distance; fields it does not name, such as x, keep the group's own value.
  struct Case {
    int frame;
    Pose want;
  } cases[] = {
      {1, {0, 0, 1, 0, 0.5}},     // alpha named only in "to": from the group's own 0.5
      {6, {50, 0, 2, 0, 0.75}},   // the middle frame
      {11, {100, 0, 3, 0, 1}},
      {12, {7, 0, 1, 0, 0.5}},    // outside every segment: the group's own pose
      {20, {7, 0, 1, 90, 0.5}},   // a one-frame segment lands on its end
  };
  for (const auto& c : cases) {
    Pose p = g.poseAt(c.frame);
    SCOPED_TRACE("frame " + std::to_string(c.frame));
    EXPECT_DOUBLE_EQ(p.x, c.want.x);
    EXPECT_DOUBLE_EQ(p.scale, c.want.scale);
    EXPECT_DOUBLE_EQ(p.rotation, c.want.rotation);
    EXPECT_DOUBLE_EQ(p.alpha, c.want.alpha);
  }
}

// Each case holds a single fault and the part of the message that must describe it. The last one
// also pins down the path to a nested shape, so the message leads to the right entry of a large
// file.
TEST(Looks, AFaultNamesTheFileAndThePlaceAndKeepsTheRest) {
  struct Case {
    const char* json;
    const char* says;
  } cases[] = {
      {R"({"a": [{"kind": "rect", "w": 1, "h": 1}], )", "not valid JSON"},
      {R"([1, 2])", "expected an object"},
      {R"({"bad": [{"kind": "hexagon"}]})", "unknown kind \"hexagon\""},
      {R"({"bad": [{"w": 1}]})", "missing \"kind\""},
      {R"({"bad": [{"kind": "rect", "w": 5}]})", "missing \"h\""},
      {R"({"bad": [{"kind": "rect", "w": 5, "h": 5, "fil": "#fff"}]})", "unknown field \"fil\""},
      {R"({"bad": [{"kind": "rect", "w": 5, "h": 5, "fill": "#12"}]})", "\"fill\" must be a colour"},
      {R"({"bad": [{"kind": "rect", "w": "5", "h": 5}]})", "\"w\" must be a number"},
      {R"({"bad": [{"kind": "ellipse", "cx": 1}]})", "missing \"r\""},
      {R"({"bad": [{"kind": "path", "d": "M 0 0 Q 1 1 2 2"}]})", "path command 'Q'"},
      {R"({"bad": [{"kind": "path", "d": "M 0 0 C 1 1"}]})", "needs 6 numbers"},
      {R"({"bad": [{"kind": "text", "text": "x", "align": "middle"}]})", "\"align\" must be"},
      {R"({"bad": {"variants": [{"shapes": []}]}})", "needs a \"label\" or \"frames\""},
      {R"({"bad": [{"kind": "group", "shapes": [], "tweens": [{"frames": [9, 3], "to": {"x": 1}}]}]})",
       "1 <= first <= last"},
      {R"({"bad": [{"kind": "group", "shapes": [{"kind": "rect", "w": 1, "h": 1, "stroke": 3}]}]})",
       "bad\"[0].shapes[0] (rect): \"stroke\" must be a colour"},
  };
  for (const auto& c : cases) {
    LookBook book;
    // Loaded first, so the check further down shows that a failed load leaves looks from earlier
    // files in place.
    book.loadText("base.json", R"({"fine": [{"kind": "rect", "w": 1, "h": 1}]})");
    std::string doc = c.json;
    // Position 1 is just after the opening brace. The two documents without a "bad" look, one cut
    // short and one an array, are left as they are because no look can be saved from them.
    if (doc.find("\"bad\"") != std::string::npos)  // a good look beside the bad one
      doc.insert(1, R"("neighbour": [{"kind": "ellipse", "r": 3}], )");
    EXPECT_FALSE(book.loadText("broken.json", doc)) << c.json;
    // The book is new for each case, so exactly one error means the fault was reported once and
    // set off no further messages.
    ASSERT_EQ(book.errors().size(), 1u) << c.json;
    const std::string& e = book.errors()[0];
    // rfind with position 0 looks only at the start, so this asks whether the message begins with
    // the file name.
    EXPECT_EQ(e.rfind("broken.json: ", 0), 0u) << e;
    EXPECT_NE(e.find(c.says), std::string::npos) << e;
    EXPECT_NE(book.find("fine"), nullptr);
    // A faulty look is left out entirely, not stored with the shapes that did parse.
    EXPECT_EQ(book.find("bad"), nullptr);
    if (doc.find("neighbour") != std::string::npos) {
      EXPECT_NE(book.find("neighbour"), nullptr) << e;
    }
  }
}

TEST(Looks, LoadingAFolderReadsEveryFileAndReportsTheBadOnes) {
  auto dir = std::filesystem::temp_directory_path() / ("velk_looks_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before the book reads it.
  auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
  write("a_good.json", R"({"tree": [{"kind": "emoji", "emoji": "🌲"}]})");
  write("b_broken.json", R"({"x": [)");
  write("c_kinds.json", R"({"hex": [{"kind": "hexagon"}], "sea": [{"kind": "rect", "w": 2, "h": 2}]})");
  write("d_again.json", R"({"tree": [{"kind": "rect", "w": 2, "h": 2}]})");
  // Ignored for its extension: reading it as JSON would add a fourth error.
  write("notes.txt", "not a look");
  LookBook book;
  // The result is false as soon as one file has a fault, although the good looks are loaded. The
  // errors below are checked by index, so the files must be taken in name order; that also decides
  // which "tree" counts as the first.
  EXPECT_FALSE(book.load(dir));
  ASSERT_EQ(book.errors().size(), 3u);
  EXPECT_NE(book.errors()[0].find("b_broken.json"), std::string::npos) << book.errors()[0];
  EXPECT_NE(book.errors()[1].find("c_kinds.json"), std::string::npos) << book.errors()[1];
  EXPECT_NE(book.errors()[1].find("hexagon"), std::string::npos) << book.errors()[1];
  EXPECT_NE(book.errors()[2].find("already defined in"), std::string::npos) << book.errors()[2];
  EXPECT_EQ(book.size(), 2u);  // tree (the first one) and sea
  EXPECT_EQ(book.find("tree")->shapes[0].kind, Shape::Kind::Emoji);

  LookBook missing;
  // A folder that does not exist gives false and an error naming it, not an exception.
  EXPECT_FALSE(missing.load(dir / "nowhere"));
  EXPECT_NE(missing.errors().at(0).find("nowhere"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(Looks, TheShippedLooksLoadCleanly) {
  LookBook book;
  EXPECT_TRUE(book.load(std::string(VELK_ASSET_DIR) + "/looks"));
  // Each loading error becomes a failure of its own, so one run lists all the faults in the
  // shipped files.
  for (const auto& e : book.errors()) ADD_FAILURE() << e;
  EXPECT_NE(book.find("test_scene.backdrop"), nullptr);
}

// Without a tween or stroke a shape counts by its geometry; a stroke adds half its line width on
// each side, and a group's scale and position are applied to what it holds. A variant's bounds
// replace those of the default shapes instead of joining them.
TEST(Looks, BoundsAreTheUnionOfTheShownShapes) {
  LookBook book;
  ASSERT_TRUE(book.loadText("bounds", R"({
    "panel": {
      "shapes": [
        {"kind": "rect", "x": 10, "y": 20, "w": 30, "h": 40, "fill": "#fff"},
        {"kind": "ellipse", "cx": 100, "cy": 100, "r": 10, "stroke": "#000", "lineWidth": 4},
        {"kind": "group", "x": 200, "y": 0, "scale": 2, "shapes": [{"kind": "path", "d": "M 0 0 L 10 5 L 5 10 Z"}]}
      ],
      "variants": [{"label": "small", "shapes": [{"kind": "rect", "x": 1, "y": 2, "w": 3, "h": 4}]}]
    },
    "caption": [{"kind": "text", "text": "ベルク", "x": 50, "y": 10, "size": 20, "align": "centre"}]
  })")) << book.errors().front();

  Timeline panel(2, {{"big", 1}, {"small", 2}}, "panel");
  auto b = book.bounds(panel);
  ASSERT_TRUE(b);
  // The rectangle sets the left edge: the ellipse with its stroke starts at 88 and the group at
  // 200.
  EXPECT_DOUBLE_EQ(b->x, 10);
  EXPECT_DOUBLE_EQ(b->y, 0);              // the group's path starts at y 0
  EXPECT_DOUBLE_EQ(b->x + b->w, 220);     // 200 + 2 * 10
  EXPECT_DOUBLE_EQ(b->y + b->h, 112);     // ellipse bottom 110 plus half its stroke
  panel.gotoAndStop("small");
  b = book.bounds(panel);
  ASSERT_TRUE(b);
  EXPECT_DOUBLE_EQ(b->x, 1);
  EXPECT_DOUBLE_EQ(b->w, 3);

  Picture caption("caption");
  // No text measure is set yet, so the book has to estimate the width from the text and its size.
  auto estimated = book.bounds(caption);
  ASSERT_TRUE(estimated);
  EXPECT_NEAR(estimated->x + estimated->w / 2, 50, 0.01);  // centred on x
  CairoPainter p(10, 10);
  // The lambda holds the painter by reference, so the painter must still exist whenever bounds()
  // is called on a look with text.
  book.setTextMeasure([&p](std::string_view t, Point at, const TextStyle& s) { return p.measureText(t, at, s); });
  auto measured = book.bounds(caption);
  Rect want = p.measureText("ベルク", {50, 10}, TextStyle{.size = 20, .align = TextAlign::Centre});
  ASSERT_TRUE(measured);
  EXPECT_DOUBLE_EQ(measured->x, want.x);
  EXPECT_DOUBLE_EQ(measured->w, want.w);
  // The estimate may be off by a fifth of the measured width in either direction.
  EXPECT_NEAR(estimated->w, want.w, want.w * 0.2);  // the estimate is close to the real box

  Picture none, unknown("nothing.here");
  // With no look, or an unknown one, the result is empty rather than a box of zero size, so
  // callers must test it before use.
  EXPECT_FALSE(book.bounds(none));
  EXPECT_FALSE(book.bounds(unknown));
}

}  // namespace
}  // namespace velk::testing
