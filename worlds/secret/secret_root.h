// The secret world's view of the root: the state its elements read and write
// and the operations they ask of the rest of the game.
#pragma once

#include <string>

#include "round/round_root.h"
#include "worlds/secret/secret_world_state.h"

namespace velk {

class SecretRoot : public virtual RoundRoot, public virtual SecretWorldState {
 public:
  // A devil-experience spark (DEVIL_UP) on top of the root at (x, y) in root
  // coordinates, belonging to `name` (the first letter of its marker's name).
  void dupli_d(double x, double y, const std::string& name);

 protected:
  ~SecretRoot() = default;
};

// The root of the tree `c` is in, as the secret world's root.
SecretRoot& secretRoot(Clip& c);

}  // namespace velk
