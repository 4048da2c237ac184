// Looks kept as images: the renderer hands a look's shapes at rest to the
// Cairo painter's drawKept, which rasterises them once per raster scale and
// copies them afterwards. What it copies must look like what it would draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/cairo_painter.h"
#include "runtime/clip.h"
#include "runtime/looks.h"
#include "runtime/renderer.h"

namespace velk::testing {
namespace {

constexpr Argb kWhite = 0xffffffff;

// Asymmetric on purpose (a mirrored or shifted copy shows): a rounded card, a
// ring, a triangle on its left, an emoji on its right and a label; the same
// shapes without the texts.
constexpr const char* kLooks = R"({
  "card": [
    {"kind": "roundrect", "x": -30, "y": -20, "w": 60, "h": 40, "radius": 8, "fill": "#4caf50", "stroke": "#1b5e20", "lineWidth": 3},
    {"kind": "ellipse", "cx": 12, "cy": -4, "r": 9, "fill": "#ffeb3b80", "stroke": "#f57f17", "lineWidth": 2},
    {"kind": "path", "d": "M -26 14 L -14 -14 L -4 14 Z", "fill": "#d32f2f"},
    {"kind": "emoji", "emoji": "🌲", "x": 18, "y": 8, "size": 16},
    {"kind": "text", "text": "森", "x": 0, "y": 12, "size": 10, "color": "#000000", "align": "centre"}
  ],
  "shapes": [
    {"kind": "roundrect", "x": -30, "y": -20, "w": 60, "h": 40, "radius": 8, "fill": "#4caf50", "stroke": "#1b5e20", "lineWidth": 3},
    {"kind": "ellipse", "cx": 12, "cy": -4, "r": 9, "fill": "#ffeb3b80", "stroke": "#f57f17", "lineWidth": 2},
    {"kind": "path", "d": "M -26 14 L -14 -14 L -4 14 Z", "fill": "#d32f2f"}
  ],
  "overlap": [
    {"kind": "roundrect", "x": 0, "y": 0, "w": 30, "h": 30, "radius": 4, "fill": "#ff0000"},
    {"kind": "roundrect", "x": 15, "y": 15, "w": 30, "h": 30, "radius": 4, "fill": "#ff0000"}
  ],
  // a flash that grows over frames 1..10 and then rests
  "flash": {"shapes": [], "variants": [{"label": "go", "shapes": [
    {"kind": "group", "x": 0, "y": 0, "shapes": [{"kind": "ellipse", "cx": 0, "cy": 0, "r": 10, "fill": "#2196f3"}],
     "tweens": [{"frames": [1, 10], "from": {"scale": 0.2}, "to": {"scale": 1}}]}]}]},
  "plain": [{"kind": "rect", "x": 0, "y": 0, "w": 20, "h": 20, "fill": "#0000ff"}]
})";

class Timeline : public Clip {
 public:
  Timeline(int frames, std::string look) : Clip(frames) {
    label("go", 1);
    setLook(std::move(look));
  }
};

int channelDiff(Argb a, Argb b) {
  int d = 0;
  for (int sh : {0, 8, 16, 24}) d = std::max(d, std::abs(int((a >> sh) & 0xff) - int((b >> sh) & 0xff)));
  return d;
}

class Kept : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(looks.loadText("kept_test", kLooks)) << looks.errors().front(); }

  // The tree drawn on a white w x h target, twice (the second frame copies
  // what the first kept), with keeping on or off.
  std::unique_ptr<CairoPainter> draw(const Clip& root, bool keep, double scale = 1, int w = 160, int h = 120) {
    auto p = std::make_unique<CairoPainter>(int(w * scale), int(h * scale), scale);
    if (!keep) p->setKeptImageLimits(1, 0);
    Renderer r(looks);
    for (int i = 0; i < 2; ++i) {
      p->clear(kWhite);
      r.render(root, *p);
    }
    return p;
  }

  LookBook looks;
};

TEST_F(Kept, AKeptLookLooksAsItWouldBeDrawn) {
  // Exact: unturned at its raster scale the copy lands on whole pixels, so it
  // is what drawing at the nearest whole pixel gives (texts inside are placed
  // on whole pixels of the image, so the exact cases mirror only the shapes).
  // Mirrored, edge pixels may differ a little: the rasteriser's subsamples
  // are not symmetric. Otherwise the copy is filtered through the transform:
  // edges may soften by a pixel, nothing moves.
  struct Case {
    const char* name;
    const char* look;
    double x, y, scaleX, scaleY, rotation, alpha, grey, viewScale;
    double drawnX, drawnY;  // where the drawing it is compared with stands
    int exact;              // largest channel difference allowed; -1 filtered
  } cases[] = {
      {"at its place", "card", 60, 50, 1, 1, 0, 1, 0, 1, 60, 50, 2},
      {"view scale 2", "card", 60, 50, 1, 1, 0, 1, 0, 2, 60, 50, 2},
      {"view scale 1.25", "card", 64, 48, 1, 1, 0, 1, 0, 1.25, 64, 48, 2},
      {"between pixels", "shapes", 60.4, 50.6, 1, 1, 0, 1, 0, 1, 60, 51, 2},
      {"mirrored", "shapes", 60, 50, -1, 1, 0, 1, 0, 1, 60, 50, 24},
      {"upside down", "shapes", 60, 50, 1, -1, 0, 1, 0, 1, 60, 50, 24},
      {"greyed", "card", 60, 50, 1, 1, 0, 1, 1, 1, 60, 50, 2},
      {"translucent", "card", 60, 50, 1, 1, 0, 0.5, 0, 1, 60, 50, 2},
      {"mirrored with its texts", "card", 60, 50, -1, 1, 0, 1, 0, 1, 60, 50, -1},
      {"enlarged", "card", 70, 55, 1.6, 1.6, 0, 1, 0, 1, 70, 55, -1},
      {"squashed", "card", 60, 50, 1, 0.6, 0, 1, 0, 1, 60, 50, -1},
      {"turned", "card", 70, 60, 1, 1, 30, 1, 0, 1, 70, 60, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto tree = [&](double x, double y) {
      auto root = std::make_unique<Clip>();
      auto pic = std::make_unique<Picture>(c.look);
      pic->x = x;
      pic->y = y;
      pic->scaleX = c.scaleX;
      pic->scaleY = c.scaleY;
      pic->rotation = c.rotation;
      pic->alpha = c.alpha;
      pic->grey = c.grey;
      root->addChild(std::move(pic));
      return root;
    };
    auto kept = draw(*tree(c.x, c.y), true, c.viewScale);
    auto drawn = draw(*tree(c.drawnX, c.drawnY), false, c.viewScale);
    int inked = 0, differing = 0, worst = 0;
    for (int y = 0; y < kept->height(); ++y)
      for (int x = 0; x < kept->width(); ++x) {
        Argb a = kept->pixel(x, y), b = drawn->pixel(x, y);
        if (b != kWhite) ++inked;
        int d = channelDiff(a, b);
        worst = std::max(worst, d);
        if (d > 48) ++differing;
      }
    ASSERT_GT(inked, 1000);
    if (c.exact >= 0)
      EXPECT_LE(worst, c.exact);
    else
      EXPECT_LT(differing, inked / 8) << "of " << inked << " inked pixels";
  }
}

TEST_F(Kept, OverlappingShapesOfATranslucentClipKeepTheirOwnAlpha) {
  // Kept as one image, the overlap would be as light as the rest.
  Clip root;
  auto pic = std::make_unique<Picture>("overlap");
  pic->alpha = 0.5;
  root.addChild(std::move(pic));
  auto p = draw(root, true);
  Argb single = p->pixel(5, 5), both = p->pixel(22, 22);
  EXPECT_LT((both >> 8) & 0xff, (single >> 8) & 0xff) << std::hex << single << " " << both;
  EXPECT_EQ(p->keptImageStats().imagesBuilt, 0u);
}

TEST_F(Kept, AnUnchangedLookIsRasterisedOnceAndANewScaleOnceMore) {
  Picture card("card");
  card.x = 60;
  card.y = 50;
  CairoPainter p(160, 120);
  Renderer r(looks);
  auto frame = [&] {
    p.clear(kWhite);
    r.render(card, p);
    return p.keptImageStats();
  };
  KeptImageStats first = frame();
  EXPECT_EQ(first.imagesBuilt, 1u);
  KeptImageStats second = frame();
  EXPECT_EQ(second.imagesBuilt, 1u);
  EXPECT_EQ(second.hits, first.hits + 1);

  card.x = 20;  // moving needs no new image
  card.scaleX = -1;
  EXPECT_EQ(frame().imagesBuilt, 1u);
  card.scaleX = card.scaleY = 2;  // a new raster scale does, once
  frame();
  EXPECT_EQ(frame().imagesBuilt, 2u);

  // Plain rectangles and texts are not kept: the painter draws them fast or
  // keeps them itself.
  KeptImageStats before = p.keptImageStats();
  Picture plain("plain");
  p.clear(kWhite);
  r.render(plain, p);
  KeptImageStats after = p.keptImageStats();
  EXPECT_EQ(after.imagesBuilt, before.imagesBuilt);
  EXPECT_EQ(after.hits + after.drawnDirect, before.hits + before.drawnDirect);
}

TEST_F(Kept, ALookIsDrawnWhileItsTweenMovesItAndKeptAtRest) {
  Timeline flash(20, "flash");
  CairoPainter p(60, 60, 1, 30, 30);
  Renderer r(looks);
  auto blueAt = [&](int frame, int x) {
    flash.gotoAndStop(frame);
    p.clear(kWhite);
    r.render(flash, p);
    Argb c = p.pixel(30 + x, 30);
    return (c & 0xff) > 200 && ((c >> 16) & 0xff) < 100;
  };
  // Growing: the edge at 6 px from the centre is covered only late in the tween.
  EXPECT_FALSE(blueAt(2, 6));
  EXPECT_TRUE(blueAt(9, 6));
  EXPECT_EQ(p.keptImageStats().imagesBuilt, 0u);
  // At rest (past the tween) it is full size, and kept.
  EXPECT_TRUE(blueAt(15, 8));
  EXPECT_TRUE(blueAt(16, 8));
  EXPECT_EQ(p.keptImageStats().imagesBuilt, 1u);
  EXPECT_EQ(p.keptImageStats().hits, 1u);
  // Back in the tween it moves again, from the start.
  EXPECT_FALSE(blueAt(1, 6));
}

TEST_F(Kept, TheKeptImagesKeepToTheirBound) {
  CairoPainter p(200, 200);
  p.setKeptImageLimits(2, 64u << 20);
  Renderer r(looks);
  Picture card("card");
  card.x = card.y = 100;
  for (double s : {0.5, 1.0, 1.5, 2.0, 2.5}) {  // five raster scales
    card.scaleX = card.scaleY = s;
    p.clear(kWhite);
    r.render(card, p);
  }
  auto st = p.keptImageStats();
  EXPECT_EQ(st.imagesBuilt, 5u);
  EXPECT_EQ(st.entries, 2u);
  EXPECT_EQ(st.evictions, 3u);
  p.setKeptImageLimits(8, 0);  // off: what is kept goes but the newest, and nothing more is kept
  p.clear(kWhite);
  r.render(card, p);
  EXPECT_EQ(p.keptImageStats().imagesBuilt, 5u);
  EXPECT_LE(p.keptImageStats().entries, 1u);
}

}  // namespace
}  // namespace velk::testing
