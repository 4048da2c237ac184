/*
 * Measures the band a uniformly scaled stage leaves free on the screen and moves edge clips
 * outward into it.
 */
#include "core/letterbox.h"

#include "core/core_state.h"

namespace velk {

LetterboxOffsets letterboxOffsets(double sw, double sh, double fw, double fh) {
  LetterboxOffsets o;
  if (fw <= 0 || fh <= 0 || sw <= 0 || sh <= 0) return o;
  // The smaller scale is the one that fits, and dividing by it turns screen pixels into stage
  // pixels: 400 × 600 on 800 × 1400 has scale 2, so y = (1400 - 1200) * 0.5 / 2 = 50.
  double wwScale = fw / sw, hhScale = fh / sh;
  if (wwScale < hhScale)
    o.y = (fh - wwScale * sh) * 0.5 / wwScale;
  else
    o.x = (fw - hhScale * sw) * 0.5 / hhScale;
  return o;
}

void letterboxShift(Clip& clip, const CoreState& core, ScreenEdge edge) {
  switch (edge) {
    case ScreenEdge::Bottom:
      clip.y += core.kakushukuSlideY;
      break;
    case ScreenEdge::TopLeft:
      clip.x -= core.kakushukuSlideX;
      clip.y -= core.kakushukuSlideY;
      break;
    case ScreenEdge::TopRight:
      clip.x += core.kakushukuSlideX;
      clip.y -= core.kakushukuSlideY;
      break;
  }
}

}  // namespace velk
