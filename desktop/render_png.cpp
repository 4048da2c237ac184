/*
 * Draws a clip tree, scaled and centred, into an image of the requested size and saves it as a PNG
 * file.
 */
#include "desktop/render_png.h"

#include <algorithm>

#include "desktop/cairo_painter.h"
#include "runtime/renderer.h"

namespace velk {

bool renderToPng(const Clip& root, const LookBook& looks, int w, int h, const std::string& path,
                 std::string* error, Argb background) {
  if (w <= 0 || h <= 0) {
    if (error) *error = path + ": image size must be positive";
    return false;
  }
  // The smaller ratio keeps the whole stage visible. At the stage's height and twice its width,
  // scale is 1 and each side gets half a stage width of background.
  double scale = std::min(w / kStageWidth, h / kStageHeight);
  CairoPainter painter(w, h, scale, (w - kStageWidth * scale) / 2, (h - kStageHeight * scale) / 2);
  painter.clear(background);
  Renderer(looks).render(root, painter);
  return painter.writePng(path, error);
}

}  // namespace velk
