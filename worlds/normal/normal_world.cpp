#include "worlds/normal/normal_world.h"

#include "worlds/normal/boss.h"
#include "worlds/normal/castle.h"
#include "worlds/normal/forest.h"
#include "worlds/normal/harbour.h"
#include "worlds/normal/landscape.h"
#include "worlds/normal/rock.h"
#include "worlds/normal/sea.h"
#include "worlds/normal/stairs.h"
#include "worlds/normal/tower.h"

namespace velk {

namespace {

// Where the finale's hero stands until the finale exists: it rests.
class HeroStandIn : public Clip {
 public:
  HeroStandIn() : Clip(1) {}
};

}  // namespace

NormalWorld::NormalWorld(Maker makeHero) : World(1) {
  setLook("normal.world");
  place<ForestElement>("p1", 1, 1);
  place<StairsElement>("p2", 1, 1);
  place<StairsMaxStage>("p2_max", 1, 1);
  place<HarbourElement>("p3", 1, 1);
  place<RockElement>("p4", 1, 1);
  place<TreasureElement>("p5", 1, 1);
  place<CastleElement>("p6", 1, 1);
  place<SeaElement>("p7", 1, 1);
  place<TowerElement>("p8", 1, 1);
  place<Settlers>("imin", 1, 1);
  place<Landscape>("boss", 1, 1);
  place<MinionGroup>("zako", 1, 1);
  if (makeHero) placeWith("player", 1, 1, At{}, std::move(makeHero));
  else place<HeroStandIn>("player", 1, 1);
  placeRoundParts();
}

void NormalWorld::cue(int frame) {
  if (frame == 1) World::cue(1);
  else noCue();
}

}  // namespace velk
