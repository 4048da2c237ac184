// The Cairo + Pango painter: draws into an ARGB32 image surface that the
// window uploads as a texture and the simulator writes as PNG.
//
// Texts are laid out once and kept, with a pre-rendered image of each layout,
// in an LRU cache: a frame that shows the same texts builds no Pango layout
// and renders no glyph.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/painter.h"

namespace velk {

struct TextCacheStats {
  uint64_t layoutsBuilt = 0;  // Pango layouts made
  uint64_t imagesBuilt = 0;   // laid-out texts rendered to an image
  uint64_t hits = 0;          // text()/measureText() calls that found their layout
  uint64_t evictions = 0;     // layouts dropped by the LRU bound
  size_t entries = 0;         // layouts held now
  size_t bytes = 0;           // image memory held now
};

// The kept images of drawKept: vector shapes drawn once per raster scale and
// copied afterwards.
struct KeptImageStats {
  uint64_t imagesBuilt = 0;  // drawings rendered into a kept image
  uint64_t hits = 0;         // drawKept calls served by a kept image
  uint64_t drawnDirect = 0;  // drawKept calls drawn as they are (translucent, too big, nested)
  uint64_t evictions = 0;
  size_t entries = 0;
  size_t bytes = 0;
};

class CairoPainter final : public Painter {
 public:
  // A target of pixelWidth x pixelHeight pixels on which one user unit is
  // `scale` pixels, with the user origin at (offsetX, offsetY) pixels.
  CairoPainter(int pixelWidth, int pixelHeight, double scale = 1, double offsetX = 0,
               double offsetY = 0);
  ~CairoPainter() override;
  CairoPainter(const CairoPainter&) = delete;
  CairoPainter& operator=(const CairoPainter&) = delete;

  // A new target size and view (the window was resized). The text cache is kept.
  void resize(int pixelWidth, int pixelHeight, double scale = 1, double offsetX = 0,
              double offsetY = 0);
  // Starts a frame: drops any state left saved and fills the whole target.
  // A background with zero alpha leaves it transparent.
  void clear(Argb background);

  // --- Painter --------------------------------------------------------------
  void save() override;
  void restore() override;
  void transform(const Affine& m) override;
  void multiplyAlpha(double a) override;
  void grey(double level) override;
  void clipRect(const Rect& r) override;
  void rect(const Rect& r, const ShapeStyle& s) override;
  void roundRect(const Rect& r, double radius, const ShapeStyle& s) override;
  void ellipse(const Rect& r, const ShapeStyle& s) override;
  void path(const Path& p, const ShapeStyle& s) override;
  Rect text(std::string_view utf8, Point at, const TextStyle& s) override;
  Rect measureText(std::string_view utf8, Point at, const TextStyle& s) override;
  // Keeps the drawing as an image for its raster scale (quarter octaves
  // above the view scale, whole octaves below, as texts) and copies it onto
  // whole pixels when drawn unturned at that scale, else through the
  // transform with bilinear filtering. A translucent state draws directly, so
  // overlapping shapes keep their own alpha.
  void drawKept(uint64_t owner, const void* key, const Rect& bounds, const std::function<void()>& draw) override;

  // --- the pixels -----------------------------------------------------------
  int width() const { return width_; }
  int height() const { return height_; }
  double scale() const { return scale_; }
  // Rows of premultiplied ARGB32 in native byte order (SDL_PIXELFORMAT_ARGB8888
  // on little-endian machines), `stride()` bytes apart.
  const uint8_t* data();
  int stride() const;
  // One pixel as straight (not premultiplied) ARGB; 0 outside the target.
  Argb pixel(int x, int y);
  cairo_surface_t* surface() { return surface_; }
  // Writes the target as a PNG file; false (with the reason in *error) on failure.
  bool writePng(const std::string& path, std::string* error = nullptr);

  // --- the text cache -------------------------------------------------------
  const TextCacheStats& textCacheStats() const;
  // Bounds on the layouts kept and on the memory of their images.
  void setTextCacheLimits(size_t entries, size_t bytes);
  const KeptImageStats& keptImageStats() const;
  // Bounds on the kept images; 0 bytes turns keeping off (everything is drawn).
  void setKeptImageLimits(size_t entries, size_t bytes);

 private:
  struct State {
    double alpha = 1;
    bool dead = false;  // a singular matrix: nothing draws
    int groups = 0;     // grey groups opened at this level
  };
  struct TextCache;
  struct KeptImages;

  void setView();
  void source(Argb c);
  void finish(const ShapeStyle& s);
  State& top() { return stack_.back(); }
  void closeGroup();

  int width_, height_;
  double scale_, offsetX_, offsetY_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::vector<State> stack_;
  std::vector<double> groupLevels_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<KeptImages> kept_;
  bool keeping_ = false;  // drawing into a kept image
};

}  // namespace velk
