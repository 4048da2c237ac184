// The game fixture with what the footer's tests look at: recorded links and
// game-services calls, the stored progress, and helpers that bring the game
// into each stage the way the player's taps and the curtain would.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_fixture.h"
#include "platform/game_services.h"
#include "platform/links.h"

namespace velk::testing {

class RecordingLinks : public ExternalLinks {
 public:
  void OpenWeb_pelinor() override { calls.push_back("pelinor"); }
  void OpenWeb_tamsu() override { calls.push_back("tamsu"); }
  void OpenWeb_quorvith() override { calls.push_back("quorvith"); }
  void OpenWeb_review() override { calls.push_back("review"); }
  void OpenWeb_agreement() override { calls.push_back("agreement"); }
  std::string GetApplicationVersion() override { return "9.9.9"; }
  std::vector<std::string> calls;
};

class RecordingServices : public GameServices {
 public:
  void unlockAchievement(const std::string& id) override { calls.push_back("unlock " + id); }
  void showAchievements() override { calls.push_back("achievements"); }
  void showLeaderboard() override { calls.push_back("leaderboard"); }
  std::vector<std::string> calls;
};

class FooterFixture : public GameFixture {
 protected:
  ~FooterFixture() override {
    if (stage && stage->root()) {
      root().setLinks(nullptr);
      root().setGameServices(nullptr);
    }
  }

  // launch() with the recorders in place.
  void start() {
    launch();
    root().setLinks(&links);
    root().setGameServices(&services);
  }

  std::string label(std::string_view path) {
    Clip* c = clip(path);
    return c ? std::string(c->currentLabel()) : "(absent)";
  }
  int frame(std::string_view path) {
    Clip* c = clip(path);
    return c ? c->currentFrame() : -1;
  }
  bool tappable(std::string_view path) {
    Clip* c = clip(path);
    return c && stage->tappable(*c);
  }

  int64_t stored(const char* key) { return store().getInt(key); }
  void setStored(const char* key, int64_t v) { root().save_F(root().S_iroiro, key, v); }

  int effectCount(const std::string& name) {
    auto all = audio.effectsPlayed();
    return static_cast<int>(std::count(all.begin(), all.end(), name));
  }

  // The normal stage with its first panel intro over: the slots wait for a
  // tap and the footer shows what a round offers.
  void normalRound() {
    startNormal();
    ASSERT_TRUE(runUntil([&] { return label("footer.retry") == "on"; })) << "the panel intro never ended";
  }
  // From the normal stage into the secret one, as the stage switch does.
  void intoSecret() {
    curtainSegment("on");
    ASSERT_EQ(root().mode_i, GameMode::himitsu);
  }
  // From the secret stage into the coexistence stage (the true ending's way).
  void intoCoexistence() {
    curtainSegment("new_world_on");
    ASSERT_EQ(root().mode_i, GameMode::kyouzon);
  }

  // Plays the stage switch's reveal as the normal finale does, to its end.
  void reveal() {
    Clip* mode = clip("footer.f_mode_change");
    ASSERT_NE(mode, nullptr);
    mode->gotoAndPlay("kaihou");
    stage->drain();
    ASSERT_TRUE(runUntilFrame("footer.f_mode_change", 46)) << "the reveal never ended";
  }

  RecordingLinks links;
  RecordingServices services;
};

}  // namespace velk::testing
