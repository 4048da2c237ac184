// Whole rounds over many orders: every turn hands on once per step and ends
// once, and the levels and flags the clips leave agree with the course of
// the elements as their descriptions tell it. VELK_ALL_ORDERS=1 plays all
// 40320 orders instead of a fixed sample.
#include <cstdlib>
#include <random>

#include "course_model.h"
#include "normal_fixture.h"

namespace velk::testing {
namespace {

struct Orders : NormalFixture {};

std::string orderText(const std::vector<int>& order) {
  std::string o;
  for (int k : order) o += "p" + std::to_string(k);
  return o;
}

TEST_F(Orders, EveryOrderFollowsTheCourseOfItsElements) {
  std::vector<int> order{1, 2, 3, 4, 5, 6, 7, 8};
  const bool all = std::getenv("VELK_ALL_ORDERS") != nullptr;
  const int n = all ? 40320 : 200;
  std::mt19937 g(3);
  for (int i = 0; i < n; ++i) {
    if (all) {
      if (i) std::next_permutation(order.begin(), order.end());
    } else {
      std::shuffle(order.begin(), order.end(), g);
    }
    SCOPED_TRACE(orderText(order));
    startRound();
    ASSERT_TRUE(placeAll(order));
    settle();
    ASSERT_TRUE(stage->diagnostics().errors().empty()) << stage->diagnostics().summary();
    ASSERT_EQ(world().kkk, 8u);

    Course c = Course::play(order);
    ASSERT_EQ(levelTexts(), c.levelTexts());
    auto& f = flags();
    auto got = std::vector<int>{f.mizo,      f.sea,    f.woodsfoll, f.korokoro_ok, f.bomb_ready_ok, f.hashike,
                                f.ikada,     f.hosen,  f.takara,    f.tosenbo,     f.castle_lv,     f.houkai,
                                f.saishu_ok, f.zako01_husho, f.zako, f.orb_ok ? 1 : 0};
    auto want = std::vector<int>{c.mizo,      c.sea,    c.woodsfoll, c.korokoro_ok, c.bomb_ready_ok, c.hashike,
                                 c.ikada,     c.hosen,  c.takara,    c.tosenbo,     c.castle_lv,     c.houkai,
                                 c.saishu_ok, c.zako01_husho, c.zako, c.orb_ok ? 1 : 0};
    ASSERT_EQ(got, want) << "mizo sea woodsfoll korokoro_ok bomb_ready_ok hashike ikada hosen takara tosenbo "
                            "castle_lv houkai saishu_ok zako01_husho zako orb_ok";
  }
}

}  // namespace
}  // namespace velk::testing
