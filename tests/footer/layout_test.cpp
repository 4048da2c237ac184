// Where the footer is: real taps at the drawn buttons reach them, closed
// pieces take no tap meant for the world, and every look they name exists.
#include <functional>

#include "footer_fixture.h"
#include "runtime/looks.h"

namespace velk::testing {
namespace {

class FooterLayout : public FooterFixture {
 protected:
  void SetUp() override {
    // Other files' faults are theirs; the footer's own must load clean.
    book.load(std::string(VELK_ASSET_DIR) + "/looks");
    for (const auto& e : book.errors()) EXPECT_EQ(e.find("footer.json"), std::string::npos) << e;
    beforeRoot = [this](Stage& s) { s.setBoundsSource(&book); };
  }

  // A round in the normal stage with everything in the row on offer.
  void everythingOffered() {
    start();
    setStored("cong_lvl", 1);
    root().save_F(root().S_iroiro, "how_to_shoki", true);
    normalRound();
    send("footer.f_skip", "on");
  }

  std::string hitAt(double x, double y) {
    Clip* c = stage->hitTest(Point{x, y});
    return c ? c->path() : "(nothing)";
  }

  // Every clip under `path` that names a look, whose look is missing. The
  // panels the footer hosts for the capsule draw, the data transfer and the
  // inquiry bring their own looks.
  std::vector<std::string> missingLooks(const char* path) {
    std::vector<std::string> out;
    std::function<void(const Clip&)> walk = [&](const Clip& c) {
      for (const char* hosted : {"footer.gacha_all", "footer.hikitsugi", "footer.toiawase"})
        if (c.path() == hosted) return;
      if (!c.lookKey().empty() && !book.find(c.lookKey())) out.push_back(c.path() + " -> " + c.lookKey());
      for (const auto& k : c.children()) walk(*k);
    };
    if (Clip* c = clip(path)) walk(*c);
    return out;
  }

  LookBook book;
};

// The screens the game hands the footer lie over its own parts (an open
// screen takes the taps over the row), in the order the game gives them.
TEST_F(FooterLayout, TheHostedScreensLieOverTheFootersOwnParts) {
  start();
  std::vector<std::string> order;
  for (const auto& c : clip("footer")->children()) order.push_back(c->name());
  EXPECT_EQ(order, (std::vector<std::string>{"f_mode_change", "f_skip", "sound_face", "f_sound", "retry", "sonota",
                                             "kemuri", "how_to", "gacha_all", "hikitsugi", "uketori", "toiawase"}));
  expectClean();
}

TEST_F(FooterLayout, TapsOnTheRowReachTheButtonsDrawnThere) {
  everythingOffered();
  struct {
    double x;
    const char* path;
  } row[] = {{48, "footer.f_mode_change.secret_btn"},
             {144, "footer.f_skip.skip_btn"},
             {240, "footer.f_sound.sound_btn"},
             {336, "footer.retry.retry_btn"},
             {432, "footer.sonota.sonota_btn"}};
  for (auto& b : row)
    for (double dy : {-30.0, 0.0, 30.0}) EXPECT_EQ(hitAt(b.x, 756 + dy), b.path) << b.x << " " << dy;

  // A real tap on the skip button skips.
  EXPECT_TRUE(stage->tap(Point{144, 756}));
  EXPECT_EQ(label("footer.f_skip"), "on_push");
  expectClean();
}

TEST_F(FooterLayout, EveryEntryOfTheOpenMenuIsReachedAtItsPlace) {
  everythingOffered();
  ASSERT_TRUE(stage->tap(Point{432, 756}));
  Clip* list = clip("footer.sonota.list");
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->children().size(), 12u);
  for (const auto& entry : list->children()) {
    Point at = entry->localToGlobal(Point{0, 0});
    EXPECT_GT(at.y, 120);
    EXPECT_LT(at.y, 700) << entry->name();
    std::string hit = hitAt(at.x, at.y);
    EXPECT_EQ(hit.rfind(entry->path(), 0), 0u) << entry->name() << " is covered by " << hit;
  }
  std::string close = clip("footer.sonota.close_btn")->path();
  Point c = clip("footer.sonota.close_btn")->localToGlobal(Point{0, 0});
  EXPECT_EQ(hitAt(c.x, c.y), close);
  expectClean();
}

TEST_F(FooterLayout, ClosedPiecesTakeNoTapMeantForTheWorld) {
  everythingOffered();
  for (double y = 10; y < 705; y += 35)
    for (double x = 10; x < 480; x += 40) {
      std::string hit = hitAt(x, y);
      for (const char* mine : {"footer", "exit_dialog", "title_dialog", "error_dialog", "ok_dialog"})
        EXPECT_NE(hit.rfind(mine, 0), 0u) << x << "," << y << ": " << hit;
    }
  expectClean();
}

TEST_F(FooterLayout, EveryLookTheFooterAndTheDialogsNameExists) {
  everythingOffered();
  auto check = [&](const char* when) {
    for (const char* path : {"footer", "exit_dialog", "title_dialog", "error_dialog"})
      EXPECT_EQ(missingLooks(path), std::vector<std::string>{}) << when;
  };
  check("in a round");
  ASSERT_TRUE(tap("footer.sonota.sonota_btn"));
  ASSERT_TRUE(tap("footer.f_sound.sound_btn"));
  stage->ticks(8);
  check("menu and sound panel open");
  ASSERT_TRUE(tap("footer.sonota.list.how_to"));
  check("how-to open");
  send("error_dialog", "on");
  stage->backKey();
  check("dialogs open");
  expectClean();
}

}  // namespace
}  // namespace velk::testing
