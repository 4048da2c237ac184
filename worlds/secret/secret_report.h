// What a secret round left in its world, for the simulator's report: the
// world flags, corners and the devil after the last turn, and the finale's
// route (march and sweep rows taken, the duel's exchanges).
#pragma once

#include <nlohmann/json.hpp>

namespace velk {

class SecretRoot;

// The flags through which the elements affected one another, the four
// corners (stomp flag and state) and the devil's level and experience.
nlohmann::json secretWorldFlags(const SecretRoot& r);

// {"route": {"march": [...], "sweep": [...], "duel": [...]}}; empty lists
// when the finale has not played.
nlohmann::json secretFinaleFields(const SecretRoot& r);

// How many route rows and duel exchanges the hero has recorded so far (0
// without a hero): a cheap check of whether secretFinaleFields has changed.
size_t secretFinaleEntryCount(const SecretRoot& r);

}  // namespace velk
