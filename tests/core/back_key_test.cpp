// The hardware back key, row by row of the screen states.
#include <gtest/gtest.h>

#include "core/game_fixture.h"
#include "core/sound.h"

namespace velk::testing {
namespace {

// Each test brings the whole game to one screen state, presses the back key and checks the answer
// through clip labels, game_joutai, the quit counter and the recorded effects. The fixture builds
// no stage by itself, so a test begins with launch(), or with boot() to catch the start-up, and
// startNormal() needs the title that launch() ends on. A dialog counts as open while its label is
// "on". effects() counts from the last audio.clear(), so a test clears just before the press it
// measures.
struct BackKey : GameFixture {
  bool dialogOpen(const char* name) { return clip(name)->currentLabel() == "on"; }
  size_t effects(const std::string& name) {
    size_t n = 0;
    for (const auto& e : audio.effectsPlayed()) n += e == name;
    return n;
  }
};

TEST_F(BackKey, OnTheTitleTheFirstOpensTheExitDialogAndTheSecondQuits) {
  launch();
  audio.clear();
  stage->backKey();
  EXPECT_TRUE(dialogOpen("exit_dialog"));
  EXPECT_EQ(root().game_joutai, GameJoutai::dialog);
  EXPECT_EQ(effects("egg_go"), 1u);
  EXPECT_EQ(quits, 0);
  stage->backKey();
  EXPECT_EQ(quits, 1);
  expectClean();
}

TEST_F(BackKey, TheExitDialogsButtons) {
  launch();
  for (const char* button : {"cancel_btn", "close_btn"}) {
    stage->backKey();
    ASSERT_TRUE(tap(std::string("exit_dialog.") + button)) << button;
    EXPECT_FALSE(dialogOpen("exit_dialog"));
    EXPECT_EQ(root().game_joutai, GameJoutai::title_gamen);
    // The second tap must find no handler, or a button of the closed dialog could still act over
    // the title.
    EXPECT_FALSE(tap(std::string("exit_dialog.") + button)) << "released";
  }
  stage->backKey();
  ASSERT_TRUE(tap("exit_dialog.ok_btn"));
  EXPECT_EQ(quits, 1);
  expectClean();
}

TEST_F(BackKey, OnEveryStageItOpensTheReturnToTitleDialogAndThenDoesNothing) {
  launch();
  startNormal();
  // Each pass checks the stage it stands on, then plays the segment to the next: the normal stage,
  // the one after "on", the one after "new_world_on". The empty string ends the loop without a
  // change.
  for (const char* next : {"on", "new_world_on", ""}) {
    SCOPED_TRACE(root().mode_i);
    stage->backKey();
    EXPECT_TRUE(dialogOpen("title_dialog"));
    EXPECT_EQ(root().game_joutai, GameJoutai::dialog_title);
    stage->backKey();  // an open return-to-title dialog ignores the key
    EXPECT_TRUE(dialogOpen("title_dialog"));
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(dialogOpen("exit_dialog"));
    ASSERT_TRUE(tap("title_dialog.close_btn"));
    EXPECT_EQ(root().game_joutai, GameJoutai::tsuujou);  // the three stages are alike
    if (*next) curtainSegment(next);
  }
  expectClean();
}

// While the curtain is closed for a stage change, until the new stage's cue
// has run, the key does nothing; during a retry it still works.
TEST_F(BackKey, NothingWhileTheCurtainIsClosedForAStageChange) {
  struct Case {
    const char* segment;
    int closes;  // the frame that sets "kinshi"
  } cases[] = {{"on", 11}, {"new_world_on", 38}, {"on_back", 102}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.segment);
    launch();
    startNormal();
    if (std::string(c.segment) == "new_world_on") curtainSegment("on");
    // curtainSegment() would run the change to its end, so the segment is only started here and
    // the presses fall inside it.
    curtain().gotoAndPlay(c.segment);
    ASSERT_TRUE(runUntilFrame("maku", c.closes));
    int pressed = 0;
    // The condition is also the test body: runUntil() calls it before each tick, so the key is
    // pressed once a frame until the state is no longer "kinshi".
    ASSERT_TRUE(runUntil([&] {
      if (root().game_joutai != GameJoutai::kinshi) return true;
      stage->backKey();
      ++pressed;
      EXPECT_FALSE(dialogOpen("title_dialog"));
      EXPECT_FALSE(dialogOpen("exit_dialog"));
      return false;
    }));
    // Without this count the case would pass with no press at all if the state had never been
    // "kinshi".
    EXPECT_GT(pressed, 3);
    EXPECT_EQ(quits, 0);
    ASSERT_TRUE(runCurtain());
    expectClean();
  }
}

TEST_F(BackKey, DuringARetryItStillOpensTheReturnToTitleDialog) {
  launch();
  startNormal();
  curtain().gotoAndPlay("retry");
  ASSERT_TRUE(runUntilFrame("maku", 30));
  stage->backKey();
  EXPECT_TRUE(dialogOpen("title_dialog"));
  EXPECT_EQ(root().game_joutai, GameJoutai::dialog_title);
  expectClean();
}

TEST_F(BackKey, DuringADrawNothingAndOnTheOpenCapsuleScreenItClosesIt) {
  launch();
  startNormal();
  auto& r = root();
  Clip* world = clip("all");
  Clip* bar = clip("panel");
  // The resting places are read before the clips are moved, because the close has to bring both
  // back to exactly these.
  double worldX = world->x, barX = bar->x;
  // The capsule screen moves the stage away while it is open.
  world->x = bar->x = -1000;
  world->visible = bar->visible = false;
  send("footer.gacha_all", "on");
  r.gacha_on = true;

  // Only game_joutai differs between the two halves: the same open screen ignores the key in
  // gacha_now and closes in gacha.
  r.game_joutai = GameJoutai::gacha_now;
  stage->backKey();
  EXPECT_EQ(world->x, -1000);
  EXPECT_EQ(clip("footer.gacha_all")->currentLabel(), "on");

  r.game_joutai = GameJoutai::gacha;
  audio.clear();
  stage->backKey();
  EXPECT_EQ(world->x, worldX);
  EXPECT_EQ(bar->x, barX);
  EXPECT_TRUE(world->visible);
  EXPECT_TRUE(bar->visible);
  EXPECT_EQ(clip("footer.gacha_all")->currentLabel(), "off");
  EXPECT_FALSE(r.gacha_on);
  EXPECT_EQ(r.game_joutai, GameJoutai::tsuujou);
  EXPECT_EQ(effects("f_push"), 1u);
  expectClean();
}

TEST_F(BackKey, InTheOtherMenuItClosesWhatIsOpen) {
  launch();
  startNormal();
  auto& r = root();
  ASSERT_TRUE(tap("footer.sonota.sonota_btn"));
  EXPECT_EQ(r.game_joutai, GameJoutai::sonota);
  stage->backKey();
  EXPECT_EQ(r.game_joutai, GameJoutai::tsuujou);
  EXPECT_EQ(clip("footer.sonota")->currentLabel(), "stay");
  EXPECT_FALSE(tap("footer.sonota.close_btn")) << "released with the close";

  // The inquiry panel and the data-transfer panel return to the menu.
  ASSERT_TRUE(tap("footer.sonota.sonota_btn"));
  send("footer.toiawase", "on");
  EXPECT_EQ(r.game_joutai, GameJoutai::sonota_toiawase);
  stage->backKey();
  EXPECT_EQ(r.game_joutai, GameJoutai::sonota);
  EXPECT_EQ(clip("footer.toiawase")->currentLabel(), "stay");

  // Going straight to "page2" skips the first page, so the "on" label found after the press comes
  // from the key. Three presses then unwind page two, page one and the menu.
  send("footer.hikitsugi", "page2");
  EXPECT_EQ(r.game_joutai, GameJoutai::sonota_hikitsugi2);
  stage->backKey();  // back to its first page
  EXPECT_EQ(r.game_joutai, GameJoutai::sonota_hikitsugi);
  EXPECT_EQ(clip("footer.hikitsugi")->currentLabel(), "on");
  stage->backKey();
  EXPECT_EQ(r.game_joutai, GameJoutai::sonota);
  stage->backKey();
  EXPECT_EQ(r.game_joutai, GameJoutai::tsuujou);
  expectClean();
}

// Closing the menu here restores himitsu, whereas closing the return-to-title dialog gives tsuujou
// on each of the stages. The second press shows that the key still opens that dialog from himitsu.
TEST_F(BackKey, ClosingTheOtherMenuOutsideTheNormalStageLeavesTheSecretState) {
  launch();
  startNormal();
  curtainSegment("on");
  curtainSegment("new_world_on");
  ASSERT_TRUE(tap("footer.sonota.sonota_btn"));
  stage->backKey();
  EXPECT_EQ(root().game_joutai, GameJoutai::himitsu);
  stage->backKey();
  EXPECT_TRUE(dialogOpen("title_dialog"));
  expectClean();
}

TEST_F(BackKey, DuringStartUpNothing) {
  boot();
  stage->ticks(5);
  stage->backKey();
  EXPECT_FALSE(dialogOpen("exit_dialog"));
  EXPECT_EQ(root().game_joutai, GameJoutai::kinshi);
  EXPECT_EQ(quits, 0);
}

// The sound panel open over any screen that the back key would act on: the
// key closes the panel, as its own button does, and does nothing else.
struct SoundPanelCase {
  const char* name;
  // True plays on to the normal stage and expects "title_dialog" from the second press; false
  // stays on the title and expects "exit_dialog".
  bool inRound;
};

// BackKey already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
struct BackKeyOverSoundPanel : BackKey, ::testing::WithParamInterface<SoundPanelCase> {};

TEST_P(BackKeyOverSoundPanel, ClosesThePanelInsteadOfOpeningADialog) {
  launch();
  if (GetParam().inRound) startNormal();
  const GameJoutai screen = root().game_joutai;
  ASSERT_TRUE(tap("footer.f_sound.sound_btn"));
  ASSERT_EQ(clip("footer.f_sound")->currentLabel(), "on");
  // Drops the sounds of opening the panel, so the counts below belong to the key alone: one
  // "f_push" for the close and no "egg_go", which goes with the exit dialog.
  audio.clear();

  stage->backKey();
  EXPECT_EQ(clip("footer.f_sound")->currentLabel(), "stay");
  EXPECT_EQ(clip("footer.f_sound.bgm_se"), nullptr) << "the panel is gone";
  EXPECT_FALSE(dialogOpen("exit_dialog"));
  EXPECT_FALSE(dialogOpen("title_dialog"));
  EXPECT_EQ(root().game_joutai, screen);
  EXPECT_EQ(effects("f_push"), 1u);
  EXPECT_EQ(effects("egg_go"), 0u);
  EXPECT_EQ(quits, 0);

  // With the panel closed the key does what the screen says again, and the
  // sound button opens the panel again.
  stage->backKey();
  EXPECT_TRUE(dialogOpen(GetParam().inRound ? "title_dialog" : "exit_dialog"));
  EXPECT_TRUE(stage->tappable(*clip("footer.f_sound.sound_btn")));
  expectClean();
}

TEST_F(BackKey, ClosesTheSoundPanelWhileItIsStillOpening) {
  launch();
  ASSERT_TRUE(tap("footer.f_sound.sound_btn"));
  // Makes sure the press lands during the opening; at kOpenFrame or later this would only repeat
  // the test of the open panel.
  ASSERT_LT(clip("footer.f_sound")->currentFrame(), SoundButton::kOpenFrame);
  stage->backKey();
  EXPECT_EQ(clip("footer.f_sound")->currentLabel(), "stay");
  stage->ticks(10);
  EXPECT_EQ(clip("footer.f_sound")->currentLabel(), "stay") << "it does not open on by itself";
  EXPECT_FALSE(dialogOpen("exit_dialog"));
  expectClean();
}

// The names end up in the test names, as in ".../title", so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, BackKeyOverSoundPanel,
                         ::testing::Values(SoundPanelCase{"title", false}, SoundPanelCase{"normal_round", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velk::testing
