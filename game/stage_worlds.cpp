// The worlds the stages are built with: the normal world with the finale's
// hero, and the secret world.
#include "game/game_root.h"
#include "worlds/normal/boss.h"
#include "worlds/normal/finale/normal_hero.h"
#include "worlds/normal/normal_world.h"
#include "worlds/secret/secret_world.h"

namespace velk {

void GameRoot::installStageWorlds() {
  makeWorld = [](const std::string& mode) -> std::unique_ptr<Clip> {
    if (mode == "tsuujou")
      return std::make_unique<NormalWorld>([] { return std::make_unique<NormalHero>(); });
    if (mode == "himitsu") return std::make_unique<SecretWorld>();
    return nullptr;
  };
  makeThunderMark = [] { return std::make_unique<ThunderSwordEnd>(); };
}

}  // namespace velk
