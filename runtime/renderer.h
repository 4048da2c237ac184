// Draws a clip tree through a Painter: each visible clip's look (the variant
// for its current label and frame) and text, then its children in depth
// order, under the clip's transform, alpha and grey filter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/clip.h"
#include "runtime/looks.h"
#include "runtime/painter.h"

namespace velk {

inline constexpr double kStageWidth = 480;
inline constexpr double kStageHeight = 800;

// A look's shapes draw the same on every frame that none of their tweens
// covers: there they go to the painter's drawKept, so a painter that keeps
// images rasterises them once; inside a tween they are drawn as they move.
class Renderer {
 public:
  explicit Renderer(const LookBook& looks);

  // Draws root and its subtree. The painter's current state is the stage's
  // coordinate space; nothing is cleared first.
  void render(const Clip& root, Painter& p);

  // The box of everything a clip and its shown descendants draw, in the
  // clip's local coordinates; nullopt when they draw nothing.
  std::optional<Rect> subtreeBounds(const Clip& c, Painter& p) const;

 private:
  // What a shape list needs to be kept: whether it may be, its box at rest,
  // and the frames its tweens cover (where it is drawn, not kept).
  struct Keep {
    bool keep = false;
    Rect bounds;
    std::vector<std::pair<int, int>> moving;
    bool movingAt(int frame) const;
  };
  const Keep& keepOf(const std::vector<Shape>& shapes, Painter& p, bool english);
  void draw(const Clip& c, Painter& p);
  const LookBook& looks_;
  uint64_t serial_;  // tells this renderer's kept images from another's
  // Kept shapes by language: a text's two forms differ in size.
  std::unordered_map<const std::vector<Shape>*, Keep> keep_[2];
  bool english_ = false;  // the tree being drawn shows English texts
};

// Draws shapes as a look shows them at a frame.
// Draws shapes as a look shows them at a frame, their texts in English or
// Japanese.
void drawShapes(Painter& p, const std::vector<Shape>& shapes, int frame, bool english = false);

}  // namespace velk
