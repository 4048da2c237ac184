// The tables, the same text for SQLite and PostgreSQL.
//
// users           one row per issued user id, with the hash of the device
//                 key that acts for it (none: the account acts for no one)
//                 and its leaderboard tag
// player_orders   each order a player found, once per player
// order_counts    how many players found each order
// transfers       one row per transfer code: the password hash, the uploaded
//                 game state (JSON), its order count and the code's state
// transfer_orders the player's orders as they were at the upload, numbered
//                 from 0 for paging
// player_achievements  each achievement a player unlocked, once
// player_scores   each player's best total score and when it was reached
#pragma once

namespace velk::server {

struct SchemaStatement {
  const char* sql;
  // A table of small rows keyed by its primary key alone: SQLite keeps it
  // WITHOUT ROWID, one B-tree instead of a table and an index.
  bool keyed_only;
};

inline constexpr SchemaStatement kSchema[] = {
    {"CREATE TABLE IF NOT EXISTS users ("
    " usr_id TEXT PRIMARY KEY,"
    " created_at BIGINT NOT NULL,"
    " key_hash TEXT,"
    " tag TEXT)", true},
    {"CREATE TABLE IF NOT EXISTS player_orders ("
    " usr_id TEXT NOT NULL,"
    " order_str TEXT NOT NULL,"
    " found_at BIGINT NOT NULL,"
    " PRIMARY KEY (usr_id, order_str))", true},
    {"CREATE TABLE IF NOT EXISTS order_counts ("
    " order_str TEXT PRIMARY KEY,"
    " players BIGINT NOT NULL)", true},
    {"CREATE TABLE IF NOT EXISTS transfers ("
    " code TEXT PRIMARY KEY,"
    " pass_hash TEXT NOT NULL,"
    " usr_id TEXT NOT NULL,"
    " gamedata TEXT NOT NULL,"
    " order_count BIGINT NOT NULL,"
    " created_at BIGINT NOT NULL,"
    " expires_at BIGINT NOT NULL,"
    " failures BIGINT NOT NULL DEFAULT 0,"
    " locked_until BIGINT NOT NULL DEFAULT 0,"
    " retired_at BIGINT,"
    " completed_by TEXT)", false},
    {"CREATE INDEX IF NOT EXISTS transfers_by_user ON transfers (usr_id)", false},
    {"CREATE TABLE IF NOT EXISTS transfer_orders ("
    " code TEXT NOT NULL,"
    " idx BIGINT NOT NULL,"
    " order_str TEXT NOT NULL,"
    " PRIMARY KEY (code, idx))", true},
    {"CREATE TABLE IF NOT EXISTS player_achievements ("
    " usr_id TEXT NOT NULL,"
    " idx BIGINT NOT NULL,"
    " unlocked_at BIGINT NOT NULL,"
    " PRIMARY KEY (usr_id, idx))", true},
    {"CREATE TABLE IF NOT EXISTS player_scores ("
    " usr_id TEXT PRIMARY KEY,"
    " score BIGINT NOT NULL,"
    " reached_at BIGINT NOT NULL)", true},
    {"CREATE INDEX IF NOT EXISTS player_scores_by_score ON player_scores (score DESC, reached_at)", false},
};

// Columns that came after the first tables: added to a database made before
// them (its accounts have no device key and act for no one).
struct AddedColumn {
  const char* table;
  const char* column;
  const char* type;
};

inline constexpr AddedColumn kAddedColumns[] = {
    {"users", "key_hash", "TEXT"},
    {"users", "tag", "TEXT"},
};

}  // namespace velk::server
