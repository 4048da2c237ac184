// Order codes: the ranking of an order among the arrangements of ten panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "online/order_code.h"

namespace velk {
namespace {

std::string OrderString(const std::vector<int>& panels) {  // one-based numbers
  std::string s = "s_";
  for (int p : panels) s += "p" + std::to_string(p);
  return s;
}

TEST(OrderCode, TheFiveExamplesEncodeAndDecode) {
  struct Case {
    const char* order;
    int code;
    const char* decoded;
  };
  const Case cases[] = {
      {"s_p1p2p3p4p5p6p7p8", 0, "s_p1p2p3p4p5p6p7p8p9p10"},
      {"s_p2p1", 362880, "s_p2p1p3p4p5p6p7p8p9p10"},
      {"s_p3p1p2p5p4p8p7p6", 726534, "s_p3p1p2p5p4p8p7p6p9p10"},
      {"s_p8p7p6p5p4p3p2p1", 2810574, "s_p8p7p6p5p4p3p2p1p9p10"},
      {"s_p5p4p3p2p1", 1583280, "s_p5p4p3p2p1p6p7p8p9p10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    EXPECT_EQ(EncodeOrderFromString(c.order), c.code);
    EXPECT_EQ(DecodeOrder(c.code), std::optional<std::string>(c.decoded));
  }
  // The code does not record the length.
  EXPECT_EQ(EncodeOrderFromString("s_p1p2p3p4p5"), EncodeOrderFromString("s_p1p2p3p4p5p6p7p8"));
}

TEST(OrderCode, DecodeKnowsOnlyTheTenFactorialCodes) {
  EXPECT_EQ(DecodeOrder(-1), std::nullopt);
  EXPECT_EQ(DecodeOrder(3628800), std::nullopt);
  EXPECT_EQ(DecodeOrder(3628799), std::optional<std::string>("s_p10p9p8p7p6p5p4p3p2p1"));
  EXPECT_EQ(DecodeOrder(0), std::optional<std::string>("s_p1p2p3p4p5p6p7p8p9p10"));
}

TEST(OrderCode, PermutationIsTheFactorialAndZeroForZero) {
  EXPECT_EQ(GetPermutation(0), 0);
  EXPECT_EQ(GetPermutation(1), 1);
  EXPECT_EQ(GetPermutation(2), 2);
  EXPECT_EQ(GetPermutation(9), 362880);
  EXPECT_EQ(GetPermutation(10), 3628800);
}

TEST(OrderCode, PiecesThatAreNoFreePanelAddNothing) {
  // A repeated or unknown panel keeps its place in the weights but adds 0.
  EXPECT_EQ(EncodeOrderFromString("s_p2p2"), EncodeOrderFromString("s_p2"));
  EXPECT_EQ(EncodeOrderFromString("s_p2p99p1"), EncodeOrderFromString("s_p2p10p1") - 8 * 40320);
  EXPECT_EQ(EncodeOrderFromString("s_pxp1"), 0);
  EXPECT_EQ(EncodeOrderFromString(""), 0);
  EXPECT_EQ(EncodeOrderFromVector(std::vector<int>{1, 0}), 362880);
  EXPECT_EQ(EncodeOrderFromVector(std::vector<int>{-1, 10, 1}), 1 * 5040);  // weight 7!
}

// Every normal order (eight of p1–p8) and every secret order (five of p1–p5)
// has its own code, and decoding gives the order back followed by the unused
// numbers in ascending order.
TEST(OrderCode, EveryNormalAndSecretOrderRoundTrips) {
  for (int panels : {8, 5}) {
    SCOPED_TRACE(panels);
    std::vector<int> order(panels);
    std::iota(order.begin(), order.end(), 1);
    std::set<int> codes;
    int count = 0;
    do {
      std::string text = OrderString(order);
      int code = EncodeOrderFromString(text);
      std::vector<int> zero_based;
      for (int p : order) zero_based.push_back(p - 1);
      ASSERT_EQ(EncodeOrderFromVector(zero_based), code) << text;
      std::vector<int> full = order;
      for (int rest = panels + 1; rest <= 10; ++rest) full.push_back(rest);
      ASSERT_EQ(DecodeOrder(code), std::optional<std::string>(OrderString(full))) << text;
      codes.insert(code);
      ++count;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(count, panels == 8 ? 40320 : 120);
    EXPECT_EQ(codes.size(), static_cast<size_t>(count));
  }
}

}  // namespace
}  // namespace velk
