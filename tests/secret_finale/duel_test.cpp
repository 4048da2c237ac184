// The duel of the secret finale: the devil's hearts after each of the
// hero's hits follow its level; the armour; the energy blast.
#include <gtest/gtest.h>

#include "finale_fixture.h"

namespace velk::testing {
namespace {

struct Duel : FinaleFixture {};

TEST_F(Duel, TheDevilsHeartsFollowItsLevelToTheTrueEndingOrItsDeath) {
  struct Case {
    int level, hearts;
    std::vector<int> devil;  // after each hero hit
    bool trueEnding;
    int lastDevilFrame;  // where the devil's form ends the duel
  };
  const Case cases[] = {
      {4, 42, {35, 28, 20, 11, 1}, true, Devil::kDuel1},
      {4, 21, {35, 28, 20, 11, 1}, true, Devil::kDuel1},
      {3, 42, {28, 20, 11, 1, -9}, false, Devil::kLvl1Be},
      {2, 42, {19, 10, 0}, false, Devil::kDuel1},
      {1, 42, {10, 0}, false, Devil::kDuel1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", hearts " + std::to_string(c.hearts));
    startSecretRound();
    startDuel(c.level, c.hearts);
    ASSERT_TRUE(duelOver()) << stage->diagnostics().summary();
    EXPECT_EQ(hearts().devil, c.devil);
    EXPECT_EQ(trueEndingStarted(), c.trueEnding);
    EXPECT_EQ(devilKilled(), !c.trueEnding);
    EXPECT_EQ(clip("all.boss")->currentFrame(), c.lastDevilFrame);
    if (!c.trueEnding) {
      EXPECT_EQ(clip("all.boss.boss")->currentLabel(), "die");
    }
    EXPECT_GE(root().heart, 1) << "a full-hearted hero never needs the energy blast";
    expectClean();
  }
}

TEST_F(Duel, AHeroAtFourHeartsLosesTheShieldAndAtOneTheHelmetBeforeTheEnergyBlast) {
  startSecretRound();
  startDuel(2, 7);  // level 2 strikes for 3
  ASSERT_TRUE(duelOver()) << stage->diagnostics().summary();
  auto h = hearts();
  EXPECT_EQ(h.hero, (std::vector<int>{4, 1}));
  // The hero attacked on without the shield (28 -> 19), then the blast
  // drained the devil to exactly one heart.
  EXPECT_EQ(h.devil, (std::vector<int>{19, 1}));
  EXPECT_EQ(script().e_h, 1);
  EXPECT_TRUE(trueEndingStarted()) << "the energy blast leads to the true ending at any level";
  EXPECT_EQ(clip("all.yuusha.ppp")->currentLabel(), "kabuto");
  expectClean();
}

TEST_F(Duel, TheHerosHeartsNeverGoBelowZero) {
  startSecretRound();
  startDuel(1, 1);
  ASSERT_TRUE(duelOver()) << stage->diagnostics().summary();
  EXPECT_EQ(hearts().hero, (std::vector<int>{0}));
  EXPECT_EQ(root().heart, 0);
  EXPECT_EQ(script().e_h, 1);
  EXPECT_TRUE(trueEndingStarted());
  expectClean();
}

TEST_F(Duel, EachOfForm4sAttacksHitsOnceAndHandsTheDuelBackToTheHero) {
  // Form 4 draws one of its four attacks; each must cost the hero 5 hearts
  // once, show the hero again and let the hero strike back.
  for (int attack = 0; attack < 4; ++attack) {
    SCOPED_TRACE("kougeki" + std::to_string(attack));
    startSecretRound();
    startDuel(4, 42);
    ASSERT_TRUE(runUntil([&] { return hero().currentFrame() == SecretHero::kFirstStrike; }));
    Clip* form = clip("all.boss.boss");
    ASSERT_NE(form, nullptr);
    form->gotoAndPlay("kougeki" + std::to_string(attack));
    ASSERT_TRUE(runUntil([&] { return hero().currentFrame() >= SecretHero::kBossAtt; }, 2000))
        << "form at " << form->currentFrame() << ", script at " << script().currentFrame();
    EXPECT_EQ(root().heart, 37);
    EXPECT_EQ(script().exchanges.size(), 1u) << "one hit per attack";
    EXPECT_TRUE(clip("all.yuusha")->visible);
    expectClean();
  }
}

}  // namespace
}  // namespace velk::testing
