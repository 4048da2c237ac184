// The finale's march and sweep: which row of an attacker's table the round's
// state picks (the first matching one).
#include <gtest/gtest.h>

#include <set>

#include <functional>

#include "finale_fixture.h"

namespace velk::testing {
namespace {

// Each test here starts its own round, sets the fields a row depends on directly on the root, and
// reads the hero's `route`, the rows he has taken so far, instead of playing the turns that would
// lead there.
struct March : FinaleFixture {
  // The hero arrives at an attacker's frame with the round's state set.
  std::string rowAt(int frame, const std::function<void(GameRoot&)>& set) {
    set(root());
    // The state has to be set before this jump, because the cues that the drain runs on the
    // arrival frame pick the row from it.
    hero().gotoAndStop(frame);
    stage->drain();
    // The front entry belongs to the frame jumped to. One drain can add several rows, since an
    // attacker that does not attack sends the hero on at once. An empty route gives an empty
    // string, which fails the comparison in the caller instead of reading a missing element.
    return hero().route.empty() ? std::string{} : hero().route.front();
  }
};

// Some cases satisfy more than one condition to pin down the order of the rows. The volcano at 2
// with both `onsen_kansei` and `takibi` set must give the hot spring row, and the iceberg at 1
// over "BOKO" changes from kougeki to on_lvl1_flat once `ike_hyouzan` is set.
TEST_F(March, EachAttackerTakesTheFirstMatchingRow) {
  struct Case {
    const char* what;
    int frame;
    std::function<void(GameRoot&)> set;
    // The whole text is compared, including the leading number, so renumbering a march frame or
    // renaming a row means changing these strings too.
    std::string row;
  };
  const Case cases[] = {
      {"no Cyclops hatched", SecretHero::kCyclops, [](GameRoot& r) { r.m(5) = Level{1}; }, "119 cyclops: m5 1"},
      {"Cyclops at the hot spring", SecretHero::kCyclops,
       [](GameRoot& r) { r.m(5) = Level{3}; r.onsen_kansei = true; }, "119 cyclops: hot spring"},
      {"Cyclops at the bonfire", SecretHero::kCyclops,
       [](GameRoot& r) { r.m(5) = Level{3}; r.takibi_cyclops = true; }, "119 cyclops: bonfire"},
      {"Cyclops free", SecretHero::kCyclops, [](GameRoot& r) { r.m(5) = Level{3}; }, "119 cyclops: kougeki"},
      {"cloud at 4", SecretHero::kCloud, [](GameRoot& r) { r.m(4) = Level{4}; }, "123 cloud: kougeki"},
      {"cloud at MAX", SecretHero::kCloud, [](GameRoot& r) { r.m(4) = Level::Max(); }, "123 cloud: kougeki"},
      {"cloud at 3", SecretHero::kCloud, [](GameRoot& r) { r.m(4) = Level{3}; }, "123 cloud: kougeki_kuro"},
      {"cloud at 1", SecretHero::kCloud, [](GameRoot& r) { r.m(4) = Level{1}; }, "123 cloud: kougeki_shiro"},
      {"poison at 1", SecretHero::kPoison, [](GameRoot& r) { r.m(1) = Level{1}; }, "124 poison: none"},
      {"poison at 2", SecretHero::kPoison, [](GameRoot& r) { r.m(1) = Level{2}; }, "124 poison: none"},
      {"poison at 3", SecretHero::kPoison, [](GameRoot& r) { r.m(1) = Level{3}; }, "124 poison: kougeki_chi_no_ike"},
      {"poison at 4", SecretHero::kPoison, [](GameRoot& r) { r.m(1) = Level{4}; }, "124 poison: kougeki_doku_no_ike"},
      {"volcano at 2 by the hot spring", SecretHero::kVolcano,
       [](GameRoot& r) { r.m(3) = Level{2}; r.onsen_kansei = true; r.takibi = true; }, "121 volcano: 2 hot spring"},
      {"volcano at 2 with a bonfire on the mound", SecretHero::kVolcano,
       [](GameRoot& r) { r.m(3) = Level{2}; r.takibi = true; r.dekoboko_RU_ST = "DEKO"; }, "121 volcano: on_lvl1_deko"},
      {"volcano at 2 without a bonfire", SecretHero::kVolcano, [](GameRoot& r) { r.m(3) = Level{2}; },
       "121 volcano: on_yougan"},
      {"iceberg at 1 in a dry hollow", SecretHero::kIceberg,
       [](GameRoot& r) { r.m(2) = Level{1}; r.dekoboko_LU_ST = "BOKO"; }, "122 iceberg: kougeki"},
      {"iceberg at 1 in the pond", SecretHero::kIceberg,
       [](GameRoot& r) { r.m(2) = Level{1}; r.dekoboko_LU_ST = "BOKO"; r.ike_hyouzan = true; },
       "122 iceberg: on_lvl1_flat"},
      {"iceberg used up by the gathering", SecretHero::kIceberg, [](GameRoot& r) { r.m(2) = Level{0}; },
       "122 iceberg: none"},
  };
  // A new round per case keeps flags such as `takibi` from leaking into the next one and gives
  // `rowAt` a route whose first entry is its own.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startSecretRound();
    EXPECT_EQ(rowAt(c.frame, c.set), c.row);
  }
}

TEST_F(March, AnAttackerThatDoesNotAttackSendsTheHeroStraightOn) {
  startSecretRound();
  rowAt(SecretHero::kCyclops, [](GameRoot& r) {
    r.m(5) = Level{1};
    r.bomboy_kougeki_ok = false;
    r.m(3) = Level{0};
  });
  // Cyclops, bomb boy and volcano pass at once; the iceberg attacks.
  ASSERT_GE(hero().route.size(), 4u);
  // Entry 0 is the Cyclops row from the frame `rowAt` jumped to, so the attackers passed on the
  // way start at 1.
  EXPECT_EQ(hero().route[1], "120 bomboy: not ready");
  EXPECT_EQ(hero().route[2], "121 volcano: none");
  // An attack holds the march: the hero stands stopped on the attacker's frame until the attack
  // hands him on.
  EXPECT_EQ(hero().currentFrame(), SecretHero::kIceberg);
  EXPECT_FALSE(hero().playing());
}

TEST_F(March, TheSweepSkipsWhatIsNotThere) {
  struct Case {
    const char* what;
    int frame;
    std::function<void(GameRoot&)> set;
    std::string row;
  };
  // The two poison cases form a pair: the same frame gives s_naosu at level 0 and senmetsu at
  // level 4.
  const Case cases[] = {
      {"no Cyclops (m5 1)", SecretHero::kSCyclops, [](GameRoot& r) { r.cyclops_kougeki_ok = false; },
       "141 cyclops: s_bomb"},
      {"poison at 0", SecretHero::kSPoison, [](GameRoot& r) { r.m(1) = Level{0}; }, "171 poison: s_naosu"},
      {"poison at 4", SecretHero::kSPoison, [](GameRoot& r) { r.m(1) = Level{4}; }, "171 poison: senmetsu"},
      {"iceberg at 2 in the pond", SecretHero::kSIceberg,
       [](GameRoot& r) { r.m(2) = Level{2}; r.ike_hyouzan = true; }, "159 iceberg: senmetsu_nankyoku"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startSecretRound();
    EXPECT_EQ(rowAt(c.frame, c.set), c.row);
  }
}

TEST_F(March, EveryAttackHandsTheHeroOnOnceAndCostsItsHearts) {
  // The hero waits on a frame without cues, so that each hand-on of an
  // attack shows as one frame more.
  constexpr int kParked = SecretHero::kKick + 1;
  struct Case {
    const char* path;
    const char* label;
    std::function<void(GameRoot&)> set;
    int hearts;  // -1: left to the animation
  };
  // The lilliput attack is listed with `cyclops_kougeki_ok` both ways because its cost must stay 1
  // heart in either case.
  const Case cases[] = {
      {"lilliput", "kougeki", [](GameRoot& r) { r.cyclops_kougeki_ok = false; }, 1},
      {"lilliput", "kougeki", [](GameRoot& r) { r.cyclops_kougeki_ok = true; }, 1},
      {"cyclops", "kougeki", [](GameRoot&) {}, 2},
      {"bomboy", "kougeki", [](GameRoot&) {}, 3},
      {"kaen", "on_tsuno", [](GameRoot&) {}, 4},
      {"kaen", "on_lvl1_flat", [](GameRoot&) {}, 1},
      {"kaen", "on_lvl1_deko", [](GameRoot&) {}, 1},
      {"kaen", "on_yougan", [](GameRoot&) {}, 2},
      {"p3", "kougeki", [](GameRoot&) {}, -1},
      {"p4", "kougeki", [](GameRoot&) {}, 4},
      {"p4", "kougeki_kuro", [](GameRoot&) {}, 3},
      {"p4", "kougeki_hai", [](GameRoot&) {}, 2},
      {"p4", "kougeki_shiro", [](GameRoot&) {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.label);
    startSecretRound();
    c.set(root());
    // Starting from 42 leaves room for the dearest attack in the table: on_tsuno costs 4, so 38
    // hearts remain and the difference is 4.
    root().heart = 42;
    // The hero is parked before the attack starts, so that a hand-on at any point of it is counted
    // from a known frame.
    hero().gotoAndStop(kParked);
    clip(std::string("all.") + c.path)->gotoAndPlay(c.label);
    stage->drain();
    // A fixed number of ticks is run rather than stopping at the first hand-on, because a late
    // second one would then go unseen; it would leave the hero at kParked + 2.
    for (int i = 0; i < 1500; ++i) stage->tick();
    EXPECT_EQ(hero().currentFrame(), kParked + 1) << "kougeki_next_F once";
    if (c.hearts >= 0) {
      EXPECT_EQ(42 - root().heart, c.hearts);
    }
    expectClean();
  }
}

TEST_F(March, TheBearRoundStopsTheWalkAndEndsOnTheBearBoard) {
  startSecretRound();
  // The flag must be up before the hero sets off, as the walk itself has to find it and stop.
  root().kuma_chan = true;
  hero().gotoAndPlay("on");
  stage->drain();
  ASSERT_TRUE(runUntil([&] { return board().currentLabel() == "bear_over"; }, kFinaleTicks))
      << stage->diagnostics().summary();
  // Frame 105 lies before 119, the number on the Cyclops row of the march, which fits the empty
  // route checked below.
  EXPECT_EQ(hero().currentFrame(), 105);
  EXPECT_FALSE(hero().playing());
  EXPECT_TRUE(hero().route.empty()) << "no march in the bear ending";
  EXPECT_FALSE(clip("all.velk")->visible);
  expectClean();
}

TEST_F(March, TheHerosBodyKeepsInStepWithItsStride) {
  startSecretRound();
  Clip& stride = *clip("all.yuusha.scpt_douki");
  Clip& body = *clip("all.yuusha.p");
  Clip& sync = *clip("all.yuusha.p.douki");
  std::set<int> shown;
  int syncs = 0;
  for (int i = 0; i < 60; ++i) {
    stage->tick();
    // The two frames are compared only on ticks where the sync clip stands on frame 4; in between,
    // the body may differ from the stride.
    if (sync.currentFrame() == 4) {
      ++syncs;
      EXPECT_EQ(body.currentFrame(), stride.currentFrame());
    }
    shown.insert(body.currentFrame());
  }
  // Without this count the comparison in the loop could pass by never running. Ten in 60 ticks
  // means at least one sync per six ticks on average.
  EXPECT_GE(syncs, 10);
  EXPECT_GE(shown.size(), 3u);  // the body moves with the stride, it does not stand still
  EXPECT_FALSE(body.playing());  // only the sync moves it
}

TEST_F(March, PlayedRoundsWalkThroughTheMarchAndTheSweepIntoTheDuel) {
  for (const char* order : {"12345", "54321", "31524"}) {
    SCOPED_TRACE(order);
    startSecretRound();
    for (const char* k = order; *k; ++k) {
      int slot = *k - '0';
      // A slot takes its tap only when the round is ready for it, so this wait also lets the
      // previous turn finish.
      ASSERT_TRUE(runUntil([&] { return slotTappable(*stage, slot); }, 3000)) << stage->diagnostics().summary();
      ASSERT_TRUE(tapSlot(*stage, slot));
    }
    // The duel has been decided (the true ending later takes this world away).
    auto decided = [&] {
      // The hero is looked up anew on each tick and checked for null, since `hero()` would
      // dereference a missing one once the world is gone.
      auto* h = root().findAs<SecretHero>("all.yuusha");
      return roundEnded(root()) || (h && h->currentFrame() >= SecretHero::kSaigo);
    };
    ASSERT_TRUE(runUntil(decided, 20000)) << stage->diagnostics().summary();
    ASSERT_NE(root().findAs<SecretHero>("all.yuusha"), nullptr);
    // Every attacker had its turn and every element was swept, in order.
    const auto route = hero().route;
    ASSERT_EQ(route.size(), 15u);
    int last = 0;
    for (const auto& row : route) {
      // `stoi` stops at the first non-digit, so "119 cyclops: kougeki" gives 119.
      int frame = std::stoi(row);
      // Strictly rising numbers rule out a repeated station as well as a step back; together with
      // the count of 15 this shows that no station was recorded twice.
      EXPECT_GT(frame, last) << row;
      last = frame;
    }
    EXPECT_FALSE(script().exchanges.empty());
    ASSERT_TRUE(runUntil([&] { return roundEnded(root()); }, 20000)) << stage->diagnostics().summary();
    // Either outcome of the duel is accepted, but a round that ends on another board, such as
    // "bear_over", fails.
    EXPECT_TRUE(endingOf(root()) == "on" || endingOf(root()) == "true_end") << endingOf(root());
    expectClean();
  }
}

}  // namespace
}  // namespace velk::testing
