// The collection's clips on a small root that offers only the collection's
// view, and under a root that lacks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "collection/capsule_machine.h"
#include "collection/capsule_screen.h"
#include "collection/coins.h"
#include "collection/collection_root.h"
#include "runtime/stage.h"

namespace velk::testing {
namespace {

// A clip with the two looks the capsule screen sets on the footer's buttons.
class TwoLooks : public Clip {
 public:
  TwoLooks() : Clip(2) {
    label("off", 1);
    label("on", 2);
  }
};

// A root with the collection's view and nothing else of the game: the reward
// panel and the coin display, a store of its own, and a record of what the
// collection asks of the rest of the game.
class SmallCollectionRoot : public Clip, public DetachedCollectionRoot {
 public:
  SmallCollectionRoot() : Clip(1), store_(Store::inMemory("iroiro")) {
    S_iroiro = store_.get();
    place<CoinGetPanel>("coin_get_panel", 1, 1);
    place<CoinDisplay>("coin_all", 1, 1);
  }
  Clip& clip() override { return *this; }
  void set_fps_org_F(unsigned rate) override {
    fps_org = fps_i = rate;
    asked.push_back("fps " + std::to_string(rate));
  }
  void tweet_on_F(const std::string& form) override { asked.push_back("tweet_on " + form); }
  void tweet_off_F() override { asked.push_back("tweet_off"); }
  void GameService_UnlockAchievement(const std::string& id) override { asked.push_back(id); }
  void addScore(long long points) override { asked.push_back("score " + std::to_string(points)); }
  double worldRestX() const override { return 12; }
  double panelBarRestX() const override { return 34; }

  Store& store() { return *store_; }
  std::vector<std::string> asked;

 private:
  std::unique_ptr<Store> store_;
};

// The small root with the capsule machine's backdrop.
class RootWithBackdrop : public SmallCollectionRoot {
 public:
  RootWithBackdrop() { place<CapsuleBackdrop>("haikei", 1, 1); }
};

// The footer's part the capsule screen works with: the retry button's looks
// and the screen itself.
class FooterPart : public Clip {
 public:
  FooterPart() : Clip(1) {
    place<TwoLooks>("retry", 1, 1);
    place<capsule::CapsuleScreen>("gacha_all", 1, 1);
  }
};

// The small root with the world, the panel bar and the footer.
class RootWithCapsuleScreen : public SmallCollectionRoot {
 public:
  RootWithCapsuleScreen() {
    mode_i = GameMode::tsuujou;  // the screen opens over the normal stage
    place<Clip>("all", 1, 1, At{}, 1);
    place<Clip>("panel", 1, 1, At{0, 560}, 1);
    place<FooterPart>("footer", 1, 1);
  }
};

// A root without the view.
class PlainRoot : public Clip {
 public:
  PlainRoot() : Clip(1) { place<CoinDisplay>("coin_all", 1, 1); }
};

template <class Root>
Root& setUp(Stage& stage, std::unique_ptr<Root> root) {
  auto& r = static_cast<Root&>(stage.setRoot(std::move(root)));
  stage.tick();
  return r;
}

void expectClean(Stage& stage) {
  EXPECT_TRUE(stage.diagnostics().errors().empty()) << stage.diagnostics().summary();
}

std::string text(Clip& root, const char* path) { return root.findAs<TextField>(path)->text; }

TEST(CollectionRootView, AnAwardFillsThePurseOfASmallRootAndResumesItsCaller) {
  Stage stage;
  auto& root = setUp(stage, std::make_unique<SmallCollectionRoot>());
  ASSERT_EQ(root.at("coin_all").currentLabel(), "stay");
  auto& caller = stage.addEffect(std::make_unique<Clip>(10));
  caller.stop();

  root.coin_get_F(2, "get", caller);
  for (int i = 0; i < 200 && !caller.playing(); ++i) stage.tick();

  EXPECT_TRUE(caller.playing()) << "the panel resumes the clip that asked";
  EXPECT_EQ(root.local_G_coin_i, 2u);
  EXPECT_EQ(root.store().getInt("G_coin_i"), 2);
  EXPECT_EQ(text(root, "coin_all.coin_i_txt"), "2");
  EXPECT_EQ(root.at("coin_get_panel").currentLabel(), "stay");

  root.coin_zou_F(-5);  // never below nothing
  EXPECT_EQ(root.local_G_coin_i, 0u);
  EXPECT_EQ(root.store().getInt("G_coin_i"), 0);
  EXPECT_EQ(text(root, "coin_all.coin_i_txt"), "0");
  expectClean(stage);
}

// The capsule machine's backdrop shows how many pictures are collected and
// earns that tenth's achievement through the root's view.
TEST(CollectionRootView, TheBackdropEarnsTheAchievementOfItsState) {
  struct Case {
    unsigned collected;
    int unseenSidePaths;
    const char* state;
    std::vector<std::string> earned;
  };
  const Case cases[] = {
      {0, 8, "h0", {}},
      {9, 8, "h0", {}},
      {35, 8, "h3", {"achievement_gacha_30"}},
      {99, 8, "h9", {"achievement_gacha_90"}},
      {100, 1, "h9", {"achievement_gacha_90"}},
      {100, 0, "h10", {"achievement_gacha_100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.collected) + " collected, " + std::to_string(c.unseenSidePaths) + " unseen");
    Stage stage;
    auto small = std::make_unique<RootWithBackdrop>();
    small->local_G_get_i = c.collected;
    for (int k = c.unseenSidePaths; k < 8; ++k)
      small->store().set(std::string("waki_") + kSidePathPictures[k], true);
    auto& root = setUp(stage, std::move(small));
    EXPECT_EQ(root.at("haikei").currentLabel(), c.state);
    EXPECT_EQ(root.asked, c.earned);
    if (c.collected == 100) {
      EXPECT_EQ(root.wakimichi_nokori, c.unseenSidePaths);
    }
    expectClean(stage);
  }
}

// The capsule screen opens over a small root and closes again: the world
// and the panel bar go away and come back to where the root says they rest,
// and the frame rate switches to the screen's and back to the stage's.
TEST(CollectionRootView, TheCapsuleScreenOpensAndClosesOnASmallRoot) {
  Stage stage;
  auto& root = setUp(stage, std::make_unique<RootWithCapsuleScreen>());

  root.gacha_on_F();
  stage.tick();
  EXPECT_EQ(root.at("footer.gacha_all").currentLabel(), "on");
  EXPECT_TRUE(root.gacha_on);
  EXPECT_EQ(root.game_joutai, GameJoutai::gacha);
  EXPECT_FALSE(root.at("all").visible);
  EXPECT_EQ(root.at("panel").x, -1000);
  EXPECT_EQ(root.at("footer.retry").currentLabel(), "on");
  EXPECT_EQ(root.asked, (std::vector<std::string>{"fps 17"}));

  root.gacha_close_F();
  stage.tick();
  EXPECT_EQ(root.at("footer.gacha_all").currentLabel(), "off");
  EXPECT_FALSE(root.gacha_on);
  EXPECT_EQ(root.game_joutai, GameJoutai::tsuujou);
  EXPECT_TRUE(root.at("all").visible);
  EXPECT_EQ(root.at("all").x, 12);
  EXPECT_EQ(root.at("panel").x, 34);
  EXPECT_EQ(root.asked, (std::vector<std::string>{"fps 17", "fps 21"}));
  expectClean(stage);
}

// One draw on a small root, from the open button's tap to the closed box:
// the coin is spent, the picture counted and stored, and the score and the
// share button are asked of the rest of the game in the draw's order.
TEST(CollectionRootView, ADrawOnASmallRootSpendsACoinAndCountsThePicture) {
  Stage stage;
  auto& root = setUp(stage, std::make_unique<RootWithCapsuleScreen>());
  root.kaihou_F("local_normal_saishoArr");
  root.coin_zou_F(1);
  root.gacha_on_F();
  stage.tick();
  root.asked.clear();

  root.findAs<CapsuleMachine>("footer.gacha_all.gacha")->startDraw();
  Clip& box = root.at("footer.gacha_all.box");
  for (int i = 0; i < 2000 && box.currentLabel() != "toziru"; ++i) stage.tick();

  ASSERT_EQ(box.currentLabel(), "toziru") << "the draw ran to its end";
  EXPECT_EQ(root.asked, (std::vector<std::string>{"tweet_off", "score 10", "tweet_on hikaeme"}));
  const PicturePool& first = *picturePool("local_normal_saishoArr");
  const std::string drawn = "p" + std::to_string(root.panel_Num);
  EXPECT_NE(std::find(first.pictures.begin(), first.pictures.end(), drawn), first.pictures.end()) << drawn;
  EXPECT_EQ(root.getCount(root.panel_Num), 1);
  EXPECT_EQ(root.local_G_get_i, 1u);
  EXPECT_EQ(root.store().getInt("G_get_i"), 1);
  EXPECT_EQ(root.local_G_coin_i, 0u);
  EXPECT_EQ(root.store().getInt("G_coin_i"), 0);
  EXPECT_FALSE(root.gacha_chu);
  EXPECT_EQ(root.game_joutai, GameJoutai::gacha);
  expectClean(stage);
}

TEST(CollectionRootView, AClipUnderARootWithoutTheViewIsReportedAndRunsOnAStandIn) {
  Stage stage;
  setUp(stage, std::make_unique<PlainRoot>());
  ASSERT_TRUE(stage.diagnostics().any(DiagKind::WrongClass));
  EXPECT_NE(stage.diagnostics().summary().find("without the collection's state"), std::string::npos)
      << stage.diagnostics().summary();
  Clip& display = *stage.root()->find("coin_all");
  EXPECT_EQ(display.currentLabel(), "stay") << "the display's first cues still ran to their end";
  EXPECT_EQ(text(display, "coin_i_txt"), "0");
}

}  // namespace
}  // namespace velk::testing
