// The terrain corners: a level-1 devil stomps every corner whose flag is set,
// each stomp moves a corner one state on its cycle (LD the other way round),
// an element settles its corner for good, RD never changes; the quake puts
// the world back where it rests.
#include <gtest/gtest.h>

#include <algorithm>

#include "secret_fixture.h"
#include "worlds/secret/quakes_and_sparks.h"

namespace velk::testing {
namespace {

struct Corners : SecretFixture {
  struct Surface {
    std::string lu, ru, ld, rd;
    bool operator==(const Surface&) const = default;
  };
  Surface surface() {
    auto& r = root();
    return {r.dekoboko_LU_ST, r.dekoboko_RU_ST, r.dekoboko_LD_ST, r.dekoboko_RD_ST};
  }
  int effects(const std::string& name) {
    auto e = audio.effectsPlayed();
    return static_cast<int>(std::count(e.begin(), e.end(), name));
  }
};

std::ostream& operator<<(std::ostream& o, const Corners::Surface& s) {
  return o << "LU " << s.lu << ", RU " << s.ru << ", LD " << s.ld << ", RD " << s.rd;
}

TEST_F(Corners, ALevelOneDevilStompsTheCornersThatStillMoveAndAPlacedElementKeepsItsCorner) {
  startSecretRound();
  // p4 and p5 stand on no corner; p1 settles LD, p2 LU, p3 RU.
  struct Turn {
    int slot;
    Surface after;
    bool stomps;
  };
  const Turn turns[] = {
      {4, {"DEKO", "DEKO", "BOKO", "FLAT"}, true},
      {5, {"FLAT", "FLAT", "FLAT", "FLAT"}, true},
      {1, {"BOKO", "BOKO", "FLAT", "FLAT"}, true},  // LD stays where p1 found it
      {2, {"BOKO", "FLAT", "FLAT", "FLAT"}, true},  // RU, left alone, has been round its four states
      {3, {"BOKO", "FLAT", "FLAT", "FLAT"}, false},  // every corner settled: no stomp
  };
  for (const Turn& t : turns) {
    SCOPED_TRACE("turn of p" + std::to_string(t.slot));
    int before = effects("doshin");
    ASSERT_TRUE(untilTappable());
    ASSERT_TRUE(placeAndRun(t.slot));
    EXPECT_EQ(surface(), t.after);
    EXPECT_EQ(effects("doshin") - before, t.stomps ? 1 : 0);
    EXPECT_FALSE(root().dekoboko_RD);
  }
  auto& r = root();
  EXPECT_FALSE(r.dekoboko_LU || r.dekoboko_RU || r.dekoboko_LD);
  EXPECT_EQ(world().kkk, 5u);
  EXPECT_EQ(r.boss_lvl, 1);
  expectClean();
}

TEST_F(Corners, EachCornerRunsItsCycleOneStatePerStompAndStartsAgain) {
  startSecretRound();
  struct Case {
    const char* path;
    Corner corner;
    std::vector<std::string> states;
  };
  const Case cases[] = {
      {"all.p2.dekoboko", Corner::LU, {"DEKO", "FLAT", "BOKO", "FLAT", "DEKO", "FLAT"}},
      {"all.p3.dekoboko", Corner::RU, {"DEKO", "FLAT", "BOKO", "FLAT", "DEKO", "FLAT"}},
      {"all.p1.dekoboko", Corner::LD, {"BOKO", "FLAT", "DEKO", "FLAT", "BOKO", "FLAT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Clip* corner = clip(c.path);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->currentLabel(), "flat");
    for (const std::string& want : c.states) {
      corner->play();  // one stomp
      ASSERT_TRUE(runUntil([&] { return !corner->playing(); }, 100));
      EXPECT_EQ(root().dekoboko_ST(c.corner), want);
    }
  }
  EXPECT_EQ(root().dekoboko_RD_ST, "FLAT");
  expectClean();
}

TEST_F(Corners, TheStompsQuakeGoesBackToTheWorldsRestPosition) {
  startSecretRound();
  auto& w = world();
  const double restX = root().all_x, restY = w.rest_y;
  // Somewhere else when the stomp comes (a shake of another clip, a screen).
  w.x = restX + 30;
  w.y = restY - 12;
  ASSERT_TRUE(tapSlot(*stage, 4));
  auto* quake = root().findAs<SmallQuake>("all.boss.boss.zishin");
  ASSERT_NE(quake, nullptr);
  bool shook = false;
  ASSERT_TRUE(runUntil([&] {
    if (quake->currentLabel() == "on") shook = shook || w.x != restX || w.y != restY;
    return turnOver(1);
  }, kTurnTicks));
  EXPECT_TRUE(shook);
  EXPECT_EQ(quake->currentLabel(), "stay");
  EXPECT_EQ(w.x, restX);
  EXPECT_EQ(w.y, restY);
  EXPECT_DOUBLE_EQ(quake->k_org, root().fps_i * 0.5);
  expectClean();
}

}  // namespace
}  // namespace velk::testing

namespace velk::testing {
namespace {

struct Reset : SecretFixture {};

TEST_F(Reset, ARetryOfTheSecretStageResetsEveryWorldFlagTheCornersAndTheDevil) {
  startSecretRound();
  auto& r = root();
  ASSERT_TRUE(placeAndRun(4));  // a stomp: the corners have moved
  // Everything a round may have changed.
  r.ike_doku_lvl = 1;
  r.ike_kazan_lvl = 3;
  r.hurasuko = 1;
  for (bool* f : {&r.ike_hyouzan, &r.yuki_doku, &r.yuki_hyouzan, &r.yuki_kazan, &r.hyouzan, &r.takibi,
                  &r.takibi_go_ok, &r.takibi_cyclops, &r.onsen_kansei, &r.doku_hand_tanjou_chu, &r.moon_ready,
                  &r.tsuno_hyouzan, &r.kazan_tsuno_ready, &r.haikei_on, &r.haikei_aka, &r.cyclops_kougeki_ok,
                  &r.bomboy_kougeki_ok, &r.kuma_chan, &r.boss_lvl_up_chu, &r.boss_machi})
    *f = true;
  r.dekoboko_RD = true;
  r.dekoboko_RD_ST = "BOKO";
  r.boss_lvl = 3;
  r.boss_exp = 12;
  r.boss_next_exp = 15;
  r.devil_up_i = 2;
  ASSERT_NE(r.dekoboko_LU_ST, "FLAT");

  ASSERT_TRUE(untilTappable());
  curtain().gotoAndPlay("retry");
  stage->drain();
  uint64_t before = world().uid();
  ASSERT_TRUE(runUntil([&] {
    Clip* w = clip("all");
    return w && w->uid() != before && root().currentFrame() == GameRoot::kSecretFrame && allSlotsTappable();
  })) << stage->diagnostics().summary();
  EXPECT_EQ(r.ike_doku_lvl, 0);
  EXPECT_EQ(r.ike_kazan_lvl, 0);
  EXPECT_EQ(r.hurasuko, 0);
  for (bool f : {r.ike_hyouzan, r.yuki_doku, r.yuki_hyouzan, r.yuki_kazan, r.hyouzan, r.takibi, r.takibi_go_ok,
                 r.takibi_cyclops, r.onsen_kansei, r.doku_hand_tanjou_chu, r.moon_ready, r.tsuno_hyouzan,
                 r.kazan_tsuno_ready, r.haikei_on, r.haikei_aka, r.cyclops_kougeki_ok, r.bomboy_kougeki_ok,
                 r.kuma_chan, r.boss_lvl_up_chu, r.boss_machi})
    EXPECT_FALSE(f);
  EXPECT_TRUE(r.dekoboko_LU && r.dekoboko_RU && r.dekoboko_LD);
  EXPECT_FALSE(r.dekoboko_RD);
  for (Corner c : {Corner::LU, Corner::RU, Corner::LD, Corner::RD}) EXPECT_EQ(r.dekoboko_ST(c), "FLAT");
  EXPECT_EQ(r.boss_lvl, 1);
  EXPECT_EQ(r.boss_exp, 0);
  EXPECT_EQ(r.boss_next_exp, SecretWorldState::boss_next_exp1);
  EXPECT_EQ(r.devil_up_i, 0);
  // The world is built anew: its corners and its devil rest at their start.
  EXPECT_EQ(clip("all.p2.dekoboko")->currentLabel(), "flat");
  EXPECT_EQ(devil().currentLabel(), "stay");
  EXPECT_EQ(clip("all.boss.boss")->className(), "DevilForm1");
  expectClean();
}

}  // namespace
}  // namespace velk::testing
