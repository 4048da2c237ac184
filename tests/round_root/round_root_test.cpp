// The round engine's clips on a small root that offers only the round's view,
// with a small world of its own, and under a root that lacks the view.
//
// The round drives its world as a clip of class World at the root's `all`:
// the turn sequencer takes its parent as the World whose turn it runs, and
// the bar, the falling panel and the orb reach the world's parts by their
// instance names (`boss.boss`, `boss.velk` or `velk`, `player` or `yuusha`,
// `junban`, `yazirushi`, `game_over`). The small world here places just those.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/ui_parts.h"
#include "online/order_upload.h"
#include "platform/game_services.h"
#include "round/falling_panel.h"
#include "round/game_over_board.h"
#include "round/hearts.h"
#include "round/hero_status.h"
#include "round/level_marker.h"
#include "round/panel_bar.h"
#include "round/panel_slot.h"
#include "round/round_root.h"
#include "round/turn_sequencer.h"
#include "round/velk_orb.h"
#include "round/world.h"
#include "runtime/stage.h"

namespace velk::testing {
namespace {

// What the small world's clips did, in order: "p3:on", "p3:step", "boss",
// "finale".
struct WorldLog {
  std::vector<std::string> log;
  std::string ending = "on";  // where the finale sends the ending board
};

// A clip that rests on whichever of its labels it is sent to: the parts of
// the rest of the game (footer buttons, curtain, coin display) as the round
// addresses them.
class Rests : public Clip {
 public:
  explicit Rests(std::vector<std::string> labels) : Clip(static_cast<int>(labels.size()) + 1) {
    for (size_t i = 0; i < labels.size(); ++i) label(labels[i], static_cast<int>(i) + 2);
  }

 protected:
  void cue(int) override { hold(); }
};

class FooterStandIn : public Clip {
 public:
  FooterStandIn() : Clip(1) {
    place<Rests>("retry", 1, 1, At{}, std::vector<std::string>{"on", "off", "tenmetsu"});
    place<Rests>("f_skip", 1, 1, At{}, std::vector<std::string>{"on", "off"});
    place<Rests>("f_mode_change", 1, 1, At{}, std::vector<std::string>{"normal", "secret"});
    place<Rests>("how_to", 1, 1, At{}, std::vector<std::string>{"on", "off"});
  }
};

class ScoreStandIn : public Clip {
 public:
  ScoreStandIn() : Clip(1) { place<PlainText>("score_i", 1, 1); }
};

// Element k: 1 rests; 2 "stay"; 3 "on" appears and hands on; 5 a step: hands
// on and steps back to the quiet frame 4.
class Element : public Clip {
 public:
  Element(WorldLog* w, int k) : Clip(5), w_(w), tag_("p" + std::to_string(k)) {
    label("stay", 2);
    label("on", 3);
  }

 protected:
  void cue(int frame) override {
    switch (frame) {
      case 1:
        if (auto* world = dynamic_cast<World*>(parent())) world->start_F(name());
        break;
      case 3:
        w_->log.push_back(tag_ + ":on");
        hold();
        pass();
        break;
      case 5:
        w_->log.push_back(tag_ + ":step");
        idle();
        break;
      default: noCue();
    }
  }

 private:
  WorldLog* w_;
  std::string tag_;
};

// The boss: played on by the sequencer, it ends the turn.
class Boss : public Clip {
 public:
  explicit Boss(WorldLog* w) : Clip(3), w_(w) {}

 protected:
  void cue(int frame) override {
    if (frame == 1) return hold();
    if (frame != 3) return noCue();
    w_->log.push_back("boss");
    dynamic_cast<World&>(*rootClip().find("all")).end_F();
    gotoAndStop(1);
  }

 private:
  WorldLog* w_;
};

// The normal world's orb: its landing starts the turn.
class Orb : public VelkOrb {
 public:
  Orb() : VelkOrb(12) {}

 protected:
  void landed() override {
    roundRoot(*this).clip().at("all.junban").gotoAndPlay("start");
    gotoAndStop("stay");
  }
};

class BossHolder : public Clip {
 public:
  BossHolder(WorldLog* w, bool withOrb) : Clip(1) {
    place<Boss>("boss", 1, 1, At{}, w);
    if (withOrb) place<Orb>("velk", 1, 1);
  }
};

// The finale (the player, or the secret hero with its flash `ppp`): straight
// to the ending board.
class Finale : public Clip {
 public:
  explicit Finale(WorldLog* w) : Clip(5), w_(w) {
    label("on_chokushin", 2);
    label("on", 4);
  }

 protected:
  void cue(int frame) override {
    if (frame != 1 && frame != 3 && frame != 5) return noCue();
    hold();
    if (frame == 1) return;
    w_->log.push_back("finale");
    rootClip().at("all.game_over").gotoAndStop(w_->ending);
  }

 private:
  WorldLog* w_;
};

class Hero : public Finale {
 public:
  explicit Hero(WorldLog* w) : Finale(w) { place<Rests>("ppp", 1, 5, At{}, std::vector<std::string>{"stay", "shiro", "aka"}); }
};

// The secret world's status clip with its 42 hearts.
class SecretStatus : public Clip {
 public:
  SecretStatus() : Clip(1) {
    for (int i = 1; i <= 42; ++i) place<HeartSlot>("heart" + std::to_string(i), 1, 1);
  }

 protected:
  void cue(int frame) override {
    if (frame == 1) stopHearts(*this);
    else noCue();
  }
};

template <class Base>
class SmallWorld : public Base {
 public:
  SmallWorld(WorldLog* w, int panels) {
    for (int k = 1; k <= panels; ++k)
      this->template place<Element>("p" + std::to_string(k), 1, 1, At{50.0 * k, 240}, w, k);
    constexpr bool secret = std::is_same_v<Base, SecretWorldBase>;
    this->template place<BossHolder>("boss", 1, 1, At{}, w, !secret);
    if constexpr (secret) {
      this->template place<SecretVelkOrb>("velk", 1, 1);
      this->template place<Hero>("yuusha", 1, 1, At{}, w);
      this->template place<SecretStatus>("yuusha_st", 1, 1);
    } else {
      this->template place<Finale>("player", 1, 1, At{}, w);
    }
    this->placeRoundParts();
  }
};

class Uploads : public OrderUpload {
 public:
  void ReqUploadOrder() override { ++asked; }
  int asked = 0;
};

class Leaderboard : public NoGameServices {
 public:
  void sendLeaderboardScore(long long score) override { sent.push_back(score); }
  std::vector<long long> sent;
};

// A root with the round's view and nothing else of the game: the world, the
// status panel, the bar with its falling panel and start arrow, stand-ins for
// the footer, the curtain, the coin display and the score, a store of its
// own, and a record of what the round asks of the rest of the game. Its
// first cue sets the stage up as the game's set-ups do.
class SmallRoundRoot : public Clip, public RoundRoot {
 public:
  SmallRoundRoot(Store& store, WorldLog& w, bool secret) : Clip(1), secret_(secret) {
    S_iroiro = &store;
    local_score = static_cast<unsigned>(store.getInt("score_i"));
    orderUpload = &uploads;
    mode_i = secret ? GameMode::himitsu : GameMode::tsuujou;
    panel_i = secret ? panel_himitsu : panel_tsuujou;
    if (secret)
      place<SmallWorld<SecretWorldBase>>("all", 1, 1, At{}, &w, 5);
    else
      place<SmallWorld<World>>("all", 1, 1, At{}, &w, 8);
    if (!secret) place<HeroStatusPanel>("yuusha_st", 1, 1, At{0, 486});
    if (secret) {
      place<SecretPanelBar>("panel", 1, 1, At{0, 560});
      place<SecretFallingPanel>("touka", 1, 1);
      place<SecretStartArrow>("yazirushi", 1, 1, At{240, 520});
    } else {
      place<NormalPanelBar>("panel", 1, 1, At{0, 560});
      place<NormalFallingPanel>("touka", 1, 1);
      place<NormalStartArrow>("yazirushi", 1, 1, At{240, 520});
    }
    place<FooterStandIn>("footer", 1, 1);
    place<Rests>("coin_all", 1, 1, At{}, std::vector<std::string>{"stay", "gacha_on"});
    place<ScoreStandIn>("score_all", 1, 1);
    place<Rests>("maku", 1, 1, At{}, std::vector<std::string>{"retry"});
  }

  Clip& clip() override { return *this; }
  void tweet_on_F(const std::string& form) override { asked.push_back("tweet_on " + form); }
  void tweet_off_F() override { asked.push_back("tweet_off"); }
  void skip_off_F() override { asked.push_back("skip_off"); }
  void kaihou_F(std::string_view pool) override { asked.push_back("kaihou " + std::string(pool)); }
  void kaihou_panel_F() override { asked.push_back("kaihou_panel"); }
  // As the coin panel does when the player closes it: the purse fills and
  // the clip that asked plays on.
  void coin_get_F(unsigned amount, const std::string& kind, Clip& caller) override {
    asked.push_back("coin_get " + std::to_string(amount) + " " + kind);
    coins += amount;
    caller.play();
  }
  unsigned purse() const override { return coins; }
  GameServices& gameServices() override { return leaderboard; }
  bool haikeiOn() const override { return false; }

  std::vector<std::string> asked;
  unsigned coins = 0;
  Uploads uploads;
  Leaderboard leaderboard;

 protected:
  void cue(int frame) override {
    if (frame != 1) return noCue();
    hold();
    shoki_settei_F();
    lvl_i = secret_ ? Level::Max() : Level{1};
    kougeki_i = bougyo_i = 1;
    coin_i = 0;
    st_set_F();
    heart_full = heart = secret_ ? 42 : 3;
    if (secret_) heart_set_himitsu_F();
    else heart_set_F();
    const int normal[] = {5, 3, 8, 3, 2, 5, 2, 4}, secretMaxima[] = {5, 4, 4, 5, 3};
    for (int k = 1; k <= static_cast<int>(panel_i); ++k) mmax(k) = secret_ ? secretMaxima[k - 1] : normal[k - 1];
  }

 private:
  bool secret_;
};

struct SmallRound : ::testing::Test {
  static std::unique_ptr<Stage> freshStage() {
    return std::make_unique<Stage>(StageOptions{.frameRate = CoreState::fps_normal, .seed = 7});
  }
  std::unique_ptr<Store> store = Store::inMemory("iroiro");
  WorldLog world;
  std::unique_ptr<Stage> stage = freshStage();
  SmallRoundRoot* root = nullptr;

  SmallRoundRoot& build(bool secret) {
    root = static_cast<SmallRoundRoot*>(&stage->setRoot(std::make_unique<SmallRoundRoot>(*store, world, secret)));
    return *root;
  }
  Clip& at(const std::string& path) { return *stage->root()->find(path); }
  PanelBar& bar() { return *stage->root()->findAs<PanelBar>("panel"); }
  World& all() { return *stage->root()->findAs<World>("all"); }
  bool runUntil(const std::function<bool()>& done, int max = 5000) {
    for (int i = 0; i < max && !done(); ++i) stage->tick();
    return done();
  }
  bool tappable(int k) {
    Clip* b = stage->root()->find("panel.p" + std::to_string(k) + ".p_btn");
    return b && b->listening();
  }
  // The first round of the stage: the curtain shows the start arrow, whose
  // pointer starts the bar's intro; on until every slot takes a tap.
  ::testing::AssertionResult startRound(bool secret) {
    build(secret);
    stage->tick();
    if (bar().currentFrame() != 1 || bar().playing())
      return ::testing::AssertionFailure() << "the bar did not wait for the start arrow";
    stage->external([&] { at("yazirushi").gotoAndStop("on"); });
    if (!root->yazirushi_on) return ::testing::AssertionFailure() << "the start arrow is not showing";
    if (!runUntil([&] { return bar().currentFrame() == 10; })) return ::testing::AssertionFailure() << "no intro";
    for (int k = 1; k <= static_cast<int>(root->panel_i); ++k)
      if (!tappable(k)) return ::testing::AssertionFailure() << "p" << k << " takes no tap";
    return ::testing::AssertionSuccess();
  }
  void expectClean() { EXPECT_TRUE(stage->diagnostics().errors().empty()) << stage->diagnostics().summary(); }
};

// A whole round on the small root, placed through the panel bar's taps: the
// turns step the elements in placement order, the round asks the rest of
// the game for the share button, the pictures, the end of a skip and the
// coin at their moments, and the order scores, is stored and is uploaded.
TEST_F(SmallRound, ARoundPlacedThroughTheBarAsksForItsOperationsAndScoresTheOrder) {
  struct Case {
    bool secret;
    bool playedBefore;
    std::vector<int> order;
    const char* key;
    unsigned points;
  };
  const Case cases[] = {
      {false, false, {3, 1, 2, 8, 4, 5, 6, 7}, "s_p3p1p2p8p4p5p6p7", 30},
      {false, true, {3, 1, 2, 8, 4, 5, 6, 7}, "s_p3p1p2p8p4p5p6p7", 10},
      {true, false, {2, 5, 1, 4, 3}, "s_p2p5p1p4p3", 20},
      {true, true, {2, 5, 1, 4, 3}, "s_p2p5p1p4p3", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.secret ? "secret" : "normal") + (c.playedBefore ? ", played before" : ", new"));
    stage = freshStage();
    store = Store::inMemory("iroiro");
    world = {};
    if (c.playedBefore) store->save(c.key, int64_t{1});
    ASSERT_TRUE(startRound(c.secret)) << stage->diagnostics().summary();
    EXPECT_TRUE(c.secret ? root->yazirushi_zumi_himitsu : root->yazirushi_zumi_tsuujou);
    EXPECT_EQ(root->now_bgm, "game_start");
    EXPECT_EQ(at("footer.retry").currentLabel(), "on");
    if (c.secret) {
      EXPECT_EQ(at("footer.f_mode_change").currentLabel(), "normal");
    }

    std::vector<std::string> asked{"tweet_on hikaeme"}, steps;
    const unsigned n = static_cast<unsigned>(c.order.size());
    for (unsigned turn = 0; turn < n; ++turn) {
      const int k = c.order[turn];
      ASSERT_TRUE(stage->tapPath("panel.p" + std::to_string(k) + ".p_btn")) << "p" << k;
      EXPECT_EQ(at("footer.f_skip").currentLabel(), "on");
      for (int j = 1; j <= static_cast<int>(n); ++j)
        EXPECT_FALSE(tappable(j)) << "p" << j << " in the turn of p" << k;
      ASSERT_TRUE(runUntil([&] { return all().kkk == turn + 1; })) << "turn " << turn + 1;
      steps.push_back("p" + std::to_string(k) + ":on");
      for (unsigned j = 0; j < turn; ++j) steps.push_back("p" + std::to_string(c.order[j]) + ":step");
      steps.push_back("boss");
      for (const char* a : {"tweet_off", "kaihou_panel", "skip_off"}) asked.push_back(a);
      if (turn + 1 < n) asked.push_back("tweet_on hikaeme");
      EXPECT_EQ(world.log, steps) << "after turn " << turn + 1;
      EXPECT_EQ(root->asked, asked) << "after turn " << turn + 1;
    }
    EXPECT_EQ(root->junban.size(), n);
    EXPECT_EQ(root->panel_zumi_i, n);

    ASSERT_TRUE(runUntil([&] { return !world.log.empty() && world.log.back() == "finale"; }, 20000))
        << bar().currentFrame();
    stage->ticks(2);
    if (c.secret) asked.push_back("kaihou local_secret_saishoArr");
    if (!c.playedBefore) asked.push_back("coin_get 1 new_order");
    for (const char* a : {"skip_off", "tweet_on hakkiri"}) asked.push_back(a);
    EXPECT_EQ(root->asked, asked);

    EXPECT_EQ(root->round_ten, c.points);
    EXPECT_EQ(root->round_new_order, !c.playedBefore);
    EXPECT_EQ(root->local_score, c.points);
    EXPECT_EQ(store->getInt("score_i"), static_cast<int64_t>(c.points));
    EXPECT_EQ(stage->root()->findAs<TextField>("score_all.score_i")->text, std::to_string(c.points));
    EXPECT_EQ(root->leaderboard.sent, (std::vector<long long>{c.points}));
    EXPECT_EQ(root->uploads.asked, 1);
    EXPECT_EQ(store->getInt(c.key), 1);
    EXPECT_EQ(store->getTextList("s_order"), c.playedBefore ? TextList{} : TextList{c.key});
    EXPECT_TRUE(root->game_owari);
    EXPECT_TRUE(root->tsuushin_game_finish);
    // The reveal: each slot's placement number and level.
    for (unsigned j = 0; j < n; ++j) {
      const std::string slot = "panel.p" + std::to_string(c.order[j]);
      EXPECT_EQ(stage->root()->findAs<TextField>(slot + ".junban_txt")->text, std::to_string(j + 1)) << slot;
      EXPECT_EQ(stage->root()->findAs<TextField>(slot + ".lvl_txt")->text, "Lvl.1") << slot;
    }
    // The ending and the footer's end-of-round state; the purse shows only
    // when the new order's coin is in it.
    EXPECT_EQ(at("all.game_over").currentLabel(), "on");
    EXPECT_EQ(at("footer.retry").currentLabel(), "tenmetsu");
    EXPECT_EQ(at("coin_all").currentLabel(), c.playedBefore ? "" : "gacha_on");
    EXPECT_EQ(root->now_bgm, "lvl0");
    expectClean();
  }
}

// A retry in the middle of a round, on the small root: the footer, the
// curtain and the unplaced slots are sent where the next round starts from,
// the share button is withdrawn and the round's order is forgotten.
TEST_F(SmallRound, ARetryInTheMiddleOfARoundSendsTheCurtainAndLocksTheUnplacedSlots) {
  ASSERT_TRUE(startRound(false)) << stage->diagnostics().summary();
  for (int k : {4, 7}) {
    ASSERT_TRUE(stage->tapPath("panel.p" + std::to_string(k) + ".p_btn"));
    ASSERT_TRUE(runUntil([&] { return tappable(1); })) << "p" << k;
  }
  root->fps_org = CoreState::fps_secret;
  root->asked.clear();
  stage->external([&] { root->retry_F(); });

  EXPECT_EQ(root->asked, (std::vector<std::string>{"tweet_off"}));
  EXPECT_EQ(at("maku").currentLabel(), "retry");
  EXPECT_EQ(at("footer.f_skip").currentLabel(), "off");
  EXPECT_EQ(at("footer.retry").currentLabel(), "off");
  EXPECT_EQ(at("panel.new_order").currentLabel(), "stay");
  EXPECT_EQ(root->now_bgm, "lvl0");
  EXPECT_EQ(root->fps_i, CoreState::fps_secret);
  EXPECT_EQ(stage->frameRate(), CoreState::fps_secret);
  EXPECT_TRUE(root->junban.empty());
  EXPECT_EQ(root->panel_zumi_i, 0u);
  for (int k = 1; k <= 8; ++k) {
    const bool placed = k == 4 || k == 7;
    EXPECT_EQ(at("panel.p" + std::to_string(k)).currentLabel() == "kinshi", !placed) << "p" << k;
    EXPECT_FALSE(tappable(k)) << "p" << k;
  }
  expectClean();
}

// The hero status and the hearts of the normal stage on the small root.
TEST_F(SmallRound, StatusTextsAndHeartsShowWhatTheRootHolds) {
  build(false);
  stage->tick();
  auto text = [&](const std::string& t) { return stage->root()->findAs<TextField>("yuusha_st." + t + "_txt")->text; };
  for (const char* kind : {"lvl", "kougeki", "bougyo"}) EXPECT_EQ(text(kind), "1") << kind;
  EXPECT_EQ(text("coin"), "0");

  struct StatusCase {
    const char* kind;
    int delta;
    std::function<void(RoundRoot&)> before;
    const char* shown;
  };
  const StatusCase status[] = {
      {"coin", -20, [](RoundRoot& r) { r.coin_i = 30; }, "10"},
      {"kougeki", 2, [](RoundRoot&) {}, "3"},
      {"lvl", 1, [](RoundRoot&) {}, "2"},
      {"lvl", 1, [](RoundRoot& r) { r.lvl_i = Level::Max(); }, "MAX"},
      {"bougyo", 0, [](RoundRoot& r) { r.bougyo_i = 7; }, "7"},
  };
  for (const StatusCase& c : status) {
    SCOPED_TRACE(std::string(c.kind) + " by " + std::to_string(c.delta));
    c.before(*root);
    root->st_set_F(c.kind, c.delta);
    EXPECT_EQ(text(c.kind), c.shown);
  }
  EXPECT_EQ(root->coin_i, 10);
  EXPECT_EQ(root->kougeki_i, 3);

  struct HeartCase {
    int full, left;
    std::vector<std::string> shown;
  };
  const HeartCase hearts[] = {{4, 2, {"on", "on", "off", "off", "no", "no"}},
                              {3, 3, {"on", "on", "on", "no", "no", "no"}},
                              {6, 0, {"off", "off", "off", "off", "off", "off"}},
                              {9, 7, {"on", "on", "on", "on", "on", "on"}}};
  for (const HeartCase& c : hearts) {
    root->heart_full = c.full;
    root->heart = c.left;
    root->heart_set_F();
    for (int i = 1; i <= 6; ++i)
      EXPECT_EQ(at("yuusha_st.heart" + std::to_string(i)).currentLabel(), c.shown[i - 1])
          << c.full << "/" << c.left << " heart " << i;
  }
  expectClean();
}

// The secret hero's hearts are drawn when its world is built, and damage
// empties the last full one.
TEST_F(SmallRound, TheSecretHerosHeartsAndDamage) {
  build(true);
  stage->tick();
  EXPECT_EQ(at("all.yuusha_st.heart42").currentLabel(), "on");
  struct Case {
    int heartBefore, damage, heartAfter;
    const char* emptied;  // the heart that went "off", or nullptr
  };
  const Case cases[] = {{42, 1, 41, "heart42"}, {41, 5, 36, "heart41"}, {2, 3, 0, "heart2"}, {0, 1, 0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.heartBefore) + " less " + std::to_string(c.damage));
    root->heart = c.heartBefore;
    root->heart_set_himitsu_F();
    root->damage_F(c.damage);
    EXPECT_EQ(root->heart, c.heartAfter);
    if (c.emptied) {
      EXPECT_EQ(at(std::string("all.yuusha_st.") + c.emptied).currentLabel(), "off");
    }
  }
  root->y_damage_on_F("aka");
  EXPECT_EQ(at("all.yuusha.ppp").currentLabel(), "aka");
  root->y_damage_off_F();
  EXPECT_EQ(at("all.yuusha.ppp").currentLabel(), "stay");
  expectClean();
}

// A level marker inside a clip raises its element's level on every entry of
// its frame (never past "MAX") and shows the effect at its place.
TEST_F(SmallRound, AMarkerRaisesItsLevelOnEveryEntryAndShowsTheEffect) {
  class Looper : public Clip {
   public:
    explicit Looper(std::string marker) : Clip(3) { place<LevelMarker>(std::move(marker), 2, 2, At{30, 40}); }

   protected:
    void cue(int frame) override {
      if (frame == 1) hold();
      else noCue();
    }
  };
  build(false);
  stage->tick();
  auto effects = [&] {
    int n = 0;
    for (auto& c : stage->root()->children()) n += dynamic_cast<LevelUpEffect*>(c.get()) != nullptr;
    return n;
  };
  struct Case {
    const char* marker;
    Level before, afterTwo;
  };
  const Case cases[] = {{"m3", Level{2}, Level{4}}, {"m3", Level::Max(), Level::Max()}, {"x3", Level{2}, Level{2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.marker) + " from " + c.before.text());
    root->m(3) = c.before;
    Clip& looper = stage->root()->addChild(std::make_unique<Looper>(c.marker), "looper");
    looper.x = 100;
    looper.y = 200;
    stage->drain();
    for (int entry = 0; entry < 2; ++entry) {
      looper.gotoAndStop(2);
      stage->drain();
      looper.gotoAndStop(3);
    }
    stage->drain();
    EXPECT_EQ(root->m(3), c.afterTwo);
    EXPECT_EQ(effects(), 2);
    auto* fx = dynamic_cast<LevelUpEffect*>(stage->root()->children().back().get());
    ASSERT_TRUE(fx);
    EXPECT_DOUBLE_EQ(fx->x, 130);
    EXPECT_DOUBLE_EQ(fx->y, 240);
    EXPECT_EQ(fx->shozoku, std::string(1, c.marker[0]));
    stage->ticks(40);
    EXPECT_EQ(effects(), 0) << "the effects remove themselves";
    looper.removeSelf();
    stage->drain();
  }
  expectClean();
}

// A root without the view.
class PlainRoot : public Clip {
 public:
  PlainRoot() : Clip(1) { place<TurnSequencer>("junban", 1, 1); }
};

TEST(RoundRootView, AClipUnderARootWithoutTheViewIsReportedAndRunsOnAStandIn) {
  Stage stage;
  stage.setRoot(std::make_unique<PlainRoot>());
  stage.tick();
  ASSERT_TRUE(stage.diagnostics().any(DiagKind::WrongClass));
  EXPECT_NE(stage.diagnostics().summary().find("TurnSequencer at 'junban' is under a root"), std::string::npos)
      << stage.diagnostics().summary();
  EXPECT_NE(stage.diagnostics().summary().find("without the round's state"), std::string::npos)
      << stage.diagnostics().summary();
  EXPECT_EQ(stage.root()->find("junban")->currentLabel(), "stay") << "the first cue still ran to its end";
}

}  // namespace
}  // namespace velk::testing
