// The hero's finale on a small root that offers only the finale's view: the
// hero walks a small world of his scenes, his fights and his endings; and a
// finale clip under a root that lacks the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/game_services.h"
#include "round/game_over_board.h"
#include "round/hero_status.h"
#include "round/world.h"
#include "runtime/stage.h"
#include "runtime/store.h"
#include "worlds/normal/finale/battle_script.h"
#include "worlds/normal/finale/finale_root.h"
#include "worlds/normal/finale/log_house_visit.h"
#include "worlds/normal/finale/normal_hero.h"
#include "worlds/normal/finale/tower_visit.h"
#include "worlds/normal/root_access.h"

namespace velk::testing {
namespace {

// An enemy of the small world. From each attack's label it plays to its blow,
// where it hands the fight back to the hero's script, and rests on the next
// frame; on a frame of `heroGoesOn` it rests and plays the hero on (the
// boss's entrance and its fall).
class Enemy : public Clip {
 public:
  struct Attack {
    const char* label;
    int from, blow;
  };
  Enemy(int frames, std::vector<Attack> attacks, std::vector<std::pair<const char*, int>> labels = {},
        std::vector<int> heroGoesOn = {})
      : Clip(frames), attacks_(std::move(attacks)), heroGoesOn_(std::move(heroGoesOn)) {
    for (const Attack& a : attacks_) label(a.label, a.from);
    for (auto [name, frame] : labels) label(name, frame);
  }

 protected:
  void cue(int frame) override {
    if (frame == 1) return hold();
    for (const Attack& a : attacks_) {
      if (frame == a.blow) return worldOf(*this).at("player.sentou").gotoAndPlay("enemy");
      if (frame == a.blow + 1) return hold();
    }
    if (std::find(heroGoesOn_.begin(), heroGoesOn_.end(), frame) != heroGoesOn_.end()) {
      hold();
      worldOf(*this).at("player").play();
      return;
    }
    noCue();
  }

 private:
  std::vector<Attack> attacks_;
  std::vector<int> heroGoesOn_;
};

// A one-frame holder of one child.
template <class Child>
class Holder : public Clip {
 public:
  template <class... A>
  explicit Holder(const std::string& name, A... a) : Clip(1) {
    place<Child>(name, 1, 1, At{}, a...);
  }
};

class Minions : public Clip {
 public:
  Minions() : Clip(1) {
    place<Enemy>("zako03", 1, 1, At{}, 39, std::vector<Enemy::Attack>{{"kougeki", 20, 38}});
    place<Enemy>("zako01", 1, 1, At{}, 530,
                 std::vector<Enemy::Attack>{{"kougeki_fusho", 490, 503}, {"kougeki_fusho_f", 515, 527}});
  }
};

// The hero's world: the minions, the boss and the ending board.
class SmallWorld : public World {
 public:
  SmallWorld() : World(1) {
    place<Holder<Enemy>>("boss", 1, 1, At{}, std::string("boss"), 245,
                         std::vector<Enemy::Attack>{{"kougeki_boss", 135, 150}, {"kougeki_boss_red", 220, 240}},
                         std::vector<std::pair<const char*, int>>{{"war", 100}, {"die", 190}},
                         std::vector<int>{113, 133, 211});
    place<Minions>("zako", 1, 1);
    place<NormalHero>("player", 1, 1);
    placeRoundParts();
  }
};

// A footer button that rests on the look it is sent to.
class Looks : public Clip {
 public:
  explicit Looks(std::vector<const char*> looks) : Clip(static_cast<int>(looks.size())) {
    for (size_t i = 0; i < looks.size(); ++i) label(looks[i], static_cast<int>(i) + 1);
  }

 protected:
  void cue(int) override { hold(); }
};

// The footer's retry button, and its stage switch that rests until the first
// clear reveals it.
class Footer : public Clip {
 public:
  Footer() : Clip(1) {
    place<Looks>("retry", 1, 1, At{}, std::vector<const char*>{"rest", "off", "tenmetsu"});
    place<Looks>("f_mode_change", 1, 1, At{}, std::vector<const char*>{"rest", "kaihou"});
  }
};

// A root with the finale's view and nothing else of the game: the hero's
// status panel, the stage switch, the world, a store of its own and a record
// of what the finale asks of the rest of the game.
class SmallFinaleRoot : public Clip, public DetachedRoundRoot, public FinaleRoot {
 public:
  SmallFinaleRoot() : Clip(1), store_(Store::inMemory("iroiro")) {
    S_iroiro = store_.get();
    lvl_i = Level{1};
    place<HeroStatusPanel>("yuusha_st", 1, 1);
    place<Footer>("footer", 1, 1);
    place<SmallWorld>("all", 1, 1);
  }
  Clip& clip() override { return *this; }
  void skip_off_F() override { asked.push_back("skip_off"); }
  void tweet_on_F(const std::string& form) override { asked.push_back("tweet_on " + form); }
  void GameService_UnlockAchievement(const std::string& id) override { asked.push_back(id); }

  std::vector<std::string> asked;

 private:
  std::unique_ptr<Store> store_;
};

// m1..m8, one character each: a digit or 'M' for "MAX".
void setLevels(SmallFinaleRoot& r, const char* levels) {
  for (int k = 1; k <= 8; ++k) r.m(k) = levels[k - 1] == 'M' ? Level::Max() : Level{levels[k - 1] - '0'};
}

// The hero's march on a small root: set the round's end state, play the hero
// from a label or frame, run until a condition holds.
class SmallFinale : public ::testing::Test {
 protected:
  static constexpr int kMaxTicks = 30000;

  void SetUp() override { start(); }

  // A fresh stage on a fresh small root, as the normal stage's set-up leaves
  // it: the status texts shown, no item shown, the hero on his first frame.
  void start() {
    stage = std::make_unique<Stage>();
    root_ = &static_cast<SmallFinaleRoot&>(stage->setRoot(std::make_unique<SmallFinaleRoot>()));
    stage->tick();
    root().st_set_F();
    for (const char* item : {"item1", "item2", "item3"}) root().at("yuusha_st").at(item).visible = false;
    ASSERT_NE(hero(), nullptr);
  }

  SmallFinaleRoot& root() { return *root_; }
  NormalHero* hero() { return root().findAs<NormalHero>("all.player"); }
  int heroFrame() { return hero()->currentFrame(); }
  std::string ending() {
    auto* b = root().findAs<GameOverBoard>("all.game_over");
    return b && b->showsEnding() ? std::string(b->currentLabel()) : "";
  }
  void status(int kougeki, int bougyo, int heart, int heart_full) {
    root().kougeki_i = kougeki;
    root().bougyo_i = bougyo;
    root().heart = heart;
    root().heart_full = heart_full;
  }
  // What the hero takes into the last fights; the lead minion is wounded.
  void gear(bool orb, bool sword, bool armour, bool panda) {
    root().orb_ok = orb;
    root().densetsu_ken = sword;
    root().densetsu_yoroi = armour;
    root().panda_ok = panda;
    root().zako01_husho = 1;
  }
  void playHero(const char* label, int frame) {
    if (label)
      hero()->gotoAndPlay(label);
    else
      hero()->gotoAndPlay(frame);
    stage->drain();
  }
  bool runUntil(const std::function<bool()>& done) {
    for (int i = 0; i <= kMaxTicks; ++i) {
      if (done()) return true;
      if (i < kMaxTicks) stage->tick();
    }
    return false;
  }
  bool routeHas(const std::string& step) {
    auto& r = root().finale_route;
    return std::find(r.begin(), r.end(), step) != r.end();
  }
  void expectClean() { EXPECT_TRUE(stage->diagnostics().errors().empty()) << stage->diagnostics().summary(); }

  std::unique_ptr<Stage> stage;

 private:
  SmallFinaleRoot* root_ = nullptr;
};

// --- the scenes -----------------------------------------------------------------------

// The log house, the castle and the tower give what the world's levels allow.
TEST_F(SmallFinale, EachSceneGivesWhatItsLevelAllows) {
  struct Case {
    const char* name;
    const char* levels;  // m1..m8
    bool orb;
    const char* startLabel;  // or startFrame
    int startFrame;
    int until;  // run until the hero is past this frame
    int coins, kougeki, bougyo, key;
    bool legendaryArmour;
    int floors;  // the tower's highest floor the hero reaches
    std::vector<std::string> route;
  };
  const Case cases[] = {
      {"log house of a harbour at its maximum", "22M22222", false, nullptr, 25, 95, 10, 2, 1, 0, false, 0,
       {"log_house", "small_minion"}},
      {"no log house below the maximum", "22322222", false, nullptr, 25, 95, 0, 1, 1, 0, false, 0, {"small_minion"}},
      {"castle level 1", "22222122", true, nullptr, 165, 169, 5, 1, 1, 0, false, 0, {"castle"}},
      {"castle level 3", "22222322", false, nullptr, 165, 169, 10, 1, 1, 0, false, 0, {"castle"}},
      {"castle at MAX without the orb", "22222M22", false, nullptr, 165, 169, 10, 1, 1, 0, false, 0, {"castle"}},
      {"castle at MAX with the orb: the king's key", "22222M22", true, nullptr, 165, 169, 10, 1, 1, 1, false, 0,
       {"castle"}},
      {"one-storey tower", "22222221", false, "tower_in", 0, 378, 10, 1, 1, 1, false, 1, {"tower"}},
      {"three-storey tower", "22222223", false, "tower_in", 0, 378, 10, 1, 3, 1, false, 3, {"tower"}},
      {"tower at MAX: the legendary armour", "2222222M", false, "tower_in", 0, 378, 10, 1, 4, 1, true, 4, {"tower"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    auto& r = root();
    setLevels(r, c.levels);
    r.orb_ok = c.orb;
    int highest = 0;
    playHero(c.startLabel, c.startFrame);
    ASSERT_TRUE(runUntil([&] {
      if (auto* t = r.findAs<TowerVisit>("all.player.tower")) highest = std::max(highest, t->fff);
      return heroFrame() > c.until;
    })) << "hero at " << heroFrame();
    EXPECT_EQ(r.finale_route, c.route);
    EXPECT_EQ(r.coin_i, c.coins);
    EXPECT_EQ(r.kougeki_i, c.kougeki);
    EXPECT_EQ(r.bougyo_i, c.bougyo);
    EXPECT_EQ(r.item_key, c.key);
    EXPECT_EQ(r.at("yuusha_st.item1").visible, c.key == 1) << "the key shows in the status panel";
    EXPECT_EQ(r.densetsu_yoroi, c.legendaryArmour);
    EXPECT_EQ(highest, c.floors) << "the hero climbs to the chest's floor";
    for (auto [text, value] : {std::pair{"coin_txt", c.coins}, std::pair{"kougeki_txt", c.kougeki},
                               std::pair{"bougyo_txt", c.bougyo}})
      EXPECT_EQ(r.findAs<TextField>(std::string("yuusha_st.") + text)->text, std::to_string(value)) << text;
    expectClean();
  }
}

// --- the fights -----------------------------------------------------------------------

enum class Outcome { Won, Lost, Rescued };

struct FightCase {
  const char* name;
  const char* startLabel;  // or startFrame
  int startFrame;
  int holdFrame;  // the hero holds here while the fight runs
  const char* levels;
  int kougeki, bougyo, heart, heart_full;
  bool orb, sword, armour, panda;
  Outcome outcome;
  int heartAfter;
  int enemyHearts;  // the enemy's hearts at the fight's start
  int enemyAfter;   // and when it is over
};

std::ostream& operator<<(std::ostream& o, const FightCase& c) { return o << c.name; }

class FightOnASmallRoot : public SmallFinale, public ::testing::WithParamInterface<FightCase> {};

// The hero hits first, the enemy answers, the one whose hearts run out first
// loses; the ally saves a hero whose world is complete enough.
TEST_P(FightOnASmallRoot, EndsAsTheNumbersSay) {
  const FightCase& c = GetParam();
  auto& r = root();
  setLevels(r, c.levels);
  status(c.kougeki, c.bougyo, c.heart, c.heart_full);
  gear(c.orb, c.sword, c.armour, c.panda);
  playHero(c.startLabel, c.startFrame);
  int firstEnemyHearts = -1;
  ASSERT_TRUE(runUntil([&] {
    NormalBattleScript& s = hero()->sentou();
    if (firstEnemyHearts < 0 && s.currentFrame() >= 12 && s.currentFrame() <= 19) firstEnemyHearts = s.e_h;
    return !ending().empty() || heroFrame() > c.holdFrame;
  })) << "the fight never ended; hero at " << heroFrame();

  switch (c.outcome) {
    case Outcome::Won:
      EXPECT_EQ(ending(), "");
      EXPECT_LT(heroFrame(), hero()->frameOf("suketo")) << "won, not rescued";
      break;
    case Outcome::Lost:
      EXPECT_EQ(ending(), "on");
      EXPECT_EQ(r.at("all.player.p").alpha, 0) << "the hero has fallen";
      break;
    case Outcome::Rescued:
      EXPECT_EQ(ending(), "");
      EXPECT_GE(heroFrame(), hero()->frameOf("suketo"));
      EXPECT_TRUE(routeHas("rescue"));
      EXPECT_TRUE(r.at("all.player.heart_tenmetsu").playing()) << "the last heart blinks";
      break;
  }
  EXPECT_EQ(r.heart, c.heartAfter);
  EXPECT_EQ(r.at("yuusha_st.heart1").currentLabel(), c.heartAfter > 0 ? "on" : "off");
  EXPECT_EQ(firstEnemyHearts, c.enemyHearts);
  EXPECT_EQ(hero()->sentou().e_h, c.enemyAfter);
  expectClean();
}

// start, hold; levels; kougeki, bougyo, heart, heart_full; orb, sword, armour, panda;
// outcome, hearts after; the enemy's hearts before and after
INSTANTIATE_TEST_SUITE_P(
    Fights, FightOnASmallRoot,
    ::testing::Values(
        // The first fight: two hearts, the hero hits first.
        FightCase{"small_minion_won", nullptr, 95, 109, "22222222", 1, 1, 3, 3, false, false, false, false, Outcome::Won,
                  2, 2, 0},
        FightCase{"small_minion_one_heart", nullptr, 95, 109, "22222222", 1, 1, 1, 3, false, false, false, false,
                  Outcome::Lost, 0, 2, 1},
        // The wounded lead minion: the ally asks for a complete tower, rock,
        // treasure and castle, and stairs longer than one step.
        FightCase{"lead_wounded_all_max", "husho_ok", 0, 665, "MMMMMMMM", 3, 4, 6, 6, true, false, false, false,
                  Outcome::Rescued, 0, 6, 2},
        FightCase{"lead_wounded_four_complete", "husho_ok", 0, 665, "222MMM2M", 3, 4, 6, 6, true, false, false, false,
                  Outcome::Rescued, 0, 6, 2},
        FightCase{"lead_wounded_stairs_one_step", "husho_ok", 0, 665, "M1MMMMMM", 3, 4, 6, 6, true, false, false, false,
                  Outcome::Lost, 0, 6, 2},
        FightCase{"lead_wounded_castle_below_max", "husho_ok", 0, 665, "MMMMM4MM", 3, 4, 6, 6, true, false, false,
                  false, Outcome::Lost, 0, 6, 2},
        FightCase{"lead_wounded_panda", "husho_ok", 0, 665, "MMMMMMMM", 1, 5, 6, 6, false, false, false, true,
                  Outcome::Won, 6, 6, 0},
        // The boss: only the orb, the sword and the armour win, with one heart left.
        FightCase{"boss_orb_sword_armour", nullptr, 969, 1036, "MMMMMMMM", 2, 4, 6, 6, true, true, true, false,
                  Outcome::Won, 1, 12, 0},
        FightCase{"boss_orb_sword", nullptr, 969, 1036, "MMMMMMMM", 2, 4, 6, 6, true, true, false, false, Outcome::Lost,
                  0, 12, 8},
        FightCase{"boss_sword_armour_no_orb", nullptr, 969, 1036, "MMMMMMMM", 2, 4, 6, 6, false, true, true, false,
                  Outcome::Lost, 0, 16, 13}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the endings ----------------------------------------------------------------------

// The ending board, the music, and what the finale and the round's end ask
// of the rest of the game through the view: the skip's end, the clear's
// achievement, the share button; the first clear reveals the stage switch,
// and the retry waits for it.
TEST_F(SmallFinale, EachEndingShowsItsBoardAndAsksForItsAchievement) {
  struct Case {
    const char* name;
    const char* startLabel;  // or startFrame
    int startFrame;
    int kougeki, bougyo, heartBefore;
    bool orb, sword, armour, panda;
    int clearedBefore;  // the stored "cong_lvl"
    const char* ending;
    std::vector<std::string> asked;
    const char* modeSwitch;
    const char* retry;
    const char* music;
    int heart;
  };
  const std::string clear = achievement_normal_mode_clear;
  const Case cases[] = {
      {"first clear", nullptr, 969, 2, 4, 6, true, true, true, false, 0, "cong",
       {"skip_off", clear, "skip_off", "tweet_on hakkiri"}, "kaihou", "off", "congratulation", 1},
      {"a later clear", nullptr, 969, 2, 4, 6, true, true, true, false, 1, "cong",
       {"skip_off", clear, "skip_off", "tweet_on hakkiri"}, "rest", "tenmetsu", "congratulation", 1},
      {"beaten by the boss", nullptr, 969, 2, 4, 6, true, true, false, false, 0, "on",
       {"skip_off", "tweet_on hakkiri"}, "rest", "tenmetsu", "lvl0", 0},
      {"the panda's farewell", "husho_ok", 0, 1, 5, 4, false, false, false, true, 0, "panda_over",
       {"skip_off", "tweet_on hakkiri"}, "rest", "tenmetsu", "lvl0", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    auto& r = root();
    if (c.clearedBefore) r.save_F(r.S_iroiro, "cong_lvl", int64_t{c.clearedBefore});
    setLevels(r, "MMMMMMMM");
    status(c.kougeki, c.bougyo, c.heartBefore, 6);
    gear(c.orb, c.sword, c.armour, c.panda);
    r.now_bgm = "battle";
    playHero(c.startLabel, c.startFrame);
    ASSERT_TRUE(runUntil([&] { return !ending().empty() && !hero()->playing(); })) << "hero at " << heroFrame();
    EXPECT_EQ(ending(), c.ending);
    EXPECT_EQ(r.asked, c.asked);
    EXPECT_EQ(r.at("footer.f_mode_change").currentLabel(), c.modeSwitch);
    EXPECT_EQ(r.at("footer.retry").currentLabel(), c.retry);
    EXPECT_EQ(r.now_bgm, c.music);
    EXPECT_EQ(r.heart, c.heart);
    expectClean();
  }
}

// --- a root without the view ------------------------------------------------------------

class PlainRoot : public Clip {
 public:
  PlainRoot() : Clip(1) { place<Holder<LogHouseVisit>>("all", 1, 1, At{}, std::string("log_house")); }
};

TEST(FinaleRootView, AClipUnderARootWithoutTheViewIsReportedAndRunsOnAStandIn) {
  Stage stage;
  stage.setRoot(std::make_unique<PlainRoot>());
  stage.tick();
  Clip& visit = *stage.root()->find("all.log_house");
  for (int i = 0; i < 200 && visit.playing(); ++i) stage.tick();
  ASSERT_TRUE(stage.diagnostics().any(DiagKind::WrongClass));
  EXPECT_NE(stage.diagnostics().summary().find("without the finale's state"), std::string::npos)
      << stage.diagnostics().summary();
  EXPECT_EQ(visit.currentFrame(), visit.totalFrames()) << "the visit's cues still ran to its end";
  EXPECT_FALSE(visit.playing());
}

}  // namespace
}  // namespace velk::testing
