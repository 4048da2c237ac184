// The finale's fights: the hero hits first, the enemy answers, and the one
// whose hearts run out first loses; the ally saves a hero who has built
// everything.
#include <gtest/gtest.h>

#include "tests/finale/finale_fixture.h"

namespace velk::testing {
namespace {

enum class Outcome { Won, Lost, Rescued };

struct FightCase {
  const char* name;
  const char* start;  // the hero's label or frame where the fight is reached
  int startFrame;     // used when start is null
  int holdFrame;      // the hero holds here while the fight runs
  int kougeki, bougyo, heart, heart_full;
  bool orb, sword, armour, panda, allMax;
  Outcome outcome;
  int heartAfter;   // the hero's hearts when the fight is over (-1: not checked)
  int enemyHearts;  // the enemy's hearts at the start of the fight
  // m1..m8 in place of allMax, one character each: a digit or 'M' for "MAX".
  const char* levels = nullptr;
};

void setLevels(GameRoot& r, const char* levels) {
  for (int k = 1; k <= 8; ++k) r.m(k) = levels[k - 1] == 'M' ? Level::Max() : Level{levels[k - 1] - '0'};
}

std::ostream& operator<<(std::ostream& o, const FightCase& c) { return o << c.name; }

class FightTest : public FinaleFixture, public ::testing::WithParamInterface<FightCase> {};

TEST_P(FightTest, EndsAsTheNumbersSay) {
  const FightCase& c = GetParam();
  enterWorld();
  auto& r = root();
  allLevels(c.allMax ? Level::Max() : Level{2});
  if (c.levels) setLevels(r, c.levels);
  status(c.kougeki, c.bougyo, c.heart, c.heart_full);
  r.orb_ok = c.orb;
  r.densetsu_ken = c.sword;
  r.densetsu_yoroi = c.armour;
  r.panda_ok = c.panda;
  r.zako01_husho = 1;
  if (c.start)
    playHero(c.start);
  else
    playHero(c.startFrame);

  int firstEnemyHearts = -1;
  auto over = [&] {
    NormalBattleScript& s = script();
    if (firstEnemyHearts < 0 && s.currentFrame() >= 12 && s.currentFrame() <= 19) firstEnemyHearts = s.e_h;
    return !ending().empty() || heroFrame() > c.holdFrame;
  };
  ASSERT_TRUE(runUntil(over, kFinaleTicks)) << "the fight never ended; hero at " << heroFrame();

  switch (c.outcome) {
    case Outcome::Won:
      EXPECT_EQ(ending(), "");
      EXPECT_LT(heroFrame(), 1241) << "won, not rescued";
      break;
    case Outcome::Lost:
      EXPECT_EQ(ending(), "on");
      EXPECT_EQ(r.heart, 0);
      EXPECT_EQ(r.at("all.player.p").alpha, 0);
      break;
    case Outcome::Rescued:
      EXPECT_EQ(ending(), "");
      EXPECT_GE(heroFrame(), 1241);
      EXPECT_EQ(r.heart, 0);
      EXPECT_TRUE(routeHas("rescue"));
      EXPECT_TRUE(r.at("all.player.heart_tenmetsu").playing()) << "the last heart blinks";
      break;
  }
  if (c.heartAfter >= 0) EXPECT_EQ(r.heart, c.heartAfter);
  EXPECT_EQ(firstEnemyHearts, c.enemyHearts);
  expectClean();
}

// kougeki, bougyo, heart, heart_full, orb, sword, armour, panda, allMax
INSTANTIATE_TEST_SUITE_P(
    Fights, FightTest,
    ::testing::Values(
        // The first fight: two hearts, the hero hits first; always won.
        FightCase{"small_minion_attack_1", nullptr, 95, 109, 1, 1, 3, 3, false, false, false, false, false, Outcome::Won, 2, 2},
        FightCase{"small_minion_attack_2", nullptr, 95, 109, 2, 1, 3, 3, false, false, false, false, false, Outcome::Won, 3, 2},
        FightCase{"small_minion_one_heart", nullptr, 95, 109, 1, 1, 1, 3, false, false, false, false, false, Outcome::Lost, 0, 2},
        // The second fight: attack 1 needs four hits and takes 2 a hit.
        FightCase{"blue_front_attack_1", nullptr, 265, 278, 1, 1, 4, 4, false, false, false, false, false, Outcome::Lost, 0, 4},
        FightCase{"blue_front_attack_2", nullptr, 265, 278, 2, 1, 4, 4, false, false, false, false, false, Outcome::Won, 2, 4},
        FightCase{"blue_front_attack_2_three_hearts", nullptr, 265, 278, 2, 1, 3, 4, false, false, false, false, false, Outcome::Won, 1, 4},
        FightCase{"blue_front_defence_2", nullptr, 265, 278, 1, 2, 4, 4, false, false, false, false, false, Outcome::Won, 1, 4},
        FightCase{"blue_behind_attack_2", "zako02_ari", 0, 431, 2, 1, 4, 4, false, false, false, false, false, Outcome::Won, 2, 4},
        FightCase{"blue_behind_defence_4", "zako02_ari", 0, 431, 1, 4, 4, 4, false, false, false, false, false, Outcome::Won, 1, 4},
        // The unhurt lead minion: 8 hearts, every third hit triple.
        FightCase{"lead_full_no_panda", "full", 0, 609, 3, 4, 6, 6, true, false, false, false, true, Outcome::Lost, 0, 8},
        FightCase{"lead_full_panda", "full", 0, 609, 1, 5, 6, 6, false, false, false, true, false, Outcome::Won, 6, 8},
        // The wounded lead minion: 6 hearts; the ally saves a hero who has built everything.
        FightCase{"lead_wounded_all_max", "husho_ok", 0, 665, 3, 4, 6, 6, true, false, false, false, true, Outcome::Rescued, 0, 6},
        FightCase{"lead_wounded_not_all_max", "husho_ok", 0, 665, 3, 4, 6, 6, true, false, false, false, false, Outcome::Lost, 0, 6},
        FightCase{"lead_wounded_panda", "husho_ok", 0, 665, 1, 5, 6, 6, false, false, false, true, true, Outcome::Won, 6, 6},
        // The ally asks for a complete tower, rock, treasure and castle, and stairs longer than one step.
        FightCase{"lead_wounded_four_complete", "husho_ok", 0, 665, 3, 4, 6, 6, true, false, false, false, false, Outcome::Rescued, 0, 6, "222MMM2M"},
        FightCase{"lead_wounded_stairs_one_step", "husho_ok", 0, 665, 3, 4, 6, 6, true, false, false, false, false, Outcome::Lost, 0, 6, "M1MMMMMM"},
        FightCase{"lead_wounded_tower_below_max", "husho_ok", 0, 665, 3, 4, 6, 6, true, false, false, false, false, Outcome::Lost, 0, 6, "MMMMMMM3"},
        FightCase{"lead_wounded_castle_below_max", "husho_ok", 0, 665, 3, 4, 6, 6, true, false, false, false, false, Outcome::Lost, 0, 6, "MMMMM4MM"},
        // The boss: only the orb, the sword and the armour win, with one heart left.
        FightCase{"boss_orb_sword_armour", nullptr, 969, 1036, 2, 4, 6, 6, true, true, true, false, true, Outcome::Won, 1, 12},
        FightCase{"boss_orb_sword", nullptr, 969, 1036, 2, 4, 6, 6, true, true, false, false, true, Outcome::Lost, 0, 12},
        FightCase{"boss_orb_armour", nullptr, 969, 1036, 2, 4, 6, 6, true, false, true, false, true, Outcome::Lost, 0, 12},
        FightCase{"boss_sword_armour_no_orb", nullptr, 969, 1036, 2, 4, 6, 6, false, true, true, false, true, Outcome::Lost, 0, 16},
        FightCase{"boss_nothing", nullptr, 969, 1036, 1, 1, 6, 6, false, false, false, false, true, Outcome::Lost, 0, 16}),
    [](const auto& info) { return std::string(info.param.name); });

// The blue minion fought from behind: from cue 408 to cue 470 the hero walks
// behind the minions, drawn under them, and then in front again.
TEST_F(FinaleFixture, BlueMinionFromBehindIsFoughtBehindTheMinions) {
  enterWorld();
  allLevels(Level{2});
  status(2, 1, 4, 4);
  auto& r = root();
  Clip& world = r.at("all");
  auto heroOnTop = [&] {
    const auto& kids = world.children();
    auto index = [&](const char* n) {
      for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i]->name() == n) return static_cast<int>(i);
      return -1;
    };
    return index("player") > index("zako");
  };
  ASSERT_TRUE(heroOnTop());
  playHero("zako02_ari");
  struct Step {
    int after;  // run until the hero has passed this frame
    bool heroOnTop;
  };
  for (Step step : {Step{407, true}, Step{408, false}, Step{431, false}, Step{469, false}, Step{470, true}}) {
    ASSERT_TRUE(runUntil([&] { return heroFrame() >= step.after; }, kFinaleTicks)) << "hero at " << heroFrame();
    EXPECT_EQ(heroOnTop(), step.heroOnTop) << "hero at frame " << heroFrame();
  }
  EXPECT_EQ(r.finale_route, std::vector<std::string>{"blue_minion_behind"});
  expectClean();
}

// The unhurt lead minion's blows: def, def, 3 def, def, def, 3 def, ...
TEST_F(FinaleFixture, LeadMinionStrikesHardEveryThirdBlow) {
  enterWorld();
  allLevels(Level{2});
  status(1, 4, 6, 6);  // def 1
  root().zako01_husho = 0;
  playHero("full");
  std::vector<int> hearts;
  int last = 6;
  ASSERT_TRUE(runUntil([&] {
    if (root().heart != last) {
      hearts.push_back(last - root().heart);
      last = root().heart;
    }
    return !ending().empty();
  }, kFinaleTicks));
  EXPECT_EQ(hearts, (std::vector<int>{1, 1, 3, 1})) << "6 hearts: 1 + 1 + 3 + 1";
  expectClean();
}

}  // namespace
}  // namespace velk::testing
