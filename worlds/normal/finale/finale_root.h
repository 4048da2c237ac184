// The normal stage's finale's view of the root: the round's state and
// operations, the normal world's flags and the finale's own state.
#pragma once

#include <string>

#include "round/round_root.h"
#include "worlds/normal/finale/finale_state.h"
#include "worlds/normal/normal_world_state.h"

namespace velk {

class FinaleRoot : public virtual RoundRoot, public virtual NormalWorldState, public virtual FinaleState {
 public:
  // An achievement earned by the finale.
  virtual void GameService_UnlockAchievement(const std::string& id) = 0;

 protected:
  ~FinaleRoot() = default;
};

// The root of the tree `c` is in, as the finale's root.
FinaleRoot& finaleRoot(Clip& c);

}  // namespace velk
