#include "server/secrets.h"

#include <sodium.h>

#include "online/protocol.h"

namespace velk::server {
namespace {

std::string digits(int n) {
  std::string s;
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

std::string hashPassword(std::string_view pass, const HashCost& cost) {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, pass.data(), pass.size(), cost.ops, cost.mem,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return {};
  return out;
}

bool verifyPassword(const std::string& hash, std::string_view pass) {
  if (hash.empty()) return false;
  return crypto_pwhash_str_verify(hash.c_str(), pass.data(), pass.size()) == 0;
}

std::string playerTag(std::string_view usr_id) {
  // A key of the leaderboard's own, so the tag is no plain hash of the id.
  static constexpr unsigned char kKey[crypto_generichash_KEYBYTES] = "velk-server leaderboard tag key";
  unsigned char h[16];
  crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(usr_id.data()), usr_id.size(), kKey,
                     sizeof kKey);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string tag;
  for (int i = 0; i < 3; ++i) {
    tag += kHex[h[i] >> 4];
    tag += kHex[h[i] & 15];
  }
  return tag;
}

}  // namespace velk::server
