// Coins: the daily start-up gift, the reward panel for every kind of award,
// one after another, and the coin display.
#include <gtest/gtest.h>

#include "collection/coins.h"
#include "core/game_fixture.h"

namespace velk::testing {
namespace {

// A clip that asked for an award and waits, stopped, to be resumed.
class Caller : public Clip {
 public:
  Caller() : Clip(10) {}
};

// Coins are followed in three places that can differ for a while: the purse in memory, the stored
// number and the text of the display. The helpers reach the panel and the display by path at each
// call.
struct Coins : GameFixture {
  CoinGetPanel& panel() { return *root().findAs<CoinGetPanel>("coin_get_panel"); }
  std::string purseText() { return static_cast<TextField*>(clip("coin_all.coin_i_txt"))->text; }
  // The label alone is not enough, as the panel must also have stopped there.
  bool panelAtRest() { return panel().currentLabel() == "stay" && !panel().playing(); }
  // The stage owns the caller and the reference is only borrowed. It is stopped at once, so a
  // later playing() can only mean that something resumed it.
  Caller& newCaller() {
    auto& c = static_cast<Caller&>(stage->addEffect(std::make_unique<Caller>()));
    c.stop();
    return c;
  }
};

// With no day stored yet, the start writes the fixture's day and leaves purse and store at 0. The
// gift needs an earlier entry to differ from.
TEST_F(Coins, TheFirstStartRecordsTheDayAndGivesNothing) {
  launch();
  startNormal();
  EXPECT_EQ(store().getText("coin_get_day"), "2026/12/22");
  EXPECT_EQ(curtain().local_coin_get_day, "2026/12/22");
  EXPECT_EQ(root().local_G_coin_i, 0u);
  EXPECT_EQ(store().getInt("G_coin_i"), 0);
  EXPECT_TRUE(panelAtRest());
  expectClean();
}

TEST_F(Coins, ALaterDayGivesOneCoinAndTheCurtainWaitsForThePanel) {
  launch();
  startNormal();
  setDay(2026, 12, 23);
  relaunch();
  // Taps the title itself instead of calling startNormal, so the curtain can be examined where it
  // stops halfway.
  ASSERT_TRUE(tap("title_btn"));
  ASSERT_TRUE(runUntilFrame("maku", 25));
  EXPECT_FALSE(curtain().playing());
  EXPECT_EQ(panel().currentLabel(), "on");
  EXPECT_EQ(panel().shichu, "kidou");
  // The new day is already stored while the panel is still opening, before the coin has been
  // added.
  EXPECT_EQ(store().getText("coin_get_day"), "2026/12/23");

  int waited = 0;
  // Every frame before the panel rests must find the curtain on frame 25. The counter then proves
  // that the wait was real and not over at once.
  ASSERT_TRUE(runUntil([&] {
    if (panelAtRest()) return true;
    EXPECT_EQ(curtain().currentFrame(), 25) << "the curtain waits while the panel shows";
    ++waited;
    return false;
  }));
  EXPECT_GT(waited, 40);  // four turns of the coin
  EXPECT_EQ(root().local_G_coin_i, 1u);
  EXPECT_EQ(store().getInt("G_coin_i"), 1);
  EXPECT_EQ(purseText(), "1");
  ASSERT_TRUE(runCurtain());
  EXPECT_EQ(root().game_joutai, GameJoutai::tsuujou);
  EXPECT_EQ(clip("yazirushi")->currentLabel(), "on");

  // The same day again: back to the title and into a stage, and a new launch.
  stage->backKey();
  ASSERT_TRUE(tap("title_dialog.ok_btn"));
  ASSERT_TRUE(runCurtain());
  startNormal();
  relaunch();
  startNormal();
  EXPECT_EQ(root().local_G_coin_i, 1u);
  EXPECT_TRUE(panelAtRest());
  expectClean();
}

// The stored day is compared as text, not as a date: a day later than today, another separator or
// a trailing space also counts as different and brings the coin.
TEST_F(Coins, ADateTextThatDiffersInAnyWayIsANewDay) {
  for (const char* stored : {"2026/12/21", "2026/12/23", "22/12/2026", "2026/12/22 ", "2026-12-22", ""}) {
    SCOPED_TRACE(std::string("stored \"") + stored + "\"");
    launch();
    root().save_F(root().S_iroiro, "coin_get_day", std::string(stored));
    ASSERT_TRUE(tap("title_btn"));
    ASSERT_TRUE(runCurtain());
    EXPECT_EQ(root().local_G_coin_i, 1u);
    EXPECT_EQ(store().getText("coin_get_day"), "2026/12/22");
    // The stage goes before the data directory it works with. Clearing both lets every pass start
    // from an empty purse, so the expected total is 1 each time and not a growing sum.
    stage.reset();
    std::filesystem::remove_all(dataDir);
  }
}

// The kinds repeat so that each is also tried on a panel that has been used before. The six awards
// add up to 14 coins, and the share that follows starts from there.
TEST_F(Coins, EveryAwardAfterAnAwardClosesAndResumesItsCaller) {
  launch();
  startNormal();
  struct Award {
    const char* kind;
    unsigned amount;
  } awards[] = {{"kidou", 1}, {"new_order", 1}, {"get", 1}, {"kidou", 1}, {"new_order", 1}, {"get", 9}};
  unsigned purse = 0;
  for (const auto& a : awards) {
    SCOPED_TRACE(a.kind);
    Caller& caller = newCaller();
    root().coin_get_F(a.amount, a.kind, caller);
    stage->drain();
    EXPECT_EQ(panel().currentLabel(), "on");
    ASSERT_NE(clip("coin_get_panel.coin_w"), nullptr) << "a fresh number window";
    EXPECT_EQ(static_cast<TextField*>(clip("coin_get_panel.coin_w.n_txt"))->text, std::to_string(a.amount));

    // Nothing added before the 11th frame, all of it there.
    ASSERT_TRUE(runUntil([&] {
      if (panel().currentFrame() < 11) EXPECT_EQ(root().local_G_coin_i, purse);
      return panel().currentFrame() == 11;
    }));
    purse += a.amount;
    EXPECT_EQ(root().local_G_coin_i, purse);
    EXPECT_EQ(store().getInt("G_coin_i"), purse);
    EXPECT_EQ(purseText(), std::to_string(purse));
    EXPECT_FALSE(panel().playing());

    // It rests there for four turns of the coin, then closes by itself.
    auto* coin = root().findAs<SpinningCoin>("coin_get_panel.coin_w.coin");
    ASSERT_TRUE(runUntil([&] {
      if (panel().currentLabel() == "owari") return true;
      EXPECT_LT(coin->kurukuru_i, 4);
      EXPECT_FALSE(caller.playing());
      return false;
    }));
    EXPECT_EQ(coin->kurukuru_i, 4);
    EXPECT_EQ(coin->currentLabel(), "stay");
    ASSERT_TRUE(runUntil([&] { return panelAtRest(); }));
    EXPECT_TRUE(caller.playing()) << "the caller plays on";
    EXPECT_EQ(clip("coin_get_panel.coin_w"), nullptr) << "absent on stay";
    EXPECT_EQ(root().local_G_coin_i, purse) << "added once";
    // Removes the resumed caller before the next award, so the clips of earlier rounds do not pile
    // up on the stage.
    caller.removeSelf();
    stage->drain();
  }

  // Then a share: 1 to 3 coins, already in the purse when the decide button shows.
  audio.clear();
  // The root is passed as the caller on purpose: if a share resumed its caller, the root would
  // play on and leave the normal stage's frame, which the last checks would notice.
  root().coin_get_F(1, "tweet", root());
  stage->drain();
  EXPECT_EQ(panel().currentLabel(), "on_tweet");
  ASSERT_TRUE(runUntilFrame("coin_get_panel", 35));
  unsigned given = panel().coin_i;
  EXPECT_GE(given, 1u);
  EXPECT_LE(given, 3u);
  EXPECT_EQ(root().local_G_coin_i, purse + given);
  EXPECT_EQ(store().getInt("G_coin_i"), purse + given);
  EXPECT_EQ(purseText(), std::to_string(purse)) << "the display waits for the decide button";

  // Collects the numbers seen over 60 frames. The window runs through 1, 2 and 3 whatever was
  // really given, and the panel holds on frame 35 all the while.
  std::set<std::string> shown;
  for (int i = 0; i < 60; ++i) {
    stage->tick();
    shown.insert(static_cast<TextField*>(clip("coin_get_panel.coin_w.n_txt"))->text);
    ASSERT_EQ(panel().currentFrame(), 35) << "waits for the decide button";
  }
  EXPECT_EQ(shown, (std::set<std::string>{"1", "2", "3"}));
  // At least four turns have passed, enough to close any of the earlier awards, yet this panel is
  // still waiting for the button.
  EXPECT_GT(root().findAs<SpinningCoin>("coin_get_panel.coin_w.coin")->kurukuru_i, 4 - 1);

  ASSERT_TRUE(tap("coin_get_panel.kakutei_btn"));
  EXPECT_FALSE(tap("coin_get_panel.kakutei_btn")) << "one tap";
  EXPECT_EQ(clip("coin_get_panel.coin_w.coin")->currentLabel(), "stay");
  ASSERT_TRUE(runUntilFrame("coin_get_panel", 36));
  EXPECT_EQ(static_cast<TextField*>(clip("coin_get_panel.coin_w.n_txt"))->text, std::to_string(given));
  EXPECT_EQ(purseText(), std::to_string(purse + given));
  ASSERT_TRUE(runUntil([&] { return panelAtRest(); }));
  EXPECT_FALSE(root().playing()) << "a share resumes nothing";
  EXPECT_EQ(root().currentFrame(), GameRoot::kNormalFrame);
  EXPECT_EQ(root().local_G_coin_i, purse + given);
  expectClean();
}

// The purse goes 1, 0 and then stays at 0 when one more coin is taken. The store and the display
// must agree with it.
TEST_F(Coins, ThePurseNeverGoesBelowZero) {
  launch();
  root().coin_zou_F(1);
  root().coin_zou_F(-1);
  EXPECT_EQ(root().local_G_coin_i, 0u);
  root().coin_zou_F(-1);
  EXPECT_EQ(root().local_G_coin_i, 0u);
  EXPECT_EQ(store().getInt("G_coin_i"), 0);
  EXPECT_EQ(purseText(), "0");
}

TEST_F(Coins, TheCoinDisplayDrawsAttentionToTheCapsuleButtonAndStepsAside) {
  launch();
  // The amount is written to the store alone, so the 4 on the display after the relaunch shows
  // that it was loaded from there.
  root().save_F(root().S_iroiro, "G_coin_i", int64_t{4});
  relaunch();
  EXPECT_EQ(purseText(), "4");
  startNormal();
  clip("coin_all")->gotoAndPlay("gacha_on");
  stage->drain();
  ASSERT_TRUE(runUntilFrame("coin_all", 31));
  // One more tick shows that the display has stopped on frame 31 while the capsule picture inside
  // it keeps playing.
  stage->tick();
  EXPECT_EQ(clip("coin_all")->currentFrame(), 31);
  EXPECT_EQ(clip("coin_all.gacha")->currentLabel(), "on");
  EXPECT_TRUE(clip("coin_all.gacha")->playing());
  clip("coin_all")->gotoAndPlay("gacha_off");
  stage->drain();
  ASSERT_TRUE(runUntil([&] { return clip("coin_all")->currentLabel() == "off"; }));
  stage->ticks(3);
  EXPECT_EQ(clip("coin_all")->currentLabel(), "off");

  // Back at "stay" its capsule button works; it sends the footer's items home.
  send("coin_all", "stay");
  // Moves the footer item away from its rest first, so that finding it on stay after the capsule
  // button proves it was sent back.
  ASSERT_TRUE(tap("footer.sonota.sonota_btn"));
  ASSERT_TRUE(tap("coin_all.gacha_btn"));
  EXPECT_EQ(clip("footer.sonota")->currentLabel(), "stay");
  // Neither the number nor the capsule picture accepts the mouse, which leaves the taps to
  // gacha_btn.
  EXPECT_FALSE(clip("coin_all.coin_i_txt")->mouseEnabled);
  EXPECT_FALSE(clip("coin_all.gacha")->mouseEnabled);
  expectClean();
}

// A root that was never on a stage finds no panel. The call must then return without paying, so
// the purse stays at 0.
TEST_F(Coins, AnAwardWithoutThePanelIsIgnored) {
  Stage s;
  Caller detached;
  GameRoot r;  // never on a stage: no panel
  r.coin_get_F(1, "kidou", detached);
  EXPECT_EQ(r.local_G_coin_i, 0u);
}

}  // namespace
}  // namespace velk::testing
