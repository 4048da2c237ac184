// Every look the game asks for is drawn: a player's first session through
// both stages, every ending, the coin rewards, the capsule draw, the menus and
// the dialogs, with every look key named on stage looked up in the shipped
// looks. A missing one shows as nothing: a bare number over the world, an
// invisible button.
#include <gtest/gtest.h>

#include "looks_fixture.h"

namespace velk::testing {
namespace {

struct UsedLooks : LooksFixture {};

TEST_F(UsedLooks, EveryLookNamedOnStageIsDefined) {
  for (const auto& e : book.errors()) ADD_FAILURE() << e;
  boot();
  ASSERT_TRUE(runRecording([&] { return onTitle() && curtainAtRest(); }));
  startNormal();

  // The three endings of the normal stage; each new order pays a coin.
  playRound({3, 1, 2, 8, 4, 5, 6, 7});
  retry();
  playRound({3, 1, 6, 7, 8, 2, 4, 5});
  ASSERT_TRUE(runRecording([&] { return clip("footer.f_mode_change")->currentLabel() == "secret"; }, 3000));
  retry();
  playRound({3, 1, 6, 4, 7, 5, 2, 8});

  // The capsule screen from the purse, one draw, and back.
  ASSERT_TRUE(tap("coin_all.gacha_btn"));
  ASSERT_TRUE(runRecording([&] { return stage->tappable(*clip("footer.gacha_all.gacha.yazirushi.open_btn")); }, 600));
  ASSERT_TRUE(tap("footer.gacha_all.gacha.yazirushi.open_btn"));
  ASSERT_TRUE(runRecording([&] { return root().game_joutai == GameJoutai::gacha && !root().gacha_chu; }, 2000));
  ASSERT_TRUE(tap("footer.gacha_all.gacha.close_btn"));

  // The other menu, the how-to pages, the return-to-title dialog.
  ASSERT_TRUE(runRecording([&] { return stage->tappable(*clip("footer.sonota.sonota_btn")); }, 200));
  ASSERT_TRUE(tap("footer.sonota.sonota_btn"));
  runRecording([&] { return false; }, 30);
  ASSERT_TRUE(tap("footer.sonota.list.how_to"));
  ASSERT_TRUE(runRecording([&] { return root().how_to_on == 1; }, 200));
  ASSERT_TRUE(tap("footer.how_to.close_btn"));
  runRecording([&] { return false; }, 30);
  stage->backKey();
  runRecording([&] { return false; }, 30);
  ASSERT_TRUE(tap("title_dialog.cancel_btn"));
  // The panels the menu opens: the inquiry form and the data transfer.
  for (const char* entry : {"toiawase", "hikitsugi"}) {
    ASSERT_TRUE(runRecording([&] { return stage->tappable(*clip("footer.sonota.sonota_btn")); }, 200)) << entry;
    ASSERT_TRUE(tap("footer.sonota.sonota_btn"));
    runRecording([&] { return false; }, 20);
    ASSERT_TRUE(tap(std::string("footer.sonota.list.") + entry + "_btn")) << entry;
    runRecording([&] { return false; }, 60);
    send(std::string("footer.") + entry, "stay");
    root().game_joutai = GameJoutai::tsuujou;
    send("footer.sonota", "stay");
  }

  // The secret stage: the devil killed, the bear round, then the true
  // ending into the coexistence stage.
  ASSERT_TRUE(tap("footer.f_mode_change.secret_btn"));
  ASSERT_TRUE(runCurtain());
  ASSERT_EQ(root().mode_i, GameMode::himitsu);
  playRound({1, 2, 3, 4, 5});
  EXPECT_EQ(endingOf(root()), "on");
  retry();
  playRound({5, 4, 3, 1, 2});
  EXPECT_EQ(endingOf(root()), "bear_over");
  retry();
  playRound({4, 5, 1, 2, 3});
  EXPECT_EQ(endingOf(root()), "true_end");
  ASSERT_TRUE(runRecording([&] { return root().mode_i == GameMode::kyouzon; }, 20000));
  runRecording([&] { return false; }, 200);

  std::vector<std::string> missing;
  for (const auto& [key, path] : used)
    if (!book.find(key)) missing.push_back(key + " (" + path + ")");
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
  EXPECT_TRUE(used.count("toiawase.close_btn")) << "the inquiry form was open";
  EXPECT_TRUE(used.count("transfer.close_btn")) << "the data transfer was open";
  EXPECT_GT(used.size(), 200u) << "the session showed the game's screens";
}

}  // namespace
}  // namespace velk::testing
