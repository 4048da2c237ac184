// Level markers and their effects, the hero status and the hearts.
#include <gtest/gtest.h>

#include "round/hero_status.h"
#include "round_fixture.h"

namespace velk::testing {
namespace {

struct Status : RoundFixture {
  // A clip with a marker frame: every entry of frame 2 builds the marker.
  class Looper : public Clip {
   public:
    explicit Looper(std::string marker) : Clip(3) {
      place<LevelMarker>(marker, 2, 2, At{30, 40});
    }

   protected:
    void cue(int frame) override {
      if (frame == 1) hold();
      else noCue();
    }
  };

  Clip& addLooper(const std::string& marker) {
    auto& c = root().addChild(std::make_unique<Looper>(marker), "looper");
    c.x = 100;
    c.y = 200;
    stage->drain();
    return c;
  }
  int effects() {
    int n = 0;
    for (auto& c : root().children()) n += dynamic_cast<LevelUpEffect*>(c.get()) != nullptr;
    return n;
  }
};

TEST_F(Status, AMarkerRaisesItsLevelOnEveryEntryAndShowsTheEffect) {
  startNormalRound();
  struct Case {
    const char* marker;
    Level before, afterTwo;
  } cases[] = {{"m3", Level{2}, Level{4}}, {"m3", Level::Max(), Level::Max()}, {"x3", Level{2}, Level{2}}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.marker) + " from " + c.before.text());
    root().m(3) = c.before;
    Clip& looper = addLooper(c.marker);
    int before = effects();
    looper.gotoAndStop(2);  // enter the marker frame ...
    stage->drain();
    looper.gotoAndStop(3);
    looper.gotoAndStop(2);  // ... and again, as a loop back would
    stage->drain();
    EXPECT_EQ(root().m(3), c.afterTwo);
    EXPECT_EQ(effects(), before + 2);
    // The effect sits at the marker's root position, plays "lv_up" and goes.
    auto* fx = dynamic_cast<LevelUpEffect*>(root().children().back().get());
    ASSERT_TRUE(fx);
    EXPECT_DOUBLE_EQ(fx->x, 130);
    EXPECT_DOUBLE_EQ(fx->y, 240 + root().kakushukuSlideY * 0);
    EXPECT_EQ(fx->shozoku, std::string(1, c.marker[0]));
    EXPECT_TRUE(fx->visible);
    stage->ticks(40);
    EXPECT_EQ(effects(), before);
    looper.removeSelf();
    stage->drain();
  }
  expectClean();
}

TEST_F(Status, HeartsShowFullEmptyAndHiddenContainers) {
  startNormalRound();
  struct Case {
    int full, left;
    std::vector<std::string> shown;
  } cases[] = {{4, 2, {"on", "on", "off", "off", "no", "no"}},
               {3, 3, {"on", "on", "on", "no", "no", "no"}},
               {6, 0, {"off", "off", "off", "off", "off", "off"}}};
  for (auto& c : cases) {
    root().heart_full = c.full;
    root().heart = c.left;
    root().heart_set_F();
    for (int i = 1; i <= 6; ++i)
      EXPECT_EQ(clip("yuusha_st.heart" + std::to_string(i))->currentLabel(), c.shown[i - 1])
          << c.full << "/" << c.left << " heart " << i;
  }
  // Hearts rest where they are sent.
  stage->ticks(5);
  EXPECT_EQ(clip("yuusha_st.heart1")->currentLabel(), "off");
}

TEST_F(Status, StatusChangesShowInThePanel) {
  startNormalRound();
  auto text = [&](const char* t) { return root().findAs<TextField>(std::string("yuusha_st.") + t)->text; };
  // The stage set-up refreshed the four texts.
  EXPECT_EQ(text("lvl_txt"), "1");
  EXPECT_EQ(text("coin_txt"), "0");
  root().coin_i = 30;
  root().st_set_F("coin", -20);
  EXPECT_EQ(root().coin_i, 10);
  EXPECT_EQ(text("coin_txt"), "10");
  root().st_set_F("kougeki", 2);
  EXPECT_EQ(text("kougeki_txt"), "3");
  root().lvl_i = Level::Max();
  root().st_set_F("lvl", 1);
  EXPECT_EQ(text("lvl_txt"), "MAX");
  root().bougyo_i = 7;
  root().st_set_F("bougyo", 0);
  EXPECT_EQ(text("bougyo_txt"), "7");
}

TEST_F(Status, TheShopsHeartIconHidesWhenItsTownHasGivenTheHeart) {
  struct Town : Clip, HeartFlag {
    explicit Town(int given) : Clip(1) {
      heart = given;
      place<HeartIcon>("h", 1, 1);
    }
  };
  startNormalRound();
  for (int given : {0, 1}) {
    Clip& town = root().addChild(std::make_unique<Town>(given), "town");
    stage->drain();
    EXPECT_EQ(town.child("h")->visible, given != 1);
    town.removeSelf();
    stage->drain();
  }
}

TEST_F(Status, TheLastHeartBlinksOnTheStatusPanel) {
  startNormalRound();
  root().heart_full = 3;
  root().heart = 1;
  root().heart_set_F();
  Clip& blink = root().addChild(std::make_unique<HeartBlink>(), "heart_tenmetsu");
  stage->drain();
  EXPECT_EQ(blink.currentLabel(), "stay");
  blink.gotoAndPlay("on");
  std::vector<std::string> seen;
  for (int i = 0; i < 24; ++i) {
    stage->tick();
    seen.push_back(std::string(clip("yuusha_st.heart1")->currentLabel()));
  }
  // A loop is ten ticks (13 goes back to 3 at once), "off" on frames 9 and 10.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "off"), 4);
  EXPECT_EQ(seen[5], "off");  // "on" is frame 3: the 9th frame comes on the 6th tick
  EXPECT_EQ(seen[7], "on");
  expectClean();
}

}  // namespace
}  // namespace velk::testing
