// The data transfer: the game state and the orders handed from one player's
// account to another through a transfer code and password.
#include <algorithm>
#include <numeric>
#include <set>
#include <thread>

#include "tests/server/fixture.h"

namespace velk::server::testing {
namespace {

namespace p = velk::protocol;

class Transfer : public ServerTest {
 protected:
  struct Code {
    std::string code, pass;
  };
  Code open(const std::string& usr) {
    Reply r = uploadGameData(usr);
    EXPECT_EQ(r.code(), 200);
    return {r.json.value("relation_code", ""), r.json.value("relation_pass", "")};
  }
  Reply download(const Code& c) {
    return post(p::kDownloadGameData, with({{"relation_code", c.code}, {"relation_pass", c.pass}, {"lang", "ja"}}));
  }
  Reply orderCount(const Code& c) { return post(p::kGetOrderCount, with(secrets(c.code, c.pass))); }
  Reply page(const Code& c, int start, int end) {
    return post(p::kDownloadOrder, with({{"relation_code", c.code}, {"relation_pass", c.pass},
                                         {"order_start", std::to_string(start)},
                                         {"order_end", std::to_string(end)}, {"lang", "ja"}}));
  }
  Reply complete(const std::string& usr, const Code& c) {
    return post(p::kDlComplete, with({{"usrId", usr}, {"relation_code", c.code}, {"relation_pass", c.pass},
                                      {"lang", "ja"}}));
  }
};

// The first n normal orders in lexicographic order.
std::vector<std::string> normalOrders(size_t n) {
  std::vector<int> v = {1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<std::string> out;
  do {
    std::string s = "s_";
    for (int k : v) s += "p" + std::to_string(k);
    out.push_back(s);
  } while (out.size() < n && std::next_permutation(v.begin(), v.end()));
  return out;
}

TEST_P(Transfer, SignUpUploadRestoreAndComplete) {
  // Sign-up: ids of 20 digits that differ, known to status_check.
  const std::string old_usr = signUp();
  const std::string new_usr = signUp();
  ASSERT_EQ(old_usr.size(), 20u);
  EXPECT_NE(old_usr[0], '0');
  EXPECT_NE(old_usr, new_usr);
  Reply st = post(p::kStatusCheck, with({{"usrId", old_usr}}));
  EXPECT_EQ(st.code(), 200);
  EXPECT_EQ(st.json.value("usrId", ""), old_usr);

  // 1 200 orders in three uploads (one repeated across uploads), five of
  // them found by the new account as well.
  auto all = normalOrders(1200);
  all.push_back("s_p5p4p3p2p1");
  for (size_t from = 0; from < all.size(); from += 401) {
    std::vector<std::string> batch(all.begin() + static_cast<long>(from),
                                   all.begin() + static_cast<long>(std::min(all.size(), from + 401)));
    if (from > 0) batch.push_back(all[0]);
    ASSERT_EQ(uploadOrders(old_usr, batch).code(), 200);
  }
  std::vector<std::string> shared(all.begin(), all.begin() + 5);
  ASSERT_EQ(uploadOrders(new_usr, shared).code(), 200);
  EXPECT_EQ(count("SELECT count(*) FROM player_orders WHERE usr_id = ?1", {old_usr}), 1201);
  EXPECT_EQ(count("SELECT players FROM order_counts WHERE order_str = ?1", {all[0]}), 2);
  EXPECT_EQ(count("SELECT players FROM order_counts WHERE order_str = ?1", {all[10]}), 1);

  // The upload answers with a code and a password; only a hash is kept.
  Code c = open(old_usr);
  EXPECT_EQ(c.code.size(), 12u);
  EXPECT_EQ(c.pass.size(), 8u);
  EXPECT_EQ(count("SELECT count(*) FROM transfers WHERE pass_hash LIKE '$argon2id$%' AND pass_hash NOT LIKE ?1",
                  {"%" + c.pass + "%"}),
            1);

  // The restore: game state, order count, pages, completion.
  Reply g = download(c);
  ASSERT_EQ(g.code(), 200);
  EXPECT_EQ(g.json["score_i"], 123456);
  EXPECT_EQ(g.json["how_to_shoki"], true);
  EXPECT_EQ(g.json["normal2Arr_kaihou"], false);
  EXPECT_EQ(g.json["cong_lvl"], 1);
  EXPECT_EQ(g.json["coin_get_day"], "2024/5/3");
  EXPECT_EQ(g.json["tweet_day"], "0");
  ASSERT_TRUE(g.json["get_arr"].is_array());
  EXPECT_EQ(g.json["get_arr"].size(), 100u);
  EXPECT_EQ(g.json["get_arr"][0], 2);
  EXPECT_EQ(g.json["kaihouArr"], nlohmann::json({"p1", "p16", "p71", "p72", "p73", "p74", "p87", "p2", "p3"}));
  EXPECT_EQ(g.json["normal_saishoArr_mada"], nlohmann::json({"p71", "p72", "p73", "p74", "p87"}));
  for (const auto& k : p::kGameStateKeys) EXPECT_TRUE(g.json.contains(std::string(k.key))) << k.key;

  Reply n = orderCount(c);
  ASSERT_EQ(n.code(), 200);
  EXPECT_EQ(n.json["order_count"], 1201);

  // Pages: start inclusive, end exclusive.
  Reply p1 = page(c, 0, 1000);
  Reply p2 = page(c, 1000, 2000);
  Reply p3 = page(c, 2000, 3000);
  ASSERT_EQ(p1.code(), 200);
  EXPECT_EQ(p1.json["order_count"], 1000);
  EXPECT_EQ(p1.json["order"].size(), 1000u);
  EXPECT_EQ(p2.json["order_count"], 201);
  EXPECT_EQ(p3.json["order_count"], 0);
  EXPECT_EQ(page(c, 999, 1001).json["order"], nlohmann::json({p1.json["order"][999], p2.json["order"][0]}));
  std::set<std::string> got;
  for (auto* pg : {&p1, &p2})
    for (const auto& o : pg->json["order"]) got.insert(o.get<std::string>());
  EXPECT_EQ(got, std::set<std::string>(all.begin(), all.end()));

  // Completion moves the orders to the new account and retires the code.
  ASSERT_EQ(complete(new_usr, c).code(), 200);
  EXPECT_EQ(count("SELECT count(*) FROM player_orders WHERE usr_id = ?1", {old_usr}), 0);
  EXPECT_EQ(count("SELECT count(*) FROM player_orders WHERE usr_id = ?1", {new_usr}), 1201);
  EXPECT_EQ(count("SELECT players FROM order_counts WHERE order_str = ?1", {all[0]}), 1);
  EXPECT_EQ(count("SELECT players FROM order_counts WHERE order_str = ?1", {all[10]}), 1);
  EXPECT_EQ(count("SELECT sum(players) FROM order_counts"), 1201);
  EXPECT_EQ(count("SELECT count(*) FROM transfer_orders"), 0);
  EXPECT_EQ(download(c).code(), 103);
  EXPECT_EQ(orderCount(c).code(), 103);
  EXPECT_EQ(page(c, 0, 1000).code(), 103);
  // A repeated completion by the same account (its answer was lost) is fine,
  // by another one it is not.
  EXPECT_EQ(complete(new_usr, c).code(), 200);
  EXPECT_EQ(complete(signUp(), c).code(), 103);
}

TEST_P(Transfer, AnAccountWithoutOrdersRestoresWithNone) {
  Code c = open(signUp());
  EXPECT_EQ(orderCount(c).json["order_count"], 0);
  EXPECT_EQ(page(c, 0, 1000).json["order"], nlohmann::json::array());
  // A state whose lists are empty sends no list fields at all.
  Fields state = gameState();
  std::erase_if(state, [](const auto& kv) { return kv.first.find('[') != std::string::npos; });
  Reply r = uploadGameData(signUp(), state);
  ASSERT_EQ(r.code(), 200);
  Reply g = download({r.json["relation_code"], r.json["relation_pass"]});
  EXPECT_EQ(g.json["get_arr"], nlohmann::json::array());
  EXPECT_EQ(g.json["kaihouArr"], nlohmann::json::array());
}

TEST_P(Transfer, TheSnapshotKeepsTheOrdersOfTheUpload) {
  const std::string usr = signUp();
  ASSERT_EQ(uploadOrders(usr, {"s_p1p2p3p4p5"}).code(), 200);
  Code c = open(usr);
  ASSERT_EQ(uploadOrders(usr, {"s_p2p1p3p4p5"}).code(), 200);
  EXPECT_EQ(orderCount(c).json["order_count"], 1);
  // A second upload replaces the first code.
  Code again = open(usr);
  EXPECT_EQ(orderCount(again).json["order_count"], 2);
  EXPECT_EQ(orderCount(c).code(), 103);
}

TEST_P(Transfer, FiveWrongPasswordsLockTheCodeUntilTheOwnerIssuesANewOne) {
  const std::string usr = signUp();
  Code c = open(usr);
  Code wrong{c.code, c.pass == "aaaaaaaa" ? "bbbbbbbb" : "aaaaaaaa"};
  // Right passwords between the wrong ones take none of the five.
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(orderCount(wrong).code(), 102);
    EXPECT_EQ(orderCount(c).code(), 200);
  }
  EXPECT_EQ(download(wrong).code(), 104);  // the fifth
  EXPECT_EQ(orderCount(c).code(), 104);    // even the right password
  advance(29 * kDayMs);
  EXPECT_EQ(orderCount(c).code(), 104);
  // The owner issues a fresh code, which serves.
  Code fresh = open(usr);
  EXPECT_EQ(orderCount(fresh).code(), 200);
  EXPECT_EQ(orderCount(c).code(), 104);
}

// Guesses that come all at once are counted before any is checked: of 64
// parallel wrong passwords at most five are looked at, and the right one
// that follows is refused.
TEST_P(Transfer, ABurstOfGuessesChecksNoMoreThanFive) {
  const std::string usr = signUp();
  Code c = open(usr);
  const uint64_t hashes_before = server_->service().hashesDone();
  std::atomic<int> wrong_answers{0}, locked_answers{0}, other{0};
  std::vector<std::thread> guessers;
  for (int i = 0; i < 64; ++i) {
    guessers.emplace_back([&, i] {
      httplib::Client cl("127.0.0.1", port_);
      std::string guess = "aaaaaa" + std::string(1, static_cast<char>('a' + i % 20)) + std::string(1, static_cast<char>('a' + i / 20));
      if (guess == c.pass) guess = "zzzzzzzz";
      auto res = cl.Post("/rizerir/tool/get_ordercount", formEncode(with(secrets(c.code, guess))),
                         "application/x-www-form-urlencoded");
      int code = res ? nlohmann::json::parse(res->body, nullptr, false).value("result_code", 0) : 0;
      (code == 102 ? wrong_answers : code == 104 ? locked_answers : other)++;
    });
  }
  for (auto& t : guessers) t.join();
  EXPECT_EQ(other, 0);
  EXPECT_LE(wrong_answers, 4);
  EXPECT_EQ(wrong_answers + locked_answers, 64);
  EXPECT_LE(server_->service().hashesDone() - hashes_before, 5u);
  EXPECT_EQ(orderCount(c).code(), 104);
  EXPECT_EQ(server_->service().hashesDone() - hashes_before, 5u);
}

// An unknown code costs the server a password check as a live one does, so
// its answer comes no sooner.
TEST_P(Transfer, UnknownAndLiveCodesTakeTheSameWork) {
  Code c = open(signUp());
  Service& s = server_->service();
  struct Case {
    const char* what;
    Code code;
    int result;
  } cases[] = {
      {"live code, right password", c, 200},
      {"live code, wrong password", {c.code, c.pass == "aaaaaaaa" ? "bbbbbbbb" : "aaaaaaaa"}, 102},
      {"unknown code", {c.code == "100000000000" ? "100000000001" : "100000000000", c.pass}, 102},
      {"not a code at all", {"' OR 1=1 --", c.pass}, 102},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const uint64_t before = s.hashesDone();
    EXPECT_EQ(orderCount(k.code).code(), k.result);
    EXPECT_EQ(s.hashesDone() - before, 1u);
  }
}

TEST_P(Transfer, ACodeExpiresAfterThirtyDays) {
  Code c = open(signUp());
  advance(30 * kDayMs - 1);
  EXPECT_EQ(download(c).code(), 200);
  advance(1);
  EXPECT_EQ(download(c).code(), 103);
  EXPECT_EQ(complete(signUp(), c).code(), 103);
  // Still a wrong password for a wrong one: expiry tells nothing to a guesser.
  EXPECT_EQ(download({c.code, "zzzzzzzz"}).code(), 102);
}

TEST_P(Transfer, TheTransferEndpointsAreLimitedPerAddress) {
  restart([](ServerOptions& o) {
    o.service.transfer_burst = 3;
    o.service.transfer_per_second = 1;
  });
  const std::string usr = signUp();
  Code c = open(usr);                       // 1
  EXPECT_EQ(orderCount(c).code(), 200);     // 2
  EXPECT_EQ(download(c).code(), 200);       // 3
  EXPECT_EQ(orderCount(c).code(), 105);     // over the limit
  EXPECT_EQ(uploadOrders(usr, {"s_p1p2p3p4p5"}).code(), 200);  // not a transfer endpoint
  advance(1000);
  EXPECT_EQ(orderCount(c).code(), 200);
  EXPECT_EQ(orderCount(c).code(), 105);
}

TEST_P(Transfer, NoSecretReachesTheLog) {
  const std::string usr = signUp();
  ASSERT_EQ(uploadOrders(usr, {"s_p1p2p3p4p5"}).code(), 200);
  Code c = open(usr);
  EXPECT_EQ(download(c).code(), 200);
  EXPECT_EQ(page(c, 0, 1000).code(), 200);
  EXPECT_EQ(orderCount({c.code, "wrongpass"}).code(), 102);
  // Secrets in a query string or a path are not logged either.
  client_->Post("/rizerir/tool/download_gamedata?relation_pass=" + c.pass, "", "text/plain");
  client_->Post("/rizerir/tool/" + c.code + c.pass, "", "text/plain");
  const std::string other = signUp();
  EXPECT_EQ(complete(other, c).code(), 200);
  auto lines = logLines();
  ASSERT_GE(lines.size(), 8u);
  for (const auto& line : lines) {
    EXPECT_EQ(line.find(c.pass), std::string::npos) << line;
    EXPECT_EQ(line.find(c.code), std::string::npos) << line;
    EXPECT_EQ(line.find(usr), std::string::npos) << line;
    EXPECT_EQ(line.find(other), std::string::npos) << line;
  }
}

VELK_SERVER_BACKENDS(Transfer);

}  // namespace
}  // namespace velk::server::testing
