// The game state of a transfer as the upload sends it: every key of the table
// in online/protocol.h, checked for its type, range and list length, turned
// into typed JSON values (numbers, booleans, texts, arrays) as the download
// gives them back.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "server/form.h"

namespace velk::server {

// Takes the game-state fields out of `fields`; nothing if one is missing,
// malformed or out of range, or a list has a gap. Fields that are no part of
// the game state are left in `fields`.
std::optional<nlohmann::json> readGameState(FieldSet& fields);

inline constexpr size_t kPictureCount = 100;
inline constexpr size_t kMaxDateText = 64;

}  // namespace velk::server
