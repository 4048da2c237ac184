// The game server's endpoints without the HTTP around them: a request body in,
// one JSON answer out. Every answer carries `result_code` and `message`; a
// request that fails stores nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/database.h"
#include "server/hash_pool.h"
#include "server/rate_limit.h"
#include "server/secrets.h"

namespace velk::server {

enum class Endpoint {
  kSignUp,
  kStatusCheck,
  kUploadGameData,
  kDownloadGameData,
  kUploadOrder,
  kGetOrderCount,
  kDownloadOrder,
  kDlComplete,
  // The desktop game services.
  kSignIn,
  kUnlockAchievement,
  kGetAchievement,
  kSubmitScore,
  kGetRanking,
};

// Every endpoint, in the order above.
const std::vector<Endpoint>& allEndpoints();
std::optional<Endpoint> endpointNamed(std::string_view name);
std::string_view nameOf(Endpoint e);
// The endpoints of the data transfer, which the per-address limit guards.
bool isTransferEndpoint(Endpoint e);

inline constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;

struct ServiceOptions {
  // Milliseconds since the epoch; the system clock when empty.
  std::function<int64_t()> now_ms;
  HashCost hash_cost = HashCost::interactive();
  int64_t transfer_lifetime_ms = 30 * kDayMs;
  // Wrong passwords a code takes in all; then only a new code serves.
  int wrong_passwords_to_lock = 5;
  // Per address, over all transfer endpoints together. A restore of the
  // largest order list takes about 45 requests.
  double transfer_burst = 60;
  double transfer_per_second = 0.5;
  // Per address: sign-ups, and the checks that tell whether an id is live
  // (status_check, signin).
  double signup_burst = 20;
  double signup_per_second = 0.1;
  double check_burst = 60;
  double check_per_second = 1;
  // Game-state uploads (each one hash): per address, and per account (only
  // those that act for it count, so nobody spends another player's).
  double gamedata_burst = 10;
  double gamedata_per_second = 1.0 / 60;
  double gamedata_account_burst = 3;
  double gamedata_account_per_second = 1.0 / 300;
  // While set, every request is answered 999 with this message.
  std::optional<std::string> maintenance_message;
  // Argon2id hashes computed at once, and how many more may wait for them
  // before a request is refused (105). Each hash streams through its memory
  // cost: two at once make more hashes a second than four, and leave the
  // memory to the other requests.
  int parallel_hashes = 2;
  int hash_queue = 16;
};

struct Answer {
  nlohmann::json json;
  int code() const;
  std::string text() const;
};

class Service {
 public:
  Service(Database& db, ServiceOptions options);

  Answer handle(Endpoint e, std::string_view content_type, std::string_view body,
                const std::string& address);

  void setMaintenance(std::optional<std::string> message);
  // Password hashes made or checked so far.
  uint64_t hashesDone() const { return hashes_.done(); }
  int64_t now() const;

 private:
  struct Transfer;
  Answer signUp(class FieldSet& f);
  Answer statusCheck(FieldSet& f);
  Answer uploadOrder(FieldSet& f);
  Answer uploadGameData(FieldSet& f);
  Answer downloadGameData(FieldSet& f);
  Answer getOrderCount(FieldSet& f);
  Answer downloadOrder(FieldSet& f);
  Answer dlComplete(FieldSet& f);
  // The completion's answer to a device that took over `usr_id`.
  Answer takenOver(const std::string& usr_id, const std::string& key);
  Answer signIn(FieldSet& f);
  Answer unlockAchievement(FieldSet& f);
  Answer getAchievement(FieldSet& f);
  Answer submitScore(FieldSet& f);
  Answer getRanking(FieldSet& f);

  // 0 when the code and password open a live transfer (filled into `out`),
  // else the result code to answer with.
  int openTransfer(const std::string& code, const std::string& pass, Transfer* out);
  // The user id and the hash of the device key a request acts with.
  struct Account {
    std::string usr_id;
    std::string key_hash;
  };
  // Nothing if the id is missing or malformed, or a key is there but malformed.
  static std::optional<Account> takeAccount(FieldSet& f);
  // Whether the key is the account's: only then does a request act for it.
  std::optional<bool> accountActs(const Account& a);
  // The answer for a request whose account does not act (unknown id or wrong
  // key: 101; the database unreadable: 500), or nothing when it does.
  std::optional<Answer> refusal(const Account& a);

  Database& db_;
  ServiceOptions options_;
  RateLimiter limiter_;
  RateLimiter signups_;
  RateLimiter checks_;
  RateLimiter gamedata_;
  RateLimiter gamedata_accounts_;
  HashPool hashes_;
  // What an unknown transfer code's password is checked against.
  std::string decoy_hash_;
  std::mutex maintenance_mutex_;
  std::optional<std::string> maintenance_;
};

// The Japanese message the game shows for a result code.
std::string_view messageFor(int result_code);

}  // namespace velk::server
