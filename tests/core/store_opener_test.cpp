// Where the game's save stores come from: the opener the front end hands it,
// else files in the data directory (in memory for a headless run); a store
// that cannot be opened is kept in memory for the run.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/game_fixture.h"

namespace velk::testing {
namespace {

// Hands out stores in memory and notes each one; refuses the names it is told to.
struct RecordingOpener : StoreOpener {
  std::set<std::string> refused;
  std::vector<std::string> opened;
  std::map<std::string, Store*> handed;
  std::unique_ptr<Store> open(const std::string& name, Diagnostics*) override {
    opened.push_back(name);
    if (refused.count(name)) return nullptr;
    auto s = Store::inMemory(name);
    handed[name] = s.get();
    return s;
  }
};

struct StoreOpening : GameFixture {
  std::string traces;
  std::set<std::string> filesInDataDir() const {
    std::set<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dataDir)) out.insert(e.path().filename().string());
    return out;
  }
  void listen() {
    beforeRoot = [this](Stage& s) { s.diagnostics().setSink([this](std::string_view l) { traces += std::string(l) + "\n"; }); };
  }
};

TEST_F(StoreOpening, TheGameOpensItsStoresWithTheFrontEndsOpener) {
  struct Case {
    std::set<std::string> refused;
  } cases[] = {{{}}, {{"gacha"}}, {{"iroiro", "gacha"}}};
  for (const auto& c : cases) {
    std::string what;
    for (auto& n : c.refused) what += n + " ";
    SCOPED_TRACE("refused: " + what);
    traces.clear();
    auto opener = std::make_shared<RecordingOpener>();
    opener->refused = c.refused;
    env.stores = opener;
    listen();
    launch();

    EXPECT_EQ(opener->opened, (std::vector<std::string>{"iroiro", "gacha"}));
    for (const char* name : {"iroiro", "gacha"}) {
      Store* used = std::string(name) == "iroiro" ? root().S_iroiro : root().S_gacha;
      ASSERT_NE(used, nullptr) << name;
      EXPECT_EQ(used->name(), name);
      std::string line = std::string("save store \"") + name + "\" cannot be opened; this run keeps it in memory only";
      if (c.refused.count(name)) {
        EXPECT_EQ(opener->handed.count(name), 0u);
        EXPECT_NE(traces.find(line), std::string::npos) << traces;
      } else {
        EXPECT_EQ(used, opener->handed[name]) << name;
        EXPECT_EQ(traces.find(line), std::string::npos) << traces;
      }
    }
    // The first launch's defaults went into the store the game uses.
    EXPECT_TRUE(root().S_iroiro->has("normal_saishoArr_kaihou"));
    EXPECT_TRUE(filesInDataDir().empty()) << "the opener's stores keep nothing in the data directory";
    expectClean();
    stage.reset();
  }
}

TEST_F(StoreOpening, WithoutAnOpenerTheStoresAreFilesInTheDataDirectoryOrInMemory) {
  struct Case {
    bool memoryStores;
    std::set<std::string> files;
  } cases[] = {
      {false, {"iroiro.db", "gacha.db"}},
      {true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.memoryStores ? "memoryStores" : "files");
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    env.stores = nullptr;
    env.memoryStores = c.memoryStores;
    launch();
    std::set<std::string> dbs;
    for (auto& f : filesInDataDir())
      if (f.size() > 3 && f.ends_with(".db")) dbs.insert(f);
    EXPECT_EQ(dbs, c.files);
    EXPECT_TRUE(root().S_iroiro->has("normal_saishoArr_kaihou"));
    stage.reset();
  }
}

}  // namespace
}  // namespace velk::testing
