// A small root for the sound tests: the two players (and, when asked, the
// footer's sound button) on a root that carries the sound state, a recording
// audio backend and a record of the stored switches.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/sound.h"
#include "runtime/audio.h"
#include "runtime/stage.h"

namespace velk::testing {

class SoundRoot : public Clip, public SoundState {
 public:
  explicit SoundRoot(bool withButton) : Clip(1) {
    place<EffectsPlayer>("s_se", 1, 1);
    place<MusicPlayer>("s_bgm", 1, 1);
    if (withButton) place<SoundButton>("f_sound", 1, 1, {.x = 300, .y = 700});
    soundRoot_ = this;
  }
};

struct SoundFixture : ::testing::Test {
  Stage stage;
  RecordingAudio audio;
  std::vector<std::pair<std::string, bool>> saved;
  SoundRoot* root = nullptr;

  // Builds the root; `before` runs on the state before the first frame.
  SoundRoot& build(bool withButton = false, std::function<void(SoundRoot&)> before = {}) {
    auto r = std::make_unique<SoundRoot>(withButton);
    r->audio = &audio;
    r->saveSetting = [this](const std::string& key, bool value) { saved.emplace_back(key, value); };
    if (before) before(*r);
    root = static_cast<SoundRoot*>(&stage.setRoot(std::move(r)));
    return *root;
  }

  // A call from game logic, followed by the drain that follows every event.
  void run(const std::function<void()>& fn) { stage.external(fn); }
  Clip* at(std::string_view path) { return stage.root()->find(path); }

  // Opens the sound panel and plays it to the frame that listens for closing.
  void openPanel() {
    ASSERT_TRUE(stage.tapPath("f_sound.sound_btn"));
    stage.ticks(SoundButton::kOpenFrame - 2);
    ASSERT_EQ(at("f_sound")->currentFrame(), SoundButton::kOpenFrame);
  }

  void expectClean() {
    EXPECT_TRUE(stage.diagnostics().errors().empty()) << stage.diagnostics().summary();
  }
};

}  // namespace velk::testing
