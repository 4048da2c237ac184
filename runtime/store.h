// The save store: a named, typed key-value store kept in one SQLite file per
// store under the user data directory.
//
// Writes land in memory at once (reads see them immediately) and reach the
// file with the next flush(); save() is set() plus flush(). Destroying a store
// does NOT flush: a write that was never flushed is gone, exactly as after a
// crash, so "committed by the next flush" means the same in every case.
// A flushed value survives the process being killed at any moment.
//
// Not thread-safe: one store is used from the game's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velk {

class Diagnostics;

using IntList = std::vector<int64_t>;
using TextList = std::vector<std::string>;
using StoreValue = std::variant<int64_t, double, bool, std::string, IntList, TextList>;

// The user data directory: $VELK_DATA_DIR if set, else $XDG_DATA_HOME/velk,
// else ~/.local/share/velk.
std::filesystem::path defaultDataDir();

class Store {
 public:
  // Opens (creating the directory and file as needed) the store "<name>.db" in
  // dir. A file that is not a readable store of ours is moved aside (renamed to
  // "<name>.db.corrupt-<YYYYmmdd-HHMMSS>[-n]", never deleted) and the store
  // starts empty, with a trace line naming both paths. Returns nullptr, with a
  // trace line, only if no store can be had at all (the directory cannot be
  // written, the name is not a plain file name, or the file is locked by
  // another running game); callers then run on inMemory().
  static std::unique_ptr<Store> open(const std::filesystem::path& dir, const std::string& name,
                                     Diagnostics* trace = nullptr);
  // A store that lives and dies with the process; flush() always succeeds.
  static std::unique_ptr<Store> inMemory(const std::string& name);

  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const std::string& name() const { return name_; }

  bool has(std::string_view key) const;
  std::optional<StoreValue> get(std::string_view key) const;
  // Typed readers: the fallback when the key is missing or holds another type
  // (getReal also reads whole numbers).
  int64_t getInt(std::string_view key, int64_t fallback = 0) const;
  double getReal(std::string_view key, double fallback = 0) const;
  bool getBool(std::string_view key, bool fallback = false) const;
  std::string getText(std::string_view key, std::string fallback = {}) const;
  IntList getIntList(std::string_view key) const;
  TextList getTextList(std::string_view key) const;

  // In memory now; reaches the file with the next flush.
  void set(std::string_view key, StoreValue v);
  // set() and flush() at once (flushing every other pending write too); a
  // failed flush leaves the writes pending, as flush() does.
  void save(std::string_view key, StoreValue v);
  // Unflushed, like set().
  void remove(std::string_view key);
  // Commits every pending write in one transaction. On failure returns false,
  // writes a trace line and keeps the writes pending for the next flush.
  bool flush();
  // Removes every key and flushes at once.
  bool clear();

  // In first-written order; a key removed and written again goes to the end.
  std::vector<std::string> keys() const;
  // Keys written or removed since the last successful flush (a pending clear
  // counts as one).
  size_t pendingWrites() const;

 private:
  struct Entry {
    StoreValue value;
    int64_t seq;  // position in first-written order
  };
  struct Db;

  explicit Store(std::string name);
  bool load();
  void traceLine(std::string_view line) const;

  std::string name_;
  Diagnostics* trace_ = nullptr;
  std::unique_ptr<Db> db_;  // null for an in-memory store
  std::map<std::string, Entry, std::less<>> entries_;
  std::set<std::string, std::less<>> dirty_;  // keys to write or delete at the next flush
  bool pendingClear_ = false;
  int64_t nextSeq_ = 1;
};

}  // namespace velk
