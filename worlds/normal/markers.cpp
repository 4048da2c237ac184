/*
 * Supplies the factory with which NormalClip::marker() builds its level markers.
 */
#include "worlds/normal/markers.h"

#include "round/level_marker.h"

namespace velk {

std::function<std::unique_ptr<Clip>()> levelMarkerFactory() {
  return [] { return std::make_unique<LevelMarker>(); };
}

}  // namespace velk
