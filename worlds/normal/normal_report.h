// What a normal round left in its world, for the simulator's report: the
// world flags after the last turn and the side-path scenes that happened.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace velk {

class FinaleRoot;

// The world flags as they stand now.
nlohmann::json normalWorldFlags(const FinaleRoot& r);

// The side-path keys of the save store that are set now.
std::vector<std::string> sidePathsSet(const FinaleRoot& r);

}  // namespace velk
