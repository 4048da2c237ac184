// The server's storage: SQLite (one file) or PostgreSQL (several server
// instances on one database) behind one small interface. Every statement is
// parameterised: statement texts are fixed in the code and values travel only
// as parameters, written ?1, ?2, … in both dialects.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velk::server {

enum class Dialect { kSqlite, kPostgres };

using Param = std::variant<int64_t, std::string_view>;

struct Row {
  std::vector<std::optional<std::string>> cols;
  bool isNull(size_t i) const { return !cols.at(i).has_value(); }
  const std::string& text(size_t i) const;  // "" for NULL
  int64_t integer(size_t i) const;          // 0 for NULL or non-numeric
};

struct Rows {
  std::vector<Row> rows;
  int64_t changes = 0;  // rows inserted, updated or deleted by the statement
};

// One connection inside a transaction (or in autocommit mode, see
// Database::run). A failed statement marks the whole unit as failed; the
// statements after it do nothing and return no rows.
class Tx {
 public:
  virtual ~Tx() = default;
  virtual Rows exec(std::string_view sql, std::initializer_list<Param> params = {}) = 0;
  virtual Rows exec(std::string_view sql, const std::vector<Param>& params) = 0;
  bool failed() const { return failed_; }
  Dialect dialect() const { return dialect_; }

 protected:
  explicit Tx(Dialect d) : dialect_(d) {}
  bool failed_ = false;
  Dialect dialect_;
};

enum class Commit { kCommit, kRollback };

class Database {
 public:
  virtual ~Database() = default;
  virtual Dialect dialect() const = 0;
  // Runs the body inside one transaction and commits when it asks to and no
  // statement failed. A transaction that lost a race with another (a
  // serialisation failure or a deadlock) is rolled back and the body runs
  // again, so the body must start from scratch each time. False when the
  // storage failed.
  virtual bool transact(const std::function<Commit(Tx&)>& body) = 0;
  // Runs the body with each statement committing on its own.
  virtual bool run(const std::function<void(Tx&)>& body) = 0;
};

// Opens (and creates the tables of) the database named by `target`: a file
// path for SQLite, or a "postgresql://" / "postgres://" URI. On failure
// returns null and sets `error` (which never contains a password from the URI).
std::unique_ptr<Database> openDatabase(const std::string& target, std::string* error);

std::unique_ptr<Database> openSqlite(const std::string& path, std::string* error);
std::unique_ptr<Database> openPostgres(const std::string& uri, int pool_size, std::string* error);

}  // namespace velk::server
