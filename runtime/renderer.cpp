/*
 * Paints a clip tree by walking it depth first, turning looks and text fields into painter calls.
 * Each clip draws its own shapes, then its text, then its children, between one save and its
 * restore, so transform, alpha and grey reach the whole subtree. Shape lists that are slow to draw
 * go through the painter's drawKept on frames outside their tweens and are drawn directly
 * otherwise. The decision is cached per list and language. A grey clip first has its subtree
 * measured, with the same visibility test for descendants as drawing uses.
 */
#include "runtime/renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>


namespace velk {

namespace {

// Font and anchorY keep their defaults, so a field is laid out in the Sans face with its top at y
// = 0.
TextStyle fieldStyle(const TextField& t) {
  TextStyle s;
  s.size = t.size;
  s.color = t.color;
  s.bold = t.bold;
  s.width = t.width;
  s.align = t.align == TextField::Align::Centre  ? TextAlign::Centre
            : t.align == TextField::Align::Right ? TextAlign::Right
                                                 : TextAlign::Left;
  return s;
}

bool shown(const Clip& c) { return c.visible && c.alpha > 0 && c.localTransform().invertible(); }

// An empty accumulator means nothing has been measured yet; starting from a zero Rect instead
// would pull the origin into every union.
void unite(std::optional<Rect>& acc, const Rect& r) {
  if (!acc) {
    acc = r;
    return;
  }
  double x0 = std::min(acc->x, r.x), y0 = std::min(acc->y, r.y);
  double x1 = std::max(acc->x + acc->w, r.x + r.w), y1 = std::max(acc->y + acc->h, r.y + r.h);
  acc = Rect{x0, y0, x1 - x0, y1 - y0};
}

// The upright box around the four mapped corners. A 10 by 20 box turned a quarter turn comes back
// 20 by 10; at other angles the result is larger than the turned box itself.
Rect transformed(const Rect& r, const Affine& m) {
  Point ps[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x, r.y + r.h}),
                 m.apply({r.x + r.w, r.y + r.h})};
  double x0 = ps[0].x, x1 = ps[0].x, y0 = ps[0].y, y1 = ps[0].y;
  for (const auto& p : ps) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Shapes a painter draws slowly enough to be worth keeping as an image:
// anything but unstroked rectangles and texts (which the painter keeps).
bool slowToDraw(const std::vector<Shape>& shapes) {
  for (const auto& s : shapes) {
    switch (s.kind) {
      case Shape::Kind::Rect:
        if ((s.style.stroke >> 24) && s.style.lineWidth > 0) return true;
        break;
      case Shape::Kind::RoundRect:
      case Shape::Kind::Ellipse:
      case Shape::Kind::Path: return true;
      case Shape::Kind::Text:
      case Shape::Kind::Emoji: break;
      case Shape::Kind::Group:
        if (slowToDraw(s.shapes)) return true;
        break;
    }
  }
  return false;
}

// Segments of nested groups land in the same flat list, because one moving inner group is enough
// to make the whole list differ from its rest image.
void tweenSegments(const std::vector<Shape>& shapes, std::vector<std::pair<int, int>>& out) {
  for (const auto& s : shapes) {
    if (s.kind != Shape::Kind::Group) continue;
    for (const auto& t : s.tweens) out.emplace_back(t.first, t.last);
    tweenSegments(s.shapes, out);
  }
}

// A frame before every tween: the shapes at rest.
constexpr int kRestFrame = 0;

std::atomic<uint64_t> nextSerial{1};

}  // namespace

Renderer::Renderer(const LookBook& looks) : looks_(looks), serial_(nextSerial++) {}

bool Renderer::Keep::movingAt(int frame) const {
  for (const auto& [a, b] : moving)
    if (frame >= a && frame <= b) return true;
  return false;
}

// Entries are keyed by the list's address and never refreshed, so a list must stay in place and
// unchanged while this renderer uses it. Each variant has its own list and thus its own entry.
// Lists not worth keeping are stored too, with keep false, so the check runs once per language.
const Renderer::Keep& Renderer::keepOf(const std::vector<Shape>& shapes, Painter& p, bool english) {
  auto& keep = keep_[english ? 1 : 0];
  auto it = keep.find(&shapes);
  if (it != keep.end()) return it->second;
  Keep k;
  if (slowToDraw(shapes)) {
    auto measure = [&p](std::string_view text, Point at, const TextStyle& s) { return p.measureText(text, at, s); };
    if (auto b = shapesBounds(shapes, kRestFrame, measure, english)) {
      k.keep = true;
      k.bounds = *b;
      tweenSegments(shapes, k.moving);
    }
  }
  return keep.emplace(&shapes, std::move(k)).first->second;
}

void drawShapes(Painter& p, const std::vector<Shape>& shapes, int frame, bool english) {
  for (const auto& s : shapes) {
    switch (s.kind) {
      case Shape::Kind::Rect: p.rect(s.box, s.style); break;
      case Shape::Kind::RoundRect: p.roundRect(s.box, s.radius, s.style); break;
      case Shape::Kind::Ellipse: p.ellipse(s.box, s.style); break;
      case Shape::Kind::Path: p.path(s.path, s.style); break;
      case Shape::Kind::Text:
      case Shape::Kind::Emoji: p.text(s.shownText(english), {s.box.x, s.box.y}, s.textStyle); break;
      case Shape::Kind::Group: {
        Pose q = s.poseAt(frame);
        // Written as a negation so that a NaN alpha also skips the group.
        if (!(q.alpha > 0) || q.scale == 0) break;
        bool moved = q.x != 0 || q.y != 0 || q.scale != 1 || q.rotation != 0;
        if (!moved && q.alpha >= 1) {
          drawShapes(p, s.shapes, frame, english);
          break;
        }
        p.save();
        if (moved) p.transform(Affine::of(q.x, q.y, q.scale, q.scale, q.rotation));
        if (q.alpha < 1) p.multiplyAlpha(q.alpha);
        drawShapes(p, s.shapes, frame, english);
        p.restore();
        break;
      }
    }
  }
}

// The language is read once from the root's stage and holds for the whole walk; a root without a
// stage draws Japanese.
void Renderer::render(const Clip& root, Painter& p) {
  english_ = root.stage() && root.stage()->englishTexts();
  draw(root, p);
}

void Renderer::draw(const Clip& c, Painter& p) {
  if (!shown(c)) return;
  p.save();
  p.transform(c.localTransform());
  if (c.alpha < 1) p.multiplyAlpha(c.alpha);
  if (c.grey > 0) {
    // The grey layer only needs to cover what the subtree draws.
    auto box = subtreeBounds(c, p);
    if (!box) {
      p.restore();
      return;
    }
    // The margin is 4 units on each side: a box at (10, 20) sized 100 by 50 clips to (6, 16) sized
    // 108 by 58.
    p.clipRect({box->x - 4, box->y - 4, box->w + 8, box->h + 8});
    p.grey(std::min(c.grey, 1.0));
  }
  if (const auto* shapes = looks_.shapesFor(c)) {
    // The owner number is twice the serial plus the language, so serial 3 uses 6 and 7, and no two
    // renderers share one.
    const Keep& k = keepOf(*shapes, p, english_);
    int frame = lookFrame(c);
    bool en = english_;
    // The kept images of the two languages are told apart by their owner.
    if (k.keep && !k.movingAt(frame))
      p.drawKept(serial_ * 2 + (en ? 1 : 0), shapes, k.bounds, [&p, shapes, en] { drawShapes(p, *shapes, kRestFrame, en); });
    else
      drawShapes(p, *shapes, frame, en);
  }
  if (const auto* t = dynamic_cast<const TextField*>(&c); t && !t->text.empty())
    p.text(english_ ? looks_.english().shown(t->text) : t->text, {0, 0}, fieldStyle(*t));
  for (const auto& child : c.children()) draw(*child, p);
  p.restore();
}

// Takes the language from the clip's stage rather than english_, so it also works outside
// render(). The clip's own visibility and transform are not applied; each shown child's box is
// mapped through that child's transform into this clip's space.
std::optional<Rect> Renderer::subtreeBounds(const Clip& c, Painter& p) const {
  std::optional<Rect> box;
  if (const auto* shapes = looks_.shapesFor(c)) {
    auto measure = [&p](std::string_view text, Point at, const TextStyle& s) { return p.measureText(text, at, s); };
    if (auto b = shapesBounds(*shapes, lookFrame(c), measure, c.stage() && c.stage()->englishTexts())) unite(box, *b);
  }
  if (const auto* t = dynamic_cast<const TextField*>(&c); t && !t->text.empty()) {
    bool en = c.stage() && c.stage()->englishTexts();
    unite(box, p.measureText(en ? looks_.english().shown(t->text) : t->text, {0, 0}, fieldStyle(*t)));
  }
  for (const auto& child : c.children()) {
    if (!shown(*child)) continue;
    if (auto b = subtreeBounds(*child, p)) unite(box, transformed(*b, child->localTransform()));
  }
  return box;
}

}  // namespace velk
