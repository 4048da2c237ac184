// The secret world's clips on a small root that offers only the secret
// world's view, and under a root that lacks it.
#include <gtest/gtest.h>

#include <memory>

#include "runtime/stage.h"
#include "worlds/secret/devil_experience.h"
#include "worlds/secret/secret_root.h"

namespace velk::testing {
namespace {

// A root with the secret world's view and nothing of the game.
class SmallSecretRoot : public Clip, public DetachedRoundRoot, public SecretRoot {
 public:
  SmallSecretRoot() : Clip(1) { place<DevilPositionProbe>("pos", 1, 1, At{120, 340}); }
  Clip& clip() override { return *this; }
  bool haikeiOn() const override { return haikei_on; }
};

// A root without the view.
class PlainRoot : public Clip {
 public:
  PlainRoot() : Clip(1) { place<DevilPositionProbe>("pos", 1, 1, At{120, 340}); }
};

TEST(SecretRootView, AClipOnASmallRootWritesItsState) {
  Stage stage;
  auto& root = static_cast<SmallSecretRoot&>(stage.setRoot(std::make_unique<SmallSecretRoot>()));
  stage.tick();
  EXPECT_EQ(root.boss_x, 120);
  EXPECT_EQ(root.boss_y, 340);
  EXPECT_TRUE(stage.diagnostics().errors().empty()) << stage.diagnostics().summary();
}

TEST(SecretRootView, AClipUnderARootWithoutTheViewIsReportedAndRunsOnAStandIn) {
  Stage stage;
  stage.setRoot(std::make_unique<PlainRoot>());
  stage.tick();
  ASSERT_TRUE(stage.diagnostics().any(DiagKind::WrongClass));
  EXPECT_NE(stage.diagnostics().summary().find("without the secret world's state"), std::string::npos)
      << stage.diagnostics().summary();
  EXPECT_EQ(stage.root()->find("pos")->currentLabel(), "non") << "the probe's cue still ran to its end";
}

}  // namespace
}  // namespace velk::testing
