// Every text a player reads stands out from what is behind it: the screens of
// a session are drawn without their texts, and each text's colour is measured
// against the pixels under its box (WCAG contrast: 4.5:1, 3:1 for large text,
// 24 px or 18.7 px bold). The table of every text measured is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "desktop/cairo_painter.h"
#include "looks_fixture.h"
#include "round/level_marker.h"
#include "runtime/renderer.h"

namespace velk::testing {
namespace {

// Paints everything but the texts, and notes where each text would stand.
class TextTap final : public Painter {
 public:
  // One text that would have been painted, with the screen pixels it would have covered.
  struct Text {
    std::string text;
    Argb color;
    // The layers' alpha times the alpha of the colour itself, so it holds all the see-through the
    // text has.
    double alpha;
    double size;  // stage pixels
    bool bold;
    std::vector<Argb> backdrop;  // the pixels under its box as it is painted
  };

  // The stack starts with one identity state, so stack_.back() is valid before the first save().
  explicit TextTap(CairoPainter& base) : base_(base) { stack_.push_back({}); }

  void save() override {
    base_.save();
    // A nested level starts as a copy of its parent, so transforms and alphas add up going down
    // and are dropped by restore().
    stack_.push_back(stack_.back());
  }
  void restore() override {
    base_.restore();
    // An unmatched restore() leaves the bottom state in place, which the other methods read
    // through back().
    if (stack_.size() > 1) stack_.pop_back();
  }
  void transform(const Affine& m) override {
    base_.transform(m);
    // Multiplied on the right, so m takes a clip's local point to canvas pixels with the innermost
    // transform applied first.
    stack_.back().m = stack_.back().m * m;
  }
  void multiplyAlpha(double a) override {
    base_.multiplyAlpha(a);
    stack_.back().alpha *= a;
  }
  void grey(double level) override { base_.grey(level); }
  void clipRect(const Rect& r) override { base_.clipRect(r); }
  void rect(const Rect& r, const ShapeStyle& s) override { base_.rect(r, s); }
  void roundRect(const Rect& r, double radius, const ShapeStyle& s) override { base_.roundRect(r, radius, s); }
  void ellipse(const Rect& r, const ShapeStyle& s) override { base_.ellipse(r, s); }
  void path(const Path& p, const ShapeStyle& s) override { base_.path(p, s); }
  Rect measureText(std::string_view utf8, Point at, const TextStyle& s) override {
    return base_.measureText(utf8, at, s);
  }
  // Notes the text instead of passing it to base_, so no text ends up in another text's backdrop.
  // The measured box is returned as usual, which callers may lay out by.
  Rect text(std::string_view utf8, Point at, const TextStyle& s) override {
    Rect box = base_.measureText(utf8, at, s);
    const State& st = stack_.back();
    // Emoji are pictures; a text fading in or out is read once it stands.
    if (s.font == TextFont::Emoji || !st.m.invertible() || st.alpha < 0.9) return box;
    // All four corners are mapped, because under a rotation or a flip the first and last corner
    // alone would not give the extent on the canvas.
    Point c[4] = {st.m.apply({box.x, box.y}), st.m.apply({box.x + box.w, box.y}),
                  st.m.apply({box.x, box.y + box.h}), st.m.apply({box.x + box.w, box.y + box.h})};
    double x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    // The root of the determinant is the mean scale of both axes: a 16 px text scaled by 1.5 has a
    // determinant of 2.25 and counts as 24 px.
    Text t{std::string(utf8), s.color, st.alpha * argbAlpha(s.color), s.size * std::sqrt(std::fabs(st.m.det())), s.bold,
           {}};
    // Takes the whole pixels inside the box, clamped to the 480x800 canvas: x from 10.2 to 13.7
    // gives 11, 12 and 13. They are read now, before later shapes paint over them.
    for (int y = std::max(0, int(std::ceil(y0))); y <= std::min(799, int(std::floor(y1))); ++y)
      for (int x = std::max(0, int(std::ceil(x0))); x <= std::min(479, int(std::floor(x1))); ++x)
        t.backdrop.push_back(base_.pixel(x, y));
    // A text wholly off the canvas has no pixels and is dropped; measure() indexes into the
    // backdrop and needs at least one.
    if (!t.backdrop.empty()) texts.push_back(std::move(t));
    return box;
  }
  // Drawn every time, so that every text is seen.
  void drawKept(uint64_t, const void*, const Rect&, const std::function<void()>& draw) override { draw(); }

  std::vector<Text> texts;

 private:
  struct State {
    Affine m;
    double alpha = 1;
  };
  CairoPainter& base_;
  std::vector<State> stack_;
};

// Turns an sRGB channel of 0 to 255 into linear light of 0 to 1. Dark values take the straight
// part: 10 gives 0.0392 and then 0.0030, while 11 already takes the power curve.
double channel(double c) {
  c /= 255;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(double r, double g, double b) { return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b); }
// Works in either order of arguments: equal colours give 1, black and white give 1.05 / 0.05 = 21.
double ratio(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

struct Measured {
  std::string screen, text;
  double contrast, needed;
  Argb color, backdrop;
};

struct Contrast : LooksFixture, ::testing::WithParamInterface<const char*> {
  // Draws the stage without its texts and measures each text against the
  // pixels it is painted on: the contrast that nine in ten of them reach.
  void measure(const std::string& screen) {
    // The size must match the clamps in TextTap::text().
    CairoPainter base(480, 800);
    base.setKeptImageLimits(0, 0);
    // Pixels that nothing covers count as opaque white.
    base.clear(0xffffffff);
    TextTap tap(base);
    Renderer(book).render(*stage->root(), tap);
    for (const auto& t : tap.texts) {
      const double tr = (t.color >> 16) & 0xff, tg = (t.color >> 8) & 0xff, tb = t.color & 0xff;
      std::vector<std::pair<double, Argb>> per;
      for (Argb p : t.backdrop) {
        double r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        double a = t.alpha;
        // The text is blended over each pixel before measuring, so a see-through text scores
        // lower: black at alpha 0.9 on white becomes 25.5 per channel and reaches about 17.5
        // instead of 21.
        double lt = luminance(a * tr + (1 - a) * r, a * tg + (1 - a) * g, a * tb + (1 - a) * b);
        per.emplace_back(ratio(lt, luminance(r, g, b)), p);
      }
      std::sort(per.begin(), per.end(), [](auto& a, auto& b) { return a.first < b.first; });
      // Skips the lowest tenth, so a few stray pixels don't decide: of 200 pixels the one at index
      // 20 counts. Below ten pixels the index is 0, the very worst.
      const auto& worst = per[per.size() / 10];
      // 14 pt bold is 18.667 px, so the limit sits just under it and rounding can't push such a
      // text out.
      const bool large = t.size >= 24 || (t.bold && t.size >= 18.66);
      table.push_back({screen, t.text, worst.first, large ? 3.0 : 4.5, t.color, worst.second});
    }
  }
  bool runTo(const std::function<bool()>& done, int max = 20000) { return runUntil(done, max); }
  void place(const std::vector<int>& order) {
    for (int k : order) {
      ASSERT_TRUE(runTo([&] { return slotTappable(*stage, k); })) << "p" << k;
      ASSERT_TRUE(tapSlot(*stage, k));
    }
  }
  void toEnding(const std::string& screen) {
    ASSERT_TRUE(runTo([&] { return roundEnded(root()); })) << screen;
    for (int i = 0; i < 30; ++i) stage->tick();
    measure(screen);
  }
  // A badge counts from its frame 14 on and only when it names an element; element 0 is passed
  // over.
  bool badgeShown() {
    for (const auto& c : stage->root()->children())
      if (auto* fx = dynamic_cast<const LevelUpEffect*>(c.get()); fx && fx->element && fx->currentFrame() >= 14)
        return true;
    return false;
  }

  std::vector<Measured> table;
};

// In Japanese and in English: the English texts are longer and wrap elsewhere.
TEST_P(Contrast, EveryTextOnTheSessionsScreensStandsOutFromItsBackdrop) {
  // Set before launch(), so the game starts up in the language under test.
  env.systemLanguage = GetParam();
  launch();
  measure("title");
  startNormal();
  measure("intro");
  // Only three of the eight slots are used, so the round is still running when the badge is
  // measured.
  place({3, 1, 2});
  ASSERT_TRUE(runTo([&] { return badgeShown(); }));
  measure("level up");
  place({8, 4, 5, 6, 7});
  ASSERT_TRUE(runTo([&] { return root().game_owari && clip("coin_get_panel")->currentFrame() == 11; }));
  measure("coin reward");
  toEnding("lost");
  // The first share of the day: the reward panel waits on its OK button.
  ASSERT_TRUE(runTo([&] { return stage->tappable(*clip("score_all.tweet_btn")); }, 600));
  ASSERT_TRUE(tap("score_all.tweet_btn"));
  ASSERT_TRUE(runTo([&] { return clip("coin_get_panel")->currentFrame() == 35; }, 200));
  measure("share reward");
  ASSERT_TRUE(tap("coin_get_panel.kakutei_btn"));
  ASSERT_TRUE(runTo([&] { return clip("coin_get_panel")->currentLabel() == "stay"; }, 200));
  retry();
  place({3, 1, 6, 7, 8, 2, 4, 5});
  toEnding("won");
  // The secret button tapped further down belongs to this clip, so its label is awaited here.
  ASSERT_TRUE(runTo([&] { return clip("footer.f_mode_change")->currentLabel() == "secret"; }, 3000));
  retry();
  place({3, 1, 6, 4, 7, 5, 2, 8});
  toEnding("panda");

  ASSERT_TRUE(tap("coin_all.gacha_btn"));
  ASSERT_TRUE(runTo([&] { return stage->tappable(*clip("footer.gacha_all.gacha.yazirushi.open_btn")); }, 600));
  for (int i = 0; i < 10; ++i) stage->tick();
  measure("capsule screen");
  ASSERT_TRUE(tap("footer.gacha_all.gacha.close_btn"));
  for (int i = 0; i < 30; ++i) stage->tick();
  ASSERT_TRUE(tap("footer.sonota.sonota_btn"));
  for (int i = 0; i < 30; ++i) stage->tick();
  measure("other menu");
  ASSERT_TRUE(tap("footer.sonota.list.how_to"));
  ASSERT_TRUE(runTo([&] { return root().how_to_on == 1; }, 200));
  measure("how to");
  ASSERT_TRUE(tap("footer.how_to.close_btn"));
  for (int i = 0; i < 30; ++i) stage->tick();
  stage->backKey();
  for (int i = 0; i < 30; ++i) stage->tick();
  measure("dialog");
  ASSERT_TRUE(tap("title_dialog.cancel_btn"));

  ASSERT_TRUE(tap("footer.f_mode_change.secret_btn"));
  ASSERT_TRUE(runCurtain());
  place({1, 2, 3});
  // Three of five slots are placed, so this measures the round under way and not its ending.
  for (int i = 0; i < 100; ++i) stage->tick();
  measure("secret round");
  place({4, 5});
  toEnding("devil killed");
  retry();
  place({5, 4, 3, 1, 2});
  toEnding("bear");

  std::ostringstream all, failing;
  for (const auto& m : table) {
    std::ostringstream row;
    // setw holds for one value only, but hex and the zero fill stay on, so both are set back
    // before the text. The masks drop the alpha byte.
    row << std::left << std::setw(16) << m.screen << std::right << std::fixed << std::setprecision(2) << std::setw(7)
        << m.contrast << " (needs " << m.needed << ")  text #" << std::hex << std::setw(6) << std::setfill('0')
        << (m.color & 0xffffff) << " on #" << std::setw(6) << (m.backdrop & 0xffffff) << std::dec
        << std::setfill(' ') << "  " << m.text.substr(0, 60) << "\n";
    all << row.str();
    // A contrast of exactly the needed value passes.
    if (m.contrast < m.needed) failing << row.str();
  }
  std::cout << all.str();
  EXPECT_TRUE(failing.str().empty()) << "texts below their contrast:\n" << failing.str();
  // Without this the test would also pass if hardly any text had been recorded.
  EXPECT_GT(table.size(), 100u) << "the screens showed their texts";
}

INSTANTIATE_TEST_SUITE_P(Languages, Contrast, ::testing::Values("ja", "en"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace velk::testing
