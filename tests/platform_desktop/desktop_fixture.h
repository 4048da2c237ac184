// The game with its desktop game services against a real game server in this
// process (tests/net's fixture): a signed-up player, signing in, earning
// achievements, and answers handed over one poll at a time when the order of
// the reports matters.
#pragma once

#include <httplib.h>

#include "platform/desktop_game_services.h"
#include "platform/game_services.h"
#include "platform/games_views.h"
#include "tests/net/net_fixture.h"

namespace velk::testing {

class DesktopFixture : public NetFixture {
 protected:
  // A fresh player on the title with a user id from the server.
  void signedUp() {
    ASSERT_TRUE(server.start());
    bootOnline();
    settle();
    ASSERT_TRUE(usrId()) << "no user id from the sign-up";
  }
  // ... and signed in to the game services.
  void signedIn() {
    signedUp();
    root().GameService_SignIn();
    settle();
    ASSERT_TRUE(root().GameService_IsSignIn());
  }

  DesktopGameServices& games() { return online->games(); }
  uint64_t pending() { return root().pendingAchievements(); }
  static uint64_t bits(std::initializer_list<int> indices) {
    uint64_t b = 0;
    for (int i : indices) b |= uint64_t{1} << i;
    return b;
  }

  void earn(const char* id) {
    root().GameService_UnlockAchievement(id);
    stage->drain();
  }

  // Every request answered and every event the adapter holds for the next
  // tick raised, as the game's ticks would do it.
  void settleAll() {
    for (int i = 0; i < 20; ++i) {
      stage->drain();
      settle();
      if (games().deferredEvents() == 0 && net().http().inFlight() == 0) return;
      stage->tick();
    }
    ADD_FAILURE() << "the game services never came to rest";
  }

  // Hands the answers over one poll at a time and notes each new value of
  // the pending set, checking that no two requests are ever under way.
  std::vector<uint64_t> pendingSteps() {
    std::vector<uint64_t> seen{pending()};
    for (int polls = 0; polls < 4000 && net().http().inFlight() > 0; ++polls) {
      EXPECT_LE(net().http().inFlight(), 1u) << "two reports at once";
      net().http().wait(20);
      net().poll();
      if (pending() != seen.back()) seen.push_back(pending());
    }
    EXPECT_EQ(net().http().inFlight(), 0u);
    return seen;
  }

  // Ends the run without flushing the store and starts the next one.
  void relaunchOnline() {
    online.reset();
    stage.reset();
    bootOnline();
    settleAll();
  }

  // Other players on the board, straight to the server.
  std::string otherPlayerWithScore(int64_t score) {
    httplib::Client c(server.url());
    auto up = c.Post("/rizerir/tool/signup", "api=rizerir&version=1.0.0&lang=ja", "application/x-www-form-urlencoded");
    if (!up) return "";
    auto answer = nlohmann::json::parse(up->body, nullptr, false);
    std::string id = answer.value("usrId", ""), key = answer.value("device_key", "");
    c.Post("/rizerir/tool/submit_score",
           "api=rizerir&version=1.0.0&usrId=" + id + "&device_key=" + key + "&score=" + std::to_string(score),
           "application/x-www-form-urlencoded");
    return id;
  }

  std::string label(std::string_view path) {
    Clip* c = clip(path);
    return c ? std::string(c->currentLabel()) : "(none)";
  }
  std::string text(std::string_view path) {
    auto* t = root().findAs<TextField>(path);
    return t ? t->text : "(none)";
  }
};

}  // namespace velk::testing
