// The finale's scenes: what each place gives the hero for the world the
// round has built.
#include <gtest/gtest.h>

#include "tests/finale/finale_fixture.h"
#include "worlds/normal/finale/tower_visit.h"

namespace velk::testing {
namespace {

// --- the shop -----------------------------------------------------------------------

struct ShopCase {
  const char* name;
  int coins, kougeki, heart, heart_full;
  int ikada, m8, bomb_ready;
  // The expected entry also tells the test which way the hero leaves town and whether the panda's
  // face must be stored.
  const char* bought;  // the route's town entry
  // The coins show the prices: 30 for the ship or the panda's face, 20 for the sword, 10 for a
  // heart. With 19 coins the sword is out of reach, so a heart is bought and 9 coins remain.
  int coinsAfter, kougekiAfter, bougyoAfter, heartAfter;
};

// Lets gtest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& o, const ShopCase& c) { return o << c.name; }

class ShopTest : public FinaleFixture, public ::testing::WithParamInterface<ShopCase> {};

// One visit buys one thing at most. The rows pit two affordable goods against each other, as with
// 45 coins at attack 1, where the ship goes before the sword and leaves 15.
TEST_P(ShopTest, SellsInItsOrderOfPreference) {
  const ShopCase& c = GetParam();
  enterWorld();
  auto& r = root();
  allLevels(Level{2});
  // Must follow allLevels(), which would otherwise set m(8) back to 2.
  r.m(8) = Level{c.m8};
  // Defence starts at 1 in each case, so a 2 afterwards can only come from the purchase.
  status(c.kougeki, 1, c.heart, c.heart_full, c.coins);
  r.ikada = c.ikada;
  r.bomb_ready_ok = c.bomb_ready;
  playHero("town_in");
  // The hero leaves the town on foot (242) or is put ashore by the ship.
  ASSERT_TRUE(runUntil([&] { return heroFrame() > 241; }, kFinaleTicks)) << "hero at " << heroFrame();
  // ASSERT guards the index on the next line, and the exact size shows that a second purchase did
  // not follow.
  ASSERT_EQ(r.finale_route.size(), 1u);
  EXPECT_EQ(r.finale_route[0], c.bought);
  EXPECT_EQ(r.coin_i, c.coinsAfter);
  EXPECT_EQ(r.kougeki_i, c.kougekiAfter);
  EXPECT_EQ(r.bougyo_i, c.bougyoAfter);
  EXPECT_EQ(r.heart, c.heartAfter);
  bool panda = std::string(c.bought) == "town_panda";
  EXPECT_EQ(r.panda_kao_ok, panda);
  // Looks in the saved data, not only in the round's own flag. A key that is absent counts as
  // false, so the other purchases must not write it.
  EXPECT_EQ(storedTrue("waki_p23"), panda);
  if (std::string(c.bought) == "town_ship") {
    // No bomb ready: the ship turns back and puts the hero ashore at "ship_off".
    EXPECT_GE(heroFrame(), hero()->frameOf("ship_off"));
    // Together with the check above this pins the hero between the landing and the tower, so the
    // ship did not carry him past it.
    EXPECT_LT(heroFrame(), hero()->frameOf("tower_in"));
  } else {
    // The ship's frames begin no earlier than this label, so a hero below it has walked out of
    // town.
    EXPECT_LT(heroFrame(), hero()->frameOf("hosen_off")) << "on foot";
  }
  expectClean();
}

// coins, kougeki, heart, heart_full, ikada, m8, bomb_ready -> bought; coins, kougeki, bougyo, heart after
INSTANTIATE_TEST_SUITE_P(
    Shop, ShopTest,
    ::testing::Values(
        ShopCase{"ship_first", 30, 1, 3, 4, 1, 1, 0, "town_ship", 0, 1, 1, 3},
        ShopCase{"ship_before_the_sword_with_more_coins", 45, 1, 3, 4, 1, 0, 0, "town_ship", 15, 1, 1, 3},
        ShopCase{"panda_face_blocks_the_ship", 30, 2, 3, 4, 1, 0, 0, "town_panda", 0, 2, 2, 3},
        ShopCase{"panda_face_before_the_heart", 40, 2, 3, 4, 0, 0, 0, "town_panda", 10, 2, 2, 3},
        ShopCase{"panda_face_on_sale_but_too_dear", 25, 2, 3, 4, 0, 0, 0, "town_heart", 15, 2, 1, 4},
        ShopCase{"no_panda_face_with_a_tower", 40, 2, 4, 4, 0, 1, 0, "town_nothing", 40, 2, 1, 4},
        ShopCase{"no_panda_face_with_a_bomb_ready", 40, 2, 3, 4, 0, 0, 1, "town_heart", 30, 2, 1, 4},
        ShopCase{"sword_at_attack_1", 20, 1, 3, 4, 0, 1, 0, "town_sword", 0, 2, 1, 3},
        ShopCase{"sword_before_the_heart", 29, 1, 2, 4, 0, 1, 0, "town_sword", 9, 2, 1, 2},
        ShopCase{"heart_with_19_coins", 19, 1, 2, 4, 0, 1, 0, "town_heart", 9, 1, 1, 3},
        ShopCase{"heart_with_10_coins", 10, 2, 3, 4, 0, 1, 0, "town_heart", 0, 2, 1, 4},
        ShopCase{"nothing_with_9_coins", 9, 1, 2, 4, 0, 1, 0, "town_nothing", 9, 1, 1, 2},
        ShopCase{"nothing_with_all_hearts", 15, 2, 4, 4, 0, 1, 0, "town_nothing", 15, 2, 1, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the castle ---------------------------------------------------------------------

struct CastleCase {
  const char* name;
  Level m6;
  // Makes a difference only at the maximum level: without the orb even a complete castle gives its
  // 10 coins and no key.
  bool orb;
  // Level 1 gives 5 coins, each higher level 10.
  int coins;
  int key;
};

std::ostream& operator<<(std::ostream& o, const CastleCase& c) { return o << c.name; }

class CastleTest : public FinaleFixture, public ::testing::WithParamInterface<CastleCase> {};

TEST_P(CastleTest, GivesCoinsAndTheKingsKey) {
  const CastleCase& c = GetParam();
  enterWorld();
  auto& r = root();
  allLevels(Level{2});
  // Set after allLevels(), so that only the castle differs from 2.
  r.m(6) = c.m6;
  r.orb_ok = c.orb;
  // Starts just before the castle and stops once he is past 169, so neither the fights before it
  // nor the town after it touch the coins.
  playHero(165);
  ASSERT_TRUE(runUntil([&] { return heroFrame() > 169; }, kFinaleTicks)) << "hero at " << heroFrame();
  EXPECT_EQ(r.coin_i, c.coins);
  EXPECT_EQ(r.item_key, c.key);
  // The picture in the status bar has to agree with the count, so both are checked.
  EXPECT_EQ(r.at("yuusha_st.item1").visible, c.key == 1);
  EXPECT_EQ(r.finale_route, std::vector<std::string>{"castle"});
  expectClean();
}

// Levels 3 and 4 are tried as well to show that the key does not come early: level 4 with the orb
// still gives none.
INSTANTIATE_TEST_SUITE_P(Castle, CastleTest,
                         ::testing::Values(CastleCase{"level_1", Level{1}, true, 5, 0},
                                           CastleCase{"level_2", Level{2}, true, 10, 0},
                                           CastleCase{"level_3", Level{3}, false, 10, 0},
                                           CastleCase{"level_4", Level{4}, true, 10, 0},
                                           CastleCase{"max_without_the_orb", Level::Max(), false, 10, 0},
                                           CastleCase{"max_with_the_orb", Level::Max(), true, 10, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinaleFixture, BurntCastleIsPassedBy) {
  enterWorld();
  // Both are set, the burnt flag and a castle of level 0, before the hero walks through the frames
  // where the castle would add its entry to the route.
  root().houkai = 1;
  root().m(6) = Level{0};
  playHero(140);
  ASSERT_TRUE(runUntil([&] { return heroFrame() >= hero()->frameOf("town_in"); }, kFinaleTicks));
  // An empty route means that the castle was not visited at all, not merely that it gave nothing.
  EXPECT_TRUE(root().finale_route.empty());
  EXPECT_EQ(root().coin_i, 10) << "only the first fight's coins";
  expectClean();
}

TEST_F(FinaleFixture, HarbourBelowMaxSkipsTheLogHouse) {
  // Level 3 is the highest tried below the maximum: it gives no entry, no coins and attack 1,
  // while the maximum gives the entry, 10 coins and attack 2. The world is entered anew for each.
  for (Level m3 : {Level{3}, Level::Max()}) {
    enterWorld();
    allLevels(Level{2});
    root().m(3) = m3;
    playHero(25);
    // Stops at the start of the first fight, which the fight tests play from frame 95, so that the
    // coins counted are those of the log house.
    ASSERT_TRUE(runUntil([&] { return heroFrame() >= 96; }, kFinaleTicks));
    EXPECT_EQ(routeHas("log_house"), m3.max);
    EXPECT_EQ(root().coin_i, m3.max ? 10 : 0);
    EXPECT_EQ(root().kougeki_i, m3.max ? 2 : 1);
    expectClean();
  }
}

// --- the tower ----------------------------------------------------------------------

struct TowerCase {
  const char* name;
  Level m8;
  int floors;  // the highest floor the hero reaches
  // Equals the number of floors in each row, from 1 for one storey to 4 for the maximum.
  int bougyo;
  // True for the maximum level alone; a tower of three storeys gives ordinary armour.
  bool legendary;
};

std::ostream& operator<<(std::ostream& o, const TowerCase& c) { return o << c.name; }

class TowerTest : public FinaleFixture, public ::testing::WithParamInterface<TowerCase> {};

TEST_P(TowerTest, ClimbsToTheChestAndPutsTheArmourOn) {
  const TowerCase& c = GetParam();
  enterWorld();
  auto& r = root();
  allLevels(Level{2});
  r.m(8) = c.m8;
  r.lvl_i = Level{3};
  playHero("tower_in");
  // The highest floor has to be gathered while the game runs, since the tower is looked up afresh
  // each time and may not be there, before or after the visit. The null check covers those
  // moments, and max() keeps the peak when fff falls again.
  int highest = 0;
  ASSERT_TRUE(runUntil([&] {
    if (auto* t = r.findAs<TowerVisit>("all.player.tower")) highest = std::max(highest, t->fff);
    return heroFrame() > 378;
  }, kFinaleTicks)) << "hero at " << heroFrame();
  EXPECT_EQ(highest, c.floors);
  // The coins and the key are the same for each height; only the armour depends on how far he
  // climbs.
  EXPECT_EQ(r.coin_i, 10);
  EXPECT_EQ(r.bougyo_i, c.bougyo);
  EXPECT_EQ(r.densetsu_yoroi, c.legendary);
  EXPECT_EQ(r.item_key, 1);
  EXPECT_EQ(r.finale_route, std::vector<std::string>{"tower"});
  expectClean();
}

// Level::Max() is a row of its own because it adds a fourth floor and the legendary armour
// together.
INSTANTIATE_TEST_SUITE_P(Tower, TowerTest,
                         ::testing::Values(TowerCase{"one_storey", Level{1}, 1, 1, false},
                                           TowerCase{"two_storeys", Level{2}, 2, 2, false},
                                           TowerCase{"three_storeys", Level{3}, 3, 3, false},
                                           TowerCase{"max", Level::Max(), 4, 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the dungeon --------------------------------------------------------------------

struct DungeonCase {
  const char* name;
  Level m2;
  // The panda's face works only with complete stairs: at level 1 the row with it ends just like
  // the row without it.
  bool pandaFace, orb;
  // With 1 the hero finds the spring, provided the stairs are above level 1; with 0 his hearts
  // stay at 3.
  int tosenbo;
  // Coins and defence change together: the usual way gives 10 coins and leaves defence at 2, the
  // panda's way gives no coins and defence 5. The last item needs the orb and stairs above level
  // 1.
  int heartAfter, coinsAfter, bougyoAfter, itemLast;
  bool pandaOk;
};

std::ostream& operator<<(std::ostream& o, const DungeonCase& c) { return o << c.name; }

class DungeonTest : public FinaleFixture, public ::testing::WithParamInterface<DungeonCase> {};

TEST_P(DungeonTest, OpensWhatTheStairsAndTheOrbAllow) {
  const DungeonCase& c = GetParam();
  enterWorld();
  auto& r = root();
  allLevels(Level{2});
  r.m(2) = c.m2;
  r.panda_kao_ok = c.pandaFace;
  r.orb_ok = c.orb;
  r.tosenbo = c.tosenbo;
  // Three hearts of five leave room for the spring's effect to show: 3 becomes 5 where he reaches
  // it. Starting with full hearts, the rows with and without the spring would look alike.
  status(1, 2, 3, 5);
  r.zako01_husho = 1;
  playHero("tougou");
  // Waits until he has left the dungeon's frames, whichever way he took, so that all its gifts
  // have been given before they are checked.
  ASSERT_TRUE(runUntil([&] { return heroFrame() > 540; }, kFinaleTicks)) << "hero at " << heroFrame();
  EXPECT_EQ(r.heart, c.heartAfter);
  EXPECT_EQ(r.coin_i, c.coinsAfter);
  EXPECT_EQ(r.bougyo_i, c.bougyoAfter);
  EXPECT_EQ(r.item_last, c.itemLast);
  EXPECT_EQ(r.panda_ok, c.pandaOk);
  // The route, the flag and the saved key must agree, so a panda gained without its path, or a
  // path without its saved mark, fails.
  EXPECT_EQ(routeHas("panda_path"), c.pandaOk);
  EXPECT_EQ(storedTrue("waki_p40"), c.pandaOk);
  // The text is only for show: bougyo_i itself is 5 in these rows. The field is looked up only
  // when the panda has joined.
  if (c.pandaOk) EXPECT_EQ(r.findAs<TextField>("yuusha_st.bougyo_txt")->text, "999");
  EXPECT_EQ(r.at("all.zako.zako01").currentLabel(), "husho_no") << "the lead minion's pose";
  expectClean();
}

// m2, panda face, orb, tosenbo -> heart, coins, bougyo, item_last, panda_ok
INSTANTIATE_TEST_SUITE_P(
    Dungeon, DungeonTest,
    ::testing::Values(
        DungeonCase{"stairs_level_1_turn_back_after_the_chest", Level{1}, false, true, 1, 3, 10, 2, 0, false},
        DungeonCase{"stairs_level_1_with_the_panda_face", Level{1}, true, true, 1, 3, 10, 2, 0, false},
        DungeonCase{"no_blockade_no_orb", Level{2}, false, false, 0, 3, 10, 2, 0, false},
        DungeonCase{"no_blockade_orb_skips_the_spring", Level{2}, false, true, 0, 3, 10, 2, 1, false},
        DungeonCase{"blockade_no_orb_spring_then_back", Level{2}, false, false, 1, 5, 10, 2, 0, false},
        DungeonCase{"blockade_orb_spring_and_last_item", Level::Max(), false, true, 1, 5, 10, 2, 1, false},
        DungeonCase{"max_stairs_panda_face", Level::Max(), true, false, 1, 5, 0, 5, 0, true},
        DungeonCase{"max_stairs_panda_face_orb", Level::Max(), true, true, 1, 5, 0, 5, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velk::testing
