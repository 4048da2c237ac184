/*
 * Draws ids, codes, passwords, keys and tags from libsodium's random source, and hashes passwords
 * and device keys. randombytes_uniform() picks characters without modulo bias; device keys and
 * their hashes are written out through hex(). initSecrets() has to succeed before the rest is
 * used.
 */
#include "server/secrets.h"

#include <sodium.h>

#include "online/protocol.h"

namespace velk::server {
namespace {

std::string digits(int n) {
  std::string s;
  // The first digit is 1 to 9, so the number keeps its length: for n = 12 the values run from
  // 100000000000 to 999999999999.
  s += static_cast<char>('1' + randombytes_uniform(9));
  for (int i = 1; i < n; ++i) s += static_cast<char>('0' + randombytes_uniform(10));
  return s;
}

}  // namespace

HashCost HashCost::interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}
HashCost HashCost::minimal() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

bool initSecrets() { return sodium_init() >= 0; }

std::string newUserId() { return digits(protocol::kUserIdDigits); }
std::string newTransferCode() { return digits(kTransferCodeDigits); }

std::string newTransferPass() {
  std::string s;
  for (int i = 0; i < kTransferPassLength; ++i)
    s += kTransferPassAlphabet[randombytes_uniform(static_cast<uint32_t>(kTransferPassAlphabet.size()))];
  return s;
}

// The string holds the salt and the cost beside the hash, so verifyPassword() needs no cost and
// older hashes still verify after the cost changes.
std::string hashPassword(std::string_view pass, const HashCost& cost) {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, pass.data(), pass.size(), cost.ops, cost.mem,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return {};
  return out;
}

bool verifyPassword(const std::string& hash, std::string_view pass) {
  // An empty hash is what hashPassword() returns on failure; no password may match it.
  if (hash.empty()) return false;
  return crypto_pwhash_str_verify(hash.c_str(), pass.data(), pass.size()) == 0;
}

namespace {
std::string hex(const unsigned char* b, size_t n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += kHex[b[i] >> 4];
    out += kHex[b[i] & 15];
  }
  return out;
}
}  // namespace

std::string newDeviceKey() {
  unsigned char b[kDeviceKeyBytes];
  randombytes_buf(b, sizeof b);
  return hex(b, sizeof b);
}

std::string deviceKeyHash(std::string_view key) {
  unsigned char h[crypto_generichash_BYTES];
  crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(key.data()), key.size(), nullptr, 0);
  return hex(h, sizeof h);
}

std::string newPlayerTag() {
  std::string s;
  for (int i = 0; i < kPlayerTagLength; ++i)
    s += kPlayerTagAlphabet[randombytes_uniform(static_cast<uint32_t>(kPlayerTagAlphabet.size()))];
  return s;
}

}  // namespace velk::server
