/*
 * Keeps a store's typed values in a map sorted by key and records in `dirty_` which keys changed
 * since the last commit. Reads use the map alone, so they see a set() or remove() at once. flush()
 * hands the pending work to commitPending() and forgets it only on success; values read back
 * through loaded() are not pending. The data directory lookup stands apart and depends on the
 * environment.
 */
#include "runtime/store.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace fs = std::filesystem;

namespace velk {

fs::path defaultDataDir() {
  if (const char* v = std::getenv("VELK_DATA_DIR"); v && *v) return fs::path(v);
  // The XDG rules ignore an empty or relative XDG_DATA_HOME.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return fs::path(x) / "velk";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // With HOME unset or empty, the user's password entry supplies the home directory.
    if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  if (home && *home) return fs::path(home) / ".local" / "share" / "velk";
  // Without any home the path is relative to the working directory.
  return fs::path("velk-data");
}

std::unique_ptr<Store> Store::inMemory(const std::string& name) {
  return std::make_unique<MemoryStore>(name);
}

// The pointer leads into the map: it stays good while other keys come and go, until this key is
// erased or the map is cleared.
const MemoryStore::Entry* MemoryStore::entry(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

// nextSeq_ is not moved here; numberNewKeysFrom() must set it past the loaded positions, or new
// keys would sort among the old ones.
void MemoryStore::loaded(std::string key, StoreValue value, int64_t seq) {
  entries_.insert_or_assign(std::move(key), Entry{std::move(value), seq});
}

void MemoryStore::forgetAll() {
  entries_.clear();
  dirty_.clear();
  pendingClear_ = false;
  nextSeq_ = 1;
}

bool MemoryStore::has(std::string_view key) const { return entry(key) != nullptr; }

namespace {
template <class T>
const T* as(const StoreValue* v) {
  return v ? std::get_if<T>(v) : nullptr;
}
}  // namespace

const StoreValue* MemoryStore::valueAt(std::string_view key) const {
  const Entry* e = entry(key);
  return e ? &e->value : nullptr;
}

std::optional<StoreValue> MemoryStore::get(std::string_view key) const {
  const StoreValue* v = valueAt(key);
  if (!v) return std::nullopt;
  return *v;
}

int64_t MemoryStore::getInt(std::string_view key, int64_t fallback) const {
  auto* v = as<int64_t>(valueAt(key));
  return v ? *v : fallback;
}

double MemoryStore::getReal(std::string_view key, double fallback) const {
  const StoreValue* value = valueAt(key);
  if (auto* v = as<double>(value)) return *v;
  if (auto* v = as<int64_t>(value)) return static_cast<double>(*v);
  return fallback;
}

bool MemoryStore::getBool(std::string_view key, bool fallback) const {
  auto* v = as<bool>(valueAt(key));
  return v ? *v : fallback;
}

std::string MemoryStore::getText(std::string_view key, std::string fallback) const {
  auto* v = as<std::string>(valueAt(key));
  return v ? *v : fallback;
}

IntList MemoryStore::getIntList(std::string_view key) const {
  auto* v = as<IntList>(valueAt(key));
  return v ? *v : IntList{};
}

TextList MemoryStore::getTextList(std::string_view key) const {
  auto* v = as<TextList>(valueAt(key));
  return v ? *v : TextList{};
}

// Overwriting keeps the key's seq, and so its place in keys(); only a new key takes the next
// number.
void MemoryStore::set(std::string_view key, StoreValue v) {
  auto it = entries_.find(key);
  if (it != entries_.end())
    it->second.value = std::move(v);
  else
    entries_.emplace(std::string(key), Entry{std::move(v), nextSeq_++});
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void MemoryStore::remove(std::string_view key) {
  auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
  // Marked even when the key was not held, so the backing is still told to delete it.
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

bool MemoryStore::flush() {
  if (dirty_.empty() && !pendingClear_) return true;
  if (!commitPending()) return false;
  dirty_.clear();
  pendingClear_ = false;
  return true;
}

// The clear supersedes earlier pending keys. If the commit fails, pendingClear_ stays set and the
// next flush() tries again.
bool MemoryStore::clear() {
  entries_.clear();
  dirty_.clear();
  pendingClear_ = true;
  return flush();
}

std::vector<std::string> MemoryStore::keys() const {
  // The map runs in key order, so pointers to its entries are sorted by seq without copying
  // values. Writing b, a, then removing and rewriting b gives a, b.
  std::vector<const std::pair<const std::string, Entry>*> order;
  order.reserve(entries_.size());
  for (auto& e : entries_) order.push_back(&e);
  std::sort(order.begin(), order.end(),
            [](auto* a, auto* b) { return a->second.seq < b->second.seq; });
  std::vector<std::string> out;
  out.reserve(order.size());
  for (auto* e : order) out.push_back(e->first);
  return out;
}

size_t MemoryStore::pendingWrites() const { return dirty_.size() + (pendingClear_ ? 1 : 0); }

}  // namespace velk
