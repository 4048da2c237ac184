/*
 * Answers the game's form requests with JSON. handle() takes a request through the maintenance
 * check, the rate limits and the form parsing, then hands the remaining fields to the method of
 * its endpoint, which validates them and runs its SQL through db_. An upload freezes a player's
 * state and orders under a transfer code; the download calls open that code with its password, and
 * dlComplete() retires it and either merges the old account into the receiver's or gives the
 * account a new device key. Failures come back as a result code with a message.
 */
#include "server/service.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "online/protocol.h"
#include "platform/games_protocol.h"
#include "server/form.h"
#include "server/game_state.h"

namespace velk::server {

namespace p = velk::protocol;

namespace {

// Pairs endpoint values with their names on the wire. allEndpoints(), endpointNamed() and nameOf()
// walk this table, so a new endpoint needs a row here as well as a case in handle().
constexpr std::pair<Endpoint, std::string_view> kEndpoints[] = {
    {Endpoint::kSignUp, p::kSignUp},
    {Endpoint::kStatusCheck, p::kStatusCheck},
    {Endpoint::kUploadGameData, p::kUploadGameData},
    {Endpoint::kDownloadGameData, p::kDownloadGameData},
    {Endpoint::kUploadOrder, p::kUploadOrder},
    {Endpoint::kGetOrderCount, p::kGetOrderCount},
    {Endpoint::kDownloadOrder, p::kDownloadOrder},
    {Endpoint::kDlComplete, p::kDlComplete},
    {Endpoint::kSignIn, p::kSignIn},
    {Endpoint::kUnlockAchievement, p::kUnlockAchievement},
    {Endpoint::kGetAchievement, p::kGetAchievement},
    {Endpoint::kSubmitScore, p::kSubmitScore},
    {Endpoint::kGetRanking, p::kGetRanking},
};

Answer answer(int code, std::string_view message) {
  Answer a;
  a.json = nlohmann::json::object();
  a.json[std::string(p::kResultCode)] = code;
  a.json[std::string(p::kMessage)] = std::string(message);
  return a;
}

Answer fail(int code) { return answer(code, messageFor(code)); }
Answer ok() { return answer(p::kResultOk, ""); }

// Compares without regard to case and lets parameters follow: the type name is 33 characters long,
// so a longer header passes if its character at index 33 is a semicolon, as in
// "application/x-www-form-urlencoded; charset=utf-8". A longer type name that merely starts the
// same way is refused.
bool isForm(std::string_view content_type) {
  constexpr std::string_view kForm = "application/x-www-form-urlencoded";
  if (content_type.size() < kForm.size()) return false;
  for (size_t i = 0; i < kForm.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(content_type[i])) != kForm[i]) return false;
  return content_type.size() == kForm.size() || content_type[kForm.size()] == ';';
}

// A code or password as the player typed it: anything short and printable is
// looked at (and is simply wrong if it is no code); longer or binary input is
// no request of the game.
constexpr std::string_view kAccountQuery = "SELECT 1 FROM users WHERE usr_id = ?1 AND key_hash = ?2";

// The limit of 64 counts bytes, not characters, and keeps long input away from the password hash.
bool isTypedSecret(const std::string& s) { return !s.empty() && s.size() <= 64 && isUtf8WithoutControls(s); }

}  // namespace

// Built once, on the first call; the initialisation of a local static is thread-safe, and the
// reference stays good for the life of the process.
const std::vector<Endpoint>& allEndpoints() {
  static const std::vector<Endpoint> all = [] {
    std::vector<Endpoint> v;
    for (auto [e, n] : kEndpoints) v.push_back(e);
    return v;
  }();
  return all;
}

std::optional<Endpoint> endpointNamed(std::string_view name) {
  for (auto [e, n] : kEndpoints)
    if (n == name) return e;
  return std::nullopt;
}

std::string_view nameOf(Endpoint e) {
  for (auto [k, n] : kEndpoints)
    if (k == e) return n;
  return "?";
}

// Each of these five calls leads to a slow password hash, made in uploadGameData() or checked in
// openTransfer(). handle() charges them to one limiter per address.
bool isTransferEndpoint(Endpoint e) {
  switch (e) {
    case Endpoint::kUploadGameData:
    case Endpoint::kDownloadGameData:
    case Endpoint::kGetOrderCount:
    case Endpoint::kDownloadOrder:
    case Endpoint::kDlComplete:
      return true;
    default:
      return false;
  }
}

std::string_view messageFor(int code) {
  switch (code) {
    case p::kResultOk:
      return "";
    case p::kResultBadRequest:
      return "リクエストを読み取れませんでした。\nアプリを最新の状態にして再度お試しください。";
    case p::kResultUnknownUser:
      return "ユーザー情報が見つかりませんでした。\nアプリを再起動してお試しください。";
    case p::kResultWrongTransfer:
      return "引き継ぎコードまたはパスワードが\n正しくありません。";
    case p::kResultTransferExpired:
      return "この引き継ぎコードは有効期限が切れているか、\nすでに使用されています。";
    case p::kResultTransferLocked:
      return "パスワードを何度も間違えたため、\nこの引き継ぎコードは使えなくなりました。\n元の端末で新しいコードを発行してください。";
    case p::kResultTooManyRequests:
      return "アクセスが集中しています。\nしばらく時間をおいて再度お試しください。";
    default:
      return "サーバーでエラーが発生しました。\nしばらく時間をおいて再度お試しください。";
  }
}

// Gives 0 if the code is absent. value() throws unless json is an object, which answer() makes it.
int Answer::code() const { return json.value(std::string(p::kResultCode), 0); }

// Writes compact JSON with Japanese text left as UTF-8. Bytes that are not valid UTF-8 turn into
// the replacement character; the default error handler would throw instead.
std::string Answer::text() const { return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// What openTransfer() read from a code's row. It is filled in for an expired or retired code too,
// because dlComplete() needs completed_by and retired_at to answer a repeated completion.
struct Service::Transfer {
  std::string usr_id;
  std::string gamedata;
  int64_t order_count = 0;
  bool retired = false;
  int64_t retired_at = 0;
  std::optional<std::string> completed_by;
};

// The parameter is moved from at once, so the later initialisers read options_, which must
// therefore be declared before the members built from it. The number of parallel hashes is held to
// 1 to 64: 0 becomes 1 and 100 becomes 64. The decoy costs one full password hash at construction,
// so initSecrets() has to come first.
Service::Service(Database& db, ServiceOptions options)
    : db_(db),
      options_(std::move(options)),
      limiter_(options_.transfer_burst, options_.transfer_per_second),
      signups_(options_.signup_burst, options_.signup_per_second),
      checks_(options_.check_burst, options_.check_per_second),
      gamedata_(options_.gamedata_burst, options_.gamedata_per_second),
      gamedata_accounts_(options_.gamedata_account_burst, options_.gamedata_account_per_second),
      hashes_(std::clamp(options_.parallel_hashes, 1, 64), options_.hash_queue),
      decoy_hash_(hashPassword(newTransferPass(), options_.hash_cost)),
      maintenance_(options_.maintenance_message) {}

int64_t Service::now() const {
  if (options_.now_ms) return options_.now_ms();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// An empty optional ends the maintenance. Requests already past the check in handle() run on to
// their end.
void Service::setMaintenance(std::optional<std::string> message) {
  std::lock_guard lock(maintenance_mutex_);
  maintenance_ = std::move(message);
}

Answer Service::handle(Endpoint e, std::string_view content_type, std::string_view body,
                       const std::string& address) {
  {
    // The lock is released at the end of this block, so a slow request holds up neither
    // setMaintenance() nor other requests.
    std::lock_guard lock(maintenance_mutex_);
    if (maintenance_) return answer(p::kResultMaintenance, *maintenance_);
  }
  // Transfers, sign-ups and account checks draw on separate budgets, so using up one leaves the
  // others alone. The remaining endpoints get a null limiter and skip this check. The limits come
  // before the parsing, so a malformed request counts as well.
  RateLimiter* limit = isTransferEndpoint(e)                                      ? &limiter_
                       : e == Endpoint::kSignUp                                   ? &signups_
                       : e == Endpoint::kStatusCheck || e == Endpoint::kSignIn    ? &checks_
                                                                                  : nullptr;
  if (limit && !limit->allow(address, now())) return fail(p::kResultTooManyRequests);
  // An upload has to pass two limits per address, the shared transfer limit above and this one. A
  // request refused here has already spent a token of the first.
  if (e == Endpoint::kUploadGameData && !gamedata_.allow(address, now())) return fail(p::kResultTooManyRequests);
  if (!isForm(content_type)) return fail(p::kResultBadRequest);
  auto parsed = parseForm(body);
  if (!parsed) return fail(p::kResultBadRequest);
  FieldSet f;
  if (!f.assign(std::move(*parsed))) return fail(p::kResultBadRequest);
  // These two fields belong to all calls and are taken here. The handlers refuse a request with
  // fields left over, so a common field not taken at this point would make them fail.
  auto api = f.take(p::kApi);
  auto version = f.take(p::kVersion);
  if (!api || *api != p::kApiName || !version || !isVersion(*version)) return fail(p::kResultBadRequest);

  // There is no default case, so a compiler can warn when an endpoint is added without a handler.
  // The return after the switch answers a value that has no case.
  switch (e) {
    case Endpoint::kSignUp:
      return signUp(f);
    case Endpoint::kStatusCheck:
      return statusCheck(f);
    case Endpoint::kUploadGameData:
      return uploadGameData(f);
    case Endpoint::kDownloadGameData:
      return downloadGameData(f);
    case Endpoint::kUploadOrder:
      return uploadOrder(f);
    case Endpoint::kGetOrderCount:
      return getOrderCount(f);
    case Endpoint::kDownloadOrder:
      return downloadOrder(f);
    case Endpoint::kDlComplete:
      return dlComplete(f);
    case Endpoint::kSignIn:
      return signIn(f);
    case Endpoint::kUnlockAchievement:
      return unlockAchievement(f);
    case Endpoint::kGetAchievement:
      return getAchievement(f);
    case Endpoint::kSubmitScore:
      return submitScore(f);
    case Endpoint::kGetRanking:
      return getRanking(f);
  }
  return fail(p::kResultBadRequest);
}

// Three outcomes: true or false when the database answered, and nothing when it could not be
// asked. The query needs id and key hash to match together, so a wrong key looks the same as an
// unknown id.
std::optional<bool> Service::accountActs(const Account& a) {
  bool found = false;
  bool ok = db_.run([&](Tx& tx) { found = !tx.exec(kAccountQuery, {a.usr_id, a.key_hash}).rows.empty(); });
  if (!ok) return std::nullopt;
  return found;
}

// Returns the answer to send if the account may not act, and nothing if the handler may go on. A
// database failure gets its own code, so an outage does not tell players that their account is
// gone.
std::optional<Answer> Service::refusal(const Account& a) {
  auto acts = accountActs(a);
  if (!acts) return fail(p::kResultServerError);
  if (!*acts) return fail(p::kResultUnknownUser);
  return std::nullopt;
}

// Nothing means malformed fields; whether the account exists is left to accountActs() or to the
// handler's own query. A missing key is not malformed. A row whose key_hash is NULL matches no
// hash either, since a comparison with NULL is not true in SQL.
std::optional<Service::Account> Service::takeAccount(FieldSet& f) {
  auto usr = f.take(p::kUsrId);
  auto key = f.take(p::kDeviceKey);
  if (!usr || !isUserId(*usr) || (key && !isDeviceKey(*key))) return std::nullopt;
  // Without a key the hash is empty, which no account has: it acts for no one.
  return Account{*usr, key ? deviceKeyHash(*key) : std::string()};
}

Answer Service::signUp(FieldSet& f) {
  auto lang = f.take(p::kLang);
  if (!lang || !isLang(*lang) || !f.allTaken()) return fail(p::kResultBadRequest);
  const int64_t t = now();
  // Ids are random, so one may already be in use. The insert then changes 0 rows and the next
  // round draws a new id and key; after five rounds the call gives up with a server error.
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::string id = newUserId();
    std::string key = newDeviceKey();
    int64_t inserted = 0;
    bool stored = db_.run([&](Tx& tx) {
      inserted = tx.exec(
                       "INSERT INTO users (usr_id, created_at, key_hash, tag) VALUES (?1, ?2, ?3, ?4)"
                       " ON CONFLICT DO NOTHING",
                       {id, t, deviceKeyHash(key), newPlayerTag()})
                     .changes;
    });
    if (!stored) return fail(p::kResultServerError);
    if (inserted == 1) {
      // The device has to keep this key: the table holds just its hash, from which the key cannot
      // be sent again.
      Answer a = ok();
      a.json[std::string(p::kUsrId)] = id;
      a.json[std::string(p::kDeviceKey)] = key;
      return a;
    }
  }
  return fail(p::kResultServerError);
}

// Also serves signIn(), so a change to the fields or the answer here changes both endpoints.
Answer Service::statusCheck(FieldSet& f) {
  auto acc = takeAccount(f);
  if (!acc || !f.allTaken()) return fail(p::kResultBadRequest);
  if (auto refused = refusal(*acc)) return *refused;
  Answer a = ok();
  a.json[std::string(p::kUsrId)] = acc->usr_id;
  return a;
}

Answer Service::uploadOrder(FieldSet& f) {
  auto acc = takeAccount(f);
  auto lang = f.take(p::kLang);
  if (!acc || !lang || !isLang(*lang)) return fail(p::kResultBadRequest);
  const std::string* usr = &acc->usr_id;
  std::vector<std::string> orders;
  // What is left must be orders, so the account and language fields have to be taken before this
  // loop. A single bad field refuses the whole upload before anything is stored.
  for (auto& field : f.rest()) {
    const std::string& n = field.name;
    // The name carries the order between an opening and a closing part, and the value repeats it;
    // both must agree. With an opening of 6 characters and a closing of 1, say, a name of 10 holds
    // an order of 3. The size test comes first: it refuses an empty order and keeps the unsigned
    // subtractions below from wrapping.
    const size_t open = p::kOrderFieldOpen.size(), close = p::kOrderFieldClose.size();
    if (n.size() <= open + close || n.compare(0, open, p::kOrderFieldOpen) != 0 ||
        n.compare(n.size() - close, close, p::kOrderFieldClose) != 0)
      return fail(p::kResultBadRequest);
    if (n.compare(open, n.size() - open - close, field.value) != 0 || !isOrderString(field.value))
      return fail(p::kResultBadRequest);
    orders.push_back(field.value);
  }
  f.takeAll();
  if (orders.empty()) return fail(p::kResultBadRequest);
  // One lock order for every writer: no two uploads wait for each other.
  std::sort(orders.begin(), orders.end());

  const int64_t t = now();
  bool known = false;
  bool stored;
  if (db_.dialect() == Dialect::kPostgres) {
    // One statement, one round trip.
    std::string array = "{";
    // Builds a PostgreSQL array literal: the orders abc and def become {abc,def}. The elements are
    // not quoted, so this depends on isOrderString() admitting no comma, brace, quote, backslash
    // or space.
    for (size_t i = 0; i < orders.size(); ++i) array += (i ? "," : "") + orders[i];
    array += "}";
    stored = db_.run([&](Tx& tx) {
      // RETURNING yields just the rows really inserted, so cnt raises a count once per newly found
      // order, and a repeated upload or a duplicate within one adds nothing. For an unknown
      // account u is empty, nothing is inserted and the final count is 0. PostgreSQL runs the
      // inserting parts to their end although the last SELECT does not read them.
      auto r = tx.exec(
          "WITH u AS (SELECT usr_id FROM users WHERE usr_id = ?1 AND key_hash = ?4),"
          " ins AS (INSERT INTO player_orders (usr_id, order_str, found_at)"
          "   SELECT u.usr_id, o, ?3 FROM u, unnest(?2::text[]) AS o ORDER BY o"
          "   ON CONFLICT DO NOTHING RETURNING order_str),"
          " cnt AS (INSERT INTO order_counts (order_str, players)"
          "   SELECT order_str, 1 FROM ins ORDER BY order_str"
          "   ON CONFLICT (order_str) DO UPDATE SET players = order_counts.players + 1)"
          " SELECT count(*) FROM u",
          {*usr, array, t, acc->key_hash});
      known = !r.rows.empty() && r.rows[0].integer(0) == 1;
    });
  } else {
    // The same work in single steps. Here changes == 1 does what RETURNING does above: the count
    // goes up just for an order new to this player. The transaction keeps player_orders and
    // order_counts in step if a statement fails midway.
    stored = db_.transact([&](Tx& tx) {
      known = !tx.exec(kAccountQuery, {*usr, acc->key_hash}).rows.empty();
      if (!known) return Commit::kRollback;
      for (const auto& o : orders) {
        auto ins = tx.exec(
            "INSERT INTO player_orders (usr_id, order_str, found_at) VALUES (?1, ?2, ?3)"
            " ON CONFLICT DO NOTHING",
            {*usr, o, t});
        if (ins.changes == 1)
          tx.exec(
              "INSERT INTO order_counts (order_str, players) VALUES (?1, 1)"
              " ON CONFLICT (order_str) DO UPDATE SET players = order_counts.players + 1",
              {o});
      }
      return Commit::kCommit;
    });
  }
  // The failure is tested first: known is also false when the query could not run, and that must
  // not be reported as an unknown user.
  if (!stored) return fail(p::kResultServerError);
  if (!known) return fail(p::kResultUnknownUser);
  return ok();
}

Answer Service::uploadGameData(FieldSet& f) {
  auto acc = takeAccount(f);
  if (!acc) return fail(p::kResultBadRequest);
  auto state = readGameState(f);
  if (!state || !f.allTaken()) return fail(p::kResultBadRequest);
  if (auto refused = refusal(*acc)) return *refused;
  const std::string* usr = &acc->usr_id;
  // Charged after refusal() has matched the key, so requests that merely name a user id cannot use
  // up that account's uploads.
  if (!gamedata_accounts_.allow(*usr, now())) return fail(p::kResultTooManyRequests);

  const std::string pass = newTransferPass();
  std::string hash;
  // The slow hash is made before the transaction opens, so no database locks are held meanwhile.
  // It is reused if the loop below has to try another code.
  if (!hashes_.run([&] { hash = hashPassword(pass, options_.hash_cost); })) return fail(p::kResultTooManyRequests);
  if (hash.empty()) return fail(p::kResultServerError);
  const std::string gamedata = state->dump();
  const int64_t t = now();

  for (int attempt = 0; attempt < 5; ++attempt) {
    const std::string code = newTransferCode();
    bool taken = false;
    bool stored = db_.transact([&](Tx& tx) {
      // Reset on entry, so that nothing is left over from an earlier run of this body.
      taken = false;
      // A new code replaces the player's codes still open.
      tx.exec("UPDATE transfers SET retired_at = ?2 WHERE usr_id = ?1 AND retired_at IS NULL", {*usr, t});
      // The update above has just retired the player's open codes, so this drops their order
      // copies too. The rows in transfers stay, and dlComplete() can still read who completed a
      // code.
      tx.exec(
          "DELETE FROM transfer_orders WHERE code IN"
          " (SELECT code FROM transfers WHERE usr_id = ?1 AND retired_at IS NOT NULL)",
          {*usr});
      auto ins = tx.exec(
          "INSERT INTO transfers (code, pass_hash, usr_id, gamedata, order_count, created_at, expires_at)"
          " VALUES (?1, ?2, ?3, ?4, 0, ?5, ?6) ON CONFLICT DO NOTHING",
          {code, hash, *usr, gamedata, t, t + options_.transfer_lifetime_ms});
      if (ins.changes != 1) {
        // The code drawn is already in use. The rollback also undoes the retirement above, so the
        // player's former code stays open until a new one is really stored.
        taken = true;
        return Commit::kRollback;
      }
      // row_number() starts at 1, hence the - 1: three orders get idx 0, 1 and 2, and order_count
      // becomes 3. order_str breaks ties in found_at, which orders of one upload share, so the
      // numbering is well defined. Orders found later do not enter this copy.
      auto copied = tx.exec(
          "INSERT INTO transfer_orders (code, idx, order_str)"
          " SELECT ?1, row_number() OVER (ORDER BY found_at, order_str) - 1, order_str"
          " FROM player_orders WHERE usr_id = ?2",
          {code, *usr});
      tx.exec("UPDATE transfers SET order_count = ?2 WHERE code = ?1", {code, copied.changes});
      return Commit::kCommit;
    });
    if (!stored) return fail(p::kResultServerError);
    if (taken) continue;
    Answer a = ok();
    a.json[std::string(p::kRelationCode)] = code;
    a.json[std::string(p::kRelationPass)] = pass;
    return a;
  }
  return fail(p::kResultServerError);
}

// Returns 0 if the code is open and the password right, otherwise the result code to answer with.
// The callers validate their other fields first, so a malformed request spends no attempt.
int Service::openTransfer(const std::string& code, const std::string& pass, Transfer* out) {
  const int64_t max = options_.wrong_passwords_to_lock;
  std::optional<Row> row;
  bool locked = false;
  // The attempt is counted before the password is checked, in one statement
  // of the database: however many guesses come at once, through however
  // many servers, no more than `max` of them are ever checked. A right
  // password gives its attempt back; the wrong ones stay counted until the
  // owner issues a new code.
  bool ok = db_.run([&](Tx& tx) {
    auto r = tx.exec(
        "UPDATE transfers SET failures = failures + 1 WHERE code = ?1 AND failures < ?2"
        " RETURNING pass_hash, usr_id, gamedata, order_count, expires_at, failures, retired_at, completed_by",
        {code, max});
    // A returned row means that an attempt was reserved. No row means either that the attempts are
    // used up or that the code does not exist; the second query tells the two apart.
    if (!r.rows.empty()) {
      row = std::move(r.rows[0]);
      return;
    }
    locked = !tx.exec("SELECT 1 FROM transfers WHERE code = ?1", {code}).rows.empty();
  });
  if (!ok) return p::kResultServerError;
  // Answered without a password check: once the attempts are spent, even the right password does
  // not open the code.
  if (locked) return p::kResultTransferLocked;

  // An unknown code is checked against a hash of no code, with the same
  // cost: its answer comes no sooner than a live code's.
  bool right = false;
  if (!hashes_.run([&] { right = verifyPassword(row ? row->text(0) : decoy_hash_, pass); }))
    return p::kResultTooManyRequests;
  if (!row) return p::kResultWrongTransfer;
  // RETURNING gave the count after this attempt was added. With a maximum of 5, a wrong fourth
  // guess reads 4 and is told it is wrong; a wrong fifth reads 5 and is told the code is locked,
  // as a sixth would match no row.
  if (!right) return row->integer(5) >= max ? p::kResultTransferLocked : p::kResultWrongTransfer;
  if (!db_.run([&](Tx& tx) {
        tx.exec("UPDATE transfers SET failures = failures - 1 WHERE code = ?1 AND failures > 0", {code});
      }))
    return p::kResultServerError;
  const int64_t t = now();
  // Filled in before the expiry check, as dlComplete() reads these fields when the result is
  // expired. The column numbers follow the RETURNING list, from pass_hash at 0 to completed_by at
  // 7.
  out->usr_id = row->text(1);
  out->gamedata = row->text(2);
  out->order_count = row->integer(3);
  out->retired = !row->isNull(6);
  out->retired_at = row->integer(6);
  if (!row->isNull(7)) out->completed_by = row->text(7);
  // The end of the lifetime is exclusive: a code made at 1000 with a lifetime of 500 still opens
  // at 1499 and is expired at 1500.
  if (out->retired || row->integer(4) <= t) return p::kResultTransferExpired;
  return 0;
}

namespace {
// Takes the code and password; false if either is missing or no typing.
bool takeSecrets(FieldSet& f, std::string* code, std::string* pass) {
  auto c = f.take(p::kRelationCode);
  auto s = f.take(p::kRelationPass);
  // Both fields have been taken by now, and the outputs are written just on success.
  if (!c || !s || !isTypedSecret(*c) || !isTypedSecret(*s)) return false;
  *code = std::move(*c);
  *pass = std::move(*s);
  return true;
}
}  // namespace

Answer Service::downloadGameData(FieldSet& f) {
  std::string code, pass;
  bool secrets = takeSecrets(f, &code, &pass);
  auto lang = f.take(p::kLang);
  if (!secrets || !lang || !isLang(*lang) || !f.allTaken()) return fail(p::kResultBadRequest);
  Transfer tr;
  if (int rc = openTransfer(code, pass, &tr)) return fail(rc);
  // Exceptions are switched off, so unreadable text gives a discarded value. That is not an object
  // and ends in the server error below.
  auto state = nlohmann::json::parse(tr.gamedata, nullptr, false);
  if (!state.is_object()) return fail(p::kResultServerError);
  Answer a = ok();
  // The saved fields sit directly beside the result code, not in an object of their own. The code
  // is not retired here, so the download can be repeated until dlComplete() or expiry.
  for (auto& [k, v] : state.items()) a.json[k] = v;
  return a;
}

Answer Service::getOrderCount(FieldSet& f) {
  std::string code, pass;
  if (!takeSecrets(f, &code, &pass) || !f.allTaken()) return fail(p::kResultBadRequest);
  Transfer tr;
  if (int rc = openTransfer(code, pass, &tr)) return fail(rc);
  Answer a = ok();
  // The count stored at the upload. The copied orders are numbered 0 to this count less one, which
  // is the range downloadOrder() pages through.
  a.json[std::string(p::kOrderCount)] = tr.order_count;
  return a;
}

Answer Service::downloadOrder(FieldSet& f) {
  std::string code, pass;
  bool secrets = takeSecrets(f, &code, &pass);
  auto start_text = f.take(p::kOrderStart);
  auto end_text = f.take(p::kOrderEnd);
  auto lang = f.take(p::kLang);
  if (!secrets || !start_text || !end_text || !lang || !isLang(*lang) || !f.allTaken())
    return fail(p::kResultBadRequest);
  auto start = parseCount(*start_text, 1000000000);
  auto end = parseCount(*end_text, 1000000000);
  // The range is half open: start 0 and end 10 ask for idx 0 to 9, and equal bounds give an empty
  // page. The order of the bounds is tested before their difference, which is unsigned and would
  // wrap.
  if (!start || !end || *end < *start || *end - *start > static_cast<uint64_t>(p::kOrderPageSize))
    return fail(p::kResultBadRequest);
  Transfer tr;
  if (int rc = openTransfer(code, pass, &tr)) return fail(rc);
  nlohmann::json orders = nlohmann::json::array();
  bool ok_read = db_.run([&](Tx& tx) {
    auto r = tx.exec(
        "SELECT order_str FROM transfer_orders WHERE code = ?1 AND idx >= ?2 AND idx < ?3 ORDER BY idx",
        {code, static_cast<int64_t>(*start), static_cast<int64_t>(*end)});
    for (auto& row : r.rows) orders.push_back(row.text(0));
  });
  if (!ok_read) return fail(p::kResultServerError);
  Answer a = ok();
  // Here the count is the size of this page, not the total that getOrderCount() gives; a page
  // reaching past the last order is simply shorter. It is read before the array is moved away on
  // the next line.
  a.json[std::string(p::kOrderCount)] = orders.size();
  a.json[std::string(p::kOrder)] = std::move(orders);
  return a;
}

Answer Service::dlComplete(FieldSet& f) {
  auto usr = f.take(p::kUsrId);
  auto key = f.take(p::kDeviceKey);
  std::string code, pass;
  bool secrets = takeSecrets(f, &code, &pass);
  auto lang = f.take(p::kLang);
  // "0": the receiving device has no id yet and takes over the account.
  const bool takeover = usr && *usr == "0";
  // A key sent along with "0" is refused, since a device without an id has no account the key
  // could belong to.
  if (!usr || !(takeover || isUserId(*usr)) || (key && (takeover || !isDeviceKey(*key))) || !secrets || !lang ||
      !isLang(*lang) || !f.allTaken())
    return fail(p::kResultBadRequest);
  const Account receiver{*usr, key ? deviceKeyHash(*key) : std::string()};
  // A device that acts for no account spends none of the code's attempts.
  if (!takeover)
    if (auto refused = refusal(receiver)) return *refused;
  Transfer tr;
  int rc = openTransfer(code, pass, &tr);
  const int64_t t = now();
  // A repeated completion (its first answer was lost) is answered again.
  if (rc == p::kResultTransferExpired && tr.completed_by) {
    // The same receiver asks again, so the merge is already done and a plain success suffices. A
    // code that merely ran out has no completed_by and falls through to the failure.
    if (!takeover && tr.completed_by == *usr) return ok();
    // A day to ask again for the key whose answer was lost.
    if (takeover && tr.completed_by == tr.usr_id && t < tr.retired_at + kDayMs) {
      // The first key was stored as a hash and cannot be repeated, so a new one takes its place
      // and the lost one stops working. In a takeover completed_by is the code's own account.
      std::string new_key = newDeviceKey();
      if (!db_.run([&](Tx& tx) {
            tx.exec("UPDATE users SET key_hash = ?2 WHERE usr_id = ?1", {tr.usr_id, deviceKeyHash(new_key)});
          }))
        return fail(p::kResultServerError);
      return takenOver(tr.usr_id, new_key);
    }
  }
  if (rc) return fail(rc);
  // From here on *usr is the account that ends up with the data. In a takeover that is the code's
  // owner, so the merge below is skipped.
  if (takeover) *usr = tr.usr_id;
  // The device that takes over the account gets a key of its own; the keys
  // of the devices before it act no more.
  const std::string new_key = takeover ? newDeviceKey() : std::string();

  bool raced = false;
  bool stored = db_.transact([&](Tx& tx) {
    raced = false;
    // Two completions can both get through openTransfer(). The condition on retired_at lets one of
    // them change the row; the other changes 0 rows, rolls back and is answered as expired. This
    // has to come before the account data moves. The uploaded state is emptied in the same step.
    auto retire = tx.exec(
        "UPDATE transfers SET retired_at = ?2, completed_by = ?3, gamedata = '{}'"
        " WHERE code = ?1 AND retired_at IS NULL",
        {code, t, *usr});
    if (retire.changes != 1) {
      raced = true;
      return Commit::kRollback;
    }
    // In the same transaction as the retirement, so the account does not change keys unless the
    // code is used up with it.
    if (takeover) tx.exec("UPDATE users SET key_hash = ?2 WHERE usr_id = ?1", {*usr, deviceKeyHash(new_key)});
    // Say the old account found A and B and the receiver B and C. B loses one count, as two
    // finders become one; A keeps its count and just changes owner. The counts must be corrected
    // before the rows are copied, or the join would match A as well. With both ids equal the
    // deletes would erase the player's own data, hence the condition.
    if (tr.usr_id != *usr) {
      // Orders both accounts found lose the old account's count.
      tx.exec(
          "UPDATE order_counts SET players = players - 1 WHERE order_str IN"
          " (SELECT a.order_str FROM player_orders a JOIN player_orders b ON a.order_str = b.order_str"
          "  WHERE a.usr_id = ?1 AND b.usr_id = ?2)",
          {tr.usr_id, *usr});
      // For an order both accounts found, the receiver's row and its found_at stay, and the delete
      // that follows removes the old account's row. The WHERE in the SELECT also matters to
      // SQLite's parser, which could otherwise read ON as the start of a join condition.
      tx.exec(
          "INSERT INTO player_orders (usr_id, order_str, found_at)"
          " SELECT ?2, order_str, found_at FROM player_orders WHERE usr_id = ?1"
          " ON CONFLICT DO NOTHING",
          {tr.usr_id, *usr});
      tx.exec("DELETE FROM player_orders WHERE usr_id = ?1", {tr.usr_id});
      // The achievements and the best score go along with the orders.
      tx.exec(
          "INSERT INTO player_achievements (usr_id, idx, unlocked_at)"
          " SELECT ?2, idx, unlocked_at FROM player_achievements WHERE usr_id = ?1"
          " ON CONFLICT DO NOTHING",
          {tr.usr_id, *usr});
      tx.exec("DELETE FROM player_achievements WHERE usr_id = ?1", {tr.usr_id});
      // The higher score wins and brings its own time: an old 900 replaces the receiver's 700,
      // while an old 700 or an equal score leaves the receiver's row as it is.
      tx.exec(
          "INSERT INTO player_scores (usr_id, score, reached_at)"
          " SELECT ?2, score, reached_at FROM player_scores WHERE usr_id = ?1"
          " ON CONFLICT (usr_id) DO UPDATE SET score = excluded.score, reached_at = excluded.reached_at"
          " WHERE excluded.score > player_scores.score",
          {tr.usr_id, *usr});
      tx.exec("DELETE FROM player_scores WHERE usr_id = ?1", {tr.usr_id});
    }
    // The order copy is no longer needed, but the row in transfers stays, so that a repeated
    // completion finds completed_by.
    tx.exec("DELETE FROM transfer_orders WHERE code = ?1", {code});
    return Commit::kCommit;
  });
  if (!stored) return fail(p::kResultServerError);
  if (raced) return fail(p::kResultTransferExpired);
  return takeover ? takenOver(*usr, new_key) : ok();
}

// Shared by the first takeover and a repeated one; the fields are the same as in the answer to a
// sign-up.
Answer Service::takenOver(const std::string& usr_id, const std::string& key) {
  Answer a = ok();
  a.json[std::string(p::kUsrId)] = usr_id;
  a.json[std::string(p::kDeviceKey)] = key;
  return a;
}

// --- the desktop game services ------------------------------------------------------

Answer Service::signIn(FieldSet& f) { return statusCheck(f); }

Answer Service::unlockAchievement(FieldSet& f) {
  auto acc = takeAccount(f);
  // Null for a malformed account. The remaining field is still taken first, and the test below
  // judges them together.
  const std::string* usr = acc ? &acc->usr_id : nullptr;
  auto index_text = f.take(p::kAchievement);
  if (!usr || !index_text || !f.allTaken()) return fail(p::kResultBadRequest);
  auto index = parsePlainNumber(*index_text, p::kAchievementCount - 1);
  if (!index) return fail(p::kResultBadRequest);
  const int64_t t = now();
  bool known = false;
  bool stored = db_.transact([&](Tx& tx) {
    // Checked inside the transaction instead of through refusal(), so an unknown account ends in a
    // rollback with nothing written.
    known = !tx.exec(kAccountQuery, {*usr, acc->key_hash}).rows.empty();
    if (!known) return Commit::kRollback;
    // Reported again (its first answer was lost, or the game ended before
    // it noted the answer): the first unlocking stays.
    tx.exec(
        "INSERT INTO player_achievements (usr_id, idx, unlocked_at) VALUES (?1, ?2, ?3)"
        " ON CONFLICT DO NOTHING",
        {*usr, static_cast<int64_t>(*index), t});
    return Commit::kCommit;
  });
  if (!stored) return fail(p::kResultServerError);
  if (!known) return fail(p::kResultUnknownUser);
  return ok();
}

Answer Service::getAchievement(FieldSet& f) {
  auto acc = takeAccount(f);
  if (!acc || !f.allTaken()) return fail(p::kResultBadRequest);
  if (auto refused = refusal(*acc)) return *refused;
  const std::string* usr = &acc->usr_id;
  // Starts as an array, so a player with nothing unlocked gets [] and not null.
  nlohmann::json unlocked = nlohmann::json::array();
  bool read = db_.run([&](Tx& tx) {
    for (const auto& row : tx.exec("SELECT idx FROM player_achievements WHERE usr_id = ?1 ORDER BY idx", {*usr}).rows)
      unlocked.push_back(row.integer(0));
  });
  if (!read) return fail(p::kResultServerError);
  Answer a = ok();
  a.json[std::string(p::kAchievement)] = std::move(unlocked);
  return a;
}

Answer Service::submitScore(FieldSet& f) {
  auto acc = takeAccount(f);
  const std::string* usr = acc ? &acc->usr_id : nullptr;
  auto score_text = f.take(p::kScore);
  if (!usr || !score_text || !f.allTaken()) return fail(p::kResultBadRequest);
  auto score = parsePlainNumber(*score_text, p::kMaxTotalScore);
  if (!score) return fail(p::kResultBadRequest);
  const int64_t t = now();
  bool known = false;
  int64_t best = 0;
  bool stored = db_.transact([&](Tx& tx) {
    known = !tx.exec(kAccountQuery, {*usr, acc->key_hash}).rows.empty();
    if (!known) return Commit::kRollback;
    // Only a better score replaces the one kept, and keeps its own time:
    // of two players with the same score, the one who reached it first
    // is listed first.
    tx.exec(
        "INSERT INTO player_scores (usr_id, score, reached_at) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (usr_id) DO UPDATE SET score = excluded.score, reached_at = excluded.reached_at"
        " WHERE excluded.score > player_scores.score",
        {*usr, static_cast<int64_t>(*score), t});
    // Read back because the stored score may be higher than the one sent: with 900 kept, a
    // submitted 700 is answered with 900.
    auto r = tx.exec("SELECT score FROM player_scores WHERE usr_id = ?1", {*usr});
    if (!r.rows.empty()) best = r.rows[0].integer(0);
    return Commit::kCommit;
  });
  if (!stored) return fail(p::kResultServerError);
  if (!known) return fail(p::kResultUnknownUser);
  Answer a = ok();
  a.json[std::string(p::kScore)] = best;
  return a;
}

Answer Service::getRanking(FieldSet& f) {
  auto acc = takeAccount(f);
  if (!acc || !f.allTaken()) return fail(p::kResultBadRequest);
  if (auto refused = refusal(*acc)) return *refused;
  const std::string* usr = &acc->usr_id;
  nlohmann::json top = nlohmann::json::array();
  // These zeros stay for a player without a score, so a rank of 0 means not ranked.
  int64_t my_rank = 0, my_score = 0, players = 0;
  bool read = db_.run([&](Tx& tx) {
    // RANK() gives equal scores the same place and then skips: 900, 900 and 700 get 1, 1 and 3.
    // Within a tie the earlier reached_at is listed first, and the user id settles what is still
    // equal. The left join keeps a score that has no row in users.
    auto r = tx.exec(
        "SELECT board.usr_id, score, place, users.tag FROM"
        " (SELECT usr_id, score, reached_at, RANK() OVER (ORDER BY score DESC) AS place FROM player_scores) AS board"
        " LEFT JOIN users ON users.usr_id = board.usr_id"
        " ORDER BY score DESC, reached_at, board.usr_id LIMIT ?1",
        {static_cast<int64_t>(p::kRankingSize)});
    for (const auto& row : r.rows) {
      nlohmann::json entry = nlohmann::json::object();
      entry[std::string(p::kRank)] = row.integer(2);
      entry[std::string(p::kScore)] = row.integer(1);
      entry[std::string(p::kPlayer)] = row.text(3);
      // The user id is compared here and not sent; other players appear by their tag.
      entry[std::string(p::kMine)] = row.text(0) == *usr;
      top.push_back(std::move(entry));
    }
    auto mine = tx.exec("SELECT score FROM player_scores WHERE usr_id = ?1", {*usr});
    if (!mine.rows.empty()) {
      my_score = mine.rows[0].integer(0);
      // Counts strictly higher scores, which agrees with RANK(): for 700 below two scores of 900
      // it gives 2 + 1 = 3. It also works for a player too far down to be in the list.
      auto above = tx.exec("SELECT count(*) FROM player_scores WHERE score > ?1", {my_score});
      if (!above.rows.empty()) my_rank = above.rows[0].integer(0) + 1;
    }
    auto all = tx.exec("SELECT count(*) FROM player_scores");
    if (!all.rows.empty()) players = all.rows[0].integer(0);
  });
  if (!read) return fail(p::kResultServerError);
  Answer a = ok();
  a.json[std::string(p::kRanking)] = std::move(top);
  a.json[std::string(p::kMyRank)] = my_rank;
  a.json[std::string(p::kMyScore)] = my_score;
  a.json[std::string(p::kPlayers)] = players;
  return a;
}

}  // namespace velk::server
