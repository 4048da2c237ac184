/*
 * Draws shapes, text and kept pictures into an in-memory ARGB32 surface through Cairo. The
 * painter's own stack of states runs in step with Cairo's save stack; drawing calls read its top
 * for the alpha and the dead flag. Text goes through a cache of Pango layouts and their rasters,
 * while drawKept records what a callback draws and reuses the image. Both caches are a list in
 * order of use plus an index into it, bounded by entries and bytes. resize and clear first close
 * the saves and groups still open, then start from a fresh base state.
 */
#include "desktop/cairo_painter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>

#include "runtime/line_break.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig's one-time caches hold their parts through encoded offsets, which
// the leak checker cannot follow; it would report them at every exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace velk {

namespace {

// Emoji in ordinary text come from the colour face by Pango's fallback. (Naming
// it in the family list would also take digits and spaces from it.)
constexpr const char* kSansFamily = "Noto Sans CJK JP";
constexpr const char* kEmojiFamily = "Noto Color Emoji";
constexpr size_t kImagesPerText = 6;  // colours / raster scales kept for one layout
// A text image is cut to this side, while a kept image that would exceed it is drawn directly
// instead.
constexpr int kMaxImageSide = 8192;

bool finite(const Affine& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.e) && std::isfinite(m.f);
}

// Mixes every pixel towards its luminance. Premultiplied values stay valid:
// the luminance never exceeds the largest channel, which never exceeds alpha.
void desaturate(cairo_surface_t* s, double level) {
  // The loop below needs pixels in memory, which an image surface has; anything else is left in
  // colour.
  if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return;
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  if (!data) return;
  const int w = cairo_image_surface_get_width(s);
  const int h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  // The level becomes 0 to 256 rather than 255, so that at level 1 the shift by 8 lands exactly on
  // the luminance.
  const int k = static_cast<int>(std::lround(std::clamp(level, 0.0, 1.0) * 256));
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      if ((p >> 24) == 0) continue;
      int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      // The weights add up to 256, so white stays 255. For (200, 100, 0) at level 0.5, k is 128
      // and l is 118, which gives (159, 109, 59).
      int l = (77 * r + 150 * g + 29 * b) >> 8;
      r += ((l - r) * k) >> 8;
      g += ((l - g) * k) >> 8;
      b += ((l - b) * k) >> 8;
      row[x] = (p & 0xff000000u) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
    }
  }
  // Cairo has to be told that the pixels changed behind its back, as the flush above told it to
  // finish its own drawing first.
  cairo_surface_mark_dirty(s);
}

// Largest length a unit vector takes under the matrix: the raster scale that
// keeps an image crisp when drawn through it.
double matrixScale(const cairo_matrix_t& m) {
  // Each hypot is the length of one transformed axis, so a rotation does not change the result:
  // scale 2 turned by 30 degrees is still 2, and scales 3 and 2 give 3.
  return std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
}

}  // namespace

// --- the text cache -----------------------------------------------------------

struct CairoPainter::TextCache {
  struct Key {
    // A view, not a copy: a probe looks at the caller's text, a stored key at the text of its own
    // entry.
    std::string_view text;
    double size, width;
    uint8_t bold, align, font;
    bool operator==(const Key& o) const {
      return text == o.text && size == o.size && width == o.width && bold == o.bold &&
             align == o.align && font == o.font;
    }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      size_t h = std::hash<std::string_view>{}(k.text);
      auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
      mix(std::hash<double>{}(k.size));
      mix(std::hash<double>{}(k.width));
      // Each of the three small values gets a byte of its own, so different combinations stay
      // different before mixing.
      mix(size_t(k.bold) | size_t(k.align) << 8 | size_t(k.font) << 16);
      return h;
    }
  };
  // One rendering of a layout: its colour (opaque), raster scale and the
  // pixel offset of the image's top left from the layout origin.
  struct Image {
    // Alpha is left out because it is applied when the image is painted, so a fading text keeps
    // using one image.
    uint32_t rgb;
    int step;
    double s;
    int px0, py0;
    size_t bytes;
    cairo_surface_t* surface;
    cairo_pattern_t* pattern;
  };
  struct Entry {
    std::string text;
    Key key;
    PangoLayout* layout = nullptr;
    Rect logical, ink;  // user units, relative to the layout origin
    std::vector<Image> images;
  };

  PangoContext* context = nullptr;
  std::list<Entry> lru;  // most recently used first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index;
  TextCacheStats stats;
  size_t maxEntries = 1024;
  // Counts the pixels of the images; a layout without images counts as an entry but adds no bytes.
  size_t maxBytes = 64u << 20;

  TextCache() {
    context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
    // Unhinted metrics: the same layout is drawn at any scale.
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, fo);
    cairo_font_options_destroy(fo);
  }
  ~TextCache() {
    for (auto& e : lru) release(e);
    g_object_unref(context);
  }

  // The pattern holds its own reference to the surface, so both have to be dropped before the
  // pixels are freed.
  static void releaseImage(Image& im) {
    cairo_pattern_destroy(im.pattern);
    cairo_surface_destroy(im.surface);
  }
  // Frees what the entry holds and takes its images off the byte count. The entry stays in the
  // list and the index; trim removes it there itself.
  void release(Entry& e) {
    for (auto& im : e.images) {
      stats.bytes -= im.bytes;
      releaseImage(im);
    }
    e.images.clear();
    if (e.layout) g_object_unref(e.layout);
    e.layout = nullptr;
  }

  // Drops least recently used layouts beyond the bounds; the front entry
  // (the one being drawn) always stays.
  void trim() {
    while (lru.size() > 1 && (lru.size() > maxEntries || stats.bytes > maxBytes)) {
      Entry& e = lru.back();
      // The key views e.text, so it must leave the index before pop_back destroys that string.
      index.erase(e.key);
      release(e);
      lru.pop_back();
      ++stats.evictions;
    }
    stats.entries = lru.size();
  }

  // Finds or builds the layout and moves it to the front. The front is what trim spares, so the
  // result can be handed straight to image(); a later layout() call may evict it.
  Entry& layout(std::string_view text, const TextStyle& s) {
    Key probe{text, s.size, s.width, uint8_t(s.bold), uint8_t(s.align), uint8_t(s.font)};
    auto it = index.find(probe);
    if (it != index.end()) {
      ++stats.hits;
      // splice relinks the node without moving it, so the iterators in the index and the views
      // into the texts stay valid.
      if (it->second != lru.begin()) lru.splice(lru.begin(), lru, it->second);
      return *it->second;
    }
    lru.emplace_front();
    Entry& e = lru.front();
    e.text.assign(text);
    e.key = probe;
    // The caller's text may be gone after this call, so the key is pointed at the entry's own copy
    // before it goes into the index.
    e.key.text = e.text;
    index.emplace(e.key, lru.begin());
    build(e, s);
    ++stats.layoutsBuilt;
    trim();
    return e;
  }

  void build(Entry& e, const TextStyle& s) {
    e.layout = pango_layout_new(context);
    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, s.font == TextFont::Emoji ? kEmojiFamily : kSansFamily);
    pango_font_description_set_weight(fd, s.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in user units and not in points, so no screen resolution comes into it.
    // A size of 20 is passed as 20 * 1024 = 20480.
    pango_font_description_set_absolute_size(fd, s.size * PANGO_SCALE);
    pango_layout_set_font_description(e.layout, fd);
    pango_font_description_free(fd);
    if (s.width > 0) {
      pango_layout_set_width(e.layout, static_cast<int>(s.width * PANGO_SCALE));
      pango_layout_set_wrap(e.layout, PANGO_WRAP_WORD_CHAR);
    }
    // With a width, Pango aligns the lines inside that box. Without one this just aligns the lines
    // with each other, and layoutOrigin shifts the whole block.
    pango_layout_set_alignment(e.layout, s.align == TextAlign::Centre  ? PANGO_ALIGN_CENTER
                                         : s.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                       : PANGO_ALIGN_LEFT);
    std::string text = e.text;
    // Pango needs valid UTF-8. The repair is made on a local copy, so the key keeps the raw bytes
    // and the same broken text still hits the cache.
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
      gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
      text = valid;
      g_free(valid);
    }
    if (s.width > 0) {
      // The game's own line breaks (the browser's painter makes the same),
      // measured on a line of this font.
      PangoLayout* line = pango_layout_new(context);
      pango_layout_set_font_description(line, pango_layout_get_font_description(e.layout));
      // The measuring layout has no width set, so Pango does not wrap it and the logical width is
      // that of the piece on one line.
      text = wrapText(text, s.width, [line](std::string_view t) {
        pango_layout_set_text(line, t.data(), static_cast<int>(t.size()));
        PangoRectangle logical;
        pango_layout_get_extents(line, nullptr, &logical);
        return double(logical.width) / PANGO_SCALE;
      });
      g_object_unref(line);
    }
    pango_layout_set_text(e.layout, text.data(), static_cast<int>(text.size()));
    PangoRectangle ink, logical;
    // The logical box is for placing the text and is what callers get back; the ink box bounds the
    // pixels to raster. A text of spaces has a logical width but no ink.
    pango_layout_get_extents(e.layout, &ink, &logical);
    auto toRect = [](const PangoRectangle& r) {
      return Rect{double(r.x) / PANGO_SCALE, double(r.y) / PANGO_SCALE,
                  double(r.width) / PANGO_SCALE, double(r.height) / PANGO_SCALE};
    };
    e.ink = toRect(ink);
    e.logical = toRect(logical);
  }

  // The image of e in colour rgb at raster scale step; nullptr for a text
  // without ink.
  const Image* image(Entry& e, uint32_t rgb, int step, double s) {
    // s is compared as well as step, because after a resize to another view scale the same step
    // stands for another raster scale.
    for (auto& im : e.images)
      if (im.rgb == rgb && im.step == step && im.s == s) return &im;
    if (e.ink.empty()) return nullptr;
    // One pixel of margin is kept on each side for antialiased edges. Ink from 1.3 to 11.3 at s =
    // 2 covers 2.6 to 22.6, so px0 is 1, the right end is 24 and w is 23.
    int px0 = static_cast<int>(std::floor(e.ink.x * s)) - 1;
    int py0 = static_cast<int>(std::floor(e.ink.y * s)) - 1;
    int w = std::min(kMaxImageSide, static_cast<int>(std::ceil((e.ink.x + e.ink.w) * s)) + 1 - px0);
    int h = std::min(kMaxImageSide, static_cast<int>(std::ceil((e.ink.y + e.ink.h) * s)) + 1 - py0);
    if (w <= 0 || h <= 0) return nullptr;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surf);
    // The translation comes before the scale because px0 and py0 are in image pixels, not user
    // units.
    cairo_translate(cr, -px0, -py0);
    cairo_scale(cr, s, s);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                         (rgb & 0xff) / 255.0);
    pango_cairo_show_layout(cr, e.layout);
    cairo_destroy(cr);
    cairo_surface_flush(surf);
    // The image built first is dropped, however recently it was used. This also shifts the vector,
    // so a pointer from an earlier call must not be kept.
    if (e.images.size() >= kImagesPerText) {
      stats.bytes -= e.images.front().bytes;
      releaseImage(e.images.front());
      e.images.erase(e.images.begin());
    }
    size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(surf)) * h;
    e.images.push_back({rgb, step, s, px0, py0, bytes, surf, cairo_pattern_create_for_surface(surf)});
    stats.bytes += bytes;
    ++stats.imagesBuilt;
    // The new bytes may push out other layouts, but not e, as long as layout() has just put it at
    // the front.
    trim();
    return &e.images.back();
  }
};

// --- kept images --------------------------------------------------------------

struct CairoPainter::KeptImages {
  struct Key {
    uint64_t owner;
    // Compared and hashed as an address; the cache does not look at what it points to.
    const void* key;
    int step;
    bool operator==(const Key& o) const { return owner == o.owner && key == o.key && step == o.step; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      size_t h = std::hash<const void*>{}(k.key);
      h ^= std::hash<uint64_t>{}(k.owner) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
      h ^= std::hash<int>{}(k.step) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
      return h;
    }
  };
  struct Entry {
    Key key;
    double s;      // raster scale: image pixels per user unit
    int px0, py0;  // image pixel (0, 0) is user point (px0, py0) / s
    size_t bytes;
    cairo_surface_t* surface;
    cairo_pattern_t* pattern;
  };

  std::list<Entry> lru;  // most recently used first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index;
  KeptImageStats stats;
  size_t maxEntries = 4096;
  size_t maxBytes = 48u << 20;

  ~KeptImages() {
    for (auto& e : lru) release(e);
  }
  // Unlike the text cache's release, this leaves the byte count alone; trim subtracts the bytes
  // itself.
  static void release(Entry& e) {
    cairo_pattern_destroy(e.pattern);
    cairo_surface_destroy(e.surface);
  }
  Entry* find(const Key& k) {
    auto it = index.find(k);
    if (it == index.end()) return nullptr;
    if (it->second != lru.begin()) lru.splice(lru.begin(), lru, it->second);
    return &*it->second;
  }
  // Takes over the surface and the pattern of e. Call it after find has missed, since emplace
  // would not replace an existing index entry. The reference returned is to the front, which trim
  // spares.
  Entry& add(const Entry& e) {
    lru.push_front(e);
    index.emplace(e.key, lru.begin());
    stats.bytes += e.bytes;
    ++stats.imagesBuilt;
    trim();
    return lru.front();
  }
  // Drops least recently used images beyond the bounds; the newest stays.
  void trim() {
    while (lru.size() > 1 && (lru.size() > maxEntries || stats.bytes > maxBytes)) {
      Entry& e = lru.back();
      index.erase(e.key);
      stats.bytes -= e.bytes;
      release(e);
      lru.pop_back();
      ++stats.evictions;
    }
    stats.entries = lru.size();
  }
};

// --- target and state ---------------------------------------------------------

CairoPainter::CairoPainter(int pixelWidth, int pixelHeight, double scale, double offsetX,
                           double offsetY)
    : texts_(std::make_unique<TextCache>()), kept_(std::make_unique<KeptImages>()) {
  stack_.reserve(64);
  resize(pixelWidth, pixelHeight, scale, offsetX, offsetY);
}

CairoPainter::~CairoPainter() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

void CairoPainter::resize(int pixelWidth, int pixelHeight, double scale, double offsetX,
                          double offsetY) {
  // Groups and saves must be closed in reverse order on the old context before it is destroyed;
  // the test skips this on the first call, from the constructor.
  if (cr_) {
    while (stack_.size() > 1) restore();
    // restore refuses to pop the base state, so groups opened directly on it are closed by hand.
    while (top().groups > 0) {
      --top().groups;
      closeGroup();
    }
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  // A zero or negative size becomes one pixel, and an unusable scale becomes 1, so that the view
  // matrix can be inverted.
  width_ = std::max(1, pixelWidth);
  height_ = std::max(1, pixelHeight);
  scale_ = (std::isfinite(scale) && scale > 0) ? scale : 1;
  offsetX_ = std::isfinite(offsetX) ? offsetX : 0;
  offsetY_ = std::isfinite(offsetY) ? offsetY : 0;
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cr_ = cairo_create(surface_);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  stack_.assign(1, State{});
  groupLevels_.clear();
  setView();
}

void CairoPainter::setView() {
  cairo_matrix_t m;
  // device = scale * user + offset: with scale 2 and offset 10, user 5 lands on pixel 20.
  cairo_matrix_init(&m, scale_, 0, 0, scale_, offsetX_, offsetY_);
  cairo_set_matrix(cr_, &m);
}

void CairoPainter::clear(Argb background) {
  while (stack_.size() > 1) restore();
  while (top().groups > 0) {
    --top().groups;
    closeGroup();
  }
  stack_.assign(1, State{});
  // The paint must reach the whole surface, so clip and matrix are taken away first and setView
  // puts the view back afterwards.
  cairo_reset_clip(cr_);
  cairo_identity_matrix(cr_);
  // SOURCE replaces the pixels together with their alpha. With OVER, a transparent background
  // would leave the old picture showing.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr_, ((background >> 16) & 0xff) / 255.0, ((background >> 8) & 0xff) / 255.0,
                        (background & 0xff) / 255.0, argbAlpha(background));
  cairo_paint(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  setView();
}

void CairoPainter::save() {
  cairo_save(cr_);
  State s = top();
  // Alpha and the dead flag are inherited, but the groups opened so far belong to the outer state,
  // and the matching restore must not close them.
  s.groups = 0;
  stack_.push_back(s);
}

// Ends the innermost group. cairo_pop_group also brings back the state from before the push, so
// the grey picture is painted with the clip and matrix that were in force when grey was called.
void CairoPainter::closeGroup() {
  double level = groupLevels_.back();
  groupLevels_.pop_back();
  cairo_pattern_t* group = cairo_pop_group(cr_);
  cairo_surface_t* surf = nullptr;
  if (cairo_pattern_get_surface(group, &surf) == CAIRO_STATUS_SUCCESS) desaturate(surf, level);
  cairo_set_source(cr_, group);
  // Painted at full strength, because the state's alpha is already in the pixels drawn into the
  // group.
  cairo_paint(cr_);
  cairo_pattern_destroy(group);
}

void CairoPainter::restore() {
  if (stack_.size() <= 1) return;  // unbalanced: the base state stays
  // Groups were pushed inside this save, so they have to be popped before cairo_restore.
  for (int i = 0; i < top().groups; ++i) closeGroup();
  stack_.pop_back();
  cairo_restore(cr_);
}

void CairoPainter::transform(const Affine& m) {
  State& s = top();
  if (s.dead) return;
  // A matrix that cannot be inverted, such as a scale of 0, would put the Cairo context into an
  // error that lasts. The state is marked dead instead and draws nothing until its restore.
  if (!finite(m) || !m.invertible()) {
    s.dead = true;
    return;
  }
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.e, m.f);
  cairo_transform(cr_, &cm);
}

void CairoPainter::multiplyAlpha(double a) {
  State& s = top();
  // Factors multiply down the stack, 0.5 inside 0.5 giving 0.25; a factor that is not finite hides
  // everything below.
  s.alpha *= std::isfinite(a) ? std::clamp(a, 0.0, 1.0) : 0.0;
}

void CairoPainter::grey(double level) {
  State& s = top();
  // Written as a negation so that NaN is turned away too.
  if (s.dead || !(level > 0)) return;
  cairo_push_group(cr_);
  // Everything drawn from here until the state is restored goes into the group and is greyed as a
  // whole by closeGroup.
  groupLevels_.push_back(std::min(level, 1.0));
  ++s.groups;
}

void CairoPainter::clipRect(const Rect& r) {
  if (top().dead) return;
  cairo_new_path(cr_);
  // Negative sizes become 0, which clips everything away; Cairo would otherwise lay the rectangle
  // out to the other side. Clips intersect and last until restore.
  cairo_rectangle(cr_, r.x, r.y, std::max(0.0, r.w), std::max(0.0, r.h));
  cairo_clip(cr_);
}

// --- shapes -------------------------------------------------------------------

void CairoPainter::source(Argb c) {
  cairo_set_source_rgba(cr_, ((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0, (c & 0xff) / 255.0,
                        argbAlpha(c) * top().alpha);
}

// Uses up the current path: fill first, then the stroke over it, centred on the outline. The fill
// must preserve the path when a stroke follows.
void CairoPainter::finish(const ShapeStyle& s) {
  bool fill = (s.fill >> 24) != 0;
  bool stroke = (s.stroke >> 24) != 0 && s.lineWidth > 0;
  if (fill) {
    source(s.fill);
    if (stroke)
      cairo_fill_preserve(cr_);
    else
      cairo_fill(cr_);
  }
  if (stroke) {
    source(s.stroke);
    cairo_set_line_width(cr_, s.lineWidth);
    cairo_stroke(cr_);
  }
  if (!fill && !stroke) cairo_new_path(cr_);
}

void CairoPainter::rect(const Rect& r, const ShapeStyle& s) {
  if (top().dead || top().alpha <= 0 || r.empty()) return;
  cairo_new_path(cr_);
  cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
  finish(s);
}

void CairoPainter::roundRect(const Rect& r, double radius, const ShapeStyle& s) {
  if (top().dead || top().alpha <= 0 || r.empty()) return;
  // The radius is at most half the shorter side: on a 100 by 40 box, 30 becomes 20 and the ends
  // turn into half circles.
  double k = std::clamp(radius, 0.0, std::min(r.w, r.h) / 2);
  if (k <= 0) return rect(r, s);
  double x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
  cairo_new_path(cr_);
  // Four quarter circles, clockwise from the top right; cairo_arc joins each to the last point
  // with a straight line, which makes the sides.
  cairo_arc(cr_, x1 - k, y0 + k, k, -M_PI / 2, 0);
  cairo_arc(cr_, x1 - k, y1 - k, k, 0, M_PI / 2);
  cairo_arc(cr_, x0 + k, y1 - k, k, M_PI / 2, M_PI);
  cairo_arc(cr_, x0 + k, y0 + k, k, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr_);
  finish(s);
}

void CairoPainter::ellipse(const Rect& r, const ShapeStyle& s) {
  // The empty test also keeps a scale of 0 away from Cairo below.
  if (top().dead || top().alpha <= 0 || r.empty()) return;
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  cairo_new_path(cr_);
  cairo_translate(cr_, r.x + r.w / 2, r.y + r.h / 2);
  cairo_scale(cr_, r.w / 2, r.h / 2);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr_);
  cairo_set_matrix(cr_, &m);  // the stroke is not scaled with the ellipse
  finish(s);
}

void CairoPainter::path(const Path& p, const ShapeStyle& s) {
  if (top().dead || top().alpha <= 0 || p.empty()) return;
  cairo_new_path(cr_);
  for (const auto& e : p.elements()) {
    switch (e.op) {
      case Path::Op::Move: cairo_move_to(cr_, e.p[0].x, e.p[0].y); break;
      case Path::Op::Line: cairo_line_to(cr_, e.p[0].x, e.p[0].y); break;
      case Path::Op::Curve:
        cairo_curve_to(cr_, e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y, e.p[2].x, e.p[2].y);
        break;
      case Path::Op::Close: cairo_close_path(cr_); break;
    }
  }
  finish(s);
}

// --- text ---------------------------------------------------------------------

namespace {

// The comparisons are false for NaN; sizes from 2000 up are refused, and the callers then return
// an empty box at the given point.
bool usableSize(const TextStyle& s) { return std::isfinite(s.size) && s.size > 0 && s.size < 2000; }

// Where the layout origin goes so that its box sits at `at` as the style asks.
Point layoutOrigin(const Rect& logical, Point at, const TextStyle& s) {
  double x = at.x;
  // Without a width, at.x is the left edge, centre or right edge of the text: centred on 240, a
  // text 80 wide starts at 200. With a width, at.x is the left edge of the box.
  if (s.width <= 0) {
    if (s.align == TextAlign::Centre) x -= logical.w / 2;
    else if (s.align == TextAlign::Right) x -= logical.w;
    x -= logical.x;
  }
  // anchorY is the share of the height above the point: at y 100, a text 20 high with anchorY 0.5
  // has its top at 90.
  double y = at.y - logical.y - s.anchorY * logical.h;
  return {x, y};
}

}  // namespace

// Gives the same box as text() for the same arguments. It goes through the same cache, so
// measuring first makes the later drawing a hit.
Rect CairoPainter::measureText(std::string_view utf8, Point at, const TextStyle& s) {
  if (!usableSize(s)) return {at.x, at.y, 0, 0};
  auto& e = texts_->layout(utf8, s);
  Point o = layoutOrigin(e.logical, at, s);
  return {o.x + e.logical.x, o.y + e.logical.y, e.logical.w, e.logical.h};
}

Rect CairoPainter::text(std::string_view utf8, Point at, const TextStyle& s) {
  if (!usableSize(s)) return {at.x, at.y, 0, 0};
  auto& e = texts_->layout(utf8, s);
  Point o = layoutOrigin(e.logical, at, s);
  Rect box{o.x + e.logical.x, o.y + e.logical.y, e.logical.w, e.logical.h};
  const State& st = top();
  double alpha = st.alpha * argbAlpha(s.color);
  // The box is returned even when nothing is drawn, so layout that relies on it does not change
  // while a text is hidden.
  if (st.dead || alpha <= 0 || e.ink.empty()) return box;

  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  double real = matrixScale(m);
  if (!(real > 1e-9)) return box;
  int step = rasterStep(real, scale_);
  // step counts quarters of a doubling from the view scale: with scale_ 2, step 0 rasters at 2,
  // step 4 at 4 and step -4 at 1.
  double rs = scale_ * std::exp2(step / 4.0);
  const auto* im = texts_->image(e, s.color & 0xffffffu, step, rs);
  if (!im) return box;

  cairo_matrix_t pm;
  bool aligned = std::fabs(m.yx) < 1e-9 && std::fabs(m.xy) < 1e-9 && std::fabs(m.xx - im->s) < 1e-6 &&
                 std::fabs(m.yy - im->s) < 1e-6;
  if (aligned) {
    // Drawn at its raster scale without rotation: copy it onto whole pixels.
    double dx = std::round(m.xx * o.x + m.x0), dy = std::round(m.yy * o.y + m.y0);
    cairo_identity_matrix(cr_);
    // A pattern matrix maps from the target to the image, hence the minus signs. With m.xx 2, o.x
    // 10.2 and m.x0 5, dx is 25; with px0 3 the image's first column lands on pixel 28.
    cairo_matrix_init_translate(&pm, -(dx + im->px0), -(dy + im->py0));
    cairo_pattern_set_filter(im->pattern, CAIRO_FILTER_NEAREST);
  } else {
    // user -> image pixels: s * (u - origin) - offset
    cairo_matrix_init(&pm, im->s, 0, 0, im->s, -im->s * o.x - im->px0, -im->s * o.y - im->py0);
    // The filter is set on every draw, because the pattern is shared and may have been used the
    // other way last time.
    cairo_pattern_set_filter(im->pattern, CAIRO_FILTER_BILINEAR);
  }
  cairo_pattern_set_matrix(im->pattern, &pm);
  cairo_set_source(cr_, im->pattern);
  // The paint covers the whole clip, but outside its image the pattern is transparent, so nothing
  // else is touched.
  if (alpha >= 1)
    cairo_paint(cr_);
  else
    cairo_paint_with_alpha(cr_, alpha);
  if (aligned) cairo_set_matrix(cr_, &m);
  return box;
}

// Paints draw's picture from a kept image, running draw on a miss. A hit does not look at bounds
// or draw, so owner and key must stand for the same picture while it is kept. On a miss, anything
// painted beyond bounds and its margin is cut off.
void CairoPainter::drawKept(uint64_t owner, const void* key, const Rect& bounds,
                            const std::function<void()>& draw) {
  const State& st = top();
  if (st.dead || st.alpha <= 0) return;
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  double real = matrixScale(m);
  // The image is painted at full strength, so a faded state draws directly. So does a call from
  // within another drawKept, whose output becomes part of the outer image. The sum of the bounds
  // is finite only if each of them is.
  if (keeping_ || st.alpha < 1 || kept_->maxBytes == 0 || !(real > 1e-9) || !(bounds.w > 0 && bounds.h > 0) ||
      !std::isfinite(bounds.x + bounds.y + bounds.w + bounds.h)) {
    ++kept_->stats.drawnDirect;
    draw();
    return;
  }
  int step = rasterStep(real, scale_);
  double rs = scale_ * std::exp2(step / 4.0);
  KeptImages::Key k{owner, key, step};
  const KeptImages::Entry* im = kept_->find(k);
  if (im) {
    ++kept_->stats.hits;
  } else {
    // One pixel of margin round the bounds for the antialiased edges.
    double px0 = std::floor(bounds.x * rs) - 1, py0 = std::floor(bounds.y * rs) - 1;
    double w = std::ceil((bounds.x + bounds.w) * rs) + 1 - px0, h = std::ceil((bounds.y + bounds.h) * rs) + 1 - py0;
    // Checked while still in doubles, before the casts to int. One image may take a quarter of the
    // byte limit: with 48 MiB that is 12 MiB, so 2048 by 1536 pixels just fits.
    if (w > kMaxImageSide || h > kMaxImageSide || w * h * 4 > double(kept_->maxBytes) / 4) {
      ++kept_->stats.drawnDirect;
      draw();
      return;
    }
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
    // draw calls back into this painter, so context and state stack are swapped to send its output
    // to the new surface. groupLevels_ stays shared: inner groups go on top and are gone before
    // the swap back.
    cairo_t* saved = cr_;
    std::vector<State> savedStack;
    savedStack.swap(stack_);
    cr_ = cairo_create(surf);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, rs, 0, 0, rs, -px0, -py0);
    cairo_set_matrix(cr_, &cm);
    stack_.assign(1, State{});
    keeping_ = true;
    draw();
    while (stack_.size() > 1) restore();
    // Closes what draw left open, so that its groups reach the image before the context is
    // destroyed.
    while (top().groups > 0) {
      --top().groups;
      closeGroup();
    }
    keeping_ = false;
    cairo_destroy(cr_);
    cr_ = saved;
    stack_.swap(savedStack);
    cairo_surface_flush(surf);
    size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(surf)) * int(h);
    im = &kept_->add({k, rs, int(px0), int(py0), bytes, surf, cairo_pattern_create_for_surface(surf)});
  }

  cairo_matrix_t pm;
  bool aligned = std::fabs(m.yx) < 1e-9 && std::fabs(m.xy) < 1e-9 && std::fabs(std::fabs(m.xx) - im->s) < 1e-6 &&
                 std::fabs(std::fabs(m.yy) - im->s) < 1e-6;
  if (aligned) {
    // Unturned at its raster scale (mirrored or not): copied onto whole
    // pixels. device = (m.xx / s) * (image + p0) + x0, rounded.
    double sx = m.xx > 0 ? 1 : -1, sy = m.yy > 0 ? 1 : -1;
    double x0 = std::round(m.x0), y0 = std::round(m.y0);
    cairo_identity_matrix(cr_);
    // Example of a mirrored image: with sx -1, x0 100 and px0 -5, image column 0 belongs at 105,
    // and the matrix maps 105 to -105 + 100 + 5 = 0.
    cairo_matrix_init(&pm, sx, 0, 0, sy, -sx * x0 - im->px0, -sy * y0 - im->py0);
    cairo_pattern_set_filter(im->pattern, CAIRO_FILTER_NEAREST);
  } else {
    // user -> image pixels: s * u - p0
    cairo_matrix_init(&pm, im->s, 0, 0, im->s, -im->px0, -im->py0);
    cairo_pattern_set_filter(im->pattern, CAIRO_FILTER_BILINEAR);
  }
  cairo_pattern_set_matrix(im->pattern, &pm);
  cairo_set_source(cr_, im->pattern);
  cairo_paint(cr_);
  if (aligned) cairo_set_matrix(cr_, &m);
}

const TextCacheStats& CairoPainter::textCacheStats() const { return texts_->stats; }

const KeptImageStats& CairoPainter::keptImageStats() const { return kept_->stats; }

void CairoPainter::setKeptImageLimits(size_t entries, size_t bytes) {
  // At least one entry must be allowed, as the newest stays in any case. A byte limit of 0 makes
  // drawKept draw everything directly.
  kept_->maxEntries = std::max<size_t>(1, entries);
  kept_->maxBytes = bytes;
  kept_->trim();
}

void CairoPainter::setTextCacheLimits(size_t entries, size_t bytes) {
  texts_->maxEntries = std::max<size_t>(1, entries);
  // With 0 bytes the text cache still works, holding just the text drawn last.
  texts_->maxBytes = bytes;
  texts_->trim();
}

// --- pixels -------------------------------------------------------------------

const uint8_t* CairoPainter::data() {
  // Cairo may hold back drawing until the flush. The pointer belongs to the current surface and is
  // no longer valid after a resize.
  cairo_surface_flush(surface_);
  return cairo_image_surface_get_data(surface_);
}

int CairoPainter::stride() const { return cairo_image_surface_get_stride(surface_); }

Argb CairoPainter::pixel(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint8_t* d = data();
  uint32_t p = *reinterpret_cast<const uint32_t*>(d + static_cast<size_t>(y) * stride() + x * 4);
  uint32_t a = p >> 24;
  if (a == 0) return 0;
  // Undoes the premultiplication, rounding to nearest: a stored 64 at alpha 128 gives (16320 + 64)
  // / 128 = 128.
  auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
}

bool CairoPainter::writePng(const std::string& path, std::string* error) {
  cairo_surface_flush(surface_);
  cairo_status_t st = cairo_surface_write_to_png(surface_, path.c_str());
  if (st == CAIRO_STATUS_SUCCESS) return true;
  // error is written on failure alone, so after a success it still holds what the caller put
  // there.
  if (error) *error = path + ": " + cairo_status_to_string(st);
  return false;
}

}  // namespace velk
