// What every kind of save store promises alike, in memory and in a SQLite
// file: reads see writes at once, what counts as a pending write, the order
// of the keys, save and clear. The file store is then reopened: what its
// flush committed is what it showed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "runtime/diagnostics.h"
#include "runtime/sqlite_store.h"
#include "runtime/store.h"

namespace velk {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using Contents = std::vector<std::pair<std::string, StoreValue>>;

// Every key in keys() order with its value; reals compare bit for bit.
bool sameContents(const Contents& a, const Contents& b) {
  // The loop indexes b by the size of a, so the sizes must agree first.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].first != b[i].first || a[i].second.index() != b[i].second.index()) return false;
    if (auto* x = std::get_if<double>(&a[i].second)) {
      // The types were compared above, so this get cannot throw. With == instead of the byte
      // comparison, -0.0 would pass for 0.0 and a NaN would differ from itself.
      double y = std::get<double>(b[i].second);
      if (std::memcmp(x, &y, sizeof y) != 0) return false;
    } else if (a[i].second != b[i].second) {
      return false;
    }
  }
  return true;
}

// Also checks that keys(), get() and has() agree. A listed key without a value is reported and
// left out, so the comparison with the expected contents fails as well.
Contents contentsOf(const Store& s) {
  Contents out;
  for (auto& k : s.keys()) {
    auto v = s.get(k);
    EXPECT_TRUE(v.has_value()) << "keys() lists \"" << k << "\" but get() has nothing";
    EXPECT_TRUE(s.has(k)) << k;
    if (v) out.emplace_back(k, *v);
  }
  return out;
}

// Shows each key with the index of its value's type, not the value, which is enough to spot a
// wrong order or type.
std::string describe(const Contents& c) {
  std::string out = "[";
  for (auto& [k, v] : c) out += " \"" + k + "\"#" + std::to_string(v.index());
  return out + " ]";
}

enum class Kind { Memory, Sqlite };

class StoreKinds : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::path(::testing::TempDir()) / "velk-kinds-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs a mutable string, and dir_
    // is taken from it only afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    diag_.setSink([this](std::string_view l) { traces_ += std::string(l) + "\n"; });
  }
  void TearDown() override {
    // Taking the error code keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // A fresh store of this kind.
  std::unique_ptr<Store> fresh(const std::string& caseName) {
    if (GetParam() == Kind::Memory) return Store::inMemory("save");
    std::error_code ec;
    // The cases share one directory, so the file of the case before is removed to start empty.
    fs::remove(dir_ / "save.db", ec);
    auto s = SqliteStore::open(dir_, "save", &diag_);
    EXPECT_NE(s, nullptr) << caseName << "\n" << traces_;
    return s;
  }
  // What a later run finds: the file store read back, or the same store in
  // memory.
  std::unique_ptr<Store> later(std::unique_ptr<Store> s) {
    if (GetParam() == Kind::Memory) return s;
    // The first store is closed before the second opens, so what the second shows must have come
    // from the file.
    s.reset();
    return SqliteStore::open(dir_, "save", &diag_);
  }

  fs::path dir_;
  Diagnostics diag_;
  std::string traces_;
};

// pending is the count expected right after act, before the test flushes.
struct Case {
  const char* what;
  std::function<void(Store&)> act;
  Contents shown;  // in keys() order
  size_t pending;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"every type is read back at once",
       [](Store& s) {
         s.set("int", int64_t{-7});
         s.set("real", -0.0);
         s.set("bool", false);
         s.set("text", "七"s);
         // The smallest 64-bit integer would not survive a detour through a narrower type or a
         // double.
         s.set("ints", IntList{std::numeric_limits<int64_t>::min(), 0, 5});
         s.set("texts", TextList{"", "a"});
         s.set("empty ints", IntList{});
       },
       {{"int", int64_t{-7}},
        {"real", -0.0},
        {"bool", false},
        {"text", "七"s},
        {"ints", IntList{std::numeric_limits<int64_t>::min(), 0, 5}},
        {"texts", TextList{"", "a"}},
        {"empty ints", IntList{}}},
       7},
      {"the same key written twice is one pending write and keeps its place",
       [](Store& s) {
         s.set("a", int64_t{1});
         s.set("b", int64_t{2});
         s.set("a", "three"s);
       },
       {{"a", "three"s}, {"b", int64_t{2}}},
       2},
      {"a key removed and written again goes to the end",
       [](Store& s) {
         s.set("a", int64_t{1});
         s.set("b", int64_t{2});
         s.flush();
         // The key was already flushed, so this remove and the set after it are a single pending
         // write for a, while its old place before b is lost.
         s.remove("a");
         s.set("a", int64_t{3});
       },
       {{"b", int64_t{2}}, {"a", int64_t{3}}},
       1},
      {"an unflushed write removed again is gone, and still pending",
       [](Store& s) {
         s.set("a", int64_t{1});
         s.remove("a");
         // Removing a key that was never there still counts: a and this key make two pending
         // writes with nothing to show.
         s.remove("never written");
       },
       {},
       2},
      {"a flushed key removed is gone",
       [](Store& s) {
         // save has already committed a, so the two pending writes are b and the removal of a.
         s.save("a", int64_t{1});
         s.set("b", true);
         s.remove("a");
       },
       {{"b", true}},
       2},
      {"save commits every pending write",
       [](Store& s) {
         s.set("a", int64_t{1});
         // A pending removal is committed by the next save just like a pending set.
         s.remove("gone");
         s.save("c", 2.5);
       },
       {{"a", int64_t{1}}, {"c", 2.5}},
       0},
      {"clear removes everything, flushed or not, and commits",
       [](Store& s) {
         s.save("a", int64_t{1});
         s.set("b", int64_t{2});
         EXPECT_TRUE(s.clear());
       },
       {},
       0},
      {"keys written after a clear come in their own order",
       [](Store& s) {
         s.set("a", int64_t{1});
         s.set("b", int64_t{2});
         // clear forgets the order along with the values; otherwise a would come back ahead of b.
         s.clear();
         s.set("b", int64_t{3});
         s.set("a", int64_t{4});
       },
       {{"b", int64_t{3}}, {"a", int64_t{4}}},
       2},
      {"keys that are not plain words",
       [](Store& s) {
         s.set("", int64_t{1});
         // The s suffix keeps all three characters. A store that took keys as C strings would cut
         // this one to "a".
         s.set("a\0b"s, int64_t{2});
         s.set("'; DROP TABLE entries; --", int64_t{3});
         s.set(std::string(4096, 'k'), int64_t{4});
       },
       {{"", int64_t{1}},
        {"a\0b"s, int64_t{2}},
        {"'; DROP TABLE entries; --", int64_t{3}},
        {std::string(4096, 'k'), int64_t{4}}},
       4},
  };
  return all;
}

// Each case is compared three times: straight after its writes, after a flush, and as a later run
// would find it. All three must show the same contents in the same order.
TEST_P(StoreKinds, KeepTheSameContract) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    auto s = fresh(c.what);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name(), "save");
    c.act(*s);
    EXPECT_TRUE(sameContents(contentsOf(*s), c.shown)) << describe(contentsOf(*s));
    EXPECT_EQ(s->pendingWrites(), c.pending);
    EXPECT_FALSE(s->has("absent"));
    EXPECT_FALSE(s->get("absent").has_value());

    ASSERT_TRUE(s->flush()) << traces_;
    EXPECT_EQ(s->pendingWrites(), 0u);
    EXPECT_TRUE(sameContents(contentsOf(*s), c.shown)) << "changed by the flush";

    s = later(std::move(s));
    ASSERT_NE(s, nullptr) << traces_;
    EXPECT_TRUE(sameContents(contentsOf(*s), c.shown)) << "read back: " << describe(contentsOf(*s));
    EXPECT_EQ(s->pendingWrites(), 0u);
    // A new key goes after every key there is.
    s->set("newest", int64_t{9});
    ASSERT_FALSE(s->keys().empty());
    EXPECT_EQ(s->keys().back(), "newest");
  }
  // Nothing in any of the cases may cause a diagnostic message, not even the odd keys.
  EXPECT_EQ(traces_, "");
}

TEST_P(StoreKinds, TypedReadersGiveTheValueOrTheFallback) {
  auto s = fresh("readers");
  ASSERT_NE(s, nullptr);
  const Contents stored = {{"int", int64_t{3}},      {"real", 2.5},
                           {"bool", true},           {"text", "7"s},
                           {"ints", IntList{1, 2}},  {"texts", TextList{"x"}}};
  for (auto& [k, v] : stored) s->set(k, v);
  for (const char* key : {"int", "real", "bool", "text", "ints", "texts", "missing"}) {
    std::string k = key;
    SCOPED_TRACE(k);
    EXPECT_EQ(s->getInt(k, -9), k == "int" ? 3 : -9);
    // Only a whole number is converted, 3 to 3.0. The boolean and the text "7" are not turned into
    // numbers and give the fallback.
    EXPECT_EQ(s->getReal(k, -9), k == "int" ? 3.0 : k == "real" ? 2.5 : -9);
    EXPECT_EQ(s->getBool(k, false), k == "bool");
    EXPECT_EQ(s->getText(k, "none"), k == "text" ? "7" : "none");
    EXPECT_EQ(s->getIntList(k), (k == "ints" ? IntList{1, 2} : IntList{}));
    EXPECT_EQ(s->getTextList(k), (k == "texts" ? TextList{"x"} : TextList{}));
  }
}

INSTANTIATE_TEST_SUITE_P(InMemoryAndInAFile, StoreKinds, ::testing::Values(Kind::Memory, Kind::Sqlite),
                         [](const auto& info) { return info.param == Kind::Memory ? "Memory" : "Sqlite"; });

// The openers a front end hands the game.
TEST(StoreOpeners, OpenTheirKindOfStore) {
  std::string tmpl = (fs::path(::testing::TempDir()) / "velk-openers-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  // This directory does not exist yet, so the opener has to create it.
  const fs::path dir = fs::path(tmpl) / "made by the opener";
  {
    MemoryStoreOpener memory;
    auto m = memory.open("iroiro", nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name(), "iroiro");
    m->save("k", int64_t{1});

    SqliteStoreOpener files(dir);
    auto f = files.open("iroiro", nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->name(), "iroiro");
    f->save("k", int64_t{2});
    f.reset();
    // The memory store of the same name holds 1, so reading 2 shows that the value came from the
    // file.
    EXPECT_EQ(files.open("iroiro", nullptr)->getInt("k"), 2);
    // A name with a slash would lead to another directory, so it is refused with null.
    EXPECT_EQ(files.open("not/a/name", nullptr), nullptr);
  }
  EXPECT_TRUE(fs::exists(dir / "iroiro.db"));
  std::error_code ec;
  fs::remove_all(tmpl, ec);
}

}  // namespace
}  // namespace velk
