// The save store: typed values through reopen, flush semantics, crash safety,
// damaged files moved aside, hostile keys.
#include "runtime/store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>

#include "runtime/diagnostics.h"

namespace velk {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Gives the file's bytes unchanged, or an empty string if it cannot be opened.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream closes on return, so a caller can open the file straight
// away and find the bytes there.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Same alternative and same contents; reals compare bit for bit, so -0.0 and
// NaN count too.
bool sameValue(const StoreValue& a, const StoreValue& b) {
  if (a.index() != b.index()) return false;
  if (auto* x = std::get_if<double>(&a)) {
    // Both hold the same alternative by now, so this get cannot throw.
    double y = std::get<double>(b);
    return std::memcmp(x, &y, sizeof y) == 0;
  }
  return a == b;
}

std::string describe(const StoreValue& v) {
  return std::visit(
      [](auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        // The type is picked at compile time; the last branch takes the two list types, for which
        // the length is enough in a failure message.
        if constexpr (std::is_same_v<T, std::string>) return "text \"" + x + "\"";
        else if constexpr (std::is_same_v<T, bool>) return x ? "true" : "false";
        else if constexpr (std::is_same_v<T, int64_t>) return "int " + std::to_string(x);
        else if constexpr (std::is_same_v<T, double>) return "real " + std::to_string(x);
        else return "list of " + std::to_string(x.size());
      },
      v);
}

// A second connection to a store file, for damaging it or looking inside.
struct RawDb {
  sqlite3* db = nullptr;
  // A failed open is not reported here; it shows up in the first exec or count. The destructor
  // closes the handle either way.
  explicit RawDb(const fs::path& p) { sqlite3_open(p.c_str(), &db); }
  ~RawDb() { sqlite3_close(db); }
  // Runs several statements separated by semicolons and stops at the first that fails. A lock held
  // by another connection also gives false.
  bool exec(const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  int64_t count(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    int64_t n = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
  }
};

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::path(::testing::TempDir()) / "velk-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // Each message is kept as its own element, so the tests can check how many there were as well
    // as their text.
    diag_.setSink([this](std::string_view line) { lines_.emplace_back(line); });
  }
  void TearDown() override {
    std::error_code ec;
    // A test below takes write permission away, and without it the files inside could not be
    // removed.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  std::unique_ptr<Store> open(const std::string& name = "save") {
    return Store::open(dir_, name, &diag_);
  }
  fs::path file(const std::string& name = "save") const { return dir_ / (name + ".db"); }
  // Matches any part of the name, so a search for the moved files also finds a log moved along
  // with one.
  std::vector<fs::path> filesNamed(const std::string& part) const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path());
    return out;
  }
  std::vector<fs::path> movedAside() const { return filesNamed(".corrupt-"); }
  std::string traces() const {
    std::string all;
    for (auto& l : lines_) all += l + "\n";
    return all;
  }

  fs::path dir_;
  Diagnostics diag_;
  std::vector<std::string> lines_;
};

// ---------------------------------------------------------------- values

struct Case {
  const char* key;
  StoreValue value;
};

IntList hundredNumbers() {
  IntList l;
  // Signs alternate and sizes grow: 0, -1000003, 4000012 and so on to -9409028227 for i = 97,
  // which no longer fits 32 bits. With the two limits this makes 100 entries.
  for (int64_t i = 0; i < 98; ++i) l.push_back(i * i * (i % 2 ? -1 : 1) * 1000003);
  l.push_back(std::numeric_limits<int64_t>::min());
  l.push_back(std::numeric_limits<int64_t>::max());
  return l;
}

const std::vector<Case>& valueCases() {
  // The first four look alike, as do the empty text, the empty lists and the list of one empty
  // text. Each has to come back as its own type and length, not as a similar one.
  static const std::vector<Case> cases = {
      {"int zero", int64_t{0}},
      {"real zero", 0.0},
      {"false", false},
      {"text zero", std::string("0")},
      {"int negative", int64_t{-1}},
      {"int max", std::numeric_limits<int64_t>::max()},
      {"int min", std::numeric_limits<int64_t>::min()},
      {"real negative zero", -0.0},
      {"real", 0.1},
      {"real huge", 1e308},
      {"real infinite", -std::numeric_limits<double>::infinity()},
      {"real nan", std::numeric_limits<double>::quiet_NaN()},
      {"true", true},
      {"text empty", std::string()},
      {"text japanese", std::string("ミゾの森で、さかなを釣った！")},
      {"text punctuation", std::string("a,\"b\"\n'c';\\d\te")},
      {"text with nul", std::string("a\0b", 3)},
      {"ints empty", IntList{}},
      {"ints one zero", IntList{0}},
      {"ints hundred", hundredNumbers()},
      {"texts empty", TextList{}},
      {"texts one empty", TextList{""}},
      {"texts two empty", TextList{"", ""}},
      {"texts mixed", TextList{"日本語", "a,b", "\"q\"", "line\nbreak", "\\", "", "4 bytes: 🐟"}},
  };
  return cases;
}

TEST_F(StoreFixture, EveryTypeRoundTripsThroughReopen) {
  {
    auto s = open();
    ASSERT_NE(s, nullptr) << traces();
    for (auto& c : valueCases()) s->set(c.key, c.value);
    // Reads see the writes before any flush.
    for (auto& c : valueCases()) {
      auto got = s->get(c.key);
      ASSERT_TRUE(got) << c.key;
      EXPECT_TRUE(sameValue(*got, c.value)) << c.key << ": " << describe(*got);
    }
    // The block ends after this flush and destroys the store, so the second half of the test reads
    // only what reached the file.
    ASSERT_TRUE(s->flush()) << traces();
  }
  auto s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(lines_, std::vector<std::string>{});
  // The values are compared one by one below; this count rules out extra keys.
  EXPECT_EQ(s->keys().size(), valueCases().size());
  for (auto& c : valueCases()) {
    auto got = s->get(c.key);
    ASSERT_TRUE(got) << c.key;
    EXPECT_TRUE(sameValue(*got, c.value)) << c.key << ": " << describe(*got);
  }
  EXPECT_FALSE(s->has("missing"));
  EXPECT_FALSE(s->get("missing"));
}

TEST_F(StoreFixture, TypedReadersFallBackOnAMissingKeyOrAnotherType) {
  auto s = open();
  ASSERT_NE(s, nullptr);
  s->set("int", int64_t{3});
  s->set("real", 2.5);
  s->set("bool", true);
  s->set("text", std::string("7"));
  s->set("ints", IntList{1, 2});
  s->set("texts", TextList{"x"});
  ASSERT_TRUE(s->flush());
  // The new store is opened before the assignment destroys the old one. It sees the values because
  // they are already flushed.
  s = open();

  EXPECT_EQ(s->getInt("int", -9), 3);
  EXPECT_EQ(s->getReal("int", -9), 3.0);  // a whole number reads as a real
  EXPECT_EQ(s->getReal("real", -9), 2.5);
  EXPECT_TRUE(s->getBool("bool", false));
  EXPECT_EQ(s->getText("text", "none"), "7");
  EXPECT_EQ(s->getIntList("ints"), (IntList{1, 2}));
  EXPECT_EQ(s->getTextList("texts"), (TextList{"x"}));

  for (const char* key : {"missing", "int", "real", "bool", "text", "ints", "texts"}) {
    std::string k = key;
    if (k != "int") { EXPECT_EQ(s->getInt(key, -9), -9) << key; }
    // The int key is left out too, since a whole number reads as a real.
    if (k != "int" && k != "real") { EXPECT_EQ(s->getReal(key, -9), -9) << key; }
    // The fallback is true here, so an answer of false could only come from converting a value of
    // another type.
    if (k != "bool") { EXPECT_TRUE(s->getBool(key, true)) << key; }
    if (k != "text") { EXPECT_EQ(s->getText(key, "none"), "none") << key; }
    if (k != "ints") { EXPECT_EQ(s->getIntList(key), IntList{}) << key; }
    if (k != "texts") { EXPECT_EQ(s->getTextList(key), TextList{}) << key; }
  }
}

TEST_F(StoreFixture, OverwritingAKeyChangesItsType) {
  {
    auto s = open();
    s->save("k", int64_t{1});
    s->save("k", std::string("one"));
  }
  auto s = open();
  EXPECT_EQ(s->getText("k"), "one");
  // The new type replaces the old one completely: the integer 1 must not still be readable under
  // k.
  EXPECT_EQ(s->getInt("k", -1), -1);
}

// ---------------------------------------------------------------- flushing

TEST_F(StoreFixture, UnflushedWritesAreLostAndTheNextSaveCommitsThemAll) {
  {
    auto s = open();
    s->set("a", int64_t{1});
    EXPECT_EQ(s->pendingWrites(), 1u);
  }  // destroyed without a flush
  {
    auto s = open();
    EXPECT_FALSE(s->has("a"));
    s->set("a", int64_t{1});
    s->set("b", std::string("two"));
    s->set("a", int64_t{11});  // the same key twice is one pending write
    EXPECT_EQ(s->pendingWrites(), 2u);
    s->save("c", true);
    // a and b were pending and c came with the save; one commit takes all three.
    EXPECT_EQ(s->pendingWrites(), 0u);
  }
  {
    auto s = open();
    EXPECT_EQ(s->getInt("a"), 11);
    EXPECT_EQ(s->getText("b"), "two");
    EXPECT_TRUE(s->getBool("c"));
    s->remove("a");  // unflushed, like set
    EXPECT_FALSE(s->has("a"));
  }
  {
    auto s = open();
    // The removal in the block above was never flushed, so the file still has a.
    EXPECT_TRUE(s->has("a"));
    s->remove("a");
    EXPECT_TRUE(s->flush());
  }
  auto s = open();
  EXPECT_FALSE(s->has("a"));
  EXPECT_EQ(s->keys(), (std::vector<std::string>{"b", "c"}));
}

TEST_F(StoreFixture, AFailedFlushKeepsTheWritesPendingUntilTheNextOne) {
  auto s = open();
  ASSERT_NE(s, nullptr);
  s->save("kept", int64_t{1});
  s->set("a", int64_t{2});
  s->remove("kept");
  {
    // Another writer holds the file.
    RawDb other(file());
    // BEGIN IMMEDIATE takes SQLite's write lock without changing anything, so the store's own
    // write cannot go ahead while this transaction is open.
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    EXPECT_FALSE(s->flush());
    // Both the set of a and the removal of kept stay pending, and reads go on showing them as if
    // written.
    EXPECT_EQ(s->pendingWrites(), 2u);
    EXPECT_EQ(s->getInt("a"), 2);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_THAT(lines_[0], HasSubstr("flush failed"));
    s->save("b", int64_t{3});  // fails too, and keeps its write
    EXPECT_EQ(s->pendingWrites(), 3u);
    ASSERT_TRUE(other.exec("ROLLBACK"));
  }
  // No write is repeated by the test: the same store retries everything it kept, once the other
  // connection has let go.
  EXPECT_TRUE(s->flush());
  EXPECT_EQ(s->pendingWrites(), 0u);
  s = open();
  // Exactly what the three pending writes ask for: a and b are there, and kept is removed.
  EXPECT_EQ(s->keys(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(StoreFixture, ClearRemovesEverythingDurably) {
  {
    auto s = open();
    s->save("a", int64_t{1});
    s->save("b", TextList{"x"});
    // clear has to drop this write too; if it stayed pending, the next save would bring it back.
    s->set("unflushed", int64_t{3});
    EXPECT_TRUE(s->clear());
    EXPECT_EQ(s->keys(), std::vector<std::string>{});
    EXPECT_FALSE(s->has("unflushed"));
    EXPECT_EQ(s->pendingWrites(), 0u);
  }
  {
    auto s = open();
    EXPECT_EQ(s->keys(), std::vector<std::string>{});
    s->save("after", int64_t{4});
  }
  auto s = open();
  EXPECT_EQ(s->keys(), std::vector<std::string>{"after"});
  // Looks at the table itself, past the store: the rows of a and b are really deleted and not
  // merely left out of keys().
  EXPECT_EQ(RawDb(file()).count("SELECT count(*) FROM entries"), 1);
}

TEST_F(StoreFixture, KeysComeInFirstWrittenOrder) {
  {
    auto s = open();
    s->set("b", int64_t{1});
    s->set("a", int64_t{1});
    s->set("c", int64_t{1});
    s->set("a", int64_t{2});  // an overwrite keeps its place
    s->remove("b");
    s->set("b", int64_t{3});  // written again after a remove: goes last
    // b, a, c were written first; the remove takes b out and its new write puts it after c.
    EXPECT_EQ(s->keys(), (std::vector<std::string>{"a", "c", "b"}));
    ASSERT_TRUE(s->flush());
  }
  {
    auto s = open();
    EXPECT_EQ(s->keys(), (std::vector<std::string>{"a", "c", "b"}));
    // An overwrite keeps its place across a reopen as well, so c stays before b while the new key
    // d goes to the end.
    s->save("c", int64_t{9});
    s->save("d", int64_t{1});
  }
  auto s = open();
  EXPECT_EQ(s->keys(), (std::vector<std::string>{"a", "c", "b", "d"}));
}

TEST_F(StoreFixture, HostileKeysAreStoredAsPlainData) {
  const std::vector<std::string> keys = {
      "it's",  "a;b", "'; DROP TABLE entries; --", "", "\"quoted\"", "line\nbreak",
      "%_*?",  "キー", "x' OR '1'='1",
  };
  {
    auto s = open();
    // Each key's value is its position in the list, so two keys mixed up or merged would show in
    // the values as well as in the order.
    for (size_t i = 0; i < keys.size(); ++i) s->set(keys[i], static_cast<int64_t>(i));
    ASSERT_TRUE(s->flush());
  }
  auto s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->keys(), keys);
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(s->getInt(keys[i], -1), int64_t(i)) << keys[i];
  EXPECT_TRUE(s->has(""));
  EXPECT_FALSE(s->has("a"));  // "%_*?" is not a pattern
  // The table is still there with one row for each of the nine keys, so no key was run as a
  // statement.
  EXPECT_EQ(RawDb(file()).count("SELECT count(*) FROM entries"), int64_t(keys.size()));
}

TEST(StoreInMemory, HoldsValuesAndAlwaysFlushes) {
  auto s = Store::inMemory("save");
  EXPECT_EQ(s->name(), "save");
  s->set("a", int64_t{1});
  s->save("b", 2.0);
  // The save of b also takes a, set before it, just as in a file store.
  EXPECT_EQ(s->pendingWrites(), 0u);
  EXPECT_EQ(s->getInt("a"), 1);
  EXPECT_EQ(s->keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(s->clear());
  EXPECT_FALSE(s->has("a"));
}

// ---------------------------------------------------------------- crash

bool readFull(int fd, void* buf, size_t n) {
  // A read from a pipe may return fewer bytes than asked, so this repeats until all n are in. A
  // signal only causes another try; an error or the end of the pipe gives false.
  auto* p = static_cast<char*>(buf);
  while (n > 0) {
    ssize_t r = read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

constexpr int64_t kListSize = 3000;  // several pages per commit

IntList listFor(int64_t n) {
  IntList l(kListSize);
  // The ranges of different n do not overlap: n = 1 gives 3000 to 5999 and n = 2 gives 6000 to
  // 8999. A list left from another commit can therefore not pass for the right one.
  for (int64_t i = 0; i < kListSize; ++i) l[i] = n * kListSize + i;
  return l;
}

// A child process saves n = 1, 2, ... (each with a large list written in the
// same flush) and reports each n once save() has returned; the parent kills it
// with SIGKILL after a varying number of reports, so the kill lands at
// different points of a flush or a checkpoint.
TEST_F(StoreFixture, AFlushedValueSurvivesAKillAtAnyMoment) {
  // Each entry is one round of fork, kill and reopen on the same file, so later rounds also work
  // on a file that has been through earlier kills.
  const int reportsBeforeKill[] = {1, 2, 5, 13, 1, 34, 3, 89, 8, 21, 1, 55};
  int64_t lastReported = 0;
  for (int reports : reportsBeforeKill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      // The child opens its own store after the fork, because an SQLite connection must not be
      // carried into a child process. The parent's store from the round before is destroyed by
      // then.
      auto s = Store::open(dir_, "crash");
      if (!s) _exit(2);
      // Goes on from the stored number, so n keeps growing over the rounds.
      int64_t start = s->getInt("n") + 1;
      for (int64_t n = start; n < start + 100000; ++n) {
        s->set("list", listFor(n));
        s->set("label", std::string("n=") + std::to_string(n));
        // Only this call flushes, so the list, the label and n belong to one commit.
        s->save("n", n);
        // A failed save leaves its writes pending. The child then stops with a status of its own,
        // which the parent prints, and does not report n.
        if (s->pendingWrites() != 0) _exit(3);
        // Written only after the commit, so every number the parent reads was already stored.
        // _exit leaves without running the exit handlers and destructors inherited from the test
        // process.
        if (write(fds[1], &n, sizeof n) != sizeof n) _exit(0);
      }
      _exit(0);
    }
    // The parent must close its copy of the writing end, or the read below would wait for ever if
    // the child stopped early.
    close(fds[1]);
    int got = 0;
    int64_t n = 0;
    while (got < reports && readFull(fds[0], &n, sizeof n)) {
      lastReported = n;
      ++got;
    }
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting ensures that the child is gone, and its file locks with it, before the store is
    // opened here.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(fds[0]);
    ASSERT_EQ(got, reports) << "the child stopped early, status " << status;
    // The child must have died by the signal; had it ended by itself, the round would not have
    // tested a kill.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto s = open("crash");
    ASSERT_NE(s, nullptr) << traces();
    EXPECT_EQ(lines_, std::vector<std::string>{});
    int64_t stored = s->getInt("n", -1);
    // Greater is allowed: the child may commit further numbers between the last report read and
    // the kill.
    EXPECT_GE(stored, lastReported);
    // The list and the label must match the stored n exactly. A flush cut in half would leave them
    // from different commits.
    EXPECT_EQ(s->getIntList("list"), listFor(stored));
    EXPECT_EQ(s->getText("label"), "n=" + std::to_string(stored));
    // The next round may not fall behind this value, even if it was never reported.
    lastReported = stored;
  }
  EXPECT_EQ(movedAside(), std::vector<fs::path>{});
  // No working copy may be left behind either, whatever state the kills left the files in.
  EXPECT_EQ(filesNamed(".as-found"), std::vector<fs::path>{});
}

// ---------------------------------------------------------------- damaged files

void fillStore(Store& s) {
  // Each list is 20 copies of i. Together the 300 rows fill well over one page, which the damages
  // below depend on.
  for (int64_t i = 0; i < 300; ++i) s.set("key" + std::to_string(i), IntList(20, i));
  s.set("name", std::string("ミゾ"));
}

std::string randomBytes(size_t n, unsigned seed) {
  // The standard fixes the output of mt19937 for a given seed, so the same bytes can be made again
  // later for a comparison.
  std::mt19937 gen(seed);
  std::string out(n, '\0');
  for (auto& c : out) c = static_cast<char>(gen() & 0xff);
  return out;
}

struct Damage {
  const char* what;
  // A plain function pointer, so the lambdas below cannot capture anything; all they know is the
  // path.
  void (*apply)(const fs::path& file);
};

const Damage kDamages[] = {
    {"random bytes over the whole file",
     [](const fs::path& f) { writeBytes(f, randomBytes(fs::file_size(f), 1)); }},
    {"random bytes over the pages after the header",
     [](const fs::path& f) {
       std::string b = readBytes(f);
       // The first 4096 bytes stay, SQLite's header among them, so the file still looks like a
       // database at the start. The file must be longer than that, or the unsigned subtraction
       // would wrap.
       std::string noise = randomBytes(b.size() - 4096, 2);
       b.replace(4096, noise.size(), noise);
       writeBytes(f, b);
     }},
    {"random bytes over the key index only",  // loading the rows never reads it
     [](const fs::path& f) {
       std::vector<int64_t> pages;
       int64_t pageSize = 0;
       {
         RawDb db(f);
         // The page size is asked for rather than assumed, since the offsets below depend on it.
         pageSize = db.count("PRAGMA page_size");
         // dbstat lists which pages belong to which table or index; it exists only if SQLite was
         // built with it. The index named here is the one SQLite makes by itself to keep the keys
         // unique.
         sqlite3_stmt* st = nullptr;
         sqlite3_prepare_v2(db.db,
                            "SELECT pageno FROM dbstat WHERE name = 'sqlite_autoindex_entries_1'",
                            -1, &st, nullptr);
         while (st && sqlite3_step(st) == SQLITE_ROW) pages.push_back(sqlite3_column_int64(st, 0));
         sqlite3_finalize(st);
       }
       // With no page found the file would stay whole and the case would test nothing, so it fails
       // here.
       ASSERT_FALSE(pages.empty());
       std::string b = readBytes(f);
       // SQLite counts pages from 1, so with pages of 4096 bytes page 3 starts at 8192.
       for (int64_t p : pages)
         b.replace((p - 1) * pageSize, pageSize, randomBytes(pageSize, unsigned(p)));
       writeBytes(f, b);
     }},
    {"truncated to half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
    {"a few bytes of text", [](const fs::path& f) { writeBytes(f, "not a save\n"); }},
    {"another program's database",
     [](const fs::path& f) {
       // The file is made anew as a valid SQLite database, so here it is the contents that must be
       // recognised as foreign, not any damage.
       fs::remove(f);
       RawDb db(f);
       db.exec("CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1);");
     }},
    {"our marks on a table of another layout",
     [](const fs::path& f) {
       // Dropping a table leaves header settings such as user_version in place, so only the
       // columns of the new table give this file away.
       RawDb db(f);
       db.exec("DROP TABLE entries; CREATE TABLE entries(key TEXT PRIMARY KEY, value);");
     }},
    {"a store format this game does not know",
     [](const fs::path& f) { RawDb(f).exec("PRAGMA user_version = 99"); }},
};

// GoogleTest finds this function by its name and uses it in messages; otherwise it would print the
// raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

class StoreDamaged : public StoreFixture, public ::testing::WithParamInterface<Damage> {};

TEST_P(StoreDamaged, IsMovedAsideWithItsBytesAndTheStoreStartsEmpty) {
  {
    auto s = open();
    ASSERT_NE(s, nullptr);
    fillStore(*s);
    ASSERT_TRUE(s->flush());
  }
  GetParam().apply(file());
  // With no log beside it, the main file is all there is, and the bytes read next are everything
  // that has to be preserved.
  ASSERT_FALSE(fs::exists(dir_ / "save.db-wal"));
  // Read after the damage and before the open, since the moved file is compared with the damaged
  // state and not with the healthy one.
  const std::string original = readBytes(file());

  auto s = open();
  ASSERT_NE(s, nullptr) << traces();
  EXPECT_EQ(s->keys(), std::vector<std::string>{});
  auto aside = movedAside();
  // Exactly one file is moved and exactly one message is given, naming both the old path and the
  // new one so that a user can find the file.
  ASSERT_EQ(aside.size(), 1u) << traces();
  EXPECT_THAT(aside[0].filename().string(), ::testing::StartsWith("save.db.corrupt-"));
  EXPECT_EQ(readBytes(aside[0]), original);
  ASSERT_EQ(lines_.size(), 1u) << traces();
  EXPECT_THAT(lines_[0], HasSubstr(aside[0].string()));
  EXPECT_THAT(lines_[0], HasSubstr(file().string()));

  // The replacement has to be a working store: it takes a write, reopens without a message and is
  // not itself moved aside.
  s->save("fresh", int64_t{1});
  s.reset();
  lines_.clear();
  s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(lines_, std::vector<std::string>{});
  EXPECT_EQ(s->keys(), std::vector<std::string>{"fresh"});
  EXPECT_EQ(movedAside().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Store, StoreDamaged, ::testing::ValuesIn(kDamages),
                         [](const auto& info) {
                           std::string n;
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "truncated to half" becomes "truncated_to_half". The cast is needed
                           // because isalnum is undefined for negative values.
                           for (const char* c = info.param.what; *c; ++c)
                             n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return n;
                         });

TEST_F(StoreFixture, ASecondDamagedFileGetsItsOwnAsideName) {
  for (int i = 0; i < 2; ++i) {
    writeBytes(file(), "garbage " + std::to_string(i));
    // The store opened here is destroyed at the end of the statement, so the next round can
    // overwrite its file.
    ASSERT_NE(open(), nullptr);
  }
  auto aside = movedAside();
  ASSERT_EQ(aside.size(), 2u);
  std::sort(aside.begin(), aside.end());
  std::vector<std::string> contents = {readBytes(aside[0]), readBytes(aside[1])};
  // The contents are sorted as well, so the test does not depend on which of the two names sorts
  // first.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"garbage 0", "garbage 1"}));
}

// SQLite deletes a log it cannot use while opening the file; the copy taken
// before goes aside with the file.
TEST_F(StoreFixture, ADamagedFilesLogMovesAsideWithIt) {
  writeBytes(file(), randomBytes(8192, 3));
  writeBytes(dir_ / "save.db-wal", randomBytes(5000, 4));
  auto s = open();
  ASSERT_NE(s, nullptr);
  auto aside = movedAside();
  // Directory order is unspecified. After sorting, the main file comes first because its name is
  // the beginning of the log's name.
  std::sort(aside.begin(), aside.end());
  ASSERT_EQ(aside.size(), 2u) << traces();
  EXPECT_EQ(aside[1], fs::path(aside[0].string() + "-wal"));
  EXPECT_EQ(readBytes(aside[0]), randomBytes(8192, 3));
  EXPECT_EQ(readBytes(aside[1]), randomBytes(5000, 4));
}

TEST_F(StoreFixture, AFileInUseByAnotherProgramIsLeftAlone) {
  open()->save("a", int64_t{1});
  RawDb other(file());
  // In WAL mode an exclusive transaction still lets others read. Switching to the DELETE journal
  // first makes the lock keep readers out too.
  ASSERT_TRUE(other.exec("PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE;"));
  // A locked file says nothing about damage, so the answer is null with one message, and the file
  // is not moved.
  EXPECT_EQ(open(), nullptr);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_THAT(lines_[0], HasSubstr("in use"));
  EXPECT_EQ(movedAside(), std::vector<fs::path>{});
  ASSERT_TRUE(other.exec("COMMIT"));
  // Once the lock is gone the same file opens with its value intact.
  EXPECT_EQ(open()->getInt("a"), 1);
}

TEST_F(StoreFixture, AZeroLengthFileIsAnEmptyStoreNotADamagedOne) {
  // SQLite takes an empty file for a new database, so it must not be treated as garbage.
  writeBytes(file(), "");
  {
    auto s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->keys(), std::vector<std::string>{});
    s->save("a", int64_t{1});
  }
  EXPECT_EQ(open()->getInt("a"), 1);
  EXPECT_EQ(lines_, std::vector<std::string>{});
  EXPECT_EQ(movedAside(), std::vector<fs::path>{});
}

TEST_F(StoreFixture, ARowThatDoesNotDecodeIsSkippedAndKeptInTheFile) {
  {
    auto s = open();
    s->set("good", int64_t{1});
    s->set("unknown type", int64_t{2});
    s->set("bad list", IntList{1, 2});
    s->set("bad bool", true);
    s->set("later", std::string("x"));
    ASSERT_TRUE(s->flush());
  }
  {
    RawDb db(file());
    // Three ways for a row not to decode: a type name the store does not use, five bytes where a
    // list of two numbers was, and 7 for a boolean.
    ASSERT_TRUE(db.exec("UPDATE entries SET type = 'colour' WHERE key = 'unknown type';"
                        "UPDATE entries SET value = x'0102030405' WHERE key = 'bad list';"
                        "UPDATE entries SET value = 7 WHERE key = 'bad bool';"));
  }
  auto s = open();
  ASSERT_NE(s, nullptr);
  // The row after the broken ones is still loaded, so a bad row is skipped and does not end the
  // reading.
  EXPECT_EQ(s->keys(), (std::vector<std::string>{"good", "later"}));
  ASSERT_EQ(lines_.size(), 3u) << traces();
  EXPECT_THAT(traces(), HasSubstr("\"unknown type\""));
  EXPECT_THAT(traces(), HasSubstr("\"bad list\""));
  EXPECT_THAT(traces(), HasSubstr("\"bad bool\""));
  EXPECT_EQ(movedAside(), std::vector<fs::path>{});

  // Other writes leave the skipped rows alone; writing the key replaces one.
  s->save("good", int64_t{5});
  // Its row was skipped, so to the store this is a new key. It replaces the row in the file and
  // now comes after later, though it was first written before it.
  s->save("bad bool", false);
  s.reset();
  EXPECT_EQ(RawDb(file()).count("SELECT count(*) FROM entries WHERE type = 'colour'"), 1);
  EXPECT_EQ(RawDb(file()).count("SELECT count(*) FROM entries WHERE key = 'bad list'"), 1);
  lines_.clear();
  s = open();
  EXPECT_EQ(s->keys(), (std::vector<std::string>{"good", "later", "bad bool"}));
  EXPECT_FALSE(s->getBool("bad bool", true));
  // Only the unknown type and the bad list are still reported, since the boolean was replaced by a
  // good row.
  EXPECT_EQ(lines_.size(), 2u) << traces();
}

// ---------------------------------------------------------------- no store at all

TEST_F(StoreFixture, NoStoreWhereNoFileCanBeMade) {
  // A path that leads through a regular file cannot be created, not even by root, so this works
  // where a permission check would not.
  writeBytes(dir_ / "plain-file", "x");
  EXPECT_EQ(Store::open(dir_ / "plain-file" / "sub", "save", &diag_), nullptr);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_THAT(lines_[0], HasSubstr((dir_ / "plain-file" / "sub").string()));

  // An empty name, one with a slash and a parent directory are each refused with one message of
  // their own.
  for (const char* name : {"", "a/b", ".."}) {
    lines_.clear();
    EXPECT_EQ(open(name), nullptr) << name;
    EXPECT_EQ(lines_.size(), 1u) << name;
  }
  EXPECT_EQ(movedAside(), std::vector<fs::path>{});
}

TEST_F(StoreFixture, NoStoreInADirectoryThatCannotBeWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
  // Reading and entering stay allowed, but no file can be created, renamed or removed in the
  // directory.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(open(), nullptr);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_THAT(lines_[0], HasSubstr(file().string()));

  // A damaged file there cannot be moved aside: it stays as it is.
  fs::permissions(dir_, fs::perms::owner_all);
  writeBytes(file(), "garbage");
  // Renaming needs write permission on the directory, not on the file, so this alone prevents the
  // move.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  lines_.clear();
  EXPECT_EQ(open(), nullptr);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_THAT(lines_[0], HasSubstr("cannot be moved aside"));
  // When the move fails, the store gives up and leaves the damaged bytes in place; it does not
  // start a new file over them.
  EXPECT_EQ(readBytes(file()), "garbage");
}

// ---------------------------------------------------------------- data dir

TEST(StoreDataDir, FollowsTheEnvironment) {
  struct Env {
    const char* velk;
    const char* xdg;
    const char* home;
    const char* want;
  };
  // A null means the variable is unset and "" that it is set but empty; both count as absent. The
  // first variable is used as it stands, the others get a subdirectory added, and a relative
  // second one is ignored.
  const Env cases[] = {
      {"/data/velk-here", "/xdg", "/home/p", "/data/velk-here"},
      {nullptr, "/xdg", "/home/p", "/xdg/velk"},
      {"", "/xdg", "/home/p", "/xdg/velk"},
      {nullptr, nullptr, "/home/p", "/home/p/.local/share/velk"},
      {nullptr, "", "/home/p", "/home/p/.local/share/velk"},
      {nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/velk"},
  };
  const char* names[] = {"VELK_DATA_DIR", "XDG_DATA_HOME", "HOME"};
  std::vector<std::optional<std::string>> saved;
  for (auto* n : names) {
    const char* v = getenv(n);
    // The text is copied because a later setenv may invalidate the pointer getenv gave.
    saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
  }
  for (auto& c : cases) {
    const char* values[] = {c.velk, c.xdg, c.home};
    for (int i = 0; i < 3; ++i) {
      if (values[i]) setenv(names[i], values[i], 1);
      else unsetenv(names[i]);
    }
    // An EXPECT and not an ASSERT: a failure must not return before the loop below has put the
    // environment back for the tests that follow.
    EXPECT_EQ(defaultDataDir(), fs::path(c.want)) << c.want;
  }
  for (int i = 0; i < 3; ++i) {
    if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
    else unsetenv(names[i]);
  }
}

}  // namespace
}  // namespace velk
