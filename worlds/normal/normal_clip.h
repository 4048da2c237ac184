// The base of the normal world's clips: the root's state, the world
// container, level markers and registration with the curtain.
#pragma once

#include <string>
#include <string_view>

#include "runtime/clip.h"
#include "worlds/normal/markers.h"
#include "worlds/normal/root_access.h"

namespace velk {

class NormalClip : public Clip {
 public:
  explicit NormalClip(int totalFrames, std::string look = {}) : Clip(totalFrames) {
    if (!look.empty()) setLook(std::move(look));
  }

 protected:
  NormalRoot root() { return normalRoot(*this); }
  // The world container and a clip in it by path ("p1.woods").
  Clip& world() { return worldOf(*this); }
  Clip& inWorld(std::string_view path) { return world().at(path); }
  // A level marker named `name` on `frame` (a single-frame child).
  void marker(std::string name, int frame) { placeWith(std::move(name), frame, frame, At{}, levelMarkerFactory()); }
  void registerOnce() { registerClip(*this, MC_shoki_); }
  void sound(const std::string& name) { se(*this, name); }

 private:
  bool MC_shoki_ = false;
};

}  // namespace velk
