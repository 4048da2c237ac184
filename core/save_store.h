// The save store "iroiro": its keys with their defaults, in the order the
// initialisation creates them, and readers for keys with loose types.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/store.h"

namespace velk {

inline constexpr const char* kStoreIroiro = "iroiro";
inline constexpr const char* kStoreGacha = "gacha";

struct KeyDefault {
  std::string key;
  StoreValue value;
};

// The keys that the initialisation fills with defaults when missing, in
// order. ("get_arr" and the three picture lists follow; they are built by the
// initialisation itself.)
const std::vector<KeyDefault>& iroiroDefaults();

// The stored user id, or nothing when none is stored yet ("s_usrId" missing,
// 0 or "0").
std::optional<std::string> storedUserId(const Store& store);

// The list of 100 per-picture draw counts.
inline constexpr size_t kPictureCount = 100;

}  // namespace velk
