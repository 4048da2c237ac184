// A game in the normal stage with the capsule screen at hand: coins granted
// by the test, the screen opened through the coin display's button, draws
// started by the open button and run to their end.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collection/capsule_box.h"
#include "collection/capsule_machine.h"
#include "collection/capsule_screen.h"
#include "collection/picture_book.h"
#include "core/game_fixture.h"
#include "platform/game_services.h"

namespace velk::testing {

class RecordingGameServices : public GameServices {
 public:
  void unlockAchievement(const std::string& id) override { unlocked.push_back(id); }
  void showAchievements() override {}
  void showLeaderboard() override {}
  std::vector<std::string> unlocked;
};

class CapsuleFixture : public GameFixture {
 protected:
  static constexpr const char* kScreen = "footer.gacha_all";
  static constexpr const char* kOpenBtn = "footer.gacha_all.gacha.yazirushi.open_btn";

  // Title -> normal stage, with the capsule screen in the footer.
  void enterNormal() {
    launch();
    installScreen();
    startNormal();
    root().setGameServices(&services);
  }

  // Until the footer places the capsule screen itself, the tests put it where
  // the footer's stand-in is.
  void installScreen() {
    Clip* footer = clip("footer");
    ASSERT_NE(footer, nullptr);
    Clip* present = footer->child("gacha_all");
    if (dynamic_cast<capsule::CapsuleScreen*>(present)) return;
    if (present) present->setName("gacha_all_standin");
    footer->addChild(std::make_unique<capsule::CapsuleScreen>(), "gacha_all");
    stage->drain();
  }

  Clip& screen() { return *clip(kScreen); }
  PictureBook& book() { return *root().findAs<PictureBook>("footer.gacha_all.page"); }
  CapsuleBox& box() { return *root().findAs<CapsuleBox>("footer.gacha_all.box"); }
  CapsuleMachine& machine() { return *root().findAs<CapsuleMachine>("footer.gacha_all.gacha"); }

  void grant(int coins) {
    root().coin_zou_F(coins);
    stage->drain();
  }

  bool isOpen() { return screen().currentLabel() == "on"; }
  bool openArmed() {
    Clip* b = clip(kOpenBtn);
    return b && b->listening();
  }

  // Opens the capsule screen with the coin display's button.
  void openScreen() {
    ASSERT_TRUE(tap("coin_all.gacha_btn"));
    ASSERT_TRUE(isOpen());
    if (root().local_G_coin_i > 0) ASSERT_TRUE(runUntil([&] { return openArmed(); }, 200));
  }

  // One whole draw: the open button, then every frame up to the machine
  // being back with the box closed. Returns the drawn picture's name.
  std::string drawOnce() {
    EXPECT_TRUE(runUntil([&] { return openArmed(); }, 400)) << "the open arrow was never offered";
    if (!tap(kOpenBtn)) return {};
    bool done = runUntil(
        [&] { return !root().gacha_chu && box().currentFrame() == 1 && root().game_joutai == GameJoutai::gacha; }, 2000);
    EXPECT_TRUE(done) << "the draw never ended; box at " << box().currentFrame();
    return box().choice().name;
  }

  // Puts the collection into a given state, in memory and in the store.
  void setCollection(const TextList& kaihou, const TextList& mada, const TextList& firstMada) {
    auto& r = root();
    r.local_kaihouArr = kaihou;
    r.local_kaihouArr_mada = mada;
    r.local_normal_saishoArr_mada = firstMada;
    r.save_F(r.S_iroiro, "kaihouArr", kaihou);
    r.save_F(r.S_iroiro, "kaihouArr_mada", mada);
    r.save_F(r.S_iroiro, "normal_saishoArr_mada", firstMada);
  }
  void setCount(int n, int count) {
    auto& r = root();
    r.local_getArr[n - 1] = count;
    r.save_F(r.S_iroiro, "get_arr", r.local_getArr);
  }
  void setFlag(const std::string& key, bool v) { root().save_F(root().S_iroiro, key, v); }
  void setNumber(const std::string& key, int64_t v) { root().save_F(root().S_iroiro, key, v); }

  RecordingGameServices services;
};

}  // namespace velk::testing
