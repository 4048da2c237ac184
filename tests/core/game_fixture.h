// A whole game on a headless stage for tests: a GameRoot over a temporary
// data directory, an injected calendar day, recorded audio. launch() plays
// the start-up until the title rests; helpers tap by path, run ticks until a
// condition and read the store.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/curtain.h"
#include "game/game_root.h"
#include "runtime/audio.h"
#include "runtime/stage.h"
#include "runtime/store.h"

namespace velk::testing {

// Local noon of a calendar day, as the wall clock the stage reads.
inline std::time_t localNoon(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

class GameFixture : public ::testing::Test {
 protected:
  static constexpr int kMaxTicks = 5000;

  GameFixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velk-game-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const char* made = mkdtemp(buf.data());
    dataDir = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path() / "velk-game";
    env.dataDir = dataDir;
    env.audio = &audio;
    env.quit = [this] { ++quits; };
    env.openUrl = [this](const std::string& url) { urls.push_back(url); };
    setDay(2026, 12, 22);
  }

  ~GameFixture() override {
    stage.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // --- the game ----------------------------------------------------------------
  // Builds the stage and the root (the root's first cue runs; the root goes on
  // to its initialisation cue with the first tick).
  void boot() {
    stage.reset();
    stage = std::make_unique<Stage>(StageOptions{.frameRate = CoreState::fps_normal});
    stage->clock().setWallTime([this] { return wall; });
    if (beforeRoot) beforeRoot(*stage);
    stage->setRoot(std::make_unique<GameRoot>(env));
  }

  // boot(), then plays the splash until the title rests behind an open curtain.
  void launch() {
    boot();
    ASSERT_TRUE(runUntil([&] { return onTitle() && curtainAtRest(); })) << "the title never came";
  }

  // Ends this run (the stores close without flushing what was never flushed)
  // and launches again over the same data directory.
  void relaunch() {
    stage.reset();
    launch();
  }

  GameRoot& root() { return static_cast<GameRoot&>(*stage->root()); }
  Curtain& curtain() { return *root().findAs<Curtain>("maku"); }
  Clip* clip(std::string_view path) { return root().find(path); }
  Store& store() { return *root().S_iroiro; }

  bool onTitle() { return root().currentFrame() == GameRoot::kTitleFrame; }
  bool curtainAtRest() { return curtain().currentLabel() == "stay" && !curtain().playing(); }

  // --- driving -----------------------------------------------------------------
  // Ticks until the condition holds (checked before each tick too). False
  // when it never does within `max` ticks.
  bool runUntil(const std::function<bool()>& done, int max = kMaxTicks) {
    for (int i = 0; i <= max; ++i) {
      if (done()) return true;
      if (i < max) stage->tick();
    }
    return false;
  }
  bool runUntilFrame(std::string_view path, int frame, int max = kMaxTicks) {
    return runUntil([&] { Clip* c = clip(path); return c && c->currentFrame() == frame; }, max);
  }
  // Runs a curtain transition to its end: the curtain back at "stay" and the
  // root resting on its stage.
  bool runCurtain(int max = kMaxTicks) {
    stage->tick();
    return runUntil([&] { return curtainAtRest() && !root().playing(); }, max);
  }
  // Sends a clip to a label as another clip's cue would, and drains.
  void send(std::string_view path, std::string_view label) {
    Clip* c = clip(path);
    ASSERT_NE(c, nullptr) << path;
    c->gotoAndStop(label);
    stage->drain();
  }
  // A tap through the clip's handler; false when it cannot take one.
  bool tap(std::string_view path) { return stage->tapPath(path); }

  // Title -> normal stage, resting with the curtain open.
  void startNormal() {
    ASSERT_TRUE(tap("title_btn"));
    ASSERT_TRUE(runCurtain());
    ASSERT_EQ(root().currentFrame(), GameRoot::kNormalFrame);
  }
  // Plays a curtain segment as its starter would and runs it to its end.
  void curtainSegment(const char* segment) {
    curtain().gotoAndPlay(segment);
    stage->drain();
    ASSERT_TRUE(runCurtain()) << segment;
  }

  // --- days ----------------------------------------------------------------------
  void setDay(int year, int month, int day) { wall = localNoon(year, month, day); }

  // --- checks --------------------------------------------------------------------
  void expectClean() {
    EXPECT_TRUE(stage->diagnostics().errors().empty()) << stage->diagnostics().summary();
  }

  std::filesystem::path dataDir;
  RecordingAudio audio;
  GameEnv env;
  std::function<void(Stage&)> beforeRoot;  // runs before the root is set
  std::unique_ptr<Stage> stage;
  std::time_t wall = 0;
  int quits = 0;
  std::vector<std::string> urls;
};

}  // namespace velk::testing
