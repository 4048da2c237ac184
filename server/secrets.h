// User ids, transfer codes and passwords from libsodium's random source, and
// the Argon2id password hashes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velk::server {

struct HashCost {
  uint64_t ops;
  size_t mem;
  static HashCost interactive();  // what the server uses
  static HashCost minimal();      // for tests
};

// Call once before anything else here; false if libsodium cannot start.
bool initSecrets();

std::string newUserId();        // 20 digits, the first not 0
std::string newTransferCode();  // 12 digits, the first not 0
std::string newTransferPass();  // 8 characters of a–z and 2–9 without look-alikes

// An Argon2id hash string (empty if the hash could not be made).
std::string hashPassword(std::string_view pass, const HashCost& cost);
bool verifyPassword(const std::string& hash, std::string_view pass);

// What the leaderboard shows for a player: six hexadecimal digits of a hash of
// the user id. The same id always gives the same tag; the tag gives nothing
// of the id back.
std::string playerTag(std::string_view usr_id);

inline constexpr int kTransferCodeDigits = 12;
inline constexpr int kTransferPassLength = 8;
inline constexpr std::string_view kTransferPassAlphabet = "abcdefghjkmnpqrstuvwxyz23456789";

}  // namespace velk::server
