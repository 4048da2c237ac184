// Core's clips (the footer, the curtain, the return-to-title dialog) on a
// small root that offers only core's view: what they ask of the rest of the
// game, and when. And a clip under a root that lacks the view.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/core_root.h"
#include "core/curtain.h"
#include "core/dialogs.h"
#include "core/footer.h"
#include "core/sound.h"
#include "runtime/stage.h"
#include "runtime/store.h"

namespace velk::testing {
namespace {

// The start arrow the curtain shows when a stage is ready.
class ArrowStandIn : public Clip {
 public:
  ArrowStandIn() : Clip(2) { label("on", 2); }
};

// A root with core's view and nothing else of the game: the root's labels,
// the footer (hosting no screens), the curtain, the dialog and the sound
// players. Every operation asked of it is written down, with what `moment`
// says of the game at that instant.
class SmallCoreRoot : public Clip, public DetachedCoreRoot {
 public:
  static constexpr int kFrames = 9;
  SmallCoreRoot() : Clip(kFrames) {
    label("title", 3);
    label("retry", 4);
    label("retry_himitsu", 6);
    label("retry_kyouzon", 8);
    place<Footer>("footer", 1, kFrames);
    place<ArrowStandIn>("yazirushi", 1, kFrames);
    place<EffectsPlayer>("s_se", 1, kFrames);
    place<MusicPlayer>("s_bgm", 1, kFrames);
    place<Curtain>("maku", 1, kFrames);
    place<ReturnToTitleDialog>("title_dialog", 1, kFrames);
    soundRoot_ = this;
  }
  Clip& clip() override { return *this; }

  std::vector<std::string> asked;
  std::function<std::string()> moment;

  void set_fps_org_F(unsigned rate) override {
    fps_org = rate;
    ask("set_fps_org_F " + std::to_string(rate));
  }
  void skip_off_F() override { ask("skip_off_F"); }
  void openSecretStage() override { ask("openSecretStage"); }
  void barUnplacedSlots() override { ask("barUnplacedSlots"); }
  void retryRound() override { ask("retryRound"); }
  void showRoundEnd() override { ask("showRoundEnd"); }
  void coin_get_F(unsigned amount, const std::string& kind, Clip&) override {
    ask("coin_get_F " + std::to_string(amount) + " " + kind);
  }
  void tweet_on_F(const std::string& form) override { ask("tweet_on_F " + form); }
  void tweet_off_F() override { ask("tweet_off_F"); }

 protected:
  void cue(int) override { hold(); }

 private:
  void ask(std::string op) { asked.push_back(moment ? op + " (" + moment() + ")" : op); }
};

struct SmallRootTest : ::testing::Test {
  Stage stage;
  SmallCoreRoot* root = nullptr;
  std::unique_ptr<Store> store = Store::inMemory("iroiro");

  void SetUp() override {
    auto r = std::make_unique<SmallCoreRoot>();
    r->S_iroiro = store.get();
    root = &static_cast<SmallCoreRoot&>(stage.setRoot(std::move(r)));
    stage.tick();
  }
  Clip& at(std::string_view path) { return *stage.root()->find(path); }
  std::string label(std::string_view path) { return std::string(at(path).currentLabel()); }
  int frame(std::string_view path) { return at(path).currentFrame(); }
  // Ticks until `done` holds (at most `limit` ticks).
  bool runUntil(const std::function<bool()>& done, int limit = 200) {
    for (int i = 0; i < limit && !done(); ++i) stage.tick();
    return done();
  }
  void expectClean() { EXPECT_TRUE(stage.diagnostics().errors().empty()) << stage.diagnostics().summary(); }
};

TEST_F(SmallRootTest, TheRevealAsksToOpenTheSecretStageOnceWithTheSmoke) {
  root->moment = [&] {
    return "frame " + std::to_string(frame("footer.f_mode_change")) + ", smoke " + label("footer.kemuri");
  };
  stage.external([&] { at("footer.f_mode_change").gotoAndPlay("kaihou"); });
  ASSERT_TRUE(runUntil([&] { return frame("footer.f_mode_change") == ModeButton::kSecret; }));
  EXPECT_EQ(root->asked, (std::vector<std::string>{"openSecretStage (frame 33, smoke on)"}));
  EXPECT_EQ(label("footer.kemuri"), "stay");
  expectClean();
}

TEST_F(SmallRootTest, TheStageSwitchLeavesTheNormalStageAndTheCurtainSetsTheSecretRate) {
  root->mode_i = GameMode::tsuujou;
  store->save("coin_get_day", stage.clock().localDateText());
  stage.external([&] { at("footer.f_mode_change").gotoAndStop("secret"); });
  root->moment = [&] { return "curtain " + std::to_string(frame("maku")) + ", retry " + label("footer.retry"); };
  ASSERT_TRUE(stage.tapPath("footer.f_mode_change.secret_btn"));
  // The stage being left ends its skip, share button and slots once the
  // curtain has started and the retry has gone.
  EXPECT_EQ(root->asked, (std::vector<std::string>{"skip_off_F (curtain 3, retry off)",
                                                   "tweet_off_F (curtain 3, retry off)",
                                                   "barUnplacedSlots (curtain 3, retry off)"}));
  root->asked.clear();
  root->moment = [&] {
    return "curtain " + std::to_string(frame("maku")) + ", root " + std::string(root->currentLabel()) + ", panels " +
           std::to_string(root->panel_i);
  };
  ASSERT_TRUE(runUntil([&] { return label("maku") == "stay"; }));
  // The rate is set where the curtain sends the root to the secret stage's
  // set-up; the gift was taken today, so no coins are asked for.
  EXPECT_EQ(root->asked, (std::vector<std::string>{"set_fps_org_F 17 (curtain 18, root retry_himitsu, panels 5)"}));
  EXPECT_EQ(root->mode_i, GameMode::himitsu);
  EXPECT_EQ(label("footer.f_mode_change"), "normal");
  EXPECT_EQ(label("yazirushi"), "on");
  expectClean();
}

TEST_F(SmallRootTest, TheDailyGiftAsksForItsCoinAndHoldsTheCurtainOnAnotherDay) {
  root->mode_i = GameMode::himitsu;
  store->save("coin_get_day", std::string("2000-01-01"));
  root->moment = [&] { return "curtain " + std::to_string(frame("maku")); };
  stage.external([&] { at("maku").gotoAndPlay("on"); });
  ASSERT_TRUE(runUntil([&] { return !at("maku").playing(); }));
  EXPECT_EQ(root->asked,
            (std::vector<std::string>{"set_fps_org_F 21 (curtain 18)", "coin_get_F 1 kidou (curtain 25)"}));
  EXPECT_EQ(frame("maku"), 25) << "held for the gift's panel";
  EXPECT_EQ(store->getText("coin_get_day"), stage.clock().localDateText());
}

// The retry button asks for a new round only in a stage with the curtain at rest.
struct RetryCase {
  const char* name;
  GameMode mode;
  bool curtainMoving;
  bool asked;
};

class RetryOnASmallRoot : public SmallRootTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryOnASmallRoot, AsksForANewRoundOnlyInARestingStage) {
  const RetryCase& c = GetParam();
  root->mode_i = c.mode;
  stage.external([&] {
    at("footer.retry").gotoAndStop("on");
    if (c.curtainMoving) at("maku").gotoAndPlay("retry");
  });
  if (c.curtainMoving) stage.tick();
  ASSERT_TRUE(stage.tapPath("footer.retry.retry_btn"));
  EXPECT_EQ(root->asked, c.asked ? std::vector<std::string>{"retryRound"} : std::vector<std::string>{});
  EXPECT_EQ(label("footer.retry"), c.asked ? "off_stay" : "on");
}

INSTANTIATE_TEST_SUITE_P(Modes, RetryOnASmallRoot,
                         ::testing::Values(RetryCase{"NormalStage", GameMode::tsuujou, false, true},
                                           RetryCase{"SecretStage", GameMode::himitsu, false, true},
                                           RetryCase{"Title", GameMode::title, false, false},
                                           RetryCase{"CurtainMoving", GameMode::tsuujou, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmallRootTest, ReturningToTheTitleEndsTheSkipBeforeTheCurtainMoves) {
  root->mode_i = GameMode::tsuujou;
  root->moment = [&] { return "curtain " + label("maku"); };
  stage.external([&] { at("title_dialog").gotoAndStop("on"); });
  ASSERT_TRUE(stage.tapPath("title_dialog.ok_btn"));
  EXPECT_EQ(root->asked, (std::vector<std::string>{"skip_off_F (curtain stay)"}));
  EXPECT_EQ(label("maku"), "on_back");
  ASSERT_TRUE(runUntil([&] { return label("maku") == "stay"; }));
  EXPECT_EQ(root->mode_i, GameMode::title);
  EXPECT_EQ(root->currentLabel(), "title");
  expectClean();
}

// A root without core's view.
class PlainRoot : public Clip {
 public:
  PlainRoot() : Clip(1) {
    place<Footer>("footer", 1, 1);
    place<Curtain>("maku", 1, 1);
  }
};

TEST(CoreRootView, AClipUnderARootWithoutTheViewIsReportedAndRunsOnAStandIn) {
  Stage stage;
  stage.setRoot(std::make_unique<PlainRoot>());
  stage.tick();
  ASSERT_TRUE(stage.diagnostics().any(DiagKind::WrongClass));
  EXPECT_NE(stage.diagnostics().summary().find("without the core's state"), std::string::npos)
      << stage.diagnostics().summary();
  EXPECT_EQ(stage.root()->find("maku")->currentLabel(), "stay") << "the curtain's first cue still ran to its end";
  EXPECT_EQ(stage.root()->find("footer.f_mode_change")->currentFrame(), 1);
}

}  // namespace
}  // namespace velk::testing
