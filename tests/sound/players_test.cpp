// The effects player, the music player and the two play operations.
#include <set>

#include "sound_fixture.h"

namespace velk::testing {
namespace {

using Kind = RecordingAudio::Kind;
using Event = RecordingAudio::Event;

// The game's sound names, as the game's own documents list them.
const std::vector<std::string> kEffects = {
    "anime_owari", "bakudan",   "bakuhatsu",    "bokan",       "braboo",     "bukubuku",   "chakuchi",
    "chiyu",       "coin_get",  "coin_in",      "daburi_off",  "daburi_on",  "dageki",     "damage",
    "damage2",     "doshin",    "egg_go",       "f_push",      "fire",       "fire_off",   "gacha1",
    "gacha2",      "gameover",  "velk_switch",  "hakai",       "inn",        "key_open",   "kougeki",
    "kougeki_miss", "lv_up",    "lvl_down",     "mahou",       "meter_stop", "meter_up",   "new_order",
    "p_over",      "p_push",    "pay",          "sander",      "sander_off", "seisei",     "senmetsu",
    "shutsugen",   "skip",      "slime",        "slow",        "sousai",     "sp_get",     "takara_open",
    "tenmetsu_off", "tenmetsu_on", "zako"};
const std::vector<std::string> kTunes = {"lvl0", "game_start", "last", "zako", "congratulation"};

struct Players : SoundFixture {};

TEST_F(Players, EveryEffectNameIsALabelThatStartsItsSoundOnce) {
  ASSERT_EQ(kEffects.size(), 52u);
  auto& r = build();
  std::set<int> frames;
  for (const auto& name : kEffects) {
    SCOPED_TRACE(name);
    int f = at("s_se")->frameOf(name);
    EXPECT_GT(f, 1);
    frames.insert(f);
    audio.clear();
    run([&] { r.se_F(name); });
    EXPECT_EQ(audio.events(), (std::vector<Event>{{Kind::Effect, name}}));
    stage.ticks(3);  // the segment does not start it again
    EXPECT_EQ(audio.events().size(), 1u);
    EXPECT_EQ(at("s_se")->currentLabel(), name);
  }
  EXPECT_EQ(frames.size(), kEffects.size());  // one label each
  EXPECT_EQ(std::set<std::string_view>(kEffectNames.begin(), kEffectNames.end()),
            std::set<std::string_view>(kEffects.begin(), kEffects.end()));
  expectClean();
}

TEST_F(Players, EveryMusicNameIsALabelThatStartsItsMusicAndStops) {
  auto& r = build();
  for (const auto& name : kTunes) {
    SCOPED_TRACE(name);
    audio.clear();
    run([&] { r.bgm_F(name); });
    EXPECT_EQ(audio.events(), (std::vector<Event>{{Kind::Music, name}}));
    EXPECT_EQ(audio.music(), name);
    EXPECT_EQ(r.now_bgm, name);
    EXPECT_EQ(at("s_bgm")->currentLabel(), name);
    EXPECT_FALSE(at("s_bgm")->playing());
    stage.ticks(3);
    EXPECT_EQ(audio.events().size(), 1u);
  }
  // "OFF" is the sixth label: silence.
  audio.clear();
  run([&] { r.bgm_F("OFF"); });
  EXPECT_EQ(audio.events(), (std::vector<Event>{{Kind::StopAll, ""}}));
  EXPECT_EQ(r.now_bgm, "OFF");
  EXPECT_EQ(kMusicNames.size(), 6u);
  expectClean();
}

TEST_F(Players, TheMusicPlayerStartsOnLvl0) {
  build();
  EXPECT_EQ(at("s_bgm")->currentLabel(), "lvl0");
  EXPECT_EQ(audio.music(), "lvl0");
  EXPECT_EQ(at("s_se")->currentFrame(), 1);
  EXPECT_TRUE(audio.effectsPlayed().empty());
  expectClean();
}

TEST_F(Players, EffectsAskedForInOneDrainAllSound) {
  auto& r = build();
  // Several clips play effects in the same tick: each later request moves the
  // player on before the earlier label's cue has run.
  run([&] {
    r.se_F("chakuchi");
    r.se_F("lv_up");
    r.se_F("p_over");
  });
  EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"chakuchi", "lv_up", "p_over"}));
  // The same effect in successive events sounds each time.
  audio.clear();
  run([&] { r.se_F("p_over"); });
  run([&] { r.se_F("p_over"); });
  stage.tick();
  run([&] { r.se_F("p_over"); });
  EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"p_over", "p_over", "p_over"}));
  // The same effect twice at the same moment starts once.
  audio.clear();
  run([&] {
    r.se_F("p_over");
    r.se_F("lv_up");
    r.se_F("p_over");
  });
  EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"p_over", "lv_up"}));
  expectClean();
}

TEST_F(Players, APlayFromTheLabelWithoutSeFStillSounds) {
  build();
  run([&] { at("s_se")->gotoAndPlay("bokan"); });
  run([&] { at("s_bgm")->gotoAndPlay("zako"); });
  EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"bokan"}));
  EXPECT_EQ(audio.music(), "zako");
  expectClean();
}

TEST_F(Players, WithEffectsOffNoSeFMakesASound) {
  auto& r = build();
  r.se_on = false;
  for (const auto& name : kEffects) run([&] { r.se_F(name); });
  stage.ticks(2);
  EXPECT_TRUE(audio.effectsPlayed().empty());
  expectClean();
}

TEST_F(Players, WithMusicOffBgmFRemembersTheMusicWithoutPlayingIt) {
  auto& r = build();
  run([&] { r.bgm_F("OFF"); });
  r.bgm_on = false;
  audio.clear();
  run([&] { r.bgm_F("game_start"); });
  EXPECT_TRUE(audio.events().empty());
  EXPECT_EQ(r.now_bgm, "game_start");
  // A music label played directly while music is off stays silent too.
  run([&] { at("s_bgm")->gotoAndPlay("last"); });
  EXPECT_TRUE(audio.events().empty());
  r.bgm_on = true;
  run([&] { r.bgm_F(r.now_bgm); });
  EXPECT_EQ(audio.music(), "game_start");
  expectClean();
}

TEST_F(Players, OffStopsTheEffectsSoundingButNotLaterOnes) {
  auto& r = build();
  run([&] { r.se_F("sander"); });
  EXPECT_EQ(audio.sounding(), (std::vector<std::string>{"sander"}));
  run([&] { r.bgm_off_F(); });
  EXPECT_TRUE(audio.sounding().empty());
  EXPECT_EQ(audio.music(), "");
  EXPECT_EQ(r.now_bgm, "lvl0");  // kept for the restart
  stage.tick();
  run([&] { r.se_F("coin_get"); });
  EXPECT_EQ(audio.sounding(), (std::vector<std::string>{"coin_get"}));
  expectClean();
}

TEST_F(Players, StopAllSoundsAlsoDropsEffectsNotStartedYet) {
  auto& r = build();
  run([&] {
    r.se_F("hakai");
    r.stop_all_sounds_F();  // before the effect's cue has run
  });
  EXPECT_EQ(audio.events(), (std::vector<Event>{{Kind::Music, "lvl0"}, {Kind::StopAll, ""}}));
  run([&] { r.se_F("hakai"); });  // a later effect sounds
  EXPECT_EQ(audio.sounding(), (std::vector<std::string>{"hakai"}));
  expectClean();
}

TEST_F(Players, StoredMusicOffSilencesTheStartUpMusic) {
  auto& r = build();
  ASSERT_EQ(audio.music(), "lvl0");  // started before the store was read
  r.bgm_on = false;
  r.sound_settings_loaded_F();
  EXPECT_EQ(audio.music(), "");
  EXPECT_EQ(r.now_bgm, "lvl0");
  r.bgm_on = true;
  audio.clear();
  r.sound_settings_loaded_F();  // music on: nothing to do
  EXPECT_TRUE(audio.events().empty());
}

TEST_F(Players, AnUnknownEffectIsReportedAndSilent) {
  auto& r = build();
  run([&] { r.se_F("no_such_sound"); });
  EXPECT_TRUE(audio.effectsPlayed().empty());
  EXPECT_TRUE(stage.diagnostics().any(DiagKind::UnknownLabel)) << stage.diagnostics().summary();
}

TEST_F(Players, WithoutPlayersOrBackendThePlayOperationsDoNothing) {
  SoundState loose;  // no root: nothing to reach
  loose.se_F("f_push");
  loose.bgm_F("last");
  loose.bgm_off_F();
  loose.stop_all_sounds_F();
  EXPECT_EQ(loose.now_bgm, "last");

  auto& r = build();
  r.audio = nullptr;  // no backend: the players run, nothing is heard
  run([&] {
    r.se_F("f_push");
    r.bgm_F("last");
  });
  EXPECT_EQ(at("s_bgm")->currentLabel(), "last");
  expectClean();
}

}  // namespace
}  // namespace velk::testing
