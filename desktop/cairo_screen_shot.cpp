/*
 * Renders a clip tree into a temporary stage-sized image and returns it as PNG bytes held in
 * memory.
 */
#include "desktop/cairo_screen_shot.h"

#include <cairo.h>

#include "desktop/cairo_painter.h"
#include "runtime/looks.h"
#include "runtime/renderer.h"
#include "runtime/stage.h"

namespace velk {

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<uint8_t> CairoScreenShooter::shoot(const Clip& root) {
  static const LookBook noLooks;
  const LookBook* looks = nullptr;
  // The cast yields null when the stage has no bounds source or one that is not a LookBook; the
  // empty static book is then used.
  if (const Stage* s = root.stage()) looks = dynamic_cast<const LookBook*>(s->boundsSource());
  constexpr int kW = static_cast<int>(kStageWidth), kH = static_cast<int>(kStageHeight);
  CairoPainter painter(kW, kH);  // identity: one stage pixel is one image pixel
  painter.clear(0xffffffff);
  painter.save();
  painter.clipRect(Rect{0, 0, kStageWidth, kStageHeight});
  Renderer(looks ? *looks : noLooks).render(root, painter);
  painter.restore();
  std::vector<uint8_t> png;
  cairo_surface_t* surface = painter.surface();
  cairo_surface_flush(surface);
  // appendBytes may have stored part of the image before the failure, so the vector is emptied:
  // callers get a whole PNG or nothing.
  if (cairo_surface_write_to_png_stream(surface, appendBytes, &png) != CAIRO_STATUS_SUCCESS) png.clear();
  return png;
}

}  // namespace velk
