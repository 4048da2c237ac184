// The stage switch: nothing before the first normal clear, the reveal that
// opens the secret stage once, the "new" badge, and the switch itself.
#include "core/footer.h"
#include "worlds/secret/secret_world.h"
#include "footer_fixture.h"

namespace velk::testing {
namespace {

// Drives the footer's stage switch through a whole game: what it offers for the stored progress,
// the timeline that reveals the secret stage, and the curtain transition that a tap starts. Each
// case calls start() first, stores any progress it needs before the round begins, moves the clip
// by a label or a tap, and reads the outcome from labels, root() and the store. Two stored numbers
// link the steps: cong_lvl decides whether a reveal pays, and himitsu_ari goes to 1 with a paying
// reveal and back to 0 when the secret button is tapped.
class ModeSwitch : public FooterFixture {};

TEST_F(ModeSwitch, BeforeTheFirstClearItOffersNothing) {
  start();
  normalRound();
  // Frame 1, stopped, is the state with nothing on offer. The badge is not merely hidden then: its
  // clip does not exist, hence the nullptr below.
  EXPECT_EQ(frame("footer.f_mode_change"), 1);
  EXPECT_FALSE(clip("footer.f_mode_change")->playing());
  EXPECT_FALSE(tap("footer.f_mode_change.secret_btn"));
  EXPECT_FALSE(tap("footer.f_mode_change.normal_btn"));
  EXPECT_EQ(clip("footer.f_mode_change.new_badge"), nullptr);
  expectClean();
}

TEST_F(ModeSwitch, TheRevealOpensTheSecretStageWithTheBonusOnce) {
  start();
  normalRound();
  unsigned before = root().local_score;
  Clip* mode = clip("footer.f_mode_change");
  // Started by its label instead of through reveal(), so that the checks can halt the timeline at
  // single frames.
  mode->gotoAndPlay("kaihou");
  stage->drain();

  ASSERT_TRUE(runUntilFrame("footer.f_mode_change", 17));
  EXPECT_EQ(effectCount("tenmetsu_on"), 1);
  // Frame 32 is the last one on which score and progress must be untouched. The payment is read
  // only after frame 46, so it may fall anywhere from 33 to 46.
  ASSERT_TRUE(runUntilFrame("footer.f_mode_change", 32));
  EXPECT_EQ(root().local_score, before) << "nothing before the smoke";
  EXPECT_EQ(stored("cong_lvl"), 0);
  ASSERT_TRUE(runUntilFrame("footer.f_mode_change", 33));
  EXPECT_EQ(label("footer.kemuri"), "on");
  EXPECT_NE(clip("footer.kemuri.puff"), nullptr);
  ASSERT_TRUE(runUntilFrame("footer.f_mode_change", 46));
  EXPECT_EQ(label("footer.kemuri"), "stay");

  EXPECT_EQ(root().local_score, before + 1000);
  // The stored score must match the live one, so the bonus is saved along with the progress and
  // not just shown.
  EXPECT_EQ(stored("score_i"), static_cast<int64_t>(before + 1000));
  EXPECT_EQ(stored("cong_lvl"), 1);
  EXPECT_EQ(stored("himitsu_ari"), 1);
  for (const char* pool : {"normal_wakimichiArr_kaihou", "normal1Arr_kaihou", "normal2Arr_kaihou"})
    EXPECT_TRUE(store().getBool(pool)) << pool;
  EXPECT_EQ(label("footer.f_mode_change"), "secret");
  EXPECT_FALSE(mode->playing());
  EXPECT_TRUE(tappable("footer.f_mode_change.secret_btn"));
  Clip* badge = clip("footer.f_mode_change.new_badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->currentLabel(), "tenmetsu");
  EXPECT_TRUE(badge->playing());

  // A second reveal (the finale plays it only while nothing was cleared, but
  // it must not pay twice either way).
  reveal();
  // The second run meets cong_lvl 1, so the total stays at before + 1000 instead of reaching
  // before + 2000.
  EXPECT_EQ(root().local_score, before + 1000);
  EXPECT_EQ(stored("cong_lvl"), 1);
  expectClean();
}

// What the reveal does by the progress stored when it plays.
struct RevealCase {
  int64_t congBefore;
  unsigned bonus;
  int64_t congAfter;
  // Expected after the reveal. It stays 0 in the cases that start with progress, because only a
  // paying reveal raises it.
  int64_t himitsuAri;
  const char* retry;  // where the reveal leaves the retry button (from "off_stay")
};

class RevealByProgress : public FooterFixture, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(RevealByProgress, PaysAndOpensOnlyWhileNothingWasCleared) {
  const RevealCase& c = GetParam();
  start();
  setStored("cong_lvl", c.congBefore);
  normalRound();
  // Retry is put out first, so that "on" afterwards can only come from the reveal. With progress 0
  // it ends at "on"; with 1 or 2 it is left at "off_stay".
  send("footer.retry", "off");
  unsigned before = root().local_score;
  reveal();
  EXPECT_EQ(root().local_score, before + c.bonus);
  EXPECT_EQ(stored("cong_lvl"), c.congAfter);
  EXPECT_EQ(stored("himitsu_ari"), c.himitsuAri);
  EXPECT_EQ(label("footer.retry"), c.retry);
  // The secret button is offered in all three cases, including those that pay nothing.
  EXPECT_TRUE(tappable("footer.f_mode_change.secret_btn"));
  expectClean();
}

INSTANTIATE_TEST_SUITE_P(Progress, RevealByProgress,
                         ::testing::Values(RevealCase{0, 1000, 1, 1, "on"},
                                           RevealCase{1, 0, 1, 0, "off_stay"},
                                           // Progress never goes back.
                                           RevealCase{2, 0, 2, 0, "off_stay"}));

TEST_F(ModeSwitch, TheSecretTapLeadsIntoTheSecretStageAndEndsTheBadge) {
  start();
  normalRound();
  reveal();
  // The stage is left in the middle of a skip, with the label pressed and the rate raised. The tap
  // has to end the skip, and after the curtain the rate must be fps_secret, not the skip's.
  send("footer.f_skip", "on_push");
  stage->setFrameRate(CoreState::fps_fff);
  audio.clear();

  ASSERT_TRUE(tap("footer.f_mode_change.secret_btn"));
  EXPECT_EQ(label("footer.f_mode_change"), "push_secret");
  EXPECT_EQ(effectCount("f_push"), 1);
  // Looks for the event anywhere in the recording, so its order relative to the push sound is not
  // fixed.
  EXPECT_NE(std::find(audio.events().begin(), audio.events().end(),
                      RecordingAudio::Event{RecordingAudio::Kind::StopAll, ""}),
            audio.events().end())
      << "the music player's OFF";
  // Cleared by the tap itself, before the curtain has run.
  EXPECT_EQ(stored("himitsu_ari"), 0);
  EXPECT_EQ(label("footer.retry"), "off_stay");
  EXPECT_EQ(label("footer.f_skip"), "off");
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(label("panel.p" + std::to_string(k)), "kinshi") << k;
  // The clip has already moved on to "push_secret", so a second tap cannot start another
  // transition.
  EXPECT_FALSE(tap("footer.f_mode_change.secret_btn")) << "one tap only";
  EXPECT_EQ(curtain().currentLabel(), "on");

  ASSERT_TRUE(runCurtain());
  EXPECT_EQ(root().mode_i, GameMode::himitsu);
  EXPECT_EQ(root().panel_i, 5u);
  EXPECT_EQ(stage->frameRate(), CoreState::fps_secret);
  // The secret stage: its five-slot bar over the secret world.
  for (int k = 1; k <= 5; ++k) EXPECT_NE(clip("panel.p" + std::to_string(k)), nullptr) << k;
  EXPECT_EQ(clip("panel.p6"), nullptr);
  // The clip's name does not tell which world is loaded, so the cast checks its class.
  EXPECT_NE(dynamic_cast<SecretWorld*>(clip("all")), nullptr);
  EXPECT_EQ(label("footer.f_mode_change"), "normal");
  EXPECT_TRUE(tappable("footer.f_mode_change.normal_btn"));

  // And back: the normal button leaves "himitsu_ari" alone; the badge has
  // stopped blinking for good.
  ASSERT_TRUE(tap("footer.f_mode_change.normal_btn"));
  EXPECT_EQ(label("footer.f_mode_change"), "push_normal");
  ASSERT_TRUE(runCurtain());
  EXPECT_EQ(root().mode_i, GameMode::tsuujou);
  EXPECT_EQ(label("footer.f_mode_change"), "secret");
  Clip* badge = clip("footer.f_mode_change.new_badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->playing());
  EXPECT_EQ(badge->currentFrame(), 1);
  EXPECT_EQ(stored("himitsu_ari"), 0);
  expectClean();
}

TEST_F(ModeSwitch, TheBadgeStillBlinksAfterARestartUntilTheSecretStageIsEntered) {
  start();
  setStored("cong_lvl", 1);
  setStored("himitsu_ari", 1);
  // Both values are stored before the relaunch, so the blinking has to come from the store and not
  // from a reveal played in this run.
  relaunch();
  startNormal();
  Clip* badge = clip("footer.f_mode_change.new_badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->playing());
  EXPECT_EQ(badge->currentLabel(), "tenmetsu");
  // Its loop comes back to "tenmetsu" from its last frame, and on.
  int wraps = 0, last = badge->currentFrame();
  for (int i = 0; i < 60; ++i) {
    stage->tick();
    // A falling frame number means the loop has jumped back. Two falls are required, because one
    // would not show that it goes on after its first return.
    if (badge->currentFrame() < last) ++wraps;
    last = badge->currentFrame();
    // Frame 1 is where the badge rests once it has stopped, so the loop must not pass through it.
    EXPECT_GE(last, 2);
  }
  EXPECT_GE(wraps, 2);
  EXPECT_TRUE(badge->playing());
  expectClean();
}

TEST_F(ModeSwitch, FromTheCoexistenceStageTheSwitchLeadsToTheNormalStage) {
  start();
  setStored("cong_lvl", 2);
  startNormal();
  intoSecret();
  intoCoexistence();
  EXPECT_EQ(label("footer.f_mode_change"), "normal");
  // One tap leads straight to the normal stage, without a stop in the secret stage that the route
  // came through.
  ASSERT_TRUE(tap("footer.f_mode_change.normal_btn"));
  ASSERT_TRUE(runCurtain());
  EXPECT_EQ(root().mode_i, GameMode::tsuujou);
  EXPECT_EQ(label("footer.f_mode_change"), "secret");
  expectClean();
}

TEST_F(ModeSwitch, OnTheTitleItsButtonsChangeNothing) {
  start();
  setStored("cong_lvl", 1);
  startNormal();
  ASSERT_EQ(label("footer.f_mode_change"), "secret");
  stage->backKey();
  ASSERT_TRUE(tap("title_dialog.ok_btn"));
  ASSERT_TRUE(runCurtain());
  ASSERT_TRUE(onTitle());

  // Still showing the secret stage's offer from the stage left behind.
  tap("footer.f_mode_change.secret_btn");
  stage->ticks(5);
  EXPECT_TRUE(curtainAtRest());
  EXPECT_TRUE(onTitle());
  EXPECT_EQ(root().mode_i, GameMode::title);
  EXPECT_EQ(label("footer.f_mode_change"), "secret");
  expectClean();
}

}  // namespace
}  // namespace velk::testing
