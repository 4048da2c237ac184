// The devil's levels: the level-ups that wait for the parked turn, the last
// one that ends the turn at once (whenever the step that fed it hands on),
// the cap at level 4, and what each form does with its step.
#include <gtest/gtest.h>

#include <algorithm>

#include "secret_fixture.h"
#include "worlds/secret/mountains.h"

namespace velk::testing {
namespace {

struct Levels : SecretFixture {
  // Times the band goes back to its blink frame "be" while `until` is false.
  int blinksUntil(const std::function<bool()>& until, int max = kTurnTicks) {
    int blinks = 0, last = 0;
    for (int i = 0; i < max && !until(); ++i) {
      stage->tick();
      int f = band() ? band()->currentFrame() : 0;
      if (f == ExperienceBand::kBe && last == ExperienceBand::kBe + 1) ++blinks;
      last = f;
    }
    return blinks;
  }
  std::string formClass() {
    Clip* f = clip("all.boss.boss");
    return f ? f->className() : "";
  }
};

TEST_F(Levels, CrossingAThresholdBlinksThreeTimesWaitsForTheStepThenChangesFormAndTheTurnGoesOn) {
  struct Case {
    int level, exp;  // before the point
    int passAt;      // when p2's appearance hands on
    const char* form;
  };
  const Case cases[] = {
      {1, 4, 4, "DevilForm2"},    // hands on before the blinks are over
      {1, 4, 150, "DevilForm2"},  // the band keeps blinking until it does
      {2, 9, 150, "DevilForm3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", hand-on at " + std::to_string(c.passAt));
    scripts[2].steps[0] = {.length = 160, .markers = {{2, "d"}}, .passAt = c.passAt};
    startSecretRound();
    auto& r = root();
    ASSERT_TRUE(placeAndRun(1));
    presetDevil(c.level, c.exp);
    ASSERT_TRUE(untilTappable());
    // When p1 takes its step the devil must already show its new form.
    std::string formAtNextStep;
    int levelAtNextStep = 0;
    log.onEvent = [&](const std::string& e) {
      if (e != "p1:step1") return;
      formAtNextStep = formClass();
      levelAtNextStep = r.boss_lvl;
    };
    ASSERT_TRUE(tapSlot(*stage, 2));
    ASSERT_TRUE(runUntil([&] { return band() && band()->currentLabel() == "lvl_up"; }));
    EXPECT_EQ(r.boss_exp, c.exp + 1);
    int blinks = blinksUntil([&] { return meter().currentFrame() == ExperienceMeter::kOff; });
    EXPECT_EQ(count("p2:pass0"), 1);  // the meter closes only once the step has handed on
    if (c.passAt < 10) EXPECT_EQ(blinks, 3);
    else EXPECT_GT(blinks, 3);
    EXPECT_EQ(count("p1:step1"), 0);

    ASSERT_TRUE(runUntil([&] { return turnOver(2); }));
    EXPECT_EQ(r.boss_lvl, c.level + 1);
    EXPECT_EQ(r.boss_next_exp, c.level == 1 ? 10 : 15);
    EXPECT_EQ(levelAtNextStep, c.level + 1);
    EXPECT_EQ(formAtNextStep, std::string(c.form));
    EXPECT_EQ(devil().currentFrame(), c.level == 1 ? Devil::kLvl2End : Devil::kLvl3End);
    EXPECT_FALSE(r.boss_lvl_up_chu);
    log.onEvent = nullptr;
    expectClean();
  }
}

TEST_F(Levels, TheLastPointChangesTheDevilAtOnceAndThatChangeEndsTheTurnWhicheverWayTheStepHandsOn) {
  for (int passAt : {5, 125}) {
    SCOPED_TRACE(passAt < 100 ? "hand-on before the change ends" : "hand-on after the change has ended the turn");
    scripts[2].steps[0] = {.length = 130, .markers = {{2, "d"}}, .passAt = passAt};
    startSecretRound();
    auto& r = root();
    ASSERT_TRUE(placeAndRun(1));
    presetDevil(3, 14);
    r.haikei_aka = true;  // the level-3 step has been taken
    ASSERT_TRUE(untilTappable());
    ASSERT_TRUE(tapSlot(*stage, 2));
    audio.clear();
    ASSERT_TRUE(runUntil([&] { return meter().currentLabel() == "bakuhatu"; }));
    EXPECT_EQ(r.boss_exp, 15);
    EXPECT_EQ(r.boss_lvl, 3);  // until the burst is over
    ASSERT_TRUE(runUntil([&] { return turnOver(2); }));
    EXPECT_EQ(devil().currentFrame(), Devil::kLvl4End);
    EXPECT_EQ(r.boss_lvl, 4);
    auto played = audio.effectsPlayed();
    auto on = std::find(played.begin(), played.end(), "tenmetsu_on");
    EXPECT_NE(std::find(on, played.end(), "tenmetsu_off"), played.end());
    EXPECT_FALSE(r.boss_lvl_up_chu);
    EXPECT_FALSE(r.boss_machi);
    EXPECT_EQ(count("p1:step1"), 0);  // the change ended the turn before p1's step
    EXPECT_EQ(count("p2:pass0"), passAt < 100 ? 1 : 0);

    // A late hand-on changes nothing.
    ASSERT_TRUE(runUntil([&] { return count("p2:pass0") == 1; }));
    stage->ticks(5);
    EXPECT_EQ(world().kkk, 2u);
    EXPECT_FALSE(world().parked());
    EXPECT_EQ(sequencer().currentLabel(), "stay");

    // The rest of the round: one end of turn per turn, the last turn last.
    for (int k : {3, 4, 5}) {
      ASSERT_TRUE(untilTappable());
      EXPECT_NE(clip("panel")->currentLabel(), "finish");
      ASSERT_TRUE(placeAndRun(k));
      EXPECT_EQ(formClass(), "DevilStillForm");
    }
    EXPECT_EQ(world().kkk, 5u);
    EXPECT_EQ(clip("panel")->currentLabel(), "finish");
    EXPECT_EQ(r.boss_lvl, 4);
    EXPECT_EQ(r.boss_exp, 15);
    expectClean();
  }
}

TEST_F(Levels, ASparkArrivingDuringTheLastChangeLeavesTheTurnToThatChange) {
  // The 15th point bursts the meter; a second spark of the same step arrives
  // while the devil is changing, opens the meter and ends its slide before
  // the change is over. The change still ends the turn: p1 takes no step.
  scripts[2].steps[0] = {.length = 130, .markers = {{2, "d"}, {26, "d2"}}, .passAt = 5};
  startSecretRound();
  auto& r = root();
  ASSERT_TRUE(placeAndRun(1));
  presetDevil(3, 14);
  r.haikei_aka = true;
  ASSERT_TRUE(untilTappable());
  ASSERT_TRUE(tapSlot(*stage, 2));
  bool bandEndedDuringTheChange = false;
  ASSERT_TRUE(runUntil([&] {
    int f = devil().currentFrame();
    if (f >= Devil::kLvl4 && f < Devil::kLvl4End && meter().currentFrame() == ExperienceMeter::kOff)
      bandEndedDuringTheChange = true;
    return turnOver(2);
  }));
  ASSERT_TRUE(bandEndedDuringTheChange) << "the second spark's band ending came after the change";
  EXPECT_EQ(count("p1:step1"), 0);
  EXPECT_EQ(devil().currentFrame(), Devil::kLvl4End);
  EXPECT_EQ(r.boss_lvl, 4);
  EXPECT_EQ(r.boss_exp, 15);
  EXPECT_FALSE(r.boss_lvl_up_chu);
  EXPECT_FALSE(world().parked());
  expectClean();
}

TEST_F(Levels, APointArrivingAfterTheBandHasSlidStillChangesTheDevilBeforeTheTurnGoesOn) {
  // Two sparks of one step: the first slides the band to 4 points, the
  // second arrives while the band plays that slide's ending and brings the
  // 5th. The devil changes before p1 steps, in this turn.
  scripts[2].steps[0] = {.length = 40, .markers = {{2, "d"}, {19, "d2"}}, .passAt = 22};
  startSecretRound();
  auto& r = root();
  ASSERT_TRUE(placeAndRun(1));
  presetDevil(1, 3);
  ASSERT_TRUE(untilTappable());
  std::string formAtNextStep;
  int levelAtNextStep = 0;
  log.onEvent = [&](const std::string& e) {
    if (e != "p1:step1") return;
    formAtNextStep = formClass();
    levelAtNextStep = r.boss_lvl;
  };
  ASSERT_TRUE(tapSlot(*stage, 2));
  std::string bandWhenTheFifthCame;
  ASSERT_TRUE(runUntil([&] {
    if (r.boss_exp == 5 && bandWhenTheFifthCame.empty()) bandWhenTheFifthCame = band() ? band()->currentLabel() : "-";
    return turnOver(2);
  }));
  ASSERT_EQ(bandWhenTheFifthCame, "on") << "the second spark must come after the first slide";
  EXPECT_EQ(levelAtNextStep, 2);
  EXPECT_EQ(formAtNextStep, "DevilForm2");
  EXPECT_TRUE(r.haikei_on);  // the level-2 step came at the end of this very turn
  EXPECT_EQ(r.boss_exp, 5);
  EXPECT_FALSE(r.boss_lvl_up_chu);
  log.onEvent = nullptr;
  expectClean();
}

TEST_F(Levels, APointAtLevelFourKeepsTheDevilThereAndResumesTheTurn) {
  scripts[2].steps[0] = {.length = 6, .markers = {{2, "m2"}, {4, "d"}}};
  startSecretRound();
  auto& r = root();
  presetDevil(4, 15);
  ASSERT_TRUE(tapSlot(*stage, 2));
  ASSERT_TRUE(runUntil([&] { return count("p2:pass0") == 1; }));
  EXPECT_TRUE(r.boss_machi);
  ASSERT_TRUE(runUntil([&] { return turnOver(1); }));
  EXPECT_EQ(r.boss_lvl, 4);
  EXPECT_EQ(r.boss_exp, 15);
  EXPECT_EQ(r.m(2), 2);
  EXPECT_EQ(r.devil_up_i, 0);
  EXPECT_FALSE(r.boss_lvl_up_chu);
  EXPECT_EQ(formClass(), "DevilStillForm");
  expectClean();
}

TEST_F(Levels, TheLevelTwoFormChangesTheBackgroundsOnceThenEndsItsStepAtOnce) {
  startSecretRound();
  auto& r = root();
  presetDevil(2, 5);
  auto& nearRange = *clip("all.haikei_mae");
  auto& farRange = *clip("all.haikei_ushiro");
  ASSERT_TRUE(placeAndRun(4));
  EXPECT_TRUE(r.haikei_on);
  EXPECT_EQ(nearRange.currentFrame(), NearMountains::kEnd);
  EXPECT_EQ(r.hurasuko, 1);
  EXPECT_EQ(farRange.currentFrame(), FarMountains::kMoon);
  EXPECT_EQ(clip("all.haikei_ushiro.tsuki")->currentLabel(), "on");
  EXPECT_EQ(clip("all.hane")->currentLabel(), "on");
  EXPECT_EQ(clip("all.boss.boss")->currentLabel(), "stay");
  EXPECT_EQ(clip("all.boss.boss.body")->currentLabel(), "stay");

  // The next step: nothing but the end of the turn.
  ASSERT_TRUE(untilTappable());
  ASSERT_TRUE(tapSlot(*stage, 5));
  ASSERT_TRUE(runUntil([&] { return count("p4:pass1") == 1; }));
  ASSERT_TRUE(runUntil([&] { return sequencer().currentLabel() == "stay"; }));  // the devil's step begins
  int ticks = 0;
  while (!turnOver(2) && ticks < 100) {
    stage->tick();
    ++ticks;
  }
  EXPECT_LE(ticks, DevilForm2::kCheck);
  EXPECT_EQ(clip("all.boss.boss.body")->currentLabel(), "stay");
  EXPECT_EQ(r.hurasuko, 1);
  expectClean();
}

TEST_F(Levels, TheLevelThreeFormTurnsTheWorldRedOnceAndTheHornMayEndTheTurn) {
  for (bool horn : {false, true}) {
    SCOPED_TRACE(horn ? "volcano fire lit on dry ground" : "no fire");
    startSecretRound();
    auto& r = root();
    presetDevil(3, 10);
    r.kazan_tsuno_ready = horn;
    ASSERT_TRUE(placeAndRun(4));
    EXPECT_TRUE(r.haikei_aka);
    EXPECT_EQ(world().currentFrame(), SecretWorld::kKazanEnd);
    EXPECT_FALSE(world().playing());
    EXPECT_EQ(clip("all.haikei_mae.kazan1")->currentLabel(), "on");
    EXPECT_EQ(clip("all.haikei_mae.kazan2")->currentLabel(), "on");
    auto* corner = root().findAs<FixtureVolcanoCorner>("all.p3.dekoboko");
    EXPECT_EQ(corner->hornEnds, horn ? 1 : 0);

    ASSERT_TRUE(untilTappable());
    ASSERT_TRUE(placeAndRun(5));  // later steps end at once
    EXPECT_EQ(world().currentFrame(), SecretWorld::kKazanEnd);
    EXPECT_EQ(corner->hornEnds, horn ? 1 : 0);
    expectClean();
  }
}

TEST_F(Levels, TheStatusPanelShowsTheHeartsOfTheLevelItComesUpAt) {
  startSecretRound();
  auto& r = root();
  Clip& panel = *clip("all.boss_st");
  EXPECT_EQ(panel.currentLabel(), "stay");
  EXPECT_EQ(clip("all.boss_st.ppp"), nullptr);
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    r.boss_lvl = level;
    panel.gotoAndPlay("on");
    stage->drain();
    ASSERT_TRUE(runUntil([&] { return !panel.playing(); }, 100));
    Clip* layout = clip("all.boss_st.ppp");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->currentFrame(), level);
    int hearts = r.bossHearts(level);
    for (int k = 1; k <= hearts; ++k)
      ASSERT_EQ(layout->child("heart" + std::to_string(k))->currentLabel(), "on") << k;
    EXPECT_EQ(layout->child("heart" + std::to_string(hearts + 1)), nullptr);
    panel.gotoAndStop("stay");
    stage->drain();
  }
  expectClean();
}

TEST_F(Levels, TheWorldsFinaleLabelsRestoreTheBackgroundAndBringTheDisplaysUpAndAway) {
  startSecretRound();
  auto& w = world();
  // "naosu": the near range's volcanoes go out at the 33rd frame.
  clip("all.haikei_mae.kazan1")->gotoAndPlay("on");
  clip("all.haikei_mae.kazan2")->gotoAndPlay("on");
  w.gotoAndPlay("naosu");
  stage->drain();
  ASSERT_TRUE(runUntil([&] { return !w.playing(); }, 100));
  EXPECT_EQ(w.currentFrame(), SecretWorld::kNaosuEnd);
  EXPECT_EQ(clip("all.haikei_mae.kazan1")->currentLabel(), "off");
  EXPECT_EQ(clip("all.haikei_mae.kazan2")->currentLabel(), "off");

  // "st_up": the devil's status comes up, then the hero starts the duel.
  w.gotoAndPlay("st_up");
  stage->drain();
  ASSERT_TRUE(runUntil([&] { return !w.playing(); }, 100));
  EXPECT_EQ(w.currentFrame(), SecretWorld::kStUpEnd);
  EXPECT_NE(clip("all.boss_st")->currentLabel(), "stay");
  EXPECT_EQ(clip("all.yuusha")->currentLabel(), "boss_sen_kaishi");

  // "st_dis": both displays fade away; "st_dis_stay" is where they are gone.
  w.gotoAndPlay("st_dis");
  stage->drain();
  stage->ticks(4);
  EXPECT_LT(clip("all.boss_st")->alpha, 1);
  EXPECT_GT(clip("all.boss_st")->alpha, 0);
  ASSERT_TRUE(runUntil([&] { return !w.playing(); }, 100));
  EXPECT_EQ(w.currentLabel(), "st_dis_stay");
  EXPECT_FALSE(clip("all.boss_st")->visible);
  EXPECT_FALSE(clip("all.yuusha_st")->visible);
  expectClean();
}

}  // namespace
}  // namespace velk::testing

namespace velk::testing {
namespace {

struct Round : SecretFixture {
  // An appearance with five devil markers, 20 frames apart.
  static ElementScript fivePoints() {
    ElementScript s;
    s.steps[0] = {.length = 120, .markers = {{2, "d"}, {22, "d"}, {42, "d"}, {62, "d"}, {82, "d"}}};
    return s;
  }
};

TEST_F(Round, ADevilFedByMarkersTakesEveryFormInOneRound) {
  scripts[1] = scripts[2] = scripts[3] = fivePoints();
  startSecretRound();
  auto& r = root();
  struct Turn {
    int slot, level;
    bool haikei_on, haikei_aka;
    const char* steps;  // the earlier elements that stepped in the turn
  };
  const Turn turns[] = {
      {1, 2, true, false, ""},
      {2, 3, true, true, "p1:step1"},
      {3, 4, true, true, ""},  // the last change ends the turn before anyone steps
      {4, 4, true, true, "p1:step2 p2:step1 p3:step1"},
      {5, 4, true, true, "p1:step3 p2:step2 p3:step2 p4:step1"},
  };
  for (const Turn& t : turns) {
    SCOPED_TRACE("turn of p" + std::to_string(t.slot));
    log.events.clear();
    ASSERT_TRUE(untilTappable());
    ASSERT_TRUE(placeAndRun(t.slot));
    EXPECT_EQ(r.boss_lvl, t.level);
    EXPECT_EQ(r.haikei_on, t.haikei_on);
    EXPECT_EQ(r.haikei_aka, t.haikei_aka);
    std::string steps;
    for (const auto& e : log.events)
      if (e.find(":step") != std::string::npos) steps += (steps.empty() ? "" : " ") + e;
    EXPECT_EQ(steps, t.steps);
  }
  EXPECT_EQ(r.boss_exp, 15);
  EXPECT_EQ(world().kkk, 5u);
  EXPECT_EQ(clip("panel")->currentLabel(), "finish");
  expectClean();
}

TEST_F(Round, TheWorldWithItsStandInsPlaysAWholeRoundToTheHero) {
  standIns = true;
  startSecretRound();
  for (int k : {4, 2, 1, 5, 3}) {
    ASSERT_TRUE(untilTappable());
    ASSERT_TRUE(placeAndRun(k));
  }
  EXPECT_EQ(world().kkk, 5u);
  // The round's end hands over to the hero, who rests where the finale will start.
  ASSERT_TRUE(runUntil([&] {
    Clip* btn = clip("coin_get_panel.kakutei_btn");
    if (btn && btn->listening()) tap("coin_get_panel.kakutei_btn");
    return clip("all.yuusha")->currentLabel() == "on_chokushin";
  }, 5000)) << roundSituation(*stage);
  EXPECT_EQ(root().dekoboko_LU_ST, "DEKO");  // p2 came after one stomp and kept its mound
  expectClean();
}

}  // namespace
}  // namespace velk::testing
