// The save store on disk: one SQLite file per store, "<name>.db" in a folder
// (the user data directory on the desktop, /data in the browser, where the
// page keeps the folder's files in IndexedDB).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/store.h"

namespace velk {

class SqliteStore final : public MemoryStore {
 public:
  // Opens (creating the directory and file as needed) the store "<name>.db" in
  // dir. A file that is not a readable store of ours is moved aside (renamed to
  // "<name>.db.corrupt-<YYYYmmdd-HHMMSS>[-n]", never deleted) and the store
  // starts empty, with a trace line naming both paths. Returns nullptr, with a
  // trace line, only if no store can be had at all (the directory cannot be
  // written, the name is not a plain file name, or the file is locked by
  // another running game); callers then run on Store::inMemory().
  static std::unique_ptr<SqliteStore> open(const std::filesystem::path& dir, const std::string& name,
                                           Diagnostics* trace = nullptr);
  ~SqliteStore() override;  // unflushed writes are dropped, as after a crash

 private:
  struct Db;

  SqliteStore(std::string name, Diagnostics* trace);
  // Every pending write in one transaction.
  bool commitPending() override;
  bool load();
  void traceLine(std::string_view line) const;

  Diagnostics* trace_ = nullptr;
  std::unique_ptr<Db> db_;
};

// The stores as SQLite files in one folder.
class SqliteStoreOpener final : public StoreOpener {
 public:
  explicit SqliteStoreOpener(std::filesystem::path dir) : dir_(std::move(dir)) {}
  std::unique_ptr<Store> open(const std::string& name, Diagnostics* trace) override {
    return SqliteStore::open(dir_, name, trace);
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace velk
