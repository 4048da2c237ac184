// SQLite storage: one connection, one writer at a time, WAL journal.
//
// synchronous=NORMAL: a commit is in the WAL before the answer goes out, so a
// crash or a kill of the server loses nothing it acknowledged; only a power
// cut can lose the last commits. (PostgreSQL serves when that matters.)
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <string>
#include <unordered_map>

#include "server/database.h"
#include "server/schema.h"

namespace velk::server {
namespace {

// Lets the statement cache be searched with a string_view, so a cache hit builds no std::string.
// The lookup also needs the transparent std::equal_to<> that the map is declared with.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// One body's view of the connection. The first failed statement sets failed_, and from then on
// exec returns empty rows without touching the database, so a body may run on to its end and the
// caller checks failed() once.
class SqliteTx : public Tx {
 public:
  SqliteTx(sqlite3* db, std::unordered_map<std::string, sqlite3_stmt*, StringHash, std::equal_to<>>& cache)
      : Tx(Dialect::kSqlite), db_(db), cache_(cache) {}

  Rows exec(std::string_view sql, std::initializer_list<Param> params) override {
    return execSpan(sql, params.begin(), params.size());
  }
  Rows exec(std::string_view sql, const std::vector<Param>& params) override {
    return execSpan(sql, params.data(), params.size());
  }
  bool busy() const { return busy_; }

 private:
  Rows execSpan(std::string_view sql, const Param* params, size_t n) {
    Rows out;
    if (failed_) return out;
    sqlite3_stmt* stmt = prepare(sql);
    if (!stmt) return fail(out);
    // SQLite numbers parameters from 1, so params[0] binds to ?1.
    for (size_t i = 0; i < n; ++i) {
      int rc;
      if (auto* v = std::get_if<int64_t>(&params[i]))
        rc = sqlite3_bind_int64(stmt, static_cast<int>(i + 1), *v);
      else {
        auto s = std::get<std::string_view>(params[i]);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string_view need not
        // outlive the call.
        rc = sqlite3_bind_text(stmt, static_cast<int>(i + 1), s.data(), static_cast<int>(s.size()),
                               SQLITE_TRANSIENT);
      }
      if (rc != SQLITE_OK) return fail(out, stmt);
    }
    for (;;) {
      int rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) {
        Row row;
        int cols = sqlite3_column_count(stmt);
        row.cols.reserve(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) {
          // The type must be read before sqlite3_column_text, which may convert the value.
          // Integers therefore reach the caller as text, and only NULL gives an empty column.
          if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
            row.cols.emplace_back();
          } else {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            row.cols.emplace_back(std::string(t, static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
          }
        }
        out.rows.push_back(std::move(row));
        continue;
      }
      if (rc == SQLITE_DONE) break;
      if (rc == SQLITE_BUSY) busy_ = true;
      return fail(out, stmt);
    }
    // SQLite keeps this count from the last INSERT, UPDATE or DELETE, so it means nothing after a
    // SELECT.
    out.changes = sqlite3_changes(db_);
    // The statement stays in the cache, and SQLite refuses new bindings on one that has been
    // stepped but not reset.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return out;
  }

  // Returns the cached statement for this exact text, or compiles and keeps it; null if the SQL
  // does not compile. Reuse works because execSpan steps a statement to its end before it returns.
  // Values belong in params, since each distinct text stays cached until the database closes.
  sqlite3_stmt* prepare(std::string_view sql) {
    if (auto it = cache_.find(sql); it != cache_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt, nullptr) != SQLITE_OK)
      return nullptr;
    cache_.emplace(std::string(sql), stmt);
    return stmt;
  }

  // Resets the statement so that the cached copy can be used again and does not stay active in the
  // transaction, then drops rows already collected: a failed query never gives a partial result.
  Rows& fail(Rows& out, sqlite3_stmt* stmt = nullptr) {
    if (stmt) {
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
    }
    failed_ = true;
    out.rows.clear();
    return out;
  }

  sqlite3* db_;
  std::unordered_map<std::string, sqlite3_stmt*, StringHash, std::equal_to<>>& cache_;
  bool busy_ = false;
};

// Writers that arrive while another transaction runs are committed
// together: the first of them runs every waiting body in one transaction,
// each inside its own savepoint, so one body's failure or rollback undoes only
// its own statements. A commit answers all of them at once.
class SqliteDatabase : public Database {
 public:
  SqliteDatabase(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
  ~SqliteDatabase() override {
    {
      // The flag is set under the mutex so that the checkpointer cannot miss it between its test
      // and its wait. The join comes before the close, because that thread's own connection must
      // be gone for db_ to be the last one here. Statements are finalized first, as sqlite3_close
      // refuses while any remain.
      std::lock_guard lock(checkpoint_mutex_);
      stopping_ = true;
    }
    checkpoint_cv_.notify_all();
    if (checkpointer_.joinable()) checkpointer_.join();
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    sqlite3_close(db_);  // the last connection checkpoints the WAL
  }

  Dialect dialect() const override { return Dialect::kSqlite; }

  bool transact(const std::function<Commit(Tx&)>& body) override {
    Pending me{&body};
    std::unique_lock q(queue_mutex_);
    queue_.push_back(&me);
    for (;;) {
      // A waiter wakes either answered or free to lead. If A leads while B and C arrive, both stay
      // queued; when A finishes, whichever wakes first, say B, takes both into its group, and C
      // later finds itself done. A body must not call transact or run itself: it would wait for
      // the group it belongs to.
      queue_cv_.wait(q, [&] { return me.done || !leading_; });
      if (me.done) return me.ok;
      // Lead one group: everything that is waiting now, this one included.
      leading_ = true;
      // The pointers lead into the stack frames of blocked callers, which stay valid because no
      // caller returns before its done is set under queue_mutex_.
      std::vector<Pending*> group(queue_.begin(), queue_.end());
      queue_.clear();
      q.unlock();
      runGroup(group);
      q.lock();
      leading_ = false;
      for (auto* p : group) p->done = true;
      queue_cv_.notify_all();
    }
  }

  // Opens no transaction, so each statement commits on its own. It shares mutex_ with runGroup and
  // therefore never sees a group half done.
  bool run(const std::function<void(Tx&)>& body) override {
    std::lock_guard lock(mutex_);
    SqliteTx tx(db_, cache_);
    body(tx);
    return !tx.failed();
  }

  bool plain(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  // Checkpoints run on a thread of their own, so that no answer waits for
  // the copy of the WAL into the database file.
  bool startCheckpointer(std::string* error) {
    if (!plain("PRAGMA wal_autocheckpoint=0")) return false;
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int pages) {
          // Runs on the committing thread, right after the commit, so it only signals. The
          // checkpointer wakes every second anyway; this just brings a large WAL forward.
          auto* me = static_cast<SqliteDatabase*>(self);
          if (pages >= kCheckpointPages) me->checkpoint_cv_.notify_one();
          return SQLITE_OK;
        },
        this);
    sqlite3* cp = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &cp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      if (error) *error = "cannot open a second connection to " + path_;
      // SQLite usually hands back a handle even when opening fails, and it has to be closed.
      sqlite3_close(cp);
      return false;
    }
    sqlite3_busy_timeout(cp, 1000);
    checkpointer_ = std::thread([this, cp] {
      std::unique_lock lock(checkpoint_mutex_);
      while (!stopping_) {
        checkpoint_cv_.wait_for(lock, std::chrono::seconds(1));
        if (stopping_) break;
        // Unlocked during the checkpoint, so the destructor can set stopping_ meanwhile. A passive
        // checkpoint copies what it can and waits for no reader or writer.
        lock.unlock();
        sqlite3_wal_checkpoint_v2(cp, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
      }
      sqlite3_close(cp);
    });
    return true;
  }

 private:
  static constexpr int kCheckpointPages = 1000;

  struct Pending {
    const std::function<Commit(Tx&)>* body;
    bool done = false;
    bool ok = false;
  };

  // Runs the group's bodies in one transaction and sets each ok. A body may run again on a later
  // attempt, so it must start afresh each time and have no effects outside the database that
  // cannot be repeated.
  void runGroup(const std::vector<Pending*>& group) {
    std::lock_guard lock(mutex_);
    for (int attempt = 0; attempt < 5; ++attempt) {
      bool busy = false;
      // IMMEDIATE takes the write lock at once rather than at the first write. Each try may wait
      // out the 5000 ms busy timeout, so five tries can take about 25 seconds.
      if (!plain("BEGIN IMMEDIATE")) continue;  // another process writes
      for (auto* p : group) {
        plain("SAVEPOINT one");
        SqliteTx tx(db_, cache_);
        Commit c = (*p->body)(tx);
        // ROLLBACK TO undoes the statements but leaves the savepoint open, so RELEASE follows in
        // both cases. A body that chose kRollback still counts as ok; only a failed statement
        // makes transact return false for it.
        if (tx.failed() || c == Commit::kRollback) plain("ROLLBACK TO one");
        plain("RELEASE one");
        p->ok = !tx.failed();
        busy = busy || tx.busy();
      }
      if (plain("COMMIT")) return;
      plain("ROLLBACK");
      // Another attempt is made only if some body met SQLITE_BUSY. Otherwise the whole group is
      // answered false, as none of its work was committed.
      if (!busy) break;
    }
    for (auto* p : group) p->ok = false;
  }

  sqlite3* db_;
  std::string path_;
  std::mutex mutex_;  // the connection
  std::unordered_map<std::string, sqlite3_stmt*, StringHash, std::equal_to<>> cache_;

  std::mutex queue_mutex_;
  std::condition_variable queue_cv_;
  std::vector<Pending*> queue_;
  // True while one caller runs a group; guarded by queue_mutex_, like queue_.
  bool leading_ = false;

  std::mutex checkpoint_mutex_;
  std::condition_variable checkpoint_cv_;
  bool stopping_ = false;
  std::thread checkpointer_;
};

}  // namespace

std::unique_ptr<Database> openSqlite(const std::string& path, std::string* error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  // The object owns db from here on, so the failures below just return and its destructor closes
  // the connection.
  auto out = std::make_unique<SqliteDatabase>(db, path);
  const char* pragmas[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"};
  for (const char* p : pragmas) {
    if (!out->plain(p)) {
      if (error) *error = std::string("cannot set up ") + path + ": " + sqlite3_errmsg(db);
      return nullptr;
    }
  }
  bool ok = out->transact([](Tx& tx) {
    for (const auto& st : kSchema) tx.exec(std::string(st.sql) + (st.keyed_only ? " WITHOUT ROWID" : ""));
    for (const auto& c : kAddedColumns) {
      // SQLite's ADD COLUMN has no IF NOT EXISTS, and one failed statement would fail the whole
      // setup, so the column is looked up first.
      if (tx.exec("SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2", {c.table, c.column}).rows.empty())
        tx.exec(std::string("ALTER TABLE ") + c.table + " ADD COLUMN " + c.column + " " + c.type);
    }
    return Commit::kCommit;
  });
  if (!ok) {
    if (error) *error = std::string("cannot create the tables in ") + path + ": " + sqlite3_errmsg(db);
    return nullptr;
  }
  if (!out->startCheckpointer(error)) return nullptr;
  return out;
}

}  // namespace velk::server
