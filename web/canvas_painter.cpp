/*
 * Turns painter calls into calls on the page's VC object while keeping a stack of matrix, alpha
 * and open grey layers on this side. A frame runs from begin(), which resets the stack, to end(),
 * which closes what is still open. transform() just changes the top state; the next draw sends the
 * matrix if matrixSent_ is clear, so whatever disturbs the page's matrix must clear that flag.
 * drawKept() swaps in a fresh stack so that a look's ordinary calls fill a bitmap, which later
 * frames copy until the scale changes or evictKept() needs the room.
 */
#include "web/canvas_painter.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "runtime/line_break.h"

namespace velk {

EM_JS(void, vc_begin, (int t, int w, int h, uint32_t bg), { VC.begin(t, w, h, bg); });
EM_JS(void, vc_save, (), { VC.save(); });
EM_JS(void, vc_restore, (), { VC.restore(); });
EM_JS(void, vc_matrix, (double a, double b, double c, double d, double e, double f), { VC.setMatrix(a, b, c, d, e, f); });
EM_JS(void, vc_clip, (double x, double y, double w, double h), { VC.clipRect(x, y, w, h); });
EM_JS(void, vc_layer_push, (double level), { VC.layerPush(level); });
EM_JS(void, vc_layer_pop, (), { VC.layerPop(); });
EM_JS(void, vc_rect, (double x, double y, double w, double h, uint32_t fill, uint32_t stroke, double lw, double alpha),
      { VC.rect(x, y, w, h, fill, stroke, lw, alpha); });
EM_JS(void, vc_round_rect,
      (double x, double y, double w, double h, double k, uint32_t fill, uint32_t stroke, double lw, double alpha),
      { VC.roundRect(x, y, w, h, k, fill, stroke, lw, alpha); });
EM_JS(void, vc_ellipse, (double x, double y, double w, double h, uint32_t fill, uint32_t stroke, double lw, double alpha),
      { VC.ellipse(x, y, w, h, fill, stroke, lw, alpha); });
EM_JS(void, vc_path, (const double* ops, int n, uint32_t fill, uint32_t stroke, double lw, double alpha),
      { VC.path(ops, n, fill, stroke, lw, alpha); });
EM_JS(void, vc_measure, (const char* t, int len, double size, int bold, int emoji, double width, int align, double* out),
      { VC.measure(t, len, size, bold, emoji, width, align, out); });
EM_JS(double, vc_line_width, (const char* t, int len, double size, int bold, int emoji),
      { return VC.lineWidth(t, len, size, bold, emoji); });
EM_JS(void, vc_text, (double ox, double oy, uint32_t color, double alpha), { VC.text(ox, oy, color, alpha); });
EM_JS(int, vc_keep_begin, (int w, int h), { return VC.keepBegin(w, h); });
EM_JS(void, vc_keep_end, (), { VC.keepEnd(); });
EM_JS(void, vc_keep_draw, (int id, double a, double b, double c, double d, double e, double f, double alpha, int sharp),
      { VC.keepDraw(id, a, b, c, d, e, f, alpha, sharp); });
EM_JS(void, vc_keep_drop, (int id), { VC.keepDrop(id); });
EM_JS(uint8_t*, vc_png, (int t, int* len), { return VC.png(t, len); });

namespace {
bool finite(const Affine& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.e) && std::isfinite(m.f);
}
bool usableSize(const TextStyle& s) { return std::isfinite(s.size) && s.size > 0 && s.size < 2000; }

constexpr double kMaxKeptSide = 4096;
constexpr size_t kKeptBudget = 96u << 20;  // bytes of bitmaps the page keeps
constexpr double kBuildMsPerFrame = 4;
// No bitmap may take more than a quarter of the budget, 24 MiB, so this limit can bite before the
// side limit: at 4096 pixels wide, a height above 1536 is too much.
constexpr size_t kMaxKeptBytes = kKeptBudget / 4;

// The longer of the two transformed axes, so a look stretched 2 by 3 counts as 3 and its bitmap is
// fine enough for both.
double matrixScale(const Affine& m) { return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d)); }

}  // namespace

void CanvasPainter::begin(int w, int h, double scale, double offsetX, double offsetY, Argb background) {
  stack_.assign(1, State{});
  top().m = Affine{scale, 0, 0, scale, offsetX, offsetY};
  if (scale != scale_) {  // another size of the page: the bitmaps are of the old one
    for (auto& [k, e] : kept_) vc_keep_drop(e.id);
    kept_.clear();
    keptStats_.entries = keptStats_.bytes = 0;
  }
  scale_ = scale;
  ++frame_;
  buildMs_ = 0;
  vc_begin(target_, std::max(1, w), std::max(1, h), background);
  matrixSent_ = false;
  ++calls_;
}

void CanvasPainter::end() {
  while (stack_.size() > 1) restore();
  // restore() refuses to pop the base state, so grey layers opened directly on it are closed here.
  for (; top().groups > 0; --top().groups) vc_layer_pop();
}

std::vector<uint8_t> CanvasPainter::png() const {
  int len = 0;
  uint8_t* p = vc_png(target_, &len);
  std::vector<uint8_t> out(p, p + len);
  // The page hands over ownership of a heap buffer; it is freed once its bytes are copied.
  std::free(p);
  return out;
}

void CanvasPainter::sendMatrix() {
  if (matrixSent_) return;
  const Affine& m = top().m;
  vc_matrix(m.a, m.b, m.c, m.d, m.e, m.f);
  matrixSent_ = true;
  ++calls_;
}

void CanvasPainter::save() {
  vc_save();
  State s = top();
  // The copy starts with no layers of its own; otherwise restore() would pop the outer state's
  // layers as well.
  s.groups = 0;
  stack_.push_back(s);
  ++calls_;
}

void CanvasPainter::restore() {
  if (stack_.size() <= 1) return;
  // Layers opened since the save lie inside it, so they must close before the context is restored.
  for (; top().groups > 0; --top().groups) vc_layer_pop();
  stack_.pop_back();
  vc_restore();  // the context's matrix goes back with it
  matrixSent_ = false;
  ++calls_;
}

void CanvasPainter::transform(const Affine& m) {
  State& s = top();
  if (s.dead) return;
  // A matrix that is not finite or flattens everything marks the state dead: nothing is drawn
  // until the matching restore(), and nested saves inherit the mark.
  if (!finite(m) || !m.invertible()) {
    s.dead = true;
    return;
  }
  s.m = s.m * m;
  matrixSent_ = false;
}

void CanvasPainter::multiplyAlpha(double a) { top().alpha *= std::isfinite(a) ? std::clamp(a, 0.0, 1.0) : 0.0; }

void CanvasPainter::grey(double level) {
  State& s = top();
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // levels.
  if (s.dead || !(level > 0)) return;
  vc_layer_push(std::min(level, 1.0));
  ++s.groups;
  matrixSent_ = false;
  ++calls_;
}

void CanvasPainter::clipRect(const Rect& r) {
  if (top().dead) return;
  sendMatrix();
  vc_clip(r.x, r.y, std::max(0.0, r.w), std::max(0.0, r.h));
  ++calls_;
}

void CanvasPainter::rect(const Rect& r, const ShapeStyle& s) {
  if (!drawable() || r.empty()) return;
  sendMatrix();
  vc_rect(r.x, r.y, r.w, r.h, s.fill, s.stroke, s.lineWidth, top().alpha);
  ++calls_;
}

void CanvasPainter::roundRect(const Rect& r, double radius, const ShapeStyle& s) {
  if (!drawable() || r.empty()) return;
  // Half the shorter side is the largest radius that fits: 30 asked on a 40 x 20 rectangle becomes
  // 10.
  double k = std::clamp(radius, 0.0, std::min(r.w, r.h) / 2);
  if (k <= 0) return rect(r, s);
  sendMatrix();
  vc_round_rect(r.x, r.y, r.w, r.h, k, s.fill, s.stroke, s.lineWidth, top().alpha);
  ++calls_;
}

void CanvasPainter::ellipse(const Rect& r, const ShapeStyle& s) {
  if (!drawable() || r.empty()) return;
  sendMatrix();
  vc_ellipse(r.x, r.y, r.w, r.h, s.fill, s.stroke, s.lineWidth, top().alpha);
  ++calls_;
}

void CanvasPainter::path(const Path& p, const ShapeStyle& s) {
  if (!drawable() || p.empty()) return;
  sendMatrix();
  ops_.clear();
  for (const auto& e : p.elements()) {
    // Each element is flattened to its op followed by the x and y of every point in e.p; the count
    // passed below is of elements, not of doubles.
    ops_.push_back(static_cast<double>(e.op));
    for (const auto& q : e.p) {
      ops_.push_back(q.x);
      ops_.push_back(q.y);
    }
  }
  vc_path(ops_.data(), static_cast<int>(p.elements().size()), s.fill, s.stroke, s.lineWidth, top().alpha);
  ++calls_;
}

const std::string& CanvasPainter::wrapped(std::string_view utf8, const TextStyle& s) {
  // The key holds just what can move a line break, so texts differing in colour or alignment share
  // an entry.
  std::string key = std::to_string(s.size) + '|' + std::to_string(s.width) + '|' + (s.bold ? 'b' : '-') +
                    (s.font == TextFont::Emoji ? 'e' : '-') + '|';
  key += utf8;
  auto it = wrapped_.find(key);
  if (it != wrapped_.end()) return it->second;
  // Clearing invalidates references returned earlier, so a caller must finish with its result
  // before asking for another text.
  if (wrapped_.size() > 4096) wrapped_.clear();
  int bold = s.bold, emoji = s.font == TextFont::Emoji;
  std::string lines = wrapText(utf8, s.width, [&](std::string_view t) {
    ++calls_;
    return vc_line_width(t.data(), static_cast<int>(t.size()), s.size, bold, emoji);
  });
  return wrapped_.emplace(std::move(key), std::move(lines)).first->second;
}

// Lays the text out (the browser keeps the layout) and places its box at `at`
// as the style asks, as the desktop painter does; a text with a width breaks
// into the game's own lines first.
Rect CanvasPainter::layout(std::string_view utf8, Point at, const TextStyle& s, Point* origin) {
  double box[3];
  int align = s.align == TextAlign::Centre ? 1 : s.align == TextAlign::Right ? 2 : 0;
  if (s.width > 0) utf8 = wrapped(utf8, s);
  vc_measure(utf8.data(), static_cast<int>(utf8.size()), s.size, s.bold, s.font == TextFont::Emoji, s.width, align, box);
  ++calls_;
  double lx = box[0], w = box[1], h = box[2];
  double x = at.x;
  // With no width the alignment is done here: a centred text 100 wide at x = 200 whose box starts
  // 2 right of its origin gets origin 148, and the returned box starts at 150. With a width, the
  // page aligns the lines inside it.
  if (s.width <= 0) {
    if (s.align == TextAlign::Centre) x -= w / 2;
    else if (s.align == TextAlign::Right) x -= w;
    x -= lx;
  }
  double y = at.y - s.anchorY * h;
  *origin = {x, y};
  return {x + lx, y, w, h};
}

Rect CanvasPainter::measureText(std::string_view utf8, Point at, const TextStyle& s) {
  if (!usableSize(s)) return {at.x, at.y, 0, 0};
  Point o;
  return layout(utf8, at, s, &o);
}

Rect CanvasPainter::text(std::string_view utf8, Point at, const TextStyle& s) {
  if (!usableSize(s)) return {at.x, at.y, 0, 0};
  Point o;
  Rect box = layout(utf8, at, s, &o);
  double alpha = top().alpha * argbAlpha(s.color);
  // The box is returned even when nothing is drawn, so hidden text still measures the same.
  if (top().dead || alpha <= 0 || utf8.empty()) return box;
  sendMatrix();
  // No string is passed: the page draws the layout that the last vc_measure left, so nothing may
  // measure in between.
  vc_text(o.x, o.y, s.color, alpha);
  ++calls_;
  return box;
}

void CanvasPainter::evictKept(size_t incoming) {
  // Drops the bitmap with the oldest frame number until the incoming one fits. Bitmaps used in the
  // current frame can go too when no older ones remain.
  while (!kept_.empty() && keptStats_.bytes + incoming > kKeptBudget) {
    auto oldest = kept_.begin();
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
      if (it->second.used < oldest->second.used) oldest = it;
    vc_keep_drop(oldest->second.id);
    keptStats_.bytes -= oldest->second.bytes;
    kept_.erase(oldest);
    ++keptStats_.evictions;
  }
  keptStats_.entries = kept_.size();
}

void CanvasPainter::drawKept(uint64_t owner, const void* key, const Rect& bounds, const std::function<void()>& draw) {
  const State& st = top();
  if (st.dead || st.alpha <= 0) return;
  const Affine m = st.m;
  double real = matrixScale(m);
  // Drawn directly: looks nested in a bitmap being made, translucent ones, and scales or bounds
  // that are tiny, empty or not finite. The negated comparisons catch NaN.
  if (keeping_ || st.alpha < 1 || !(real > 1e-9) || !(bounds.w > 0 && bounds.h > 0) ||
      !std::isfinite(bounds.x + bounds.y + bounds.w + bounds.h)) {
    ++keptStats_.direct;
    draw();
    return;
  }
  int step = rasterStep(real, scale_);
  KeptKey k{owner, key, step};
  auto it = kept_.find(k);
  if (it != kept_.end()) {
    ++keptStats_.hits;
  } else {
    // Steps are quarter powers of two above or below the page's scale: with scale_ 2, step 4 gives
    // 4 pixels per unit.
    double rs = scale_ * std::exp2(step / 4.0);
    // One pixel of margin round the bounds for the antialiased edges.
    double px0 = std::floor(bounds.x * rs) - 1, py0 = std::floor(bounds.y * rs) - 1;
    // For bounds.x = 0.5, width 10 and rs = 2, px0 is 0 and w is 22: pixels 1 to 21 plus a margin
    // on either side.
    double w = std::ceil((bounds.x + bounds.w) * rs) + 1 - px0, h = std::ceil((bounds.y + bounds.h) * rs) + 1 - py0;
    size_t bytes = static_cast<size_t>(w * h * 4);
    // The time is checked before building, so one slow look may overrun it; begin() resets the
    // count and later frames try again.
    if (w > kMaxKeptSide || h > kMaxKeptSide || bytes > kMaxKeptBytes || buildMs_ > kBuildMsPerFrame) {
      ++keptStats_.direct;
      draw();
      return;
    }
    evictKept(bytes);
    double t0 = emscripten_get_now();
    int id = vc_keep_begin(static_cast<int>(w), static_cast<int>(h));
    std::vector<State> saved;
    // The frame's states are set aside so the look starts with full alpha and a matrix that puts
    // the bitmap's corner at (px0, py0).
    saved.swap(stack_);
    stack_.assign(1, State{});
    top().m = Affine{rs, 0, 0, rs, -px0, -py0};
    matrixSent_ = false;
    keeping_ = true;
    draw();
    // Closes whatever the look left open while its own stack is still in place and the page still
    // draws into the bitmap.
    end();
    keeping_ = false;
    stack_.swap(saved);
    vc_keep_end();
    buildMs_ += emscripten_get_now() - t0;
    matrixSent_ = false;
    it = kept_.emplace(k, Kept{id, rs, px0, py0, bytes, 0}).first;
    keptStats_.bytes += bytes;
    keptStats_.entries = kept_.size();
    ++keptStats_.built;
  }
  Kept& e = it->second;
  e.used = frame_;
  // user -> bitmap pixels: s * u - p0, so the bitmap is placed by m * (1/s) shifted by p0 / s
  Affine place = m * Affine{1 / e.s, 0, 0, 1 / e.s, e.px0 / e.s, e.py0 / e.s};
  // True when bitmap pixels match target pixels one to one, mirrored or not, with no rotation or
  // skew. The position is then rounded, since a fraction of a pixel would blur the copy.
  bool sharp = std::fabs(m.b) < 1e-9 && std::fabs(m.c) < 1e-9 && std::fabs(std::fabs(m.a) - e.s) < 1e-6 &&
               std::fabs(std::fabs(m.d) - e.s) < 1e-6;
  if (sharp) place.e = std::round(place.e), place.f = std::round(place.f);
  vc_keep_draw(e.id, place.a, place.b, place.c, place.d, place.e, place.f, 1.0, sharp);
  // The copy was placed with its own matrix, so the next shape must send the current one again.
  matrixSent_ = false;
  ++calls_;
}

}  // namespace velk
