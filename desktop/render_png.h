// A tree drawn by the Cairo painter and written as a PNG file (the simulator's
// frames, the tests' pictures).
#pragma once

#include <string>

#include "runtime/painter.h"

namespace velk {

class Clip;
class LookBook;

// Renders a tree to a PNG of w x h pixels with the stage fitted in and centred
// (letterboxed by `background`). False, with the reason in *error, on failure.
bool renderToPng(const Clip& root, const LookBook& looks, int w, int h, const std::string& path,
                 std::string* error = nullptr, Argb background = 0xffffffff);

}  // namespace velk
