// The score panel's share on a small root that offers only the platform
// services' view, and under a root that lacks it.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform_root.h"
#include "platform/score_panel.h"
#include "platform/screen_shot.h"
#include "platform/sharing.h"
#include "runtime/stage.h"
#include "runtime/store.h"

namespace velk::testing {
namespace {

// A root with the platform view and nothing else of the game: the facts kept
// elsewhere are its fields, and what it is asked to do goes into `events`.
class SmallPlatformRoot : public Clip, public DetachedPlatformRoot, public Sharing, public ScreenShooter {
 public:
  // The root holds the panel under test and also acts as its screenshot service, so the picture
  // and the share land in one event list and their order can be compared.
  SmallPlatformRoot() : Clip(1) {
    place<ScorePanel>("score_all", 1, 1, At{480, 0});
    setScreenShooter(this);
  }
  // The registered pointer leads back to this object, so it is withdrawn before the object's
  // members and bases are destroyed.
  ~SmallPlatformRoot() override { setScreenShooter(nullptr); }
  Clip& clip() override { return *this; }

  unsigned pictures = 0;
  bool panda = false;
  std::vector<std::string> events;
  std::vector<std::string> messages;

  unsigned picturesCollected() const override { return pictures; }
  bool pandaEnding() const override { return panda; }
  void hideOrderNumbers() override { events.push_back("hide numbers"); }
  // The suffix is added when the caller is this very root, so a reward asked for on behalf of
  // another clip fails the comparison.
  void coin_get_F(unsigned amount, const std::string& kind, Clip& caller) override {
    events.push_back("coins " + std::to_string(amount) + " " + kind + (&caller == this ? " at the root" : ""));
  }
  Sharing& sharing() override { return *this; }
  // The text is kept apart from the event, so the order can be checked without spelling the
  // message out. The picture bytes are dropped.
  void share(const std::string& message, const std::vector<uint8_t>&) override {
    events.push_back("share");
    messages.push_back(message);
  }
  std::vector<uint8_t> shoot(const Clip& root) override {
    events.push_back(&root == this ? "screenshot of the root" : "screenshot of another clip");
    return {0x89, 'P', 'N', 'G'};
  }
};

// A root without the view.
class PlainRoot : public Clip {
 public:
  PlainRoot() : Clip(1) { place<ScorePanel>("score_all", 1, 1, At{480, 0}); }
};

// One state of the game and the middle part of the message, sub, that it must give.
struct ShareCase {
  const char* what;
  const char* lang;
  GameMode mode;
  bool roundOver;
  bool capsuleOpen;
  unsigned pictures;
  bool panda;
  bool bear;
  unsigned maxPanels;
  unsigned panels;
  const char* sub;
};

// The expected message is put together with the same helpers the game offers, so what is tested
// here is which facts reach them. The sub texts are literals: 37 pictures must come out as
// "37/100", and the panda's flag with the round still going on as nothing.
TEST(PlatformRootView, TheShareReadsItsFactsThroughTheViewAndComposesTheMessage) {
  const ShareCase cases[] = {
      {"capsule screen open", "ja", GameMode::tsuujou, false, true, 37, false, false, 0, 8, "ガチャ…37/100 "},
      {"normal, the panda's ending", "ja", GameMode::tsuujou, true, false, 12, true, false, 8, 8, "パンダエンド！ "},
      {"normal, some at max", "ja", GameMode::tsuujou, true, false, 0, false, false, 3, 8, "MAXパネル3枚 "},
      {"normal, the panda's flag while the round goes on", "en", GameMode::tsuujou, false, false, 0, true, false, 0, 8,
       ""},
      {"secret, the bear's ending", "en", GameMode::himitsu, true, false, 0, false, true, 2, 5, "BEAR OVER!! "},
      {"coexistence, all at max", "en", GameMode::kyouzon, true, false, 0, false, false, 5, 5,
       "SIGMA MODE ALL MAX！ "},
  };
  // A new stage and root for each row, so the event and message lists start empty.
  for (const ShareCase& c : cases) {
    SCOPED_TRACE(c.what);
    Stage stage;
    auto small = std::make_unique<SmallPlatformRoot>();
    // Set while the root is still off the stage, so the language is in place before the first
    // tick.
    small->lang_i = c.lang;
    auto& root = static_cast<SmallPlatformRoot&>(stage.setRoot(std::move(small)));
    stage.tick();
    auto& panel = *root.findAs<ScorePanel>("score_all");
    ASSERT_EQ(panel.currentLabel(), "stay");
    // The score is taken from the panel's text field, so this text must turn up in the message.
    root.findAs<TextField>("score_all.score_i")->text = "1234";
    root.mode_i = c.mode;
    root.game_owari = c.roundOver;
    root.gacha_on = c.capsuleOpen;
    root.pictures = c.pictures;
    root.panda = c.panda;
    root.kuma_chan = c.bear;
    root.t_max_i = c.maxPanels;
    root.panel_i = c.panels;

    panel.share();

    // The language picks both the link and the second tag: the portal page for Japanese, the
    // store's address otherwise.
    const bool ja = std::string(c.lang) == "ja";
    const std::string url = ja ? root.web.portalProductPage() : root.storeURL_android;
    const std::string tags = root.SnsHashtag_AppName + " " + (ja ? root.SnsHashtag_Tamsu : root.SnsHashtag_Tamsu_en);
    // An assertion, because the next line reads the first element.
    ASSERT_EQ(root.messages.size(), 1u);
    EXPECT_EQ(root.messages[0], composeShareMessage(shareTitle(c.lang), c.sub, shareScorePart(c.lang, "1234"), url, tags));
    EXPECT_EQ(panel.t_bun_sub, c.sub);
    // The numbers go before the screenshot is drawn; no store, no reward.
    std::vector<std::string> expected{"screenshot of the root", "share"};
    if (c.roundOver) expected.insert(expected.begin(), "hide numbers");
    EXPECT_EQ(root.events, expected);
    EXPECT_TRUE(stage.diagnostics().errors().empty()) << stage.diagnostics().summary();
  }
}

TEST(PlatformRootView, TheDailyRewardIsAskedOfTheRootOnceADay) {
  auto store = Store::inMemory("iroiro");
  Stage stage;
  std::time_t day = 1766534400;  // a fixed day
  // The lambda holds day by reference, so changing the variable later moves the stage's clock.
  stage.clock().setWallTime([&] { return day; });
  auto small = std::make_unique<SmallPlatformRoot>();
  // The root gets a bare pointer. The store is declared before the stage and so outlives it.
  small->S_iroiro = store.get();
  auto& root = static_cast<SmallPlatformRoot&>(stage.setRoot(std::move(small)));
  stage.tick();
  auto& panel = *root.findAs<ScorePanel>("score_all");

  panel.share();
  EXPECT_EQ(root.events, (std::vector<std::string>{"screenshot of the root", "share", "coins 1 tweet at the root"}));
  // The stored date is what holds back a second reward on the same day.
  EXPECT_EQ(store->getText("tweet_day"), stage.clock().localDateText());

  root.events.clear();
  panel.share();
  EXPECT_EQ(root.events, (std::vector<std::string>{"screenshot of the root", "share"})) << "the same day";

  root.events.clear();
  // A full day on, the local date no longer equals the stored one, so the coin is paid again.
  day += 24 * 60 * 60;
  panel.share();
  EXPECT_EQ(root.events, (std::vector<std::string>{"screenshot of the root", "share", "coins 1 tweet at the root"}))
      << "the next day";
}

TEST(PlatformRootView, AClipUnderARootWithoutTheViewIsReportedAndRunsOnAStandIn) {
  Stage stage;
  stage.setRoot(std::make_unique<PlainRoot>());
  stage.tick();
  ASSERT_TRUE(stage.diagnostics().any(DiagKind::WrongClass));
  EXPECT_NE(stage.diagnostics().summary().find("without the platform services' state"), std::string::npos)
      << stage.diagnostics().summary();
  auto& panel = *stage.root()->findAs<ScorePanel>("score_all");
  EXPECT_EQ(panel.currentLabel(), "stay") << "the panel's first cue still ran to its end";
  panel.share();
  EXPECT_FALSE(panel.t_bun_all.empty()) << "the message is made and goes nowhere";
}

}  // namespace
}  // namespace velk::testing
