// The orb that lands in the normal world (boss.velk).
#pragma once

#include <functional>
#include <memory>

#include "round/velk_orb.h"
#include "runtime/clip.h"

namespace velk {

// The normal world's orb `all.boss.velk`.
class NormalVelkOrb : public VelkOrb {
 public:
  static constexpr int kFrames = 22;
  NormalVelkOrb();

 protected:
  void landed() override;
};

// Makes the landscape's orb.
std::function<std::unique_ptr<Clip>()> normalOrbFactory();

}  // namespace velk
