// Level markers inside the element animations: a single-frame child named
// after the level it raises ("m1".."m8"). Entering the marker's frame builds
// it, and its first cue raises the level.
#pragma once

#include <functional>
#include <memory>

#include "runtime/clip.h"

namespace velk {

// Makes the marker placed on a marker frame.
std::function<std::unique_ptr<Clip>()> levelMarkerFactory();

}  // namespace velk
