// The picture pools: the fixed partition of the 100 pictures, opening a pool,
// and the placement tiers.
#include <gtest/gtest.h>

#include <set>

#include "collection/pools.h"
#include "core/game_fixture.h"

namespace velk::testing {
namespace {

TEST(PicturePools, EveryPictureIsInExactlyOnePool) {
  std::multiset<std::string> all;
  for (const auto& p : picturePools()) all.insert(p.pictures.begin(), p.pictures.end());
  ASSERT_EQ(all.size(), 100u);
  for (int n = 1; n <= 100; ++n) EXPECT_EQ(all.count("p" + std::to_string(n)), 1u) << n;
  EXPECT_EQ(picturePool("local_normal1Arr")->flagKey(), "normal1Arr_kaihou");
  EXPECT_EQ(picturePool("normal1Arr"), nullptr);
}

struct Pools : GameFixture {};

TEST_F(Pools, OpeningAPoolAppendsItsPicturesOnceAndStoresThem) {
  launch();
  auto& r = root();
  r.local_kaihouArr_mada.erase(r.local_kaihouArr_mada.begin());  // p1 drawn already
  r.kaihou_F("local_normal1Arr");
  TextList opened = {"p1", "p16", "p71", "p72", "p73", "p74", "p87", "p17", "p20", "p22", "p24", "p29", "p31", "p38"};
  EXPECT_EQ(r.local_kaihouArr, opened);
  EXPECT_EQ(r.local_kaihouArr_mada, TextList(opened.begin() + 1, opened.end()));
  EXPECT_TRUE(store().getBool("normal1Arr_kaihou"));
  EXPECT_EQ(store().getTextList("kaihouArr"), opened);
  EXPECT_EQ(store().pendingWrites(), 0u);

  r.kaihou_F("local_normal1Arr");  // already open
  EXPECT_EQ(r.local_kaihouArr, opened);
  r.kaihou_F("local_nothing");  // no such pool: a trace line, nothing changes
  EXPECT_EQ(r.local_kaihouArr, opened);
  expectClean();
}

TEST_F(Pools, PlacementTiersOpenAtExactCounts) {
  struct Case {
    GameMode mode;
    unsigned panels;
    unsigned before;
    int cong;
    const char* opens;  // "" for none
  } cases[] = {
      {GameMode::tsuujou, 8, 39, 0, "normal1Arr_kaihou"},   // the 40th normal placement
      {GameMode::tsuujou, 8, 79, 1, "normal2Arr_kaihou"},   // the 80th
      {GameMode::tsuujou, 8, 40, 0, ""},                    // the 41st: equality only
      {GameMode::himitsu, 5, 24, 1, "secret1Arr_kaihou"},   // the 25th secret placement
      {GameMode::himitsu, 5, 49, 1, "secret2Arr_kaihou"},   // the 50th
      {GameMode::kyouzon, 5, 24, 1, "secret1Arr_kaihou"},   // any stage but the normal one counts as secret
      {GameMode::himitsu, 5, 24, 2, ""},                    // after the secret clear: nothing counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(toText(c.mode)) + " after " + std::to_string(c.before));
    launch();
    auto& r = root();
    r.save_F(r.S_iroiro, "cong_lvl", int64_t{c.cong});
    r.mode_i = c.mode;
    r.panel_i = c.panels;
    bool normal = c.mode == GameMode::tsuujou;
    (normal ? r.local_tsuujou_panel_push_i : r.local_himitsu_panel_push_i) = c.before;
    size_t unlocked = r.local_kaihouArr.size();
    r.kaihou_panel_F();

    unsigned expected = c.cong >= 2 ? c.before : c.before + 1;
    EXPECT_EQ(normal ? r.local_tsuujou_panel_push_i : r.local_himitsu_panel_push_i, expected);
    EXPECT_EQ(store().getInt(normal ? "tsuujou_panel_push_i" : "himitsu_panel_push_i"),
              c.cong >= 2 ? 0 : expected);
    for (const char* flag : {"normal1Arr_kaihou", "normal2Arr_kaihou", "secret1Arr_kaihou", "secret2Arr_kaihou"})
      EXPECT_EQ(store().getBool(flag), std::string(flag) == c.opens) << flag;
    EXPECT_EQ(r.local_kaihouArr.size() > unlocked, *c.opens != 0);
    stage.reset();
    std::filesystem::remove_all(dataDir);
  }
}

}  // namespace
}  // namespace velk::testing
