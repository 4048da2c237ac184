// The root's stages and the curtain between them: the splash, the title, the
// normal, secret and coexistence stages, retries and the way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "core/game_fixture.h"
#include "platform/game_services.h"
#include "platform/links.h"

namespace velk::testing {
namespace {

struct Stages : GameFixture {
  // Everything a stage starts from, as one text (the other stage's world
  // flags are not the stage's).
  std::string snapshot() {
    // Needs a stage with a world on screen, since the position of "all" is read without a check.
    // Two snapshots are equal only if every value written here is equal.
    auto& r = root();
    std::ostringstream o;
    o << r.game_joutai << '|' << r.mode_i << '|' << r.panel_i << '|' << r.fps_org << '|' << r.fps_i << '|'
      << stage->frameRate() << '|' << r.currentFrame() << '|' << r.junban.size() << '|' << r.mc_array.size() << '|'
      << r.game_owari << r.velkchu << r.t_max_i << r.kuma_chan << '|' << r.lvl_i.text() << r.kougeki_i
      << r.bougyo_i << r.coin_i << r.heart_full << r.heart << r.item_key << r.item_bomb << r.item_last << '|';
    // Always reads eight slots, also in the secret stage with its five panels, so a leftover in an
    // unused slot shows as well.
    for (int k = 1; k <= 8; ++k) o << r.ppp(k) << r.m(k).text() << r.mmax(k) << ',';
    o << '|' << r.boss_turn << r.mizo << r.zako << r.boss_war << '|';
    // play() dirties the flags of both worlds, but a retry is held only to those of its own mode,
    // so the other world's are left out.
    if (r.mode_i == GameMode::tsuujou)
      o << r.zako01_husho << r.sea << r.hashike << r.ikada << r.hosen << r.bomb_ready_ok << r.woodsfoll
        << r.korokoro_ok << r.takara << r.tosenbo << r.saishu_ok << r.castle_lv << r.houkai << r.orb_ok
        << r.densetsu_ken << r.densetsu_yoroi << r.panda_kao_ok << r.panda_ok;
    else
      o << r.boss_lvl << r.boss_exp << r.boss_next_exp << r.frame_i << r.boss_machi << r.ike_doku << r.takibi
        << r.yuki_LU << r.hurasuko << r.boss_heart_lvl2 << r.dekoboko_LU << r.dekoboko_RD << r.dekoboko_LU_ST;
    // A stage without a panel bar gives -1 here instead of following a null clip.
    o << '|' << clip("all")->x << ',' << clip("all")->y << '|' << (clip("panel") ? clip("panel")->y : -1);
    return o.str();
  }

  // Dirties the round as play would.
  void play() {
    // Sets values of both stages whatever the mode, so one routine serves the normal and the
    // secret retry. What belongs to the other stage is filtered out by snapshot().
    auto& r = root();
    r.hurasuko = 2;
    r.yuki_LU = true;
    r.boss_heart_lvl2 = 3;
    r.dekoboko_LU_ST = "YAMA";
    r.junban = {"p3", "p1"};
    r.ppp(3) = 0;
    r.ppp(1) = 0;
    r.m(3) = Level{5};
    r.m(1) = Level::Max();
    r.mizo = 1;
    r.sea = 1;
    r.orb_ok = true;
    r.heart = 1;
    r.lvl_i = Level{4};
    r.game_owari = true;
    r.boss_exp = 7;
    r.dekoboko_RD = true;
    r.takibi = true;
    // Moves the world itself, so that its position must be restored too and not only the root's
    // fields.
    clip("all")->x = -1000;
  }
};

TEST_F(Stages, StartUpRestsOnTheInitialisationWhileTheSplashPlays) {
  // boot() rather than launch(), because the checks below look at the time before the title, which
  // launch() would already have passed.
  boot();
  stage->ticks(3);
  auto& r = root();
  EXPECT_EQ(r.currentFrame(), GameRoot::kInitFrame);
  EXPECT_FALSE(r.playing());
  EXPECT_EQ(r.game_joutai, GameJoutai::kinshi);
  EXPECT_EQ(r.mode_i, GameMode::title);
  EXPECT_EQ(r.lang_i, "ja");
  EXPECT_EQ(r.fps_org, 21u);
  EXPECT_EQ(r.now_bgm, "lvl0");
  EXPECT_NE(clip("splash"), nullptr);
  EXPECT_NE(r.S_iroiro, nullptr);
  EXPECT_NE(r.S_gacha, nullptr);

  ASSERT_TRUE(runUntil([&] { return onTitle() && curtainAtRest(); }));
  EXPECT_EQ(r.game_joutai, GameJoutai::title_gamen);
  EXPECT_EQ(clip("splash"), nullptr);
  expectClean();
}

TEST_F(Stages, TheSplashStartsTheWayToTheTitleOnceWhetherSkippedOrNot) {
  // Skipped early, skipped so late that the splash reaches its end first, not skipped.
  for (int skipAt : {3, 110, -1}) {
    SCOPED_TRACE("skip at splash frame " + std::to_string(skipAt));
    boot();
    if (skipAt > 0) {
      ASSERT_TRUE(runUntilFrame("splash", skipAt));
      ASSERT_TRUE(tap("splash.skip_btn"));
      EXPECT_EQ(curtain().currentLabel(), "on_title");
      EXPECT_FALSE(tap("splash.skip_btn")) << "the skip button takes one tap";
    }
    // Seeded with the present frame, so a segment that the skip has already entered is not counted
    // as a new start.
    int starts = 0, last = curtain().currentFrame();
    // Counts each arrival on the first frame of "on_title", not the ticks spent there. Waiting for
    // more than 200 ticks keeps the count going past the arrival at the title, so a late second
    // start is caught.
    ASSERT_TRUE(runUntil([&] {
      int f = curtain().currentFrame();
      if (f == curtain().frameOf("on_title") && last != f) ++starts;
      last = f;
      return onTitle() && curtainAtRest() && stage->tickCount() > 200;
    }));
    // After a skip the segment has started already; it must not start again.
    EXPECT_EQ(starts, skipAt > 0 ? 0 : 1);
    EXPECT_EQ(root().game_joutai, GameJoutai::title_gamen);
    EXPECT_EQ(clip("splash"), nullptr);
    expectClean();
  }
}

TEST_F(Stages, TheTitleTapLeadsToTheNormalStageAtItsRate) {
  launch();
  ASSERT_TRUE(tap("title_btn"));
  EXPECT_FALSE(tap("title_btn")) << "the title takes one tap";
  // The curtain changes the state in steps: by frame 11 input is barred, by frame 18 the mode is
  // already the new one, and the stage's own state follows before the curtain rests.
  ASSERT_TRUE(runUntilFrame("maku", 11));
  EXPECT_EQ(root().game_joutai, GameJoutai::kinshi);
  ASSERT_TRUE(runUntilFrame("maku", 18));
  EXPECT_EQ(root().mode_i, GameMode::tsuujou);
  ASSERT_TRUE(runCurtain());

  auto& r = root();
  EXPECT_EQ(r.currentFrame(), GameRoot::kNormalFrame);
  EXPECT_FALSE(r.playing());
  EXPECT_EQ(r.game_joutai, GameJoutai::tsuujou);
  EXPECT_EQ(r.panel_i, 8u);
  EXPECT_EQ(r.fps_org, 21u);
  EXPECT_EQ(r.fps_i, 21u);
  EXPECT_EQ(stage->frameRate(), 21);
  EXPECT_NE(clip("all"), nullptr);
  EXPECT_NE(clip("panel"), nullptr);
  EXPECT_EQ(clip("yazirushi")->currentLabel(), "on");
  EXPECT_EQ(clip("footer.sonota")->currentLabel(), "stay");
  EXPECT_EQ(clip("title_btn"), nullptr);
  EXPECT_EQ(r.mmax(3), 8);
  EXPECT_EQ(r.heart_full, 3);
  expectClean();
}

TEST_F(Stages, AStageWithoutAWorldIsReportedAndRestsOnAnEmptyClip) {
  struct Case {
    const char* what;
    // Two ways to have no world: an empty function, which must not be called, and one that returns
    // a null pointer.
    std::function<std::unique_ptr<Clip>(const std::string&)> makeWorld;
  };
  const Case cases[] = {
      {"no maker", nullptr},
      {"a maker that gives none", [](const std::string&) { return std::unique_ptr<Clip>(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    launch();
    root().makeWorld = c.makeWorld;
    ASSERT_TRUE(tap("title_btn"));
    ASSERT_TRUE(runUntil([&] { return root().currentFrame() == GameRoot::kNormalFrame; }));
    // The extra ticks give a repeated report time to appear; the count below must still be exactly
    // one.
    stage->ticks(50);
    ASSERT_NE(clip("all"), nullptr);
    EXPECT_TRUE(clip("all")->children().empty());
    const auto& errors = stage->diagnostics().errors();
    ASSERT_EQ(stage->diagnostics().count(DiagKind::StageWithoutWorld), 1u) << stage->diagnostics().summary();
    auto it = std::find_if(errors.begin(), errors.end(),
                           [](const Diagnostic& d) { return d.kind == DiagKind::StageWithoutWorld; });
    // The message must name the mode whose world is absent.
    EXPECT_NE(it->message.find("tsuujou"), std::string::npos) << it->message;
  }
}

TEST_F(Stages, TheModeSwitchTogglesBetweenTheNormalAndTheSecretStage) {
  launch();
  root().save_F(root().S_iroiro, "cong_lvl", int64_t{1});
  startNormal();
  // The button names the stage it leads to, not the one on screen: "secret" in the normal stage
  // and "normal" in the secret one.
  EXPECT_EQ(clip("footer.f_mode_change")->currentLabel(), "secret");

  // The same segment serves both directions; where it leads depends on the mode at that moment.
  // From tsuujou it goes to himitsu, and the second run below goes back.
  curtainSegment("on");
  auto& r = root();
  EXPECT_EQ(r.currentFrame(), GameRoot::kSecretFrame);
  EXPECT_EQ(r.mode_i, GameMode::himitsu);
  EXPECT_EQ(r.game_joutai, GameJoutai::himitsu);
  EXPECT_EQ(r.panel_i, 5u);
  EXPECT_EQ(r.fps_org, 17u);
  // The stage's real rate is checked besides fps_org, since the root's field alone would not show
  // that the stage runs at 17.
  EXPECT_EQ(stage->frameRate(), 17);
  EXPECT_EQ(r.lvl_i, Level::Max());
  EXPECT_EQ(r.heart, 42);
  EXPECT_EQ(r.mmax(2), 4);
  EXPECT_TRUE(r.dekoboko_LU);
  EXPECT_FALSE(r.dekoboko_RD);
  EXPECT_EQ(r.boss_next_exp, SecretWorldState::boss_next_exp1);
  EXPECT_EQ(clip("footer.f_mode_change")->currentLabel(), "normal");

  curtainSegment("on");
  EXPECT_EQ(r.currentFrame(), GameRoot::kNormalFrame);
  EXPECT_EQ(r.mode_i, GameMode::tsuujou);
  EXPECT_EQ(stage->frameRate(), 21);
  expectClean();
}

TEST_F(Stages, FromTheCoexistenceStageTheModeSwitchLeadsToTheNormalStage) {
  launch();
  startNormal();
  curtainSegment("on");           // secret
  curtainSegment("new_world_on");  // the secret finale's handshake
  auto& r = root();
  EXPECT_EQ(r.currentFrame(), GameRoot::kCoexistenceFrame);
  EXPECT_EQ(r.mode_i, GameMode::kyouzon);
  EXPECT_EQ(r.game_joutai, GameJoutai::kyouzon);
  EXPECT_EQ(r.now_bgm, "congratulation");
  // The retry button is sent "on", then the end-of-round state makes it blink.
  EXPECT_EQ(clip("footer.retry")->currentLabel(), "tenmetsu");
  // This stage has a world but no panel bar, which is why the retry test below checks that the bar
  // is back.
  EXPECT_EQ(clip("panel"), nullptr);
  EXPECT_NE(clip("all"), nullptr);
  EXPECT_EQ(stage->frameRate(), 17);

  // The "on" segment does not return to the secret stage it came from: kyouzon, like himitsu,
  // leads to tsuujou.
  curtainSegment("on");
  EXPECT_EQ(r.currentFrame(), GameRoot::kNormalFrame);
  EXPECT_EQ(r.mode_i, GameMode::tsuujou);
  EXPECT_EQ(r.panel_i, 8u);
  EXPECT_EQ(stage->frameRate(), 21);
  expectClean();
}

TEST_F(Stages, ARetryInTheCoexistenceStageStartsASecretRound) {
  launch();
  startNormal();
  curtainSegment("on");
  curtainSegment("new_world_on");
  // A retry elsewhere repeats the current mode; from kyouzon it changes the mode to himitsu, with
  // its five panels and 17 frames per second.
  curtainSegment("retry");
  auto& r = root();
  EXPECT_EQ(r.currentFrame(), GameRoot::kSecretFrame);
  EXPECT_EQ(r.mode_i, GameMode::himitsu);
  EXPECT_EQ(r.game_joutai, GameJoutai::himitsu);
  EXPECT_EQ(r.panel_i, 5u);
  EXPECT_EQ(stage->frameRate(), 17);
  EXPECT_NE(clip("panel"), nullptr);
  expectClean();
}

TEST_F(Stages, ARetryRebuildsTheStageFromScratch) {
  for (bool secret : {false, true}) {
    SCOPED_TRACE(secret ? "secret stage" : "normal stage");
    launch();
    startNormal();
    if (secret) curtainSegment("on");
    std::string fresh = snapshot();
    // Equal values could also come from old clips put back in place. The ids tell a new clip from
    // a reset one.
    uint64_t world = clip("all")->uid(), bar = clip("panel")->uid();

    play();
    // Guards the test itself: if play() changed nothing that the snapshot sees, the comparison
    // after the retry would prove nothing.
    ASSERT_NE(snapshot(), fresh);
    curtainSegment("retry");
    EXPECT_EQ(snapshot(), fresh);
    EXPECT_NE(clip("all")->uid(), world) << "the world is built anew";
    EXPECT_NE(clip("panel")->uid(), bar) << "the panel bar is built anew";
    expectClean();
  }
}

TEST_F(Stages, TheCurtainStopsTheRegisteredClipsBeforeTheStageChanges) {
  launch();
  startNormal();
  auto& r = root();
  // Looks a clip up in mc_array by address, so it must be given a clip that currently exists.
  auto registered = [&](Clip* c) {
    for (auto& h : r.mc_array)
      if (h.get() == c) return true;
    return false;
  };
  Clip* world = clip("all");
  ASSERT_TRUE(registered(world));
  ASSERT_TRUE(registered(clip("panel")));
  // Both clips are set playing first, as a clip at rest could not show whether the curtain stopped
  // it. The icon is the control: being unregistered, it must keep playing.
  world->play();
  Clip* icon = clip("coin_all.gacha");  // not registered
  icon->gotoAndPlay("on");
  curtain().gotoAndPlay("retry");
  // The old world is still there at frame 30, so its pointer may be read. Once the curtain has
  // run, the world is a new clip and is looked up by name again.
  ASSERT_TRUE(runUntilFrame("maku", 30));
  EXPECT_FALSE(world->playing());
  EXPECT_TRUE(icon->playing());
  ASSERT_TRUE(runCurtain());
  EXPECT_TRUE(registered(clip("all")) && registered(clip("panel"))) << "the new round's world and panel bar";

  curtain().gotoAndPlay("on");
  // The list is empty by frame 17, one frame before the mode has changed at 18, so no clip of the
  // old stage stays registered into the next one.
  ASSERT_TRUE(runUntilFrame("maku", 17));
  EXPECT_TRUE(r.mc_array.empty());
  ASSERT_TRUE(runCurtain());
  expectClean();
}

TEST_F(Stages, TheWayBackLeadsToTheTitleAndResetsItsFlags) {
  launch();
  startNormal();
  auto& r = root();
  // Every value is set away from what the title expects, so each check below fails unless the way
  // back really resets it.
  r.yazirushi_zumi_tsuujou = true;
  r.yazirushi_zumi_himitsu = true;
  r.CoinGetLiquid = true;
  r.now_bgm = "game_start";
  stage->backKey();
  ASSERT_TRUE(tap("title_dialog.ok_btn"));
  EXPECT_EQ(curtain().currentLabel(), "on_back");
  ASSERT_TRUE(runCurtain());
  EXPECT_TRUE(onTitle());
  EXPECT_EQ(r.mode_i, GameMode::title);
  EXPECT_EQ(r.game_joutai, GameJoutai::title_gamen);
  EXPECT_EQ(r.now_bgm, "lvl0");
  EXPECT_FALSE(r.yazirushi_zumi_tsuujou);
  EXPECT_FALSE(r.yazirushi_zumi_himitsu);
  EXPECT_FALSE(r.CoinGetLiquid);
  // The world goes with the stage; the title keeps none.
  EXPECT_EQ(clip("all"), nullptr);

  // And into a stage again: the return-to-title dialog opens as before.
  startNormal();
  stage->backKey();
  EXPECT_EQ(r.game_joutai, GameJoutai::dialog_title);
  EXPECT_TRUE(tap("title_dialog.cancel_btn"));
  EXPECT_EQ(r.game_joutai, GameJoutai::tsuujou);
  expectClean();
}

struct RecordingServices : GameServices {
  // Keeps each call in order, repeats included, so an achievement unlocked twice fails the
  // comparison as surely as a wrong one.
  std::vector<std::string> unlocked;
  void unlockAchievement(const std::string& id) override { unlocked.push_back(id); }
  void showAchievements() override {}
  void showLeaderboard() override {}
};

TEST_F(Stages, EnteringTheCoexistenceStageRewardsOnlyTheFirstSecretClear) {
  // Only level 1 earns the reward: the score goes from 500 to 2500, the achievement is unlocked
  // and the level becomes 2. With 0 or 2 all three stay as they were.
  for (int cong : {1, 0, 2}) {
    SCOPED_TRACE("cong_lvl " + std::to_string(cong));
    launch();
    RecordingServices services;
    root().setGameServices(&services);
    auto& r = root();
    r.save_F(r.S_iroiro, "cong_lvl", int64_t{cong});
    r.save_F(r.S_iroiro, "score_i", int64_t{500});
    // The stored score and the root's copy are separate, so both start at 500 and both are checked
    // afterwards.
    r.local_score = 500;
    startNormal();
    curtainSegment("on");
    size_t before = r.local_kaihouArr.size();
    curtainSegment("new_world_on");

    EXPECT_EQ(r.local_score, cong == 1 ? 2500u : 500u);
    EXPECT_EQ(store().getInt("score_i"), cong == 1 ? 2500 : 500);
    EXPECT_EQ(services.unlocked, cong == 1 ? std::vector<std::string>{"achievement_sigma_mode_clear"}
                                           : std::vector<std::string>{});
    EXPECT_EQ(store().getInt("cong_lvl"), cong == 1 ? 2 : cong);
    for (const char* pool : {"secret_wakimichiArr_kaihou", "secret1Arr_kaihou", "secret2Arr_kaihou"})
      EXPECT_TRUE(store().getBool(pool)) << pool;
    // The pools open whatever the level: 24, 13 and 16 names make 53 more. They are appended, so
    // the old size is the index of the first new name.
    EXPECT_EQ(r.local_kaihouArr.size(), before + 24 + 13 + 16);
    EXPECT_EQ(r.local_kaihouArr[before], "p3") << "the side-path pool first";
    auto* coins = clip("coin_all.coin_i_txt");
    EXPECT_EQ(static_cast<TextField*>(coins)->color, 0xff515151u);
    // The services object ends with this pass of the loop, so the root must let go of it first.
    root().setGameServices(nullptr);
    expectClean();
    // The game has to close its stores before their directory is deleted; the next pass then
    // begins as a first launch, without the saved level or score.
    stage.reset();
    std::filesystem::remove_all(dataDir);
  }
}

TEST_F(Stages, TheFrameRateMeterMeasuresTheRateTheStageRuns) {
  launch();
  // The meter needs some frames at a steady rate before its value can be compared; the same wait
  // follows the change to 17.
  stage->ticks(30);
  EXPECT_NEAR(root().now_fps, 21, 0.01);
  EXPECT_TRUE(root().fullRate());
  startNormal();
  curtainSegment("on");  // 17 fps
  stage->ticks(30);
  EXPECT_NEAR(root().now_fps, 17, 0.01);
  EXPECT_TRUE(root().fullRate());

  // A machine that keeps only half the frames: the clock runs on, the count does not.
  auto& clock = static_cast<VirtualClock&>(stage->clock());
  // The clock is pushed on by one extra frame time per tick, so a frame takes about 2 x 58.8 =
  // 117.6 ms, and 1000 / 117.6 gives 8.5 frames per second.
  for (int i = 0; i < 40; ++i) {
    clock.advance(1000.0 / 17);
    stage->tick();
  }
  EXPECT_NEAR(root().now_fps, 8.5, 0.5);
  EXPECT_FALSE(root().fullRate());
}

TEST_F(Stages, EndingASkipReturnsToTheModesRate) {
  launch();
  startNormal();
  send("footer.f_skip", "on_push");
  // The fast rate is set by hand, so the return to 21 must come from skip_off_F(), which also puts
  // the button back to "off".
  stage->setFrameRate(CoreState::fps_fff);
  root().skip_off_F();
  EXPECT_EQ(stage->frameRate(), 21);
  EXPECT_EQ(root().fps_i, 21u);
  EXPECT_EQ(clip("footer.f_skip")->currentLabel(), "off");
}

}  // namespace
}  // namespace velk::testing

namespace velk::testing {
namespace {

struct RecordingLinks : ExternalLinks {
  // Notes the links in the order they are opened, so the test can tell which logo led where and
  // that each opened just one.
  std::vector<std::string> opened;
  void OpenWeb_pelinor() override { opened.push_back("pelinor"); }
  void OpenWeb_tamsu() override { opened.push_back("tamsu"); }
  void OpenWeb_quorvith() override { opened.push_back("quorvith"); }
  std::string GetApplicationVersion() override { return "2.4.1"; }
};

struct Title : GameFixture {};

TEST_F(Title, TheLogosLinkOutAndTheVersionIsShown) {
  RecordingLinks links;
  boot();
  // Set between boot and the title, so the links are in place when the title shows its version
  // text.
  root().setLinks(&links);
  ASSERT_TRUE(runUntil([&] { return onTitle() && curtainAtRest(); }));
  EXPECT_EQ(static_cast<TextField*>(clip("title_shita.ver.ver_txt"))->text, "Version: 2.4.1");
  EXPECT_EQ(clip("title_shita.logos")->currentLabel(), "ja");
  EXPECT_EQ(clip("title_shita.tap_label")->currentLabel(), "ja");
  for (const char* logo : {"logo_quorvith", "logo_pelinor", "logo_tamsu"})
    ASSERT_TRUE(tap(std::string("title_shita.logos.") + logo));
  // The order is that of the taps above, so two logos with swapped links would fail here.
  EXPECT_EQ(links.opened, (std::vector<std::string>{"quorvith", "pelinor", "tamsu"}));
  EXPECT_FALSE(tap("title_shita.maker")) << "the maker's logo ignores touches";
  EXPECT_TRUE(onTitle()) << "a logo is not the start button";
  // The links object is local to the test and ends before the fixture's stage does, so it is
  // detached while the root still exists.
  root().setLinks(nullptr);
  expectClean();
}

}  // namespace
}  // namespace velk::testing
