// The footer's sound button, its panel and the effects and music switches.
#include "sound_fixture.h"

namespace velk::testing {
namespace {

using Saved = std::vector<std::pair<std::string, bool>>;

// Drives the footer's sound panel by taps on a stage and compares clip labels, the flags on the
// root, the pairs handed to saveSetting and the events of the recording backend. Each test puts a
// root with the button on a stage, as the default build leaves it out, and opens the panel first,
// because the two switches exist only while it is open. The order of taps matters: a press sounds
// or stays silent by the effects flag in force before the switch changes it.
struct Switches : SoundFixture {
  static constexpr const char* kSe = "f_sound.bgm_se.se_toggle";
  static constexpr const char* kBgm = "f_sound.bgm_se.bgm_toggle";
  // With kSe and "se_off_btn" this gives "f_sound.bgm_se.se_toggle.se_off_btn", the full path that
  // tapPath and find take.
  std::string path(const char* toggle, const char* button) { return std::string(toggle) + "." + button; }
};

TEST_F(Switches, TheSoundButtonOpensThePanelAndClosesItAgain) {
  build(true);
  EXPECT_EQ(at("f_sound.bgm_se"), nullptr);
  EXPECT_FALSE(at("f_sound")->playing());
  ASSERT_TRUE(stage.tapPath("f_sound.sound_btn"));
  EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"f_push"}));
  EXPECT_EQ(at("f_sound")->currentLabel(), "on");
  ASSERT_NE(at("f_sound.bgm_se"), nullptr);
  EXPECT_FALSE(stage.tapPath("f_sound.sound_btn"));  // no second open
  EXPECT_FALSE(stage.tapPath("f_sound.sound_on_btn"));  // not before its 7th frame
  // The tap has put the clip on frame 2 and a tick moves it one frame, so kOpenFrame - 2 ticks end
  // exactly on kOpenFrame.
  stage.ticks(SoundButton::kOpenFrame - 2);
  EXPECT_EQ(at("f_sound")->currentFrame(), SoundButton::kOpenFrame);
  stage.ticks(3);  // it rests there
  EXPECT_EQ(at("f_sound")->currentFrame(), SoundButton::kOpenFrame);

  ASSERT_TRUE(stage.tapPath("f_sound.sound_on_btn"));
  EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"f_push", "f_push"}));
  EXPECT_EQ(at("f_sound")->currentLabel(), "stay");
  EXPECT_EQ(at("f_sound.bgm_se"), nullptr);
  EXPECT_FALSE(stage.tapPath("f_sound.sound_on_btn"));
  // Closed, it opens again.
  openPanel();
  expectClean();
}

TEST_F(Switches, TheSwitchesShowTheSettingsWhenThePanelOpens) {
  struct Case {
    bool se, bgm;
  };
  // In the two mixed cases the flags differ, so a switch that showed the other's setting would
  // fail there.
  for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(::testing::Message() << "se " << c.se << " bgm " << c.bgm);
    // A fresh stage for each case, with the flags set before setRoot. No backend is attached, as
    // only labels and buttons count here.
    Stage s;
    auto r = std::make_unique<SoundRoot>(true);
    r->se_on = c.se;
    r->bgm_on = c.bgm;
    s.setRoot(std::move(r));
    ASSERT_TRUE(s.tapPath("f_sound.sound_btn"));
    EXPECT_EQ(s.root()->find(kSe)->currentLabel(), c.se ? "ON" : "OFF");
    EXPECT_EQ(s.root()->find(kBgm)->currentLabel(), c.bgm ? "ON" : "OFF");
    EXPECT_TRUE(s.tappable(*s.root()->find(path(kSe, c.se ? "se_off_btn" : "se_on_btn"))));
    EXPECT_TRUE(s.tappable(*s.root()->find(path(kBgm, c.bgm ? "bgm_off_btn" : "bgm_on_btn"))));
    EXPECT_NE(s.root()->find(path(kSe, c.se ? "se_off_btn" : "se_on_btn")), nullptr);
    EXPECT_EQ(s.root()->find(path(kSe, c.se ? "se_on_btn" : "se_off_btn")), nullptr);
    EXPECT_TRUE(s.diagnostics().errors().empty()) << s.diagnostics().summary();
  }
}

TEST_F(Switches, EffectsOffAndOnAgainIsStoredAndTheTurningOnPressIsSilent) {
  auto& r = build(true);
  openPanel();
  // Drops the f_push of opening the panel, so that the lists below count only the switch presses.
  audio.clear();

  ASSERT_TRUE(stage.tapPath(path(kSe, "se_off_btn")));
  EXPECT_FALSE(r.se_on);
  EXPECT_EQ(saved, (Saved{{"se_on", false}}));
  EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"f_push"}));  // still on when pressed
  EXPECT_EQ(at(kSe)->currentLabel(), "OFF");
  stage.ticks(3);  // a switch rests on its state
  EXPECT_EQ(at(kSe)->currentLabel(), "OFF");

  run([&] { r.se_F("coin_get"); });  // effects are off now
  ASSERT_TRUE(stage.tapPath(path(kSe, "se_on_btn")));
  EXPECT_TRUE(r.se_on);
  EXPECT_EQ(saved, (Saved{{"se_on", false}, {"se_on", true}}));
  // Still the one f_push from switching off: neither coin_get nor the press that turned effects on
  // was heard.
  EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"f_push"}));  // no sound since
  EXPECT_EQ(at(kSe)->currentLabel(), "ON");
  EXPECT_EQ(audio.music(), "lvl0");  // the effects switch leaves music alone

  // Back on "ON" it listens again.
  ASSERT_TRUE(stage.tapPath(path(kSe, "se_off_btn")));
  EXPECT_FALSE(r.se_on);
  expectClean();
}

TEST_F(Switches, MusicOffSilencesEverythingPlayingAndOnRestartsTheCurrentMusic) {
  auto& r = build(true);
  run([&] { r.bgm_F("game_start"); });
  openPanel();
  run([&] { r.se_F("sander"); });  // an effect still sounding
  audio.clear();

  ASSERT_TRUE(stage.tapPath(path(kBgm, "bgm_off_btn")));
  EXPECT_FALSE(r.bgm_on);
  EXPECT_EQ(saved, (Saved{{"bgm_on", false}}));
  EXPECT_EQ(audio.music(), "");
  EXPECT_TRUE(audio.sounding().empty());  // the thunder and the press itself
  EXPECT_EQ(r.now_bgm, "game_start");
  EXPECT_EQ(at(kBgm)->currentLabel(), "OFF");

  // Later effects sound; music asked for while off is remembered only.
  run([&] { r.se_F("coin_get"); });
  EXPECT_EQ(audio.sounding(), (std::vector<std::string>{"coin_get"}));
  // While music is off this changes only now_bgm, which is why switching on below starts "last"
  // and not "game_start".
  run([&] { r.bgm_F("last"); });
  EXPECT_EQ(audio.music(), "");

  ASSERT_TRUE(stage.tapPath(path(kBgm, "bgm_on_btn")));
  EXPECT_TRUE(r.bgm_on);
  EXPECT_EQ(saved, (Saved{{"bgm_on", false}, {"bgm_on", true}}));
  EXPECT_EQ(audio.music(), "last");
  EXPECT_EQ(at(kBgm)->currentLabel(), "ON");
  EXPECT_EQ(audio.effectsPlayed().back(), "f_push");
  expectClean();
}

TEST_F(Switches, ClosingThePanelKeepsTheSettings) {
  auto& r = build(true);
  openPanel();
  // Effects go off first, so the two presses after this one make no sound.
  ASSERT_TRUE(stage.tapPath(path(kSe, "se_off_btn")));
  ASSERT_TRUE(stage.tapPath(path(kBgm, "bgm_off_btn")));
  ASSERT_TRUE(stage.tapPath("f_sound.sound_on_btn"));  // silent: effects are off
  EXPECT_EQ(at("f_sound.bgm_se"), nullptr);
  // Closing removed the panel, so the labels now have to come from the flags on the root. The list
  // of saved pairs also shows that closing and reopening store nothing.
  ASSERT_TRUE(stage.tapPath("f_sound.sound_btn"));
  EXPECT_EQ(at(kSe)->currentLabel(), "OFF");
  EXPECT_EQ(at(kBgm)->currentLabel(), "OFF");
  EXPECT_FALSE(r.se_on);
  EXPECT_FALSE(r.bgm_on);
  EXPECT_EQ(saved, (Saved{{"se_on", false}, {"bgm_on", false}}));
  expectClean();
}

TEST_F(Switches, WithoutASaveCallbackTheSwitchesStillWork) {
  // The callback given here runs after build has set its own saveSetting, so the null stays in
  // place.
  auto& r = build(true, [](SoundRoot& r) { r.saveSetting = nullptr; });
  openPanel();
  ASSERT_TRUE(stage.tapPath(path(kBgm, "bgm_off_btn")));
  EXPECT_FALSE(r.bgm_on);
  EXPECT_EQ(at(kBgm)->currentLabel(), "OFF");
  expectClean();
}

}  // namespace
}  // namespace velk::testing
