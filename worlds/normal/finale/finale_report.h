// What a round's finale ended with, for the simulator's JSON line: `route`
// (the scenes and fights in the order they happened) and `hero` (the hero's
// status and items at the end). The ending itself is the round's `ending`.
#pragma once

#include <nlohmann/json.hpp>

namespace velk {

class FinaleRoot;

nlohmann::json finaleFields(const FinaleRoot& r);

}  // namespace velk
