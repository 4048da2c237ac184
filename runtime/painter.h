// The drawing interface the renderer paints through: Cairo on the desktop
// (desktop/cairo_painter.h), the browser's canvas in the web build
// (web/canvas_painter.h).
//
// Coordinates are user units (stage pixels at the root), transformed by the
// current matrix. Colours are ARGB (0xAARRGGBB, not premultiplied).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "runtime/geometry.h"

namespace velk {

using Argb = uint32_t;

inline constexpr double argbAlpha(Argb c) { return ((c >> 24) & 0xff) / 255.0; }

// Fill and stroke of a shape; a colour with zero alpha is not drawn.
struct ShapeStyle {
  Argb fill = 0;
  Argb stroke = 0;
  double lineWidth = 1;
};

// A path built once (from look data) and drawn many times.
class Path {
 public:
  enum class Op : uint8_t { Move, Line, Curve, Close };
  struct Element {
    Op op;
    Point p[3];  // Move/Line: p[0]; Curve: two controls then the end point
  };

  Path& moveTo(double x, double y) { return add({Op::Move, {{x, y}, {}, {}}}); }
  Path& lineTo(double x, double y) { return add({Op::Line, {{x, y}, {}, {}}}); }
  Path& curveTo(double x1, double y1, double x2, double y2, double x, double y) {
    return add({Op::Curve, {{x1, y1}, {x2, y2}, {x, y}}});
  }
  Path& close() { return add({Op::Close, {}}); }

  const std::vector<Element>& elements() const { return elements_; }
  bool empty() const { return elements_.empty(); }

 private:
  Path& add(const Element& e) {
    elements_.push_back(e);
    return *this;
  }
  std::vector<Element> elements_;
};

enum class TextAlign : uint8_t { Left, Centre, Right };
enum class TextFont : uint8_t { Sans, Emoji };

// How a text is laid out. With width > 0 the text wraps at that width and the
// lines are aligned inside [x, x + width]; with width 0 it is one line per
// "\n" that starts at x (Left), is centred on x (Centre) or ends at x (Right).
struct TextStyle {
  double size = 20;  // pixels
  Argb color = 0xff000000;
  bool bold = false;
  double width = 0;
  TextAlign align = TextAlign::Left;
  // Sans: the Japanese UI face, emoji taken from the emoji face by fallback.
  // Emoji: the emoji face alone, so the box is the glyph's own square.
  TextFont font = TextFont::Sans;
  // Where y falls on the laid-out box: 0 its top, 0.5 its middle, 1 its bottom.
  double anchorY = 0;
};

class Painter {
 public:
  virtual ~Painter() = default;

  // State: matrix, alpha, clip and grey groups are saved and restored together.
  virtual void save() = 0;
  virtual void restore() = 0;
  // Concatenates m to the current matrix (m applies first). A matrix that
  // cannot be inverted (a zero scale) makes every drawing a no-op until the
  // matching restore().
  virtual void transform(const Affine& m) = 0;
  // Multiplies the alpha every later drawing is painted with.
  virtual void multiplyAlpha(double a) = 0;
  // Everything drawn from here to the matching restore() is composited as one
  // layer, desaturated by `level` (0 unchanged, 1 fully grey).
  virtual void grey(double level) = 0;
  // Intersects the clip with a rectangle in user units.
  virtual void clipRect(const Rect& r) = 0;

  virtual void rect(const Rect& r, const ShapeStyle& s) = 0;
  virtual void roundRect(const Rect& r, double radius, const ShapeStyle& s) = 0;
  // The ellipse inscribed in r.
  virtual void ellipse(const Rect& r, const ShapeStyle& s) = 0;
  virtual void path(const Path& p, const ShapeStyle& s) = 0;

  // Draws UTF-8 text (Japanese, colour emoji) laid out at `at` and returns its
  // box in user units; measureText returns the same box without drawing.
  virtual Rect text(std::string_view utf8, Point at, const TextStyle& s) = 0;
  virtual Rect measureText(std::string_view utf8, Point at, const TextStyle& s) = 0;

  // Draws what `draw` paints through this painter. The caller vouches that
  // for the same (owner, key) it always paints the same thing, inside
  // `bounds` (user units), so a painter may keep it as an image and copy that
  // on later calls instead of drawing again. This one draws every time.
  virtual void drawKept(uint64_t owner, const void* key, const Rect& bounds, const std::function<void()>& draw) {
    (void)owner, (void)key, (void)bounds;
    draw();
  }

  void fillRect(const Rect& r, Argb c) { rect(r, {c, 0, 0}); }
  void strokeRect(const Rect& r, Argb c, double width) { rect(r, {0, c, width}); }
};

// The raster scale a kept image is made at, as a step from the view scale,
// rounded up so that images are only ever shrunk: quarter octaves above it,
// whole octaves below (a scale tween from nothing needs a few images, not one
// per frame). A drawing at its own size hits the view scale exactly.
inline int rasterStep(double real, double viewScale) {
  double octaves = std::log2(real / viewScale);
  int step = octaves > 0 ? static_cast<int>(std::ceil(4 * octaves - 0.01))
                         : 4 * static_cast<int>(std::ceil(octaves - 0.0025));
  return std::clamp(step, -16, 8);
}

}  // namespace velk
