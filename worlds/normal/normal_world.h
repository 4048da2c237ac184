// The normal stage's world container (root instance `all`): the eight
// elements p1..p8, the stairs' last stage, the settlers, the landscape with
// the boss, the minions, and the round's sequencer, finale arrow and board.
#pragma once

#include <functional>
#include <memory>

#include "round/world.h"
#include "worlds/normal/root_access.h"

namespace velk {

class NormalWorld : public World, public WorldLink {
 public:
  using Maker = std::function<std::unique_ptr<Clip>()>;
  // The world's 560 rows fit above the status strip at 486.
  static constexpr double kFrameScale = 485.0 / 560.0;
  // `makeHero` builds the finale's hero (`player`); without it there is
  // none, and whatever addresses it is reported as a path that does not
  // resolve.
  explicit NormalWorld(Maker makeHero);

  void end_F() override { World::end_F(); }
  void start_F(const std::string& name) override { World::start_F(name); }
  std::optional<Point> elementSpot(int k) const override;
  EndingLines endingLines(const std::string& ending) const override;

 protected:
  void cue(int frame) override;
};

}  // namespace velk
