// The exit, return-to-title and message dialogs.
#include "core/dialogs.h"
#include "footer_fixture.h"

namespace velk::testing {
namespace {

// Drives the three dialogs the way a player does, with the back key and taps on their buttons, and
// checks what each leaves behind in the game state, the sounds and the curtain. The back key opens
// the exit dialog on the title and the return-to-title dialog in the normal stage, so a test picks
// its dialog by whether it calls startNormal() after start(). The message dialog is opened by
// sending its clip to "on". shown() wants both visibility and the "on" label.
class Dialogs : public FooterFixture {
 protected:
  bool shown(const char* path) {
    Clip* c = clip(path);
    return c && c->visible && c->currentLabel() == "on";
  }
};

TEST_F(Dialogs, TheBackKeyOnTheOpenExitDialogQuits) {
  start();
  EXPECT_FALSE(shown("exit_dialog"));
  EXPECT_FALSE(clip("exit_dialog")->visible);
  stage->backKey();
  ASSERT_TRUE(shown("exit_dialog"));
  EXPECT_EQ(root().game_joutai, GameJoutai::dialog);
  EXPECT_EQ(quits, 0);
  stage->backKey();
  EXPECT_EQ(quits, 1);
  expectClean();
}

TEST_F(Dialogs, CancellingTheExitDialogHidesItOnTheTitle) {
  start();
  for (const char* button : {"cancel_btn", "close_btn"}) {
    stage->backKey();
    audio.clear();
    ASSERT_TRUE(tap(std::string("exit_dialog.") + button)) << button;
    EXPECT_EQ(effectCount("f_push"), 1) << button;
    EXPECT_FALSE(clip("exit_dialog")->visible) << button;
    // The button leaves the tree with the dialog, so a lookup by path gives null here and not a
    // hidden clip.
    EXPECT_EQ(clip("exit_dialog.ok_btn"), nullptr) << button;
    EXPECT_EQ(root().game_joutai, GameJoutai::title_gamen) << button;
  }
  EXPECT_EQ(quits, 0);
  expectClean();
}

TEST_F(Dialogs, TheReturnToTitleDialogIgnoresTheBackKeyAndItsOkLeavesWithSkipOff) {
  start();
  startNormal();
  // Skip is turned on first so that the frame rate is fps_fff when OK is tapped. Without it the
  // fps_normal checks below would pass even if leaving reset nothing.
  send("footer.f_skip", "on");
  ASSERT_TRUE(tap("footer.f_skip.skip_btn"));
  ASSERT_EQ(stage->frameRate(), CoreState::fps_fff);

  stage->backKey();
  ASSERT_TRUE(shown("title_dialog"));
  EXPECT_EQ(root().game_joutai, GameJoutai::dialog_title);
  stage->backKey();
  EXPECT_TRUE(shown("title_dialog")) << "the back key does nothing here";
  EXPECT_FALSE(shown("exit_dialog"));
  EXPECT_EQ(quits, 0);

  audio.clear();
  ASSERT_TRUE(tap("title_dialog.ok_btn"));
  EXPECT_EQ(effectCount("egg_go"), 1);
  EXPECT_EQ(label("footer.f_skip"), "off");
  EXPECT_EQ(stage->frameRate(), CoreState::fps_normal);
  EXPECT_EQ(root().fps_i, CoreState::fps_normal);
  EXPECT_FALSE(clip("title_dialog")->visible);
  // The button is gone after the first tap, so a second one cannot start the curtain again.
  EXPECT_FALSE(tap("title_dialog.ok_btn"));
  EXPECT_EQ(curtain().currentLabel(), "on_back");
  ASSERT_TRUE(runCurtain());
  EXPECT_TRUE(onTitle());
  EXPECT_EQ(root().mode_i, GameMode::title);
  EXPECT_EQ(root().game_joutai, GameJoutai::title_gamen);
  expectClean();
}

TEST_F(Dialogs, CancellingTheReturnToTitleDialogGoesOnWithTheStage) {
  start();
  startNormal();
  stage->backKey();
  ASSERT_TRUE(tap("title_dialog.cancel_btn"));
  EXPECT_FALSE(clip("title_dialog")->visible);
  EXPECT_EQ(root().game_joutai, GameJoutai::tsuujou);
  EXPECT_TRUE(curtainAtRest());
  // Opening it a second time shows that cancelling left the back key working for the stage.
  stage->backKey();
  EXPECT_TRUE(shown("title_dialog"));
  expectClean();
}

TEST_F(Dialogs, TheMessageDialogShowsItsTextUntilOkOrClose) {
  start();
  startNormal();
  EXPECT_FALSE(clip("error_dialog")->visible);
  EXPECT_FALSE(clip("ok_dialog")->visible) << "the second instance rests unused";
  EXPECT_EQ(label("ok_dialog"), "stay");

  struct {
    const char* button;
    const char* sound;
  } cases[] = {{"ok_btn", "egg_go"}, {"close_btn", "f_push"}};
  for (auto& c : cases) {
    send("error_dialog", "on");
    auto* text = root().findAs<TextField>("error_dialog.error_txt");
    ASSERT_NE(text, nullptr);
    text->text = "通信に失敗しました。";
    EXPECT_TRUE(shown("error_dialog")) << c.button;
    audio.clear();
    ASSERT_TRUE(tap(std::string("error_dialog.") + c.button)) << c.button;
    EXPECT_EQ(effectCount(c.sound), 1) << c.button;
    EXPECT_EQ(label("error_dialog"), "stay") << c.button;
    EXPECT_FALSE(clip("error_dialog")->visible) << c.button;
    // The OK button must be gone whichever of the two buttons closed the dialog.
    EXPECT_FALSE(tap("error_dialog.ok_btn")) << c.button;
  }
  expectClean();
}

}  // namespace
}  // namespace velk::testing
