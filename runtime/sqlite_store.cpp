#include "runtime/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>

#include "runtime/diagnostics.h"

namespace fs = std::filesystem;

namespace velk {

namespace {

// Marks the file as a store of this game ("VELK"), so any other SQLite file is
// recognised as foreign rather than read as ours.
constexpr int32_t kApplicationId = 0x56454C4B;
constexpr int kFormatVersion = 1;
// Another running copy of the game is the only other writer; wait briefly for
// it, then fail the flush and keep the writes pending.
constexpr int kBusyTimeoutMs = 200;

// Type tags stored beside each value, in StoreValue's alternative order.
constexpr const char* kTags[] = {"int", "real", "bool", "text", "ints", "texts"};
static_assert(std::size(kTags) == std::variant_size_v<StoreValue>);

// Lists are blobs: an int list is 8 bytes per number, little-endian; a text
// list is, per text, a 4-byte little-endian byte count followed by the bytes.
// Both decode only if the blob is consumed exactly.
void putU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void putU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

uint64_t getLE(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return v;
}

std::string encodeList(const StoreValue& v) {
  std::string out;
  if (auto* ints = std::get_if<IntList>(&v)) {
    out.reserve(ints->size() * 8);
    for (int64_t n : *ints) putU64(out, static_cast<uint64_t>(n));
  } else if (auto* texts = std::get_if<TextList>(&v)) {
    for (auto& t : *texts) {
      putU32(out, static_cast<uint32_t>(t.size()));
      out += t;
    }
  }
  return out;
}

std::optional<IntList> decodeInts(const unsigned char* p, size_t n) {
  if (n % 8 != 0) return std::nullopt;
  IntList out;
  out.reserve(n / 8);
  for (size_t i = 0; i < n; i += 8) out.push_back(static_cast<int64_t>(getLE(p + i, 8)));
  return out;
}

std::optional<TextList> decodeTexts(const unsigned char* p, size_t n) {
  TextList out;
  size_t i = 0;
  while (i < n) {
    if (n - i < 4) return std::nullopt;
    size_t len = static_cast<size_t>(getLE(p + i, 4));
    i += 4;
    if (n - i < len) return std::nullopt;
    out.emplace_back(reinterpret_cast<const char*>(p + i), len);
    i += len;
  }
  return out;
}

// Decodes one stored value; on failure says why in `why`.
std::optional<StoreValue> decodeValue(std::string_view tag, sqlite3_stmt* st, int col,
                                      std::string& why) {
  int type = sqlite3_column_type(st, col);
  auto wrongType = [&](const char* want) {
    why = "type \"" + std::string(tag) + "\" with a value that is not " + want;
    return std::nullopt;
  };
  if (tag == "int") {
    if (type != SQLITE_INTEGER) return wrongType("a whole number");
    return StoreValue{static_cast<int64_t>(sqlite3_column_int64(st, col))};
  }
  if (tag == "real") {
    // SQLite keeps NaN as NULL.
    if (type == SQLITE_NULL) return StoreValue{std::numeric_limits<double>::quiet_NaN()};
    if (type != SQLITE_FLOAT) return wrongType("a real number");
    return StoreValue{sqlite3_column_double(st, col)};
  }
  if (tag == "bool") {
    if (type != SQLITE_INTEGER) return wrongType("0 or 1");
    int64_t b = sqlite3_column_int64(st, col);
    if (b != 0 && b != 1) return wrongType("0 or 1");
    return StoreValue{b == 1};
  }
  if (tag == "text") {
    if (type != SQLITE_TEXT) return wrongType("a text");
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return StoreValue{std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, col)))};
  }
  if (tag == "ints" || tag == "texts") {
    if (type != SQLITE_BLOB) return wrongType("a list");
    auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(st, col));
    size_t n = static_cast<size_t>(sqlite3_column_bytes(st, col));
    if (tag == "ints") {
      if (auto l = decodeInts(p, n)) return StoreValue{std::move(*l)};
    } else {
      if (auto l = decodeTexts(p, n)) return StoreValue{std::move(*l)};
    }
    why = "a \"" + std::string(tag) + "\" list that does not decode";
    return std::nullopt;
  }
  why = "unknown type \"" + std::string(tag) + "\"";
  return std::nullopt;
}

// A key as it appears in a trace line: quoted, control characters escaped.
std::string quotedKey(std::string_view key) {
  std::string out = "\"";
  for (char c : key) {
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool exists(const std::string& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

std::string readAll(const std::string& p) {
  std::string out;
  if (FILE* f = std::fopen(p.c_str(), "rb")) {
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// The files SQLite keeps beside a database, and those of them holding data.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};
constexpr const char* kJournals[] = {"-wal", "-journal"};
constexpr const char* kAsFound = ".as-found";

// Opening a file makes SQLite replay a journal it finds beside it, or delete
// one it cannot use. Until the file is known to be ours, a copy of each
// journal is kept, so that a damaged file goes aside with its journals as
// they were found.
void copyJournals(const fs::path& path) {
  for (auto* s : kJournals) {
    std::string from = path.string() + s;
    std::error_code ec;
    if (exists(from))
      fs::copy_file(from, from + kAsFound, fs::copy_options::overwrite_existing, ec);
  }
}

void dropJournalCopies(const fs::path& path) {
  for (auto* s : kJournals) {
    std::error_code ec;
    fs::remove(path.string() + s + kAsFound, ec);
  }
}

// Moves a file that is not a usable store aside under a fresh name, with its
// journals (as found, and as SQLite left them if that differs). Returns the
// new path, or an empty string and the reason.
std::string moveAside(const fs::path& path, std::string& why) {
  std::string base = path.string() + ".corrupt-" + timestamp();
  std::string aside = base;
  for (int n = 1;; ++n) {
    bool taken = exists(aside);
    for (auto* s : kSidecars) taken = taken || exists(aside + s) || exists(aside + s + kAsFound);
    if (!taken) break;
    aside = base + "-" + std::to_string(n);
  }
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    why = ec.message();
    return {};
  }
  for (auto* s : kSidecars) {
    std::string from = path.string() + s;
    if (!exists(from)) continue;
    fs::rename(from, aside + s, ec);
    if (ec) {
      // A journal left beside a fresh file could be replayed into it.
      why = "cannot move " + from + ": " + ec.message();
      return {};
    }
  }
  for (auto* s : kJournals) {
    std::string copy = path.string() + s + kAsFound;
    if (!exists(copy)) continue;
    std::string to = aside + s;
    if (exists(to)) {
      if (readAll(to) == readAll(copy)) {
        fs::remove(copy, ec);
        continue;
      }
      to += kAsFound;
    }
    fs::rename(copy, to, ec);
  }
  return aside;
}

struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt() = default;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() { sqlite3_finalize(s); }
};

enum class Verdict {
  Ok,
  NotOurs,       // the file exists but is not a readable store of ours: move it aside
  Locked,        // another process holds the file: leave it alone
  CannotCreate,  // no store can be made here at all
};

}  // namespace

struct SqliteStore::Db {
  sqlite3* db = nullptr;
  Stmt upsert, erase, eraseAll, begin, commit, rollback;
  ~Db() {
    for (Stmt* st : {&upsert, &erase, &eraseAll, &begin, &commit, &rollback}) {
      sqlite3_finalize(st->s);
      st->s = nullptr;
    }
    sqlite3_close_v2(db);
  }
  Verdict attach(const fs::path& path, std::string& why);
  std::string error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
  int prepare(const char* sql, Stmt& st) { return sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr); }
  // Steps a statement that returns no rows, then resets it for the next use.
  int run(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
  }
};

// Opens and checks the file, creating the layout in a new or zero-length file.
Verdict SqliteStore::Db::attach(const fs::path& path, std::string& why) {
  Db& d = *this;
  bool existed = exists(path.string());
  auto verdictFor = [&](int rc) {
    int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Verdict::Locked;
    return existed ? Verdict::NotOurs : Verdict::CannotCreate;
  };
  int rc =
      sqlite3_open_v2(path.c_str(), &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = d.error();
    return verdictFor(rc);
  }
  sqlite3_extended_result_codes(d.db, 1);
  sqlite3_busy_timeout(d.db, kBusyTimeoutMs);
  if (sqlite3_db_readonly(d.db, "main") == 1) {
    why = "the file is read-only";
    return existed ? Verdict::NotOurs : Verdict::CannotCreate;
  }

  // Reads every page: catches random bytes (not a database) and truncation.
  {
    Stmt st;
    rc = d.prepare("PRAGMA quick_check", st);
    std::string problem;
    if (rc == SQLITE_OK)
      while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
        std::string line = t ? t : "";
        if (line != "ok" && problem.empty()) problem = line;
      }
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
      why = d.error();
      return verdictFor(rc);
    }
    if (!problem.empty()) {
      why = "integrity check: " + problem;
      return Verdict::NotOurs;
    }
  }

  auto pragmaInt = [&](const char* sql, int64_t& out) {
    Stmt st;
    int r = d.prepare(sql, st);
    if (r == SQLITE_OK && (r = sqlite3_step(st.s)) == SQLITE_ROW) {
      out = sqlite3_column_int64(st.s, 0);
      return SQLITE_OK;
    }
    return r == SQLITE_OK ? SQLITE_ERROR : r;
  };
  int64_t appId = 0, version = 0, objects = 0;
  if ((rc = pragmaInt("PRAGMA application_id", appId)) != SQLITE_OK ||
      (rc = pragmaInt("PRAGMA user_version", version)) != SQLITE_OK ||
      (rc = pragmaInt("SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK) {
    why = d.error();
    return verdictFor(rc);
  }

  if (appId == 0 && version == 0 && objects == 0) {
    // A new file, or a zero-length one (a valid empty database): lay it out.
    char sql[256];
    std::snprintf(sql, sizeof sql,
                  "BEGIN IMMEDIATE;"
                  "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, seq INTEGER NOT NULL,"
                  " type TEXT NOT NULL, value);"
                  "PRAGMA application_id=%d; PRAGMA user_version=%d; COMMIT;",
                  kApplicationId, kFormatVersion);
    rc = sqlite3_exec(d.db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      why = "cannot lay out the store: " + d.error();
      sqlite3_exec(d.db, "ROLLBACK", nullptr, nullptr, nullptr);
      return verdictFor(rc) == Verdict::Locked ? Verdict::Locked : Verdict::CannotCreate;
    }
  } else if (appId != kApplicationId) {
    why = "not a store of this game (application id " + std::to_string(appId) + ", " +
          std::to_string(objects) + " schema objects)";
    return Verdict::NotOurs;
  } else if (version != kFormatVersion) {
    why = "unknown store format " + std::to_string(version);
    return Verdict::NotOurs;
  } else {
    Stmt st;
    rc = d.prepare("PRAGMA table_info(entries)", st);
    std::vector<std::string> columns;
    bool keyIsPrimary = false;
    if (rc == SQLITE_OK)
      while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        auto* n = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 1));
        columns.emplace_back(n ? n : "");
        if (columns.back() == "key") keyIsPrimary = sqlite3_column_int(st.s, 5) == 1;
      }
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
      why = d.error();
      return verdictFor(rc);
    }
    std::sort(columns.begin(), columns.end());
    if (columns != std::vector<std::string>{"key", "seq", "type", "value"} || !keyIsPrimary) {
      why = "the entries table is not laid out as a store";
      return Verdict::NotOurs;
    }
  }

  // WAL: a commit is one append and sync of the log, and a log torn by a crash
  // is cut back to its last whole commit; synchronous=FULL makes each commit
  // durable when it returns, not merely consistent.
  {
    Stmt st;
    rc = d.prepare("PRAGMA journal_mode=WAL", st);
    if (rc == SQLITE_OK) rc = sqlite3_step(st.s);
    if (rc != SQLITE_ROW) {
      why = d.error();
      return verdictFor(rc);
    }
    // A file system without shared memory leaves the rollback journal, which
    // with synchronous=FULL is as safe, only slower.
  }
  rc = sqlite3_exec(d.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    why = d.error();
    return verdictFor(rc);
  }

  if (d.prepare("INSERT OR REPLACE INTO entries(key, seq, type, value) VALUES(?1, ?2, ?3, ?4)",
                d.upsert) != SQLITE_OK ||
      d.prepare("DELETE FROM entries WHERE key = ?1", d.erase) != SQLITE_OK ||
      d.prepare("DELETE FROM entries", d.eraseAll) != SQLITE_OK ||
      d.prepare("BEGIN IMMEDIATE", d.begin) != SQLITE_OK ||
      d.prepare("COMMIT", d.commit) != SQLITE_OK ||
      d.prepare("ROLLBACK", d.rollback) != SQLITE_OK) {
    why = d.error();
    return Verdict::NotOurs;
  }
  return Verdict::Ok;
}

SqliteStore::SqliteStore(std::string name, Diagnostics* trace)
    : MemoryStore(std::move(name)), trace_(trace) {}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<Store> Store::open(const fs::path& dir, const std::string& name, Diagnostics* trace) {
  return SqliteStore::open(dir, name, trace);
}

// Desktop builds have nothing to do about device backups (on a phone the
// store file is excluded from them).
std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& dir, const std::string& name,
                                               Diagnostics* trace) {
  std::unique_ptr<SqliteStore> s(new SqliteStore(name, trace));
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
    s->traceLine("store " + quotedKey(name) + ": not a usable store name; running in memory");
    return nullptr;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    s->traceLine("store " + name + ": cannot create " + dir.string() + " (" + ec.message() +
                 "); running in memory");
    return nullptr;
  }
  const fs::path path = dir / (name + ".db");

  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string why;
    copyJournals(path);
    s->db_ = std::make_unique<Db>();
    Verdict v = s->db_->attach(path, why);
    if (v == Verdict::Ok) {
      if (s->load()) {
        dropJournalCopies(path);
        return s;
      }
      why = "cannot read the entries: " + s->db_->error();
      v = Verdict::NotOurs;
    }
    s->db_.reset();  // closed before anything is renamed
    s->forgetAll();
    if (v != Verdict::NotOurs) dropJournalCopies(path);
    if (v == Verdict::Locked) {
      s->traceLine("store " + name + ": " + path.string() + " is in use (" + why +
                   "); running in memory");
      return nullptr;
    }
    if (v == Verdict::CannotCreate || attempt > 0) {
      s->traceLine("store " + name + ": cannot create " + path.string() + " (" + why +
                   "); running in memory");
      return nullptr;
    }
    std::string moveWhy;
    std::string aside = moveAside(path, moveWhy);
    if (aside.empty()) {
      s->traceLine("store " + name + ": " + path.string() + " is not a readable store (" + why +
                   ") and cannot be moved aside (" + moveWhy + "); running in memory");
      return nullptr;
    }
    s->traceLine("store " + name + ": " + path.string() + " is not a readable store (" + why +
                 "); moved it to " + aside + " and started empty");
  }
  return nullptr;
}

// A row with an unknown type or a value that does not decode is skipped with a
// trace line and left in the file untouched: the rest of the store still
// loads, and nothing is lost (only writing that key again, or clear(),
// replaces the row).
bool SqliteStore::load() {
  Stmt st;
  int rc = db_->prepare("SELECT key, seq, type, value FROM entries ORDER BY seq", st);
  int64_t maxSeq = 0;
  if (rc == SQLITE_OK)
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
      // Column types first: reading a column as text may convert it.
      bool keyIsText = sqlite3_column_type(st.s, 0) == SQLITE_TEXT;
      bool seqIsNumber = sqlite3_column_type(st.s, 1) == SQLITE_INTEGER;
      int64_t seq = sqlite3_column_int64(st.s, 1);
      maxSeq = std::max(maxSeq, seq);
      auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
      std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st.s, 0)));
      auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 2));
      std::string why;
      std::optional<StoreValue> value;
      if (!keyIsText)
        why = "the key is not a text";
      else if (!seqIsNumber)
        why = "no position";
      else
        value = decodeValue(t ? t : "", st.s, 3, why);
      if (!value) {
        traceLine("store " + name() + ": skipped key " + quotedKey(key) + " (" + why +
                  "); the row is kept in the file");
        continue;
      }
      loaded(std::move(key), std::move(*value), seq);
    }
  // After every row, a skipped one too.
  numberNewKeysFrom(maxSeq + 1);
  return rc == SQLITE_DONE;
}

void SqliteStore::traceLine(std::string_view line) const {
  if (trace_) trace_->trace(line);
}

bool SqliteStore::commitPending() {
  if (!db_) return true;
  Db& d = *db_;
  auto fail = [&](const char* what) {
    std::string msg = d.error();
    if (!sqlite3_get_autocommit(d.db)) d.run(d.rollback.s);
    traceLine("store " + name() + ": flush failed (" + what + ": " + msg + "); " +
              std::to_string(pendingWrites()) + " writes kept pending");
    return false;
  };
  if (d.run(d.begin.s) != SQLITE_DONE) return fail("begin");
  if (clearPending() && d.run(d.eraseAll.s) != SQLITE_DONE) return fail("clear");
  std::string blob;
  for (auto& key : pendingKeys()) {
    const Entry* e = entry(key);
    sqlite3_stmt* st = e ? d.upsert.s : d.erase.s;
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (e) {
      const StoreValue& v = e->value;
      sqlite3_bind_int64(st, 2, e->seq);
      sqlite3_bind_text(st, 3, kTags[v.index()], -1, SQLITE_STATIC);
      if (auto* n = std::get_if<int64_t>(&v)) {
        sqlite3_bind_int64(st, 4, *n);
      } else if (auto* r = std::get_if<double>(&v)) {
        sqlite3_bind_double(st, 4, *r);
      } else if (auto* b = std::get_if<bool>(&v)) {
        sqlite3_bind_int(st, 4, *b ? 1 : 0);
      } else if (auto* t = std::get_if<std::string>(&v)) {
        sqlite3_bind_text(st, 4, t->data(), static_cast<int>(t->size()), SQLITE_STATIC);
      } else {
        blob = encodeList(v);
        // A non-null pointer, so an empty list stays an empty blob rather than NULL.
        sqlite3_bind_blob(st, 4, blob.empty() ? "" : blob.data(), static_cast<int>(blob.size()),
                          SQLITE_STATIC);
      }
    }
    if (d.run(st) != SQLITE_DONE) return fail(e ? "write" : "remove");
  }
  return d.run(d.commit.s) == SQLITE_DONE || fail("commit");
}

}  // namespace velk
