// Whole secret rounds with the cloud and the egg beside neighbours for the
// other elements: every turn ends once, no step hands on twice, nothing stalls.
#include <gtest/gtest.h>

#include <algorithm>

#include "elements_fixture.h"

namespace velk::testing {
namespace {

struct Rounds : ElementsFixture {};

TEST_F(Rounds, EveryOrderPlaysFiveTurnsWithOneHandOnPerStepAndOneEndOfTurnEach) {
  std::vector<int> order{1, 2, 3, 4, 5};
  int played = 0;
  do {
    std::string name;
    for (int k : order) name += "p" + std::to_string(k);
    SCOPED_TRACE(name);
    startRound();
    for (int k : order) ASSERT_TRUE(turn(k)) << name;
    EXPECT_EQ(world().kkk, 5u);
    // The flask's mountains lack their flask-less frame; anything else is a fault.
    EXPECT_EQ(errorsExcept("non_hurasuko"), std::vector<std::string>{}) << stage->diagnostics().summary();
    ++played;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(played, 120);
}

}  // namespace
}  // namespace velk::testing
