// The online services' clips on a small root that offers only their view,
// and under a root that lacks it.
#include <gtest/gtest.h>

#include <memory>

#include "online/comm_indicator.h"
#include "online/online_root.h"
#include "runtime/stage.h"

namespace velk::testing {
namespace {

// A root with the online view and nothing else of the game.
class SmallOnlineRoot : public Clip, public DetachedOnlineRoot {
 public:
  SmallOnlineRoot() : Clip(1) { place<CommIndicator>("tsuushin_chu", 1, 1, At{0, 100}); }
  Clip& clip() override { return *this; }
};

// A root without the view.
class PlainRoot : public Clip {
 public:
  PlainRoot() : Clip(1) { place<CommIndicator>("tsuushin_chu", 1, 1, At{0, 100}); }
};

// Plays the icon from "on" until it has left the frame that picks its variant.
void playPastTheDecision(Stage& stage, Clip& icon) {
  icon.gotoAndPlay("on");
  for (int i = 0; i < CommIndicator::kFrames && icon.currentFrame() <= CommIndicator::kDecide; ++i) stage.tick();
}

TEST(OnlineRootView, TheIconReadsAndClearsItsStateOnASmallRoot) {
  Stage stage;
  auto small = std::make_unique<SmallOnlineRoot>();
  small->kakushukuSlideY = 30;
  small->tsuushin_game_finish = true;
  auto& root = static_cast<SmallOnlineRoot&>(stage.setRoot(std::move(small)));
  stage.tick();
  Clip& icon = *root.find("tsuushin_chu");
  EXPECT_EQ(icon.y, 130) << "moved down by the letterbox offset";
  EXPECT_EQ(icon.currentLabel(), "off");

  playPastTheDecision(stage, icon);
  EXPECT_FALSE(root.tsuushin_game_finish) << "the round-end variant takes the flag";
  EXPECT_EQ(icon.currentLabel(), "on_game_finish");
  EXPECT_TRUE(stage.diagnostics().errors().empty()) << stage.diagnostics().summary();
}

TEST(OnlineRootView, AClipUnderARootWithoutTheViewIsReportedAndRunsOnAStandIn) {
  Stage stage;
  stage.setRoot(std::make_unique<PlainRoot>());
  stage.tick();
  ASSERT_TRUE(stage.diagnostics().any(DiagKind::WrongClass));
  EXPECT_NE(stage.diagnostics().summary().find("without the online services' state"), std::string::npos)
      << stage.diagnostics().summary();
  Clip& icon = *stage.root()->find("tsuushin_chu");
  EXPECT_EQ(icon.y, 100);
  EXPECT_EQ(icon.currentLabel(), "off") << "the icon's first cue still ran to its end";
}

}  // namespace
}  // namespace velk::testing
