// The finale's endings: the victory with its music, achievement and (at the
// first clear) the mode button's reveal; the panda ending.
#include <gtest/gtest.h>

#include "platform/game_services.h"
#include "tests/finale/finale_fixture.h"

namespace velk::testing {
namespace {

class RecordingServices : public GameServices {
 public:
  // Ids are kept in call order with repeats, so comparing with a list of one id also fails when
  // the achievement is unlocked twice.
  void unlockAchievement(const std::string& id) override { unlocked.push_back(id); }
  void showAchievements() override {}
  void showLeaderboard() override {}
  std::vector<std::string> unlocked;
};

class EndingTest : public FinaleFixture {
 protected:
  // Plays the boss fight with the orb, the sword and the armour; true when
  // the mode button went to "kaihou" on the way.
  bool winAgainstTheBoss() {
    // The root gets a pointer to this fixture's own member, so each test that calls this helper
    // sets it back to null before it ends.
    root().setGameServices(&services);
    allLevels(Level::Max());
    // Attack 2, defence 4 and six full hearts, together with the three items below, are the
    // numbers with which the fight tests expect a win with one heart left.
    status(2, 4, 6, 6);
    root().orb_ok = root().densetsu_ken = root().densetsu_yoroi = true;
    playHero(969);
    bool kaihou = false;
    // The condition also samples the button's label while the game runs, because a look at the end
    // alone could miss a label that has changed again. The check is EXPECT, not ASSERT, since
    // gtest's ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(runUntil([&] {
      if (root().at("footer.f_mode_change").currentLabel() == "kaihou") kaihou = true;
      return heroFrame() == 1060 && !hero()->playing();
    }, kFinaleTicks)) << "hero at " << heroFrame();
    return kaihou;
  }
  RecordingServices services;
};

TEST_F(EndingTest, FirstVictoryRevealsTheSecretStage) {
  enterWorld();
  ASSERT_EQ(root().cong_lvl(), 0);
  EXPECT_TRUE(winAgainstTheBoss());
  EXPECT_EQ(ending(), "cong");
  EXPECT_EQ(services.unlocked, std::vector<std::string>{achievement_normal_mode_clear});
  EXPECT_EQ(root().now_bgm, "congratulation");
  EXPECT_EQ(root().heart, 1);
  root().setGameServices(nullptr);
  expectClean();
}

TEST_F(EndingTest, LaterVictoryOnlyEarnsTheAchievement) {
  enterWorld();
  // The stored clear count must be there before the fight ends: with 1 instead of 0 the button
  // never shows "kaihou", so the helper returns false while ending and achievement stay the same.
  root().save_F(root().S_iroiro, "cong_lvl", int64_t{1});
  EXPECT_FALSE(winAgainstTheBoss());
  EXPECT_EQ(ending(), "cong");
  EXPECT_EQ(services.unlocked, std::vector<std::string>{achievement_normal_mode_clear});
  root().setGameServices(nullptr);
  expectClean();
}

TEST_F(FinaleFixture, PandaEndingAfterTheThunder) {
  enterWorld();
  auto& r = root();
  allLevels(Level{2});
  // Nothing else here could carry the fight: attack is 1, the levels are 2 and no legendary item
  // is set.
  r.panda_ok = true;
  r.zako01_husho = 1;
  status(1, 5, 5, 5);
  playHero(585);
  ASSERT_TRUE(runUntil([&] { return !ending().empty(); }, kFinaleTicks)) << "hero at " << heroFrame();
  EXPECT_EQ(ending(), "panda_over");
  EXPECT_EQ(heroFrame(), 1240);
  EXPECT_EQ(r.finale_route, std::vector<std::string>{"thunder"});
  EXPECT_TRUE(r.lvl_i.max);
  // The round began with 5 hearts of 5, so 6 cannot simply be what was left over.
  EXPECT_EQ(r.heart, 6) << "refilled in the panda ending";
  EXPECT_EQ(r.at("all.zako.zako01").alpha, 0) << "the final blow";
  EXPECT_EQ(r.at("all.player.ousama").currentFrame(), 18) << "the king's thunder ended";
  expectClean();
}

TEST_F(FinaleFixture, RescuedHeroGoesOnToTheBoss) {
  enterWorld();
  auto& r = root();
  allLevels(Level::Max());
  r.zako01_husho = 1;
  status(3, 4, 6, 6);
  r.item_bomb = 1;
  r.orb_ok = true;
  // The orb and the armour are given but the sword is not, so densetsu_ken can only be true at the
  // end if the hero picked it up on the way to the boss.
  r.densetsu_yoroi = true;
  playHero(585);
  ASSERT_TRUE(runUntil([&] { return !ending().empty(); }, kFinaleTicks)) << "hero at " << heroFrame();
  EXPECT_EQ(r.finale_route, (std::vector<std::string>{"lead_minion_wounded", "rescue", "sword_chest", "boss"}));
  EXPECT_TRUE(r.densetsu_ken);
  EXPECT_EQ(ending(), "cong");
  expectClean();
}

}  // namespace
}  // namespace velk::testing
