// Letterbox offsets: the stage is scaled uniformly to fit the screen, and the
// band beyond it on one axis is how far edge clips move to sit at the real
// screen edges.
#pragma once

#include "runtime/clip.h"

namespace velk {

struct CoreState;

struct LetterboxOffsets {
  double x = 0, y = 0;  // kakushukuSlideX, kakushukuSlideY (stage pixels)
};

// Offsets for a stage of sw × sh shown on a screen of fw × fh. A screen that
// reports no size (width or height 0 or less) gets no offsets.
LetterboxOffsets letterboxOffsets(double sw, double sh, double fw, double fh);

// Where an edge clip sits, and so how it moves on its first cue.
enum class ScreenEdge {
  Bottom,    // down by kakushukuSlideY
  TopLeft,   // left by kakushukuSlideX, up by kakushukuSlideY (the coin display)
  TopRight,  // right by kakushukuSlideX, up by kakushukuSlideY (the score panel)
};

void letterboxShift(Clip& clip, const CoreState& core, ScreenEdge edge);

}  // namespace velk
