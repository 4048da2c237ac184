// The base of the finale's clips: the root, the world container and the
// hero, registration with the curtain, sounds and the route record.
#pragma once

#include <string>
#include <string_view>

#include "worlds/normal/finale/finale_root.h"
#include "runtime/clip.h"

namespace velk {

class FinaleClip : public Clip {
 public:
  FinaleClip(int totalFrames, std::string look) : Clip(totalFrames) { setLook(std::move(look)); }

 protected:
  FinaleRoot& root() { return finaleRoot(*this); }
  // The world container `all` this clip lives in.
  Clip& world();
  Clip& inWorld(std::string_view path) { return world().at(path); }
  // The world's hero (`all.player`).
  Clip& hero() { return inWorld("player"); }
  // Registers once with the curtain's stop list (the MC_shoki guard).
  void registerOnce();
  void sound(const std::string& name) { root().se_F(name); }
  // The status panel's item icon `item1`..`item3` shows.
  void showItem(int k);
  // The status panel's text `name` (`lvl_txt`, `bougyo_txt`, ...) shows `text`.
  void statusText(const std::string& name, const std::string& text);
  // Notes a scene or fight of the route.
  void route(const std::string& step) { root().finale_route.push_back(step); }

 private:
  bool MC_shoki_ = false;
};

}  // namespace velk
