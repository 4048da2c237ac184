// The browser's painter: draws through the page's Canvas 2D context (or an
// off-screen canvas), texts in the browser's own fonts.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/painter.h"

namespace velk {

class CanvasPainter final : public Painter {
 public:
  static constexpr int kPage = 0, kOffscreen = 1;
  explicit CanvasPainter(int target = kPage) : target_(target) {}

  // Starts a frame on a w x h pixel target on which one stage pixel is
  // `scale` pixels, the stage origin at (offsetX, offsetY); fills it.
  void begin(int w, int h, double scale, double offsetX, double offsetY, Argb background);
  // Closes what a frame left open (grey layers, saved states).
  void end();
  // The target as PNG bytes.
  std::vector<uint8_t> png() const;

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
  // Still looks become bitmaps of the page (one per raster scale), copied on
  // later calls; as the desktop painter's, translucent or nested ones are
  // drawn as they are. A frame makes bitmaps for a few milliseconds at most
  // (a new screen's many looks spread over its first frames); beyond that a
  // look is drawn as it is until a later frame keeps it.
  void drawKept(uint64_t owner, const void* key, const Rect& bounds, const std::function<void()>& draw) override;

  struct KeptStats {
    uint64_t built = 0, hits = 0, direct = 0, evictions = 0;
    size_t entries = 0, bytes = 0;
  };
  const KeptStats& keptStats() const { return keptStats_; }
  uint64_t calls() const { return calls_; }

 private:
  struct State {
    Affine m;
    double alpha = 1;
    bool dead = false;
    int groups = 0;
  };
  State& top() { return stack_.back(); }
  bool drawable() const { return !stack_.back().dead && stack_.back().alpha > 0; }
  void sendMatrix();
  Rect layout(std::string_view utf8, Point at, const TextStyle& s, Point* origin);

  struct KeptKey {
    uint64_t owner;
    const void* key;
    int step;
    auto operator<=>(const KeptKey&) const = default;
  };
  struct Kept {
    int id;  // the page's bitmap
    double s;
    double px0, py0;
    size_t bytes;
    uint64_t used;
  };
  void evictKept(size_t incoming);

  // Wrapped texts by style and text (the game's own line breaks).
  const std::string& wrapped(std::string_view utf8, const TextStyle& s);
  std::unordered_map<std::string, std::string> wrapped_;

  int target_;
  double scale_ = 1;
  bool keeping_ = false;
  std::map<KeptKey, Kept> kept_;
  KeptStats keptStats_;
  uint64_t frame_ = 0;
  double buildMs_ = 0;  // spent making bitmaps in this frame
  std::vector<State> stack_{State{}};
  bool matrixSent_ = false;
  std::vector<double> ops_;
  uint64_t calls_ = 0;
};

}  // namespace velk
