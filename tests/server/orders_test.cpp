// Order upload: each player's orders kept once, and how many players found
// each order.
#include <thread>

#include "tests/server/fixture.h"

namespace velk::server::testing {
namespace {

namespace p = velk::protocol;

// Uploads orders through the game endpoint, then reads the database directly to compare two views
// of the result. The player_orders table holds one row for each pair of player and order, while
// order_counts keeps a running number of players per order, and the two must agree. The tests are
// parameterised by backend and rely on the shared fixture for sign-up, uploads and SQL counts.
// They move from one client in sequence, to eight threads at once, to a second server on the same
// database.
class Orders : public ServerTest {
 protected:
  int64_t players(const std::string& order) {
    return count("SELECT players FROM order_counts WHERE order_str = ?1", {order});
  }
};

TEST_P(Orders, EachPlayerCountsOnceForEachOrder) {
  const std::string a = signUp(), b = signUp();
  ASSERT_EQ(uploadOrders(a, {"s_p3p1p2p5p4p8p7p6", "s_p1p2p3p4p5"}).code(), 200);
  ASSERT_EQ(uploadOrders(a, {"s_p3p1p2p5p4p8p7p6"}).code(), 200);  // again: nothing new
  ASSERT_EQ(uploadOrders(b, {"s_p3p1p2p5p4p8p7p6", "s_p5p4p3p2p1"}).code(), 200);
  EXPECT_EQ(players("s_p3p1p2p5p4p8p7p6"), 2);
  EXPECT_EQ(players("s_p1p2p3p4p5"), 1);
  EXPECT_EQ(players("s_p5p4p3p2p1"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM player_orders WHERE usr_id = ?1", {a}), 2);
  // Two rows from each player make 4. The repeated upload added none, and the order both players
  // sent has a row for each.
  EXPECT_EQ(count("SELECT count(*) FROM player_orders"), 4);
}

// Many players at once, all finding the same orders: every count is exact.
TEST_P(Orders, ConcurrentUploadsCountExactly) {
  constexpr int kPlayers = 8;
  std::vector<std::string> ids;
  for (int i = 0; i < kPlayers; ++i) ids.push_back(signUp());
  const std::vector<std::string> orders = {"s_p1p2p3p4p5", "s_p2p1p3p4p5", "s_p3p2p1p4p5", "s_p4p3p2p1p5",
                                           "s_p5p4p3p2p1", "s_p1p2p3p4p5p6p7p8"};
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int i = 0; i < kPlayers; ++i) {
    // The index is copied because the loop changes it while threads run. The other locals are
    // shared by reference and stay alive until the joins below.
    threads.emplace_back([&, i] {
      httplib::Client c("127.0.0.1", port_);
      for (int round = 0; round < 10; ++round) {
        // Each player sends the orders in its own rotation, twice over.
        Fields f = with({{"usrId", ids[static_cast<size_t>(i)]}, {"lang", "ja"}});
        for (size_t k = 0; k < orders.size(); ++k) {
          // For example, player 2 in round 5 starts at index (0 + 7) % 6 = 1. Overlapping uploads
          // therefore touch the same counters in different sequences.
          const auto& o = orders[(k + static_cast<size_t>(i + round)) % orders.size()];
          f.emplace_back("order[" + o + "]", o);
        }
        auto res = c.Post(std::string(p::kBasePath) + "upload_order", formEncode(keyed(f)),
                          "application/x-www-form-urlencoded");
        if (!res || nlohmann::json::parse(res->body, nullptr, false).value("result_code", 0) != 200)
          ++failures;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  for (const auto& o : orders) EXPECT_EQ(players(o), kPlayers) << o;
  // The 8 * 10 * 6 = 480 orders sent must collapse to 8 * 6 = 48 rows.
  EXPECT_EQ(count("SELECT count(*) FROM player_orders"), kPlayers * static_cast<int64_t>(orders.size()));
}

// Several server instances on one PostgreSQL database serve the same players.
TEST_P(Orders, TwoInstancesShareOneDatabase) {
  if (GetParam() != Backend::kPostgres) GTEST_SKIP() << "one SQLite file serves one instance";
  std::string error;
  auto db2 = openDatabase(target_, &error);
  ASSERT_TRUE(db2) << error;
  ServerOptions o;
  o.service.hash_cost = HashCost::minimal();
  HttpServer second(*db2, o);
  int port = second.bind("127.0.0.1", 0);
  ASSERT_GT(port, 0);
  std::thread t([&] { second.run(); });
  // The account is created through one instance and used through the other, so the second must
  // find it in the shared database.
  const std::string usr = signUp();  // on the first instance
  httplib::Client c("127.0.0.1", port);
  auto res = c.Post("/rizerir/tool/upload_order",
                    formEncode(keyed(with({{"usrId", usr}, {"lang", "ja"}, {"order[s_p1p2p3p4p5]", "s_p1p2p3p4p5"}}))),
                    "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(nlohmann::json::parse(res->body, nullptr, false).value("result_code", 0), 200);
  EXPECT_EQ(players("s_p1p2p3p4p5"), 1);
  second.stop();
  t.join();
}

VELK_SERVER_BACKENDS(Orders);

}  // namespace
}  // namespace velk::server::testing
