// How the stage sits in an image or a window of any size: scaled uniformly to
// fit whole, centred, with letterbox bands where the edge clips stand on a
// screen of another shape. The desktop's and the browser's front ends share it.
#pragma once

#include <algorithm>

#include "runtime/geometry.h"

namespace velk {

struct Fit {
  double scale = 1, offsetX = 0, offsetY = 0;  // image px = stage px × scale + offset

  // The stage with bands of bandX, bandY stage pixels on each side fitted
  // whole into the image and centred.
  static Fit of(double imageW, double imageH, double stageW, double stageH, double bandX = 0, double bandY = 0) {
    Fit f;
    bandX = std::max(0.0, bandX);
    bandY = std::max(0.0, bandY);
    if (imageW <= 0 || imageH <= 0 || stageW <= 0 || stageH <= 0) return f;
    f.scale = std::min(imageW / (stageW + 2 * bandX), imageH / (stageH + 2 * bandY));
    f.offsetX = (imageW - stageW * f.scale) * 0.5;
    f.offsetY = (imageH - stageH * f.scale) * 0.5;
    return f;
  }
  Point toStage(Point image) const { return {(image.x - offsetX) / scale, (image.y - offsetY) / scale}; }
  Point toImage(Point stage) const { return {stage.x * scale + offsetX, stage.y * scale + offsetY}; }
};

}  // namespace velk
