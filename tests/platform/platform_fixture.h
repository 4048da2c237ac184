// The whole game with recording platform pieces: a game-services adapter the
// test signs in and answers, a sharing service and a screenshot stand-in.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_fixture.h"
#include "platform/gaming_client.h"
#include "platform/screen_shot.h"
#include "platform/sharing.h"

namespace velk::testing {

// Game services that take every call and answer only when the test says so.
class FakeGamesAdapter : public GameServicesAdapter {
 public:
  bool supported = true;
  bool signedIn = false;
  std::vector<std::string> reports;  // achievement ids, in order
  std::vector<std::string> calls;    // everything else

  bool isSupported() const override { return supported; }
  bool authenticated() const override { return signedIn; }
  void signIn() override { calls.push_back("signIn"); }
  void signOut() override { calls.push_back("signOut"); }
  void reportAchievement(const std::string& id, double) override { reports.push_back(id); }
  void showStandardAchievements() override { calls.push_back("showAchievements"); }
  void reportLeaderboard(const std::string& id, double v) override {
    calls.push_back("leaderboard " + id + " " + std::to_string(static_cast<long long>(v)));
  }
  void showStandardLeaderboards(const std::string& c) override { calls.push_back("showLeaderboards " + c); }

  // The platform's status event arriving.
  void status(const char* code, int level = 0) { dispatchEvent(GooglePlayGameServicesEvent{code, level}); }
};

class RecordingSharing : public Sharing {
 public:
  struct Shared {
    std::string message;
    std::vector<uint8_t> png;
  };
  std::vector<Shared> shared;
  void share(const std::string& m, const std::vector<uint8_t>& png) override { shared.push_back({m, png}); }
};

class FakeShooter : public ScreenShooter {
 public:
  int shots = 0;
  std::vector<uint8_t> shoot(const Clip&) override {
    ++shots;
    return {0x89, 'P', 'N', 'G'};
  }
};

class PlatformFixture : public GameFixture {
 protected:
  void launchWithServices() {
    launch();
    install();
  }
  void relaunchWithServices() {
    relaunch();
    install();
  }
  void install() {
    root().setGamesAdapter(&games);
    root().setSharing(&sharing);
    root().setScreenShooter(&shooter);
  }
  ~PlatformFixture() override {
    if (stage && stage->root()) {
      root().setSharing(nullptr);
      root().setScreenShooter(nullptr);
    }
    stage.reset();  // the client lets go of the adapter before it goes
  }

  uint64_t pending() { return root().pendingAchievements(); }

  FakeGamesAdapter games;
  RecordingSharing sharing;
  FakeShooter shooter;
};

}  // namespace velk::testing
