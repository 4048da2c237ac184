// The share button keeps clear of the close buttons: it is out of sight and
// takes no tap while a dialog, the how-to pages or a panel of the other menu
// is open, and where it does stand (the capsule screen) no close button lies
// under it. A tap at any close button closes, never shares.
#include <gtest/gtest.h>

#include "looks_fixture.h"
#include "platform/score_panel.h"

namespace velk::testing {
namespace {

struct ShareButton : LooksFixture {
  Clip* shareButton() { return clip("score_all.tweet_btn"); }
  bool shareOffered() { return shareButton() && stage->tappable(*shareButton()); }
  std::string hitAt(Point p) {
    Clip* c = stage->hitTest(p);
    return c ? c->path() : "(nothing)";
  }
  Point centre(const char* path) { return clip(path)->localToGlobal({0, 0}); }
  void settle(int ticks = 40) {
    for (int i = 0; i < ticks; ++i) stage->tick();
  }
};

TEST_F(ShareButton, StaysOutOfTheWayOfEveryCloseButton) {
  launch();
  startNormal();
  for (int k : {3, 1, 2, 8, 4, 5, 6, 7}) {
    ASSERT_TRUE(runUntil([&] { return slotTappable(*stage, k); }, 20000));
    ASSERT_TRUE(tapSlot(*stage, k));
  }
  ASSERT_TRUE(runUntil([&] { return roundEnded(root()); }, 20000));
  ASSERT_TRUE(runUntil([&] { return shareOffered(); }, 300)) << "the ending offers the share button";

  struct Case {
    const char* name;
    std::function<void()> open;
    const char* close;
  } cases[] = {
      {"how-to pages", [&] { send("footer.how_to", "on"); }, "footer.how_to.close_btn"},
      {"return-to-title dialog", [&] { stage->backKey(); }, "title_dialog.close_btn"},
      {"message dialog", [&] { send("error_dialog", "on"); }, "error_dialog.close_btn"},
      {"inquiry form", [&] {
         ASSERT_TRUE(tap("footer.sonota.sonota_btn"));
         settle(20);
         ASSERT_TRUE(tap("footer.sonota.list.toiawase_btn"));
       }, "footer.toiawase.close_btn"},
      {"data transfer", [&] {
         ASSERT_TRUE(tap("footer.sonota.sonota_btn"));
         settle(20);
         ASSERT_TRUE(tap("footer.sonota.list.hikitsugi_btn"));
       }, "footer.hikitsugi.cancel_btn"},  // its close mark takes no tap
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    settle();
    auto* panel = dynamic_cast<ScorePanel*>(clip("score_all"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->covered());
    EXPECT_FALSE(shareOffered());
    EXPECT_FALSE(clip("score_all.t_bird")->visible);
    ASSERT_NE(clip(c.close), nullptr);
    EXPECT_EQ(hitAt(centre(c.close)), c.close);
    // A tap there closes; the share button comes back.
    ASSERT_TRUE(stage->tap(centre(c.close)));
    settle();
    if (root().game_joutai == GameJoutai::sonota) send("footer.sonota", "stay"), root().game_joutai = GameJoutai::tsuujou;
    settle();
    EXPECT_TRUE(shareOffered());
  }

  // The capsule screen keeps the share button: its close button lies clear.
  ASSERT_TRUE(tap("coin_all.gacha_btn"));
  ASSERT_TRUE(runUntil([&] { return stage->tappable(*clip("footer.gacha_all.gacha.yazirushi.open_btn")); }, 600));
  ASSERT_TRUE(tap("footer.gacha_all.gacha.yazirushi.open_btn"));
  ASSERT_TRUE(runUntil([&] { return root().game_joutai == GameJoutai::gacha && !root().gacha_chu && shareOffered(); }, 2000));
  Point close = centre("footer.gacha_all.gacha.close_btn");
  EXPECT_EQ(hitAt(close), "footer.gacha_all.gacha.close_btn");
  Point share = shareButton()->localToGlobal({0, 0});
  EXPECT_GT(std::abs(close.y - share.y), 28 + 28) << "the share button's and the close button's boxes are apart";
}

}  // namespace
}  // namespace velk::testing
