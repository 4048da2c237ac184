#include "worlds/normal/orb.h"

#include "round/velk_orb.h"

namespace velk {

std::function<std::unique_ptr<Clip>()> normalOrbFactory() {
  return [] { return std::make_unique<NormalVelkOrb>(); };
}

}  // namespace velk
