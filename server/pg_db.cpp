// PostgreSQL storage through libpq: a pool of connections, each with its own
// prepared statements. Several server instances may share one database.
#include <libpq-fe.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/database.h"
#include "server/schema.h"

namespace velk::server {
namespace {

// "?1" → "$1": the statements are written once for both dialects.
std::string toPostgres(std::string_view sql) {
  // Only a '?' directly before a digit changes: "a = ?12" becomes "a = $12", and a lone '?' stays.
  std::string out;
  out.reserve(sql.size());
  for (size_t i = 0; i < sql.size(); ++i) {
    if (sql[i] == '?' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9')
      out += '$';
    else
      out += sql[i];
  }
  return out;
}

// Prepared statements belong to one server session, so the map must be emptied whenever `conn` is
// reset.
struct Connection {
  PGconn* conn = nullptr;
  std::unordered_map<std::string, std::string> prepared;  // statement text → name
};

// One attempt at a body on a borrowed connection. A retry builds a new PgTx, which clears the
// failure flags but keeps the connection's prepared statements.
class PgTx : public Tx {
 public:
  explicit PgTx(Connection& c) : Tx(Dialect::kPostgres), c_(c) {}

  Rows exec(std::string_view sql, std::initializer_list<Param> params) override {
    return execSpan(sql, params.begin(), params.size());
  }
  Rows exec(std::string_view sql, const std::vector<Param>& params) override {
    return execSpan(sql, params.data(), params.size());
  }
  bool retryable() const { return retryable_; }
  bool broken() const { return PQstatus(c_.conn) != CONNECTION_OK; }

 private:
  Rows execSpan(std::string_view sql, const Param* params, size_t n) {
    Rows out;
    // Failure is sticky: after one error, later calls return empty rows without reaching the
    // server, so a body may run on to its end.
    if (failed_) return out;
    const std::string* name = prepare(sql);
    if (!name) {
      failed_ = true;
      return out;
    }
    // Each parameter is copied because libpq reads text parameters up to a terminating zero, which
    // a string_view need not have. The vectors get their full size first, so the pointers in
    // `values` stay valid.
    std::vector<std::string> texts(n);
    std::vector<const char*> values(n);
    std::vector<int> lengths(n);
    for (size_t i = 0; i < n; ++i) {
      if (auto* v = std::get_if<int64_t>(&params[i])) {
        texts[i] = std::to_string(*v);
      } else {
        texts[i] = std::string(std::get<std::string_view>(params[i]));
      }
      values[i] = texts[i].c_str();
      lengths[i] = static_cast<int>(texts[i].size());
    }
    PGresult* res = PQexecPrepared(c_.conn, name->c_str(), static_cast<int>(n), values.data(),
                                   lengths.data(), nullptr, 0);
    ExecStatusType st = PQresultStatus(res);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
      noteError(res);
      PQclear(res);
      return out;
    }
    int rows = PQntuples(res), cols = PQnfields(res);
    out.rows.resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      auto& row = out.rows[static_cast<size_t>(r)].cols;
      row.reserve(static_cast<size_t>(cols));
      for (int c = 0; c < cols; ++c) {
        if (PQgetisnull(res, r, c))
          row.emplace_back();
        else
          row.emplace_back(std::string(PQgetvalue(res, r, c), static_cast<size_t>(PQgetlength(res, r, c))));
      }
    }
    const char* tuples = PQcmdTuples(res);
    // The count arrives as text: an UPDATE of three rows gives "3", and a CREATE TABLE gives an
    // empty string, taken as 0.
    out.changes = (tuples && *tuples) ? std::strtoll(tuples, nullptr, 10) : 0;
    PQclear(res);
    return out;
  }

  const std::string* prepare(std::string_view sql) {
    std::string key(sql);
    if (auto it = c_.prepared.find(key); it != c_.prepared.end()) return &it->second;
    // Entries are only added or all cleared together, so the map's size is a free name: s0, s1,
    // s2. The returned pointer survives later insertions, since unordered_map does not move its
    // elements.
    std::string name = "s" + std::to_string(c_.prepared.size());
    PGresult* res = PQprepare(c_.conn, name.c_str(), toPostgres(sql).c_str(), 0, nullptr);
    bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
    if (!ok) noteError(res);
    PQclear(res);
    if (!ok) return nullptr;
    return &c_.prepared.emplace(std::move(key), std::move(name)).first->second;
  }

  // A lost connection usually brings no SQLSTATE; it leaves retryable_ false and is recognised
  // through broken() instead.
  void noteError(PGresult* res) {
    failed_ = true;
    const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    // serialization_failure, deadlock_detected: the transaction lost a race
    if (state && (!std::strcmp(state, "40001") || !std::strcmp(state, "40P01"))) retryable_ = true;
  }

  Connection& c_;
  bool retryable_ = false;
};

class PgDatabase : public Database {
 public:
  PgDatabase(std::string uri, int pool_size) : uri_(std::move(uri)), pool_size_(pool_size) {}
  // all_ owns the connections and free_ only borrows them, so no transact() or run() may still be
  // going on here.
  ~PgDatabase() override {
    for (auto* c : all_) {
      PQfinish(c->conn);
      delete c;
    }
  }

  Dialect dialect() const override { return Dialect::kPostgres; }

  // Connects once up front so that a bad URI is reported with its reason; later connections are
  // opened on demand without a message.
  bool connectFirst(std::string* error) {
    Connection* c = connect(error);
    if (!c) return false;
    release(c);
    return true;
  }

  // The body may run up to eight times, each time after a rollback, so whatever it changes outside
  // the database must bear repeating. True also covers a body that chose not to commit; false
  // means an error, no connection or no attempts left.
  bool transact(const std::function<Commit(Tx&)>& body) override {
    Connection* c = acquire();
    if (!c) return false;
    bool ok = false;
    for (int attempt = 0; attempt < 8; ++attempt) {
      // A connection that died while idle shows up here, before the body has run. If BEGIN fails
      // on a live connection, repair() returns false and the loop gives up.
      if (!plain(c, "BEGIN")) {
        if (!repair(c)) break;
        continue;
      }
      PgTx tx(*c);
      Commit verdict = body(tx);
      // failed() has to be checked first: PostgreSQL answers COMMIT in an aborted transaction with
      // a successful ROLLBACK, which plain() would report as true.
      if (!tx.failed() && verdict == Commit::kCommit) {
        if (plain(c, "COMMIT")) {
          ok = true;
          break;
        }
        // A failed COMMIT: the transaction did not happen.
        plain(c, "ROLLBACK");
        // If the connection was lost as well, the next BEGIN fails and repairs it.
        continue;
      }
      plain(c, "ROLLBACK");
      if (tx.failed() && tx.retryable()) continue;
      if (tx.failed() && tx.broken()) {
        if (repair(c)) continue;
        break;
      }
      ok = !tx.failed();
      break;
    }
    release(c);
    return ok;
  }

  // There is no BEGIN, so each statement takes effect by itself. A retry starts the body from the
  // top, repeating statements that had already succeeded, and the body must allow for that.
  bool run(const std::function<void(Tx&)>& body) override {
    Connection* c = acquire();
    if (!c) return false;
    bool ok = false;
    for (int attempt = 0; attempt < 8; ++attempt) {
      PgTx tx(*c);
      body(tx);
      if (!tx.failed()) {
        ok = true;
        break;
      }
      if (tx.retryable()) continue;
      if (tx.broken() && repair(c)) continue;
      break;
    }
    release(c);
    return ok;
  }

 private:
  Connection* connect(std::string* error) {
    PGconn* conn = PQconnectdb(uri_.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
      if (error) *error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(conn);
      // libpq hands back an object even for a failed connection, and it has to be freed too.
      PQfinish(conn);
      return nullptr;
    }
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);  // "already exists, skipping"
    auto* c = new Connection{conn, {}};
    std::lock_guard lock(mutex_);
    all_.push_back(c);
    return c;
  }

  // Takes the most recently returned connection, opens another while the pool is below its size,
  // or else waits for a release(). Null means that opening failed.
  Connection* acquire() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!free_.empty()) {
        Connection* c = free_.back();
        free_.pop_back();
        return c;
      }
      if (static_cast<int>(all_.size()) < pool_size_) {
        // Connecting can be slow and connect() takes the same mutex itself, so holding it here
        // would deadlock.
        lock.unlock();
        return connect(nullptr);
      }
      cv_.wait(lock);
    }
  }

  // A broken connection goes back as it is; the next user finds out at its first statement and
  // repairs it.
  void release(Connection* c) {
    {
      std::lock_guard lock(mutex_);
      free_.push_back(c);
    }
    cv_.notify_one();
  }

  static bool plain(Connection* c, const char* sql) {
    PGresult* res = PQexec(c->conn, sql);
    bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
    PQclear(res);
    return ok;
  }

  // A lost connection is opened again; its prepared statements went with it.
  static bool repair(Connection* c) {
    // A healthy connection means the error came from the statement, so reconnecting would not
    // help. PQreset keeps the same PGconn, so the pointers in the pool stay valid.
    if (PQstatus(c->conn) == CONNECTION_OK) return false;
    PQreset(c->conn);
    c->prepared.clear();
    return PQstatus(c->conn) == CONNECTION_OK;
  }

  std::string uri_;
  int pool_size_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<Connection*> all_;
  std::vector<Connection*> free_;
};

}  // namespace

std::unique_ptr<Database> openPostgres(const std::string& uri, int pool_size, std::string* error) {
  auto db = std::make_unique<PgDatabase>(uri, pool_size < 1 ? 1 : pool_size);
  if (!db->connectFirst(error)) return nullptr;
  // Several instances may start at once: one creates the tables at a time.
  bool ok = db->run([](Tx& tx) {
    // The lock belongs to the session, and run() keeps one connection for the whole body, so the
    // unlock below reaches the session that took it.
    tx.exec("SELECT pg_advisory_lock(7713)");
    // Tables come first because ALTER TABLE needs them; the added columns then bring a database
    // with older tables up to date, and existing columns are skipped.
    for (const auto& st : kSchema) tx.exec(st.sql);
    for (const auto& c : kAddedColumns)
      tx.exec(std::string("ALTER TABLE ") + c.table + " ADD COLUMN IF NOT EXISTS " + c.column + " " + c.type);
    tx.exec("SELECT pg_advisory_unlock(7713)");
  });
  if (!ok) {
    if (error) *error = "cannot create the tables in PostgreSQL";
    return nullptr;
  }
  return db;
}

}  // namespace velk::server
