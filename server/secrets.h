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
// The device key that a sign-up (or a restore that takes over an account)
// hands to the device: 128 random bits as 32 lower-case hexadecimal digits.
// The server keeps only deviceKeyHash() of it; the key is random enough
// that a fast hash serves.
std::string newDeviceKey();
std::string deviceKeyHash(std::string_view key);

// An Argon2id hash string (empty if the hash could not be made).
std::string hashPassword(std::string_view pass, const HashCost& cost);
bool verifyPassword(const std::string& hash, std::string_view pass);

// What the leaderboard shows for a player: a random tag of its own, drawn at
// sign-up, that has nothing to do with the user id.
std::string newPlayerTag();

inline constexpr int kTransferCodeDigits = 12;
inline constexpr int kTransferPassLength = 8;
inline constexpr std::string_view kTransferPassAlphabet = "abcdefghjkmnpqrstuvwxyz23456789";
inline constexpr int kDeviceKeyBytes = 16;
inline constexpr int kPlayerTagLength = 6;  // 30 bits: as wide on the board as before
inline constexpr std::string_view kPlayerTagAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

}  // namespace velk::server
