/*
 * Picks the storage backend from the form of the target and, before handing the database out,
 * fills in tags for accounts that have none. Also reads nullable text columns as plain strings and
 * integers.
 */
#include "server/database.h"

#include <cstdlib>

#include "server/secrets.h"

namespace velk::server {

namespace {
// text() returns a reference, so its answer for NULL needs an object that outlives the call.
const std::string kEmpty;
}

const std::string& Row::text(size_t i) const {
  const auto& c = cols.at(i);
  return c ? *c : kEmpty;
}

int64_t Row::integer(size_t i) const {
  const auto& c = cols.at(i);
  if (!c || c->empty()) return 0;
  return std::strtoll(c->c_str(), nullptr, 10);
}

namespace {
// Accounts from before the leaderboard tags were drawn get theirs.
bool drawMissingTags(Database& db) {
  std::vector<std::string> untagged;
  if (!db.run([&](Tx& tx) {
        for (const auto& row : tx.exec("SELECT usr_id FROM users WHERE tag IS NULL").rows) untagged.push_back(row.text(0));
      }))
    return false;
  if (untagged.empty()) return true;
  // The body may run again after a lost race; the tag IS NULL condition spares rows that another
  // server instance has filled since the query.
  return db.transact([&](Tx& tx) {
    for (const auto& usr : untagged)
      tx.exec("UPDATE users SET tag = ?2 WHERE usr_id = ?1 AND tag IS NULL", {usr, newPlayerTag()});
    return Commit::kCommit;
  });
}
}  // namespace

std::unique_ptr<Database> openDatabase(const std::string& target, std::string* error) {
  std::unique_ptr<Database> db;
  if (target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0)
    db = openPostgres(target, 16, error);
  else
    db = openSqlite(target, error);
  if (db && !drawMissingTags(*db)) {
    if (error) *error = "cannot give the older accounts their leaderboard tags";
    return nullptr;
  }
  return db;
}

}  // namespace velk::server
