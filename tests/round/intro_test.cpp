// The panel bar's intro: every slot once, in an order drawn anew each round;
// the start arrow on the first round after the title, at once afterwards.
#include <gtest/gtest.h>

#include "round_fixture.h"

namespace velk::testing {
namespace {

struct Intro : RoundFixture {
  // Ticks until the bar's intro is over, recording the slots in the order
  // they start appearing (a slot entering its "on" frame).
  std::vector<int> watchIntro() {
    std::vector<int> shown;
    std::vector<uint64_t> entries(9, 0);
    for (int k = 1; k <= 8; ++k) entries[k] = clip("panel.p" + std::to_string(k))->entries();
    for (int i = 0; i < 2000; ++i) {
      for (int k = 1; k <= static_cast<int>(root().panel_i); ++k) {
        Clip* s = clip("panel.p" + std::to_string(k));
        if (s->entries() != entries[k] && s->currentFrame() == 2) shown.push_back(k);
        entries[k] = s->entries();
      }
      if (bar().currentFrame() == 10) break;
      stage->tick();
    }
    return shown;
  }
};

TEST_F(Intro, TheFirstRoundWaitsForTheStartArrowAndShowsEverySlotOnce) {
  bootRound();
  ASSERT_TRUE(tap("title_btn"));
  // The stage is up and the bar waits on its first frame for the arrow.
  ASSERT_TRUE(runUntil([&] { return root().currentFrame() == GameRoot::kNormalFrame && clip("panel"); }));
  stage->tick();
  EXPECT_EQ(bar().currentFrame(), 1);
  EXPECT_FALSE(bar().playing());
  ASSERT_TRUE(runUntil([&] { return root().yazirushi_on; }));
  EXPECT_EQ(bar().currentFrame(), 1);
  EXPECT_EQ(clip("yazirushi")->currentLabel(), "on");
  ASSERT_TRUE(runUntil([&] { return bar().currentFrame() > 1; }));
  EXPECT_TRUE(root().yazirushi_zumi_tsuujou);

  std::vector<int> shown = watchIntro();
  std::vector<int> sorted = shown;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  // The end of the intro: every slot tappable, the arrow put away, music on.
  EXPECT_TRUE(allSlotsTappable());
  EXPECT_EQ(root().now_bgm, "game_start");
  EXPECT_EQ(clip("footer.retry")->currentLabel(), "on");
  EXPECT_EQ(clip("yazirushi")->currentLabel(), "off");
  ASSERT_TRUE(runUntil([&] { return clip("yazirushi")->currentLabel() == "stay"; }));
  EXPECT_FALSE(root().yazirushi_on);
  EXPECT_TRUE(store().getBool("how_to_shoki"));
  EXPECT_EQ(clip("footer.how_to")->currentLabel(), "on");
  expectClean();
}

TEST_F(Intro, ARetryStartsTheBarAtOnceWithAFreshOrder) {
  startNormalRound();
  std::vector<std::vector<int>> orders;
  for (int round = 0; round < 3; ++round) {
    root().retry_F();
    stage->drain();
    // The fresh bar plays on from its first frame without the arrow.
    ASSERT_TRUE(runUntil([&] { return clip("panel") && bar().currentFrame() == 1; }));
    stage->tick();
    EXPECT_EQ(bar().currentFrame(), PanelBar::kRetry);
    EXPECT_FALSE(root().yazirushi_on);
    orders.push_back(watchIntro());
    EXPECT_EQ(orders.back().size(), 8u);
    EXPECT_EQ(std::set<int>(orders.back().begin(), orders.back().end()).size(), 8u);
    EXPECT_TRUE(allSlotsTappable());
  }
  EXPECT_TRUE(orders[0] != orders[1] || orders[1] != orders[2]);
  expectClean();
}

TEST_F(Intro, TheSecretBarShowsItsFiveSlotsAfterItsOwnArrow) {
  startSecretRound();
  EXPECT_EQ(root().panel_i, 5u);
  EXPECT_TRUE(root().yazirushi_zumi_himitsu);
  EXPECT_EQ(bar().slots(), 5);
  EXPECT_EQ(clip("footer.f_mode_change")->currentLabel(), "normal");
  EXPECT_EQ(clip("panel.p6"), nullptr);
  expectClean();
}

}  // namespace
}  // namespace velk::testing
