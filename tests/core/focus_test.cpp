// The app losing focus silences the game; the first touch after it brings the
// sound settings and the music back.
#include <gtest/gtest.h>

#include "core/game_fixture.h"
#include "online/sign_up.h"

namespace velk::testing {
namespace {

// Takes the focus away with deactivate(), gives it back with touchDown() and checks what is
// silenced in between and what returns. The evidence is the root's sound flags, the music clip's
// label and the events recorded since the last audio.clear(). The last test counts sign-up
// requests instead, through a service handed to the root.
struct CountingSignUp : SignUpService {
  int requests = 0;
  void ReqSignUp() override { ++requests; }
};

struct Focus : GameFixture {
  // An empty name counts every event of the kind; a name such as "lvl0" narrows it to one track.
  size_t count(RecordingAudio::Kind kind, const std::string& name = {}) {
    size_t n = 0;
    for (const auto& e : audio.events()) n += e.kind == kind && (name.empty() || e.name == name);
    return n;
  }
  std::string_view musicLabel() { return clip("s_bgm")->currentLabel(); }
};

TEST_F(Focus, OnTheTitleSoundStopsButTheMusicPlayerIsNotSentToOff) {
  launch();
  auto& r = root();
  audio.clear();
  stage->deactivate();
  EXPECT_FALSE(r.se_on);
  EXPECT_FALSE(r.bgm_on);
  EXPECT_EQ(r.event_flg, 1);
  EXPECT_NE(musicLabel(), "OFF");
  EXPECT_EQ(count(RecordingAudio::Kind::StopAll), 1u);
  EXPECT_EQ(audio.music(), "");

  r.se_F("f_push");  // silent until the next touch
  EXPECT_EQ(count(RecordingAudio::Kind::Effect), 0u);
  stage->touchDown({240, 400});
  EXPECT_TRUE(r.se_on);
  EXPECT_TRUE(r.bgm_on);
  EXPECT_EQ(r.event_flg, 0);
  EXPECT_EQ(audio.music(), "lvl0");
  expectClean();
}

TEST_F(Focus, OnAStageTheMusicPlayerGoesToOffAndTheCurrentMusicComesBack) {
  launch();
  startNormal();
  auto& r = root();
  r.bgm_F("game_start");
  stage->drain();
  ASSERT_EQ(audio.music(), "game_start");
  stage->deactivate();
  EXPECT_EQ(musicLabel(), "OFF");
  EXPECT_EQ(audio.music(), "");
  EXPECT_EQ(r.now_bgm, "game_start") << "the music to come back to";

  stage->touchDown({10, 10});
  EXPECT_EQ(audio.music(), "game_start");
  audio.clear();
  stage->touchDown({10, 10});  // only the first touch after a deactivation
  EXPECT_TRUE(audio.events().empty());
  expectClean();
}

TEST_F(Focus, TheSavedSettingsComeBackAsTheyWere) {
  struct Case {
    bool se, bgm;
  } cases[] = {{true, false}, {false, true}, {false, false}};
  for (auto c : cases) {
    SCOPED_TRACE(std::string("se ") + (c.se ? "on" : "off") + ", bgm " + (c.bgm ? "on" : "off"));
    launch();
    auto& r = root();
    r.se_on = c.se;
    r.bgm_on = c.bgm;
    audio.clear();
    stage->deactivate();
    // Saving again here would store the silenced flags: with {true, false}, se_on would come back
    // false.
    stage->deactivate();  // twice before the touch: the first saving counts
    stage->touchDown({1, 1});
    EXPECT_EQ(r.se_on, c.se);
    EXPECT_EQ(r.bgm_on, c.bgm);
    EXPECT_EQ(count(RecordingAudio::Kind::Music, "lvl0"), c.bgm ? 1u : 0u);
    stage.reset();
  }
}

TEST_F(Focus, TheTitleAndEveryReactivationAskForTheSignUp) {
  CountingSignUp signUp;
  boot();
  // The service has to be set between boot() and the title, since launch() would return with the
  // title's request already past.
  root().setSignUp(&signUp);
  ASSERT_TRUE(runUntil([&] { return onTitle() && curtainAtRest(); }));
  EXPECT_EQ(signUp.requests, 1);
  stage->touchDown({1, 1});
  EXPECT_EQ(signUp.requests, 1);
  stage->deactivate();
  stage->touchDown({1, 1});
  EXPECT_EQ(signUp.requests, 2);
  // signUp dies with this test body while the stage lives until the fixture is destroyed, so the
  // root must drop the pointer first.
  root().setSignUp(nullptr);
}

}  // namespace
}  // namespace velk::testing
