// The round end: max_check, the reveal, the order key, new and repeated
// orders with their points, the order queue, the coin and the finale.
#include <gtest/gtest.h>

#include "round/scoring.h"
#include "round_fixture.h"

namespace velk::testing {
namespace {

struct Scoring : RoundFixture {
  const std::vector<int> normalOrder{3, 1, 2, 8, 4, 5, 6, 7};
  const std::vector<int> secretOrder{2, 5, 1, 4, 3};

  // Plays a round and returns the points it scored.
  unsigned playRound(const std::vector<int>& order) {
    long long before = root().local_score;
    EXPECT_TRUE(playOrder(order));
    return static_cast<unsigned>(root().local_score - before);
  }
  void retry() {
    root().retry_F();
    stage->drain();
    ASSERT_TRUE(waitTappable());
  }
};

TEST_F(Scoring, MaxCheckTurnsLevelsAtOrAboveTheirMaximumIntoMax) {
  startNormalRound();
  struct Case {
    Level before;
    int max;
    Level after;
  } cases[] = {{Level{1}, 5, Level{1}}, {Level{4}, 5, Level{4}}, {Level{5}, 5, Level::Max()},
               {Level{7}, 5, Level::Max()}, {Level{0}, 2, Level{0}}, {Level::Max(), 3, Level::Max()}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    root().m(static_cast<int>(i) + 1) = cases[i].before;
    root().mmax(static_cast<int>(i) + 1) = cases[i].max;
  }
  world().max_check();
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(root().m(static_cast<int>(i) + 1), cases[i].after) << "case " << i;
}

TEST_F(Scoring, TheSameOrderScoresNewThenRepeatedStoredAndQueuedOnce) {
  struct Case {
    bool secret;
    unsigned fresh, repeated;
    const char* key;
  } cases[] = {{false, 30, 10, "s_p3p1p2p8p4p5p6p7"}, {true, 20, 5, "s_p2p5p1p4p3"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.secret ? "secret" : "normal");
    script = {};
    env.dataDir = dataDir / (c.secret ? "secret" : "normal");
    c.secret ? startSecretRound() : startNormalRound();
    const auto& order = c.secret ? secretOrder : normalOrder;
    EXPECT_TRUE(store().getTextList("s_order").empty());

    unsigned first = playRound(order);
    EXPECT_EQ(first, c.fresh);
    EXPECT_TRUE(root().round_new_order);
    EXPECT_EQ(store().getInt(c.key), 1);
    EXPECT_EQ(store().getTextList("s_order"), (TextList{c.key}));
    EXPECT_TRUE(root().game_owari);
    EXPECT_TRUE(root().tsuushin_game_finish);

    retry();
    EXPECT_FALSE(root().game_owari);
    unsigned second = playRound(order);
    EXPECT_EQ(second, c.repeated);
    EXPECT_FALSE(root().round_new_order);
    EXPECT_EQ(store().getTextList("s_order"), (TextList{c.key}));
    EXPECT_EQ(store().getInt("score_i"), c.fresh + c.repeated);
    expectClean();
  }
}

TEST_F(Scoring, ANewOrderWaitsForTheCoinARepeatedOneGoesStraightToTheFinale) {
  startNormalRound();
  for (int k : normalOrder) ASSERT_TRUE(tapSlot(*stage, k) && runUntil([&] {
                                          return anySlotTappable() || bar().currentFrame() >= PanelBar::kFinish;
                                        }, kRoundTicks));
  // New: the bar rests on "coin_get_zumi" while the coin panel is open.
  ASSERT_TRUE(runUntil([&] { return bar().currentLabel() == "coin_get_zumi"; }));
  unsigned purse = root().local_G_coin_i;
  ASSERT_TRUE(runUntil([&] { return clip("coin_get_panel")->currentLabel() == "on"; }));
  stage->ticks(5);
  EXPECT_EQ(bar().currentLabel(), "coin_get_zumi");
  EXPECT_TRUE(script.log.empty() || script.log.back() != "finale");
  ASSERT_TRUE(runUntil([&] { return roundEnded(root()); }, kRoundTicks));
  EXPECT_EQ(root().local_G_coin_i, purse + 1);
  EXPECT_EQ(script.log.back(), "finale");

  // Repeated: no coin panel, on to the finale.
  retry();
  script.log.clear();
  unsigned coins = root().local_G_coin_i;
  for (int k : normalOrder) ASSERT_TRUE(placeAndRun(k));
  ASSERT_TRUE(runUntil([&] {
    EXPECT_FALSE(bar().currentFrame() == PanelBar::kCoinGetZumi && !bar().playing());
    EXPECT_NE(clip("coin_get_panel")->currentLabel(), "on");
    return roundEnded(root());
  }, kRoundTicks));
  EXPECT_EQ(root().local_G_coin_i, coins);
  expectClean();
}

TEST_F(Scoring, TheRevealShowsNumbersAndLevelsAndCountsTheMaxima) {
  startNormalRound();
  for (int k : normalOrder) ASSERT_TRUE(placeAndRun(k));
  ASSERT_TRUE(runUntil([&] { return roundEnded(root()); }, kRoundTicks));
  // The fixture raises no level: every element ends at 1; those with a
  // maximum of 1 or less would be MAX. Slot 5 (maximum 2) stays a number.
  auto* t = root().findAs<TextField>("panel.p3.junban_txt");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->text, "1");
  EXPECT_EQ(root().findAs<TextField>("panel.p7.junban_txt")->text, "8");
  EXPECT_EQ(root().findAs<TextField>("panel.p5.lvl_txt")->text, "Lvl.1");
  EXPECT_EQ(root().t_max_i, 0u);
  EXPECT_EQ(clip("panel.p5.panel.p")->currentFrame(), 1);
  auto fields = roundFields(*stage, stage->tickCount());
  EXPECT_EQ(fields["order"], "p3p1p2p8p4p5p6p7");
  EXPECT_EQ(fields["levels"]["m5"], 1);
  EXPECT_EQ(fields["ending"], "on");
  EXPECT_EQ(fields["score"], 30);
  EXPECT_EQ(fields["new_order"], true);
}

TEST_F(Scoring, MaxLevelsAndTheBearShowOnTheRevealedPanels) {
  for (int k = 1; k <= 8; ++k) script.withMarker.insert(k);  // every appearance raises its level by one
  startNormalRound();
  root().m(5) = Level{1};
  for (int k : normalOrder) ASSERT_TRUE(placeAndRun(k));
  ASSERT_TRUE(runUntil([&] { return roundEnded(root()); }, kRoundTicks));
  // Level 2 everywhere: m5 (max 2) and m7 (max 2) reach their maximum.
  EXPECT_EQ(root().m(5), Level::Max());
  EXPECT_EQ(root().m(7), Level::Max());
  EXPECT_EQ(root().m(1), Level{2});
  EXPECT_EQ(root().findAs<TextField>("panel.p5.lvl_txt")->text, "Lvl.MAX");
  EXPECT_EQ(root().findAs<TextField>("panel.p1.lvl_txt")->text, "Lvl.2");
  EXPECT_EQ(clip("panel.p5.panel.p")->currentLabel(), "max");
  EXPECT_EQ(root().t_max_i, 2u);
  auto fields = roundFields(*stage, 0);
  EXPECT_EQ(fields["levels"]["m7"], "MAX");
  EXPECT_EQ(fields["levels"]["m2"], 2);
  expectClean();
}

TEST_F(Scoring, OrderKeysOfTheTwoStagesNeverCollide) {
  EXPECT_EQ(orderKey({"p3", "p1", "p2", "p8", "p4", "p5", "p6", "p7"}), "s_p3p1p2p8p4p5p6p7");
  // A normal key names eight slots, a secret one five: their lengths differ.
  EXPECT_EQ(orderKey({"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8"}).size(), 18u);
  EXPECT_EQ(orderKey({"p1", "p2", "p3", "p4", "p5"}).size(), 12u);
}

TEST_F(Scoring, TheRoundStartPreparesTheOrderQueue) {
  startNormalRound();
  // A queue waiting for upload is copied; a stored 0 or an empty list is
  // replaced by a fresh list that waits for the next flush.
  store().save("s_order", TextList{"s_p1p2p3p4p5p6p7p8"});
  retry();
  EXPECT_EQ(bar().L_s_order, (TextList{"s_p1p2p3p4p5p6p7p8"}));
  store().save("s_order", int64_t{0});
  retry();
  EXPECT_TRUE(bar().L_s_order.empty());
  EXPECT_EQ(store().get("s_order"), std::optional<StoreValue>(TextList{}));
  EXPECT_GE(store().pendingWrites(), 1u);
  // A received order counts as repeated.
  store().save("s_p3p1p2p8p4p5p6p7", int64_t{1});
  EXPECT_EQ(playRound(normalOrder), 10u);
  EXPECT_TRUE(store().getTextList("s_order").empty());
}

}  // namespace
}  // namespace velk::testing
