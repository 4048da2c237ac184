// The save store "iroiro": its defaults on a first launch, the copies a later
// launch loads, the user id, and the writes that wait for the next flush.
#include <gtest/gtest.h>

#include <map>

#include "collection/pools.h"
#include "core/game_fixture.h"
#include "core/save_store.h"

namespace velk::testing {
namespace {

// Expected after a first launch in kaihouArr, kaihouArr_mada and normal_saishoArr_mada alike. The
// second-launch test then drops p1 and p71 from the two _mada lists, so a copy loaded from the
// wrong key shows up.
const TextList kFirstPool = {"p1", "p16", "p71", "p72", "p73", "p74", "p87"};

// Copies the whole store by value, so it can be compared with the store of a later launch. The map
// sorts by key, so a difference in key order does not count here.
std::map<std::string, StoreValue> contents(const Store& s) {
  std::map<std::string, StoreValue> m;
  // The keys come from the store itself, so each get is expected to hold a value and is
  // dereferenced unchecked.
  for (const auto& k : s.keys()) m[k] = *s.get(k);
  return m;
}

// What is on the device: the store file opened after the game has closed it.
std::unique_ptr<Store> onDisk(const std::filesystem::path& dir) { return Store::open(dir, "iroiro"); }

struct SaveStore : GameFixture {};

TEST_F(SaveStore, AFirstLaunchCreatesEveryKeyWithItsDefaultInOrder) {
  launch();
  stage.reset();  // everything the launch wrote must be on the device
  auto s = onDisk(dataDir);
  ASSERT_NE(s, nullptr);

  // The key order is part of the check: first the order of iroiroDefaults(), then the four lists
  // that the launch adds after them.
  std::vector<std::string> expectedOrder;
  for (const auto& [key, value] : iroiroDefaults()) {
    expectedOrder.push_back(key);
    // The launch opens the first pool, so this flag ends up true whatever its entry in the
    // defaults says. Its place in the order is already noted above; only the comparison with the
    // default is skipped.
    if (key == "normal_saishoArr_kaihou") {
      EXPECT_TRUE(s->getBool(key)) << "the first pool is opened";
      continue;
    }
    auto v = s->get(key);
    // An assertion, not an expectation, because the next check dereferences the value.
    ASSERT_TRUE(v.has_value()) << key;
    EXPECT_EQ(*v, value) << key;
  }
  // These lists are not among iroiroDefaults(), so their keys are appended by hand in the order
  // the launch creates them.
  for (const char* k : {"get_arr", "kaihouArr", "kaihouArr_mada", "normal_saishoArr_mada"})
    expectedOrder.push_back(k);
  EXPECT_EQ(s->keys(), expectedOrder);

  EXPECT_EQ(s->getIntList("get_arr"), IntList(100, 0));
  EXPECT_EQ(s->getTextList("kaihouArr"), kFirstPool);
  EXPECT_EQ(s->getTextList("kaihouArr_mada"), kFirstPool);
  EXPECT_EQ(s->getTextList("normal_saishoArr_mada"), kFirstPool);
  for (const char* other : {"normal1Arr_kaihou", "secret_saishoArr_kaihou", "secret_wakimichiArr_kaihou"})
    EXPECT_FALSE(s->getBool(other)) << other;
  EXPECT_FALSE(s->has("coin_get_day"));
  EXPECT_EQ(s->pendingWrites(), 0u);
}

TEST_F(SaveStore, AFirstLaunchLoadsTheDefaultsIntoTheCopies) {
  launch();
  auto& r = root();
  EXPECT_TRUE(r.se_on);
  EXPECT_TRUE(r.bgm_on);
  EXPECT_EQ(r.local_score, 0u);
  EXPECT_EQ(r.local_G_coin_i, 0u);
  EXPECT_EQ(r.local_getArr, IntList(100, 0));
  EXPECT_EQ(r.local_kaihouArr, kFirstPool);
  EXPECT_EQ(r.local_kaihouArr_mada, kFirstPool);
  EXPECT_EQ(r.local_normal_saishoArr_mada, kFirstPool);
  // The second store is opened too, but a first launch writes no key into it.
  EXPECT_EQ(r.S_gacha->keys(), std::vector<std::string>{});
  expectClean();
}

TEST_F(SaveStore, ASecondLaunchChangesNothingAndLoadsTheCopies) {
  launch();
  // Play a little: progress that the second launch must find.
  auto& r = root();
  r.save_F(r.S_iroiro, "G_coin_i", int64_t{7});
  r.save_F(r.S_iroiro, "score_i", int64_t{1234});
  r.save_F(r.S_iroiro, "G_get_i", int64_t{2});
  r.save_F(r.S_iroiro, "tsuujou_panel_push_i", int64_t{39});
  r.save_F(r.S_iroiro, "himitsu_panel_push_i", int64_t{3});
  r.save_F(r.S_iroiro, "se_on", false);
  IntList counts(100, 0);
  // The list counts from zero while the pool names count from one: index 0 goes with p1 and index
  // 70 with p71, the two names missing from the _mada lists saved below.
  counts[0] = 2;
  counts[70] = 1;
  r.save_F(r.S_iroiro, "get_arr", counts);
  r.save_F(r.S_iroiro, "normal_saishoArr_mada", TextList{"p16", "p72", "p73", "p74", "p87"});
  r.save_F(r.S_iroiro, "kaihouArr_mada", TextList{"p16", "p72", "p73", "p74", "p87"});
  // Taken after the last save, so any key the second launch adds, drops or rewrites makes the
  // comparison fail.
  auto before = contents(store());

  relaunch();
  EXPECT_EQ(contents(store()), before);
  EXPECT_EQ(store().pendingWrites(), 0u);
  auto& again = root();
  EXPECT_EQ(again.local_G_coin_i, 7u);
  EXPECT_EQ(again.local_score, 1234u);
  EXPECT_EQ(again.local_G_get_i, 2u);
  EXPECT_EQ(again.local_tsuujou_panel_push_i, 39u);
  EXPECT_EQ(again.local_himitsu_panel_push_i, 3u);
  EXPECT_FALSE(again.se_on);
  EXPECT_TRUE(again.bgm_on);
  EXPECT_EQ(again.local_getArr, counts);
  EXPECT_EQ(again.local_normal_saishoArr_mada, (TextList{"p16", "p72", "p73", "p74", "p87"}));
  // kaihouArr was not saved above, so it still holds all seven names while its _mada counterpart
  // is down to five.
  EXPECT_EQ(again.local_kaihouArr, kFirstPool);
  EXPECT_EQ(again.local_kaihouArr_mada, (TextList{"p16", "p72", "p73", "p74", "p87"}));
  expectClean();
}

TEST_F(SaveStore, AMissingKeyIsCreatedAtTheNextLaunchAndOthersKeepTheirValues) {
  launch();
  auto& r = root();
  r.save_F(r.S_iroiro, "cong_lvl", int64_t{1});
  store().remove("G_page_C");
  store().remove("waki_p58");
  // The removals go straight to the store and not through save_F, so they are flushed by hand; a
  // relaunch drops whatever is still pending.
  r.flush_F(r.S_iroiro);
  relaunch();
  EXPECT_EQ(store().getText("G_page_C"), "p1");
  // The fallback is true on purpose: a key that was still missing would read as true, so false
  // shows that the key was created again with its default.
  EXPECT_FALSE(store().getBool("waki_p58", true));
  EXPECT_EQ(store().getInt("cong_lvl"), 1);
}

// The saved {3, 0, 1} must come back as 3, 0, 1 followed by 97 zeros.
TEST_F(SaveStore, AShortDrawCountListKeepsItsCountsAndIsFilledToAHundred) {
  launch();
  root().save_F(root().S_iroiro, "get_arr", IntList{3, 0, 1});
  relaunch();
  IntList expected(100, 0);
  expected[0] = 3;
  expected[2] = 1;
  EXPECT_EQ(root().local_getArr, expected);
  // The filled list must be in the store as well, not just in the root's copy.
  EXPECT_EQ(store().getIntList("get_arr"), expected);
}

TEST_F(SaveStore, UnflushedWritesReachTheDeviceOnlyWithTheNextFlush) {
  launch();
  auto& r = root();
  r.set_unflushed_F(r.S_iroiro, "s_order", TextList{});
  r.set_unflushed_F(r.S_iroiro, "score_i", int64_t{50});
  EXPECT_EQ(store().getTextList("s_order"), TextList{});  // seen at once in the game
  EXPECT_EQ(store().pendingWrites(), 2u);

  relaunch();  // never flushed: lost, as after a crash
  // The lost write was a list, and the key is back to its integer default. With a fallback of -1,
  // the result 0 can only be a stored integer.
  EXPECT_EQ(store().getInt("s_order", -1), 0);
  EXPECT_EQ(store().getInt("score_i"), 0);

  root().set_unflushed_F(root().S_iroiro, "s_order", TextList{});
  root().save_F(root().S_iroiro, "G_coin_i", int64_t{1});  // any save flushes every pending write
  relaunch();
  // The type is checked because an empty list and the default 0 both stand for nothing chosen;
  // only the list proves that the pending write went out with the coin's save.
  EXPECT_TRUE(std::holds_alternative<TextList>(*store().get("s_order")));
}

TEST_F(SaveStore, ClearRemovesEveryKeyAndTheNextLaunchFillsTheDefaultsAgain) {
  launch();
  root().save_F(root().S_iroiro, "G_coin_i", int64_t{5});
  root().clear_F(root().S_iroiro);
  EXPECT_TRUE(store().keys().empty());
  relaunch();
  // Back to the default 0 from the 5 saved before the clear.
  EXPECT_EQ(store().getInt("G_coin_i"), 0);
  EXPECT_EQ(store().getTextList("kaihouArr"), kFirstPool);
}

TEST_F(SaveStore, AZeroUserIdInEitherTypeMeansNoId) {
  // An empty stored value stands for a missing key. Zero as a number, "0" as text and empty text
  // all give no id; other numbers become text, and text is returned unchanged, so "004511207"
  // keeps its leading zeros.
  struct Case {
    std::optional<StoreValue> stored;
    std::optional<std::string> id;
  } cases[] = {
      {std::nullopt, std::nullopt},
      {StoreValue{int64_t{0}}, std::nullopt},
      {StoreValue{std::string("0")}, std::nullopt},
      {StoreValue{std::string()}, std::nullopt},
      {StoreValue{int64_t{123456789}}, std::string("123456789")},
      {StoreValue{std::string("004511207")}, std::string("004511207")},
  };
  auto s = Store::inMemory("iroiro");
  for (const auto& c : cases) {
    // One store serves all the cases, so each case must overwrite or remove what the one before it
    // left.
    if (c.stored) s->set("s_usrId", *c.stored);
    else s->remove("s_usrId");
    EXPECT_EQ(storedUserId(*s), c.id);
  }
}

}  // namespace
}  // namespace velk::testing
