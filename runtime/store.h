// The save store: a named, typed key-value store.
//
// Writes land in memory at once (reads see them immediately) and reach the
// store's backing with the next flush(); save() is set() plus flush().
// Destroying a store does NOT flush: a write that was never flushed is gone,
// exactly as after a crash, so "committed by the next flush" means the same in
// every case. A flushed value of a file store survives the process being
// killed at any moment.
//
// `Store` is what the game uses; `MemoryStore` (below) lives and dies with the
// process, and `SqliteStore` (runtime/sqlite_store.h) keeps one SQLite file
// per store. The game gets its stores from the `StoreOpener` the front end
// hands it.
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
  // The SQLite file store "<name>.db" in dir (SqliteStore::open, which says
  // what becomes of a damaged or locked file); nullptr, with a trace line,
  // when no store can be had there.
  static std::unique_ptr<Store> open(const std::filesystem::path& dir, const std::string& name,
                                     Diagnostics* trace = nullptr);
  // A store that lives and dies with the process; flush() always succeeds.
  static std::unique_ptr<Store> inMemory(const std::string& name);

  virtual ~Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  virtual const std::string& name() const = 0;

  virtual bool has(std::string_view key) const = 0;
  virtual std::optional<StoreValue> get(std::string_view key) const = 0;
  // Typed readers: the fallback when the key is missing or holds another type
  // (getReal also reads whole numbers).
  virtual int64_t getInt(std::string_view key, int64_t fallback = 0) const = 0;
  virtual double getReal(std::string_view key, double fallback = 0) const = 0;
  virtual bool getBool(std::string_view key, bool fallback = false) const = 0;
  virtual std::string getText(std::string_view key, std::string fallback = {}) const = 0;
  virtual IntList getIntList(std::string_view key) const = 0;
  virtual TextList getTextList(std::string_view key) const = 0;

  // In memory now; reaches the backing with the next flush.
  virtual void set(std::string_view key, StoreValue v) = 0;
  // set() and flush() at once (flushing every other pending write too); a
  // failed flush leaves the writes pending, as flush() does.
  void save(std::string_view key, StoreValue v) {
    set(key, std::move(v));
    flush();
  }
  // Unflushed, like set().
  virtual void remove(std::string_view key) = 0;
  // Commits every pending write at once. On failure returns false, writes a
  // trace line and keeps the writes pending for the next flush.
  virtual bool flush() = 0;
  // Removes every key and flushes at once.
  virtual bool clear() = 0;

  // In first-written order; a key removed and written again goes to the end.
  virtual std::vector<std::string> keys() const = 0;
  // Keys written or removed since the last successful flush (a pending clear
  // counts as one).
  virtual size_t pendingWrites() const = 0;

 protected:
  Store() = default;
};

// Every value in memory, with the writes since the last flush kept as pending
// keys. On its own it has nothing to commit to; a store with a backing (the
// SQLite file store) builds on it and commits the pending writes in
// commitPending().
class MemoryStore : public Store {
 public:
  explicit MemoryStore(std::string name) : name_(std::move(name)) {}

  const std::string& name() const override { return name_; }

  bool has(std::string_view key) const override;
  std::optional<StoreValue> get(std::string_view key) const override;
  int64_t getInt(std::string_view key, int64_t fallback = 0) const override;
  double getReal(std::string_view key, double fallback = 0) const override;
  bool getBool(std::string_view key, bool fallback = false) const override;
  std::string getText(std::string_view key, std::string fallback = {}) const override;
  IntList getIntList(std::string_view key) const override;
  TextList getTextList(std::string_view key) const override;

  void set(std::string_view key, StoreValue v) override;
  void remove(std::string_view key) override;
  bool flush() override;
  bool clear() override;

  std::vector<std::string> keys() const override;
  size_t pendingWrites() const override;

 protected:
  struct Entry {
    StoreValue value;
    int64_t seq;  // position in first-written order
  };

  // Commits the pending writes (a pending clear first, then each pending key:
  // written if entry() has it, else removed). Returning false keeps them all
  // pending. In memory alone there is nothing to commit.
  virtual bool commitPending() { return true; }

  const Entry* entry(std::string_view key) const;
  const std::set<std::string, std::less<>>& pendingKeys() const { return dirty_; }
  bool clearPending() const { return pendingClear_; }
  // A value read back from the backing: held, not pending.
  void loaded(std::string key, StoreValue value, int64_t seq);
  // New keys take positions from `next` on.
  void numberNewKeysFrom(int64_t next) { nextSeq_ = next; }
  // Drops every value and pending write: the store is as new.
  void forgetAll();

 private:
  const StoreValue* valueAt(std::string_view key) const;

  std::string name_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::set<std::string, std::less<>> dirty_;  // keys to write or delete at the next flush
  bool pendingClear_ = false;
  int64_t nextSeq_ = 1;
};

// Where the game's save stores come from; the front end hands one to the game
// (GameEnv::stores).
class StoreOpener {
 public:
  virtual ~StoreOpener() = default;
  // The store `name`, or nullptr (with a trace line) when none can be had;
  // the game then keeps that store in memory for the run.
  virtual std::unique_ptr<Store> open(const std::string& name, Diagnostics* trace) = 0;
};

// Stores that keep nothing after the process (headless runs).
class MemoryStoreOpener final : public StoreOpener {
 public:
  std::unique_ptr<Store> open(const std::string& name, Diagnostics*) override {
    return Store::inMemory(name);
  }
};

}  // namespace velk
