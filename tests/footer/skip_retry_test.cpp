// Skip (60 fps and back, always off after a turn), its marks, the retry
// button at the first and at later clears, and the footer's buttons that
// start a transition while another is under way.
#include "core/footer.h"
#include "footer_fixture.h"

namespace velk::testing {
namespace {

struct StageCase {
  const char* name;
  bool secret;
  unsigned rate;
};

class SkipInStage : public FooterFixture, public ::testing::WithParamInterface<StageCase> {
 protected:
  void enter() {
    start();
    startNormal();
    if (GetParam().secret) intoSecret();
    ASSERT_EQ(stage->frameRate(), GetParam().rate);
  }
};

TEST_P(SkipInStage, SkipThenSkipAgainReturnsToTheStagesRate) {
  enter();
  const unsigned rate = GetParam().rate;
  audio.clear();
  send("footer.f_skip", "on");  // as a panel tap does
  EXPECT_FALSE(tap("footer.f_skip.skip_push_btn"));

  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(tap("footer.f_skip.skip_btn"));
    EXPECT_EQ(label("footer.f_skip"), "on_push");
    EXPECT_EQ(stage->frameRate(), CoreState::fps_fff);
    EXPECT_EQ(root().fps_i, rate) << "the skip leaves the compared rate alone";
    EXPECT_FALSE(tap("footer.f_skip.skip_btn"));

    ASSERT_TRUE(tap("footer.f_skip.skip_push_btn"));
    EXPECT_EQ(label("footer.f_skip"), "on");
    EXPECT_EQ(stage->frameRate(), rate);
    EXPECT_EQ(root().fps_i, rate);
  }
  EXPECT_EQ(effectCount("f_push"), 4);
  expectClean();
}

TEST_P(SkipInStage, ATurnsEndLeavesSkipOffAtTheStagesRate) {
  enter();
  const unsigned rate = GetParam().rate;
  // The turn ends with skip offered, pressed, or pressed and released.
  for (int presses = 0; presses <= 2; ++presses) {
    send("footer.f_skip", "on");
    if (presses >= 1) ASSERT_TRUE(tap("footer.f_skip.skip_btn"));
    if (presses >= 2) ASSERT_TRUE(tap("footer.f_skip.skip_push_btn"));
    root().skip_off_F();  // as the world's end of a turn does
    stage->drain();
    EXPECT_EQ(label("footer.f_skip"), "off") << presses;
    EXPECT_EQ(stage->frameRate(), rate) << presses;
    EXPECT_EQ(root().fps_i, rate) << presses;
    EXPECT_EQ(root().fps_org, rate) << presses;
    EXPECT_FALSE(tap("footer.f_skip.skip_btn")) << presses;
    EXPECT_FALSE(tap("footer.f_skip.skip_push_btn")) << presses;
  }
  expectClean();
}

// "いつも早送り" in the sound panel: off by default; on, every offer of skip
// is pressed for the player (silently), turn after turn; off again, skip
// waits for a tap as before.
TEST_P(SkipInStage, AlwaysFastPressesEveryOfferedSkip) {
  enter();
  const unsigned rate = GetParam().rate;
  EXPECT_FALSE(root().itsumo_hayaokuri);
  EXPECT_FALSE(store().getBool("itsumo_hayaokuri", true)) << "stored off by default";
  send("footer.f_skip", "on");
  EXPECT_EQ(label("footer.f_skip"), "on") << "off by default: skip waits for a tap";

  ASSERT_TRUE(tap("footer.f_sound.sound_btn"));
  ASSERT_TRUE(runUntil([&] { return tappable("footer.f_sound.bgm_se.hayaokuri_toggle.hayaokuri_on_btn"); }));
  audio.clear();
  ASSERT_TRUE(tap("footer.f_sound.bgm_se.hayaokuri_toggle.hayaokuri_on_btn"));
  EXPECT_TRUE(root().itsumo_hayaokuri);
  EXPECT_TRUE(store().getBool("itsumo_hayaokuri", false));
  EXPECT_EQ(label("footer.f_sound.bgm_se.hayaokuri_toggle"), "ON");
  EXPECT_EQ(label("footer.f_skip"), "on_push") << "the skip on offer is pressed at once";
  EXPECT_EQ(stage->frameRate(), CoreState::fps_hayaokuri) << "the switch's skip runs faster than a tapped one";
  EXPECT_EQ(effectCount("f_push"), 1) << "only the switch's own press sounds";

  for (int turn = 0; turn < 3; ++turn) {
    root().skip_off_F();  // the end of a turn
    stage->drain();
    EXPECT_EQ(stage->frameRate(), rate) << turn;
    send("footer.f_skip", "on");  // the next panel tap, or the finale
    EXPECT_EQ(label("footer.f_skip"), "on_push") << turn;
    EXPECT_EQ(stage->frameRate(), CoreState::fps_hayaokuri) << turn;
    EXPECT_EQ(root().fps_i, rate) << turn;
  }
  EXPECT_EQ(effectCount("f_push"), 1);
  // The player may still slow a turn down by hand, and a skip the player
  // then presses again runs at the tapped skip's rate, switch or not.
  ASSERT_TRUE(tap("footer.f_skip.skip_push_btn"));
  EXPECT_EQ(stage->frameRate(), rate);
  ASSERT_TRUE(tap("footer.f_skip.skip_btn"));
  EXPECT_EQ(label("footer.f_skip"), "on_push");
  EXPECT_EQ(stage->frameRate(), CoreState::fps_fff);
  ASSERT_TRUE(tap("footer.f_skip.skip_push_btn"));
  EXPECT_EQ(stage->frameRate(), rate);

  ASSERT_TRUE(tap("footer.f_sound.bgm_se.hayaokuri_toggle.hayaokuri_off_btn"));
  EXPECT_FALSE(root().itsumo_hayaokuri);
  EXPECT_FALSE(store().getBool("itsumo_hayaokuri", true));
  root().skip_off_F();
  stage->drain();
  send("footer.f_skip", "on");
  EXPECT_EQ(label("footer.f_skip"), "on");
  EXPECT_EQ(stage->frameRate(), rate);
  expectClean();
}

class AlwaysFast : public FooterFixture {};

TEST_F(AlwaysFast, IsKeptOverARestart) {
  start();
  root().save_F(root().S_iroiro, "itsumo_hayaokuri", true);
  relaunch();
  EXPECT_TRUE(root().itsumo_hayaokuri);
  ASSERT_TRUE(tap("footer.f_sound.sound_btn"));
  ASSERT_TRUE(runUntil([&] { return label("footer.f_sound") == "on" && !clip("footer.f_sound")->playing(); }));
  EXPECT_EQ(label("footer.f_sound.bgm_se.hayaokuri_toggle"), "ON");
  expectClean();
}

INSTANTIATE_TEST_SUITE_P(Stages, SkipInStage,
                         ::testing::Values(StageCase{"normal", false, CoreState::fps_normal},
                                           StageCase{"secret", true, CoreState::fps_secret}),
                         [](const auto& info) { return std::string(info.param.name); });

class SkipMarks : public FooterFixture {};

TEST_F(SkipMarks, TheOfferedMarkStopsBlinkingOnlyAtFullRate) {
  start();
  startNormal();
  ASSERT_TRUE(root().fullRate());
  send("footer.f_skip", "on");
  Clip* mark = clip("footer.f_skip.skip_mark");
  ASSERT_NE(mark, nullptr);
  stage->ticks(30);
  EXPECT_EQ(mark->currentFrame(), 11);
  EXPECT_FALSE(mark->playing());

  // Below the rate it is compared with, it keeps blinking through frame 11.
  send("footer.f_skip", "off");
  root().fps_i = 60;
  send("footer.f_skip", "on");
  mark = clip("footer.f_skip.skip_mark");
  ASSERT_NE(mark, nullptr);
  bool wrapped = false;
  for (int i = 0; i < 40; ++i) {
    stage->tick();
    if (mark->currentFrame() == 1) wrapped = true;
  }
  EXPECT_TRUE(wrapped);
  EXPECT_TRUE(mark->playing());
  expectClean();
}

TEST_F(SkipMarks, PressingSkipSoundsTheMarkOnce) {
  start();
  startNormal();
  send("footer.f_skip", "on");
  ASSERT_TRUE(tap("footer.f_skip.skip_btn"));
  EXPECT_EQ(effectCount("skip"), 0);
  stage->ticks(10);
  EXPECT_EQ(effectCount("skip"), 1) << "at the mark's 11th frame";
  stage->ticks(40);
  EXPECT_EQ(effectCount("skip"), 1);
  expectClean();
}

class Retry : public FooterFixture {};

TEST_F(Retry, AtTheFirstClearItStaysOffUntilTheRevealTurnsItOn) {
  start();
  normalRound();
  // The clear ending, then the end-of-round footer state.
  root().cong_kara = true;
  root().omake_on_F();
  stage->drain();
  EXPECT_EQ(label("footer.retry"), "off_stay");
  EXPECT_FALSE(tap("footer.retry.retry_btn"));

  Clip* mode = clip("footer.f_mode_change");
  mode->gotoAndPlay("kaihou");
  stage->drain();
  ASSERT_TRUE(runUntilFrame("footer.f_mode_change", 32));
  EXPECT_EQ(label("footer.retry"), "off_stay");
  EXPECT_FALSE(tappable("footer.retry.retry_btn"));
  ASSERT_TRUE(runUntilFrame("footer.f_mode_change", 33));
  EXPECT_EQ(label("footer.retry"), "on");
  EXPECT_TRUE(tappable("footer.retry.retry_btn"));
  expectClean();
}

TEST_F(Retry, AtLaterClearsItBlinksAtOnce) {
  start();
  setStored("cong_lvl", 1);
  normalRound();
  root().cong_kara = true;
  root().omake_on_F();
  stage->drain();
  EXPECT_EQ(label("footer.retry"), "tenmetsu");
  EXPECT_TRUE(tappable("footer.retry.retry_btn"));
  Clip* glow = clip("footer.retry.tenmetsu_mc");
  ASSERT_NE(glow, nullptr);
  EXPECT_TRUE(glow->playing());
  expectClean();
}

TEST_F(Retry, ATapRetriesTheStageOnceAndTurnsItOff) {
  start();
  normalRound();
  ASSERT_TRUE(tap("footer.retry.retry_btn"));
  EXPECT_EQ(label("footer.retry"), "off_stay");
  EXPECT_FALSE(tap("footer.retry.retry_btn"));
  EXPECT_EQ(curtain().currentLabel(), "retry");
  ASSERT_TRUE(runCurtain());
  EXPECT_EQ(root().mode_i, GameMode::tsuujou);
  // The new round's intro offers it again.
  ASSERT_TRUE(runUntil([&] { return label("footer.retry") == "on"; }));
  expectClean();
}

TEST_F(Retry, OnTheTitleItRetriesNothing) {
  start();
  normalRound();
  stage->backKey();
  ASSERT_TRUE(tap("title_dialog.ok_btn"));
  ASSERT_TRUE(runCurtain());
  ASSERT_TRUE(onTitle());
  ASSERT_EQ(label("footer.retry"), "on");
  tap("footer.retry.retry_btn");
  stage->ticks(5);
  EXPECT_TRUE(curtainAtRest());
  EXPECT_TRUE(onTitle());
  expectClean();
}

// A tap on the retry button or the stage switch while the curtain is in the
// middle of a transition: the tap changes nothing and the transition ends
// where it was going, with its last cue run (the menu button back, the start
// arrow on, the secret clear recorded).
enum class Way { IntoNormal, IntoNormalOnANewDay, BackToTitle, IntoCoexistence };

struct TapDuringTransition {
  const char* name;
  Way way;
  int64_t progress;    // the stored cong_lvl before the round
  int frame;           // the curtain's frame when the button is tapped
  const char* button;
  GameMode endsIn;  // mode_i once the curtain rests
};

void PrintTo(const TapDuringTransition& c, std::ostream* os) { *os << c.name; }

class ButtonsDuringATransition : public FooterFixture,
                                 public ::testing::WithParamInterface<TapDuringTransition> {};

TEST_P(ButtonsDuringATransition, TakeNoTapAndTheTransitionEndsWhereItWasGoing) {
  const auto& c = GetParam();
  start();
  setStored("cong_lvl", c.progress);
  normalRound();
  switch (c.way) {
    case Way::IntoNormal:
    case Way::IntoNormalOnANewDay:
      stage->backKey();
      ASSERT_TRUE(tap("title_dialog.ok_btn"));
      ASSERT_TRUE(runCurtain());
      if (c.way == Way::IntoNormalOnANewDay) setDay(2026, 12, 23);
      ASSERT_TRUE(tap("title_btn"));
      break;
    case Way::BackToTitle:
      stage->backKey();
      ASSERT_TRUE(tap("title_dialog.ok_btn"));
      break;
    case Way::IntoCoexistence:
      intoSecret();
      curtain().gotoAndPlay("new_world_on");
      stage->drain();
      break;
  }
  ASSERT_TRUE(runUntilFrame("maku", c.frame));
  ASSERT_TRUE(tap(c.button)) << "the button is live during the transition";
  ASSERT_TRUE(runCurtain());

  EXPECT_EQ(root().mode_i, c.endsIn);
  if (c.endsIn == GameMode::title) {
    EXPECT_TRUE(onTitle());
  } else if (c.endsIn == GameMode::tsuujou) {
    EXPECT_EQ(root().currentFrame(), GameRoot::kNormalFrame);
    EXPECT_EQ(label("yazirushi"), "on");
    EXPECT_EQ(label("footer.sonota"), "stay");
    EXPECT_EQ(root().game_joutai, GameJoutai::tsuujou);
  } else {
    EXPECT_EQ(stored("cong_lvl"), 2);
    EXPECT_EQ(label("footer.sonota"), "stay");
  }
  expectClean();
}

INSTANTIATE_TEST_SUITE_P(
    Taps, ButtonsDuringATransition,
    ::testing::Values(
        TapDuringTransition{"RetryOnTheWayIntoTheNormalStage", Way::IntoNormal, 0, 20, "footer.retry.retry_btn",
                            GameMode::tsuujou},
        TapDuringTransition{"RetryWhileTheStartUpGiftHoldsTheCurtain", Way::IntoNormalOnANewDay, 0, 25,
                            "footer.retry.retry_btn", GameMode::tsuujou},
        TapDuringTransition{"RetryOnTheWayBackToTheTitle", Way::BackToTitle, 0, 100, "footer.retry.retry_btn",
                            GameMode::title},
        TapDuringTransition{"SecretSwitchOnTheWayBackToTheTitle", Way::BackToTitle, 1, 100,
                            "footer.f_mode_change.secret_btn", GameMode::title},
        TapDuringTransition{"NormalSwitchOnTheWayIntoTheCoexistenceStage", Way::IntoCoexistence, 1, 45,
                            "footer.f_mode_change.normal_btn", GameMode::kyouzon}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velk::testing
