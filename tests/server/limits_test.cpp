// What one address, or one account, may ask of the server in a while:
// sign-ups, id checks and game-state uploads are limited, and the limit of
// one address leaves the others alone.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/games_protocol.h"
#include "server/hash_pool.h"
#include "tests/server/fixture.h"

namespace velk::server::testing {
namespace {

namespace p = velk::protocol;

class Limits : public ServerTest {
 protected:
  // The same request straight to the service, as from `address`.
  Answer send(Endpoint e, const Fields& fields, const std::string& address) {
    return server_->service().handle(e, "application/x-www-form-urlencoded", formEncode(keyed(fields)), address);
  }
  int fromAddress(Endpoint e, const Fields& fields, const std::string& address) { return send(e, fields, address).code(); }
  // A player who signed up from another address.
  std::string signUpFrom(const std::string& address) {
    Answer a = send(Endpoint::kSignUp, with({{"lang", "ja"}}), address);
    EXPECT_EQ(a.code(), 200);
    std::string usr = a.json.value("usrId", "");
    keys_[usr] = a.json.value("device_key", "");
    return usr;
  }
};

TEST_P(Limits, SignUpsAndIdChecksArePerAddress) {
  restart([](ServerOptions& o) {
    o.service.signup_burst = 3;
    o.service.signup_per_second = 0.1;
    o.service.check_burst = 4;
    o.service.check_per_second = 1;
  });
  const Fields signup = with({{"lang", "ja"}});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(post(p::kSignUp, signup).code(), 200);
  const int64_t users = count("SELECT count(*) FROM users");
  Reply refused = post(p::kSignUp, signup);
  EXPECT_EQ(refused.code(), 105);
  EXPECT_FALSE(refused.json.value("message", "").empty());
  EXPECT_EQ(count("SELECT count(*) FROM users"), users);
  EXPECT_EQ(fromAddress(Endpoint::kSignUp, signup, "192.0.2.7"), 200);  // another address
  advance(10000);
  EXPECT_EQ(post(p::kSignUp, signup).code(), 200);
  EXPECT_EQ(post(p::kSignUp, signup).code(), 105);

  // Checks of ids, live or not, and sign-ins share one limit.
  const std::string live = signUpFrom("192.0.2.8");
  const std::string unknown = "98765432109876543210";
  EXPECT_EQ(post(p::kStatusCheck, with({{"usrId", unknown}})).code(), 101);
  EXPECT_EQ(post(p::kStatusCheck, with({{"usrId", live}})).code(), 200);
  EXPECT_EQ(post(p::kSignIn, with({{"usrId", live}})).code(), 200);
  EXPECT_EQ(post(p::kStatusCheck, with({{"usrId", unknown}})).code(), 101);
  EXPECT_EQ(post(p::kStatusCheck, with({{"usrId", live}})).code(), 105);
  EXPECT_EQ(post(p::kSignIn, with({{"usrId", live}})).code(), 105);
  EXPECT_EQ(fromAddress(Endpoint::kStatusCheck, with({{"usrId", live}}), "192.0.2.9"), 200);
  advance(1000);
  EXPECT_EQ(post(p::kStatusCheck, with({{"usrId", live}})).code(), 200);
  // Orders are no check: they go on.
  EXPECT_EQ(uploadOrders(live, {"s_p1p2p3p4p5"}).code(), 200);
}

// Each upload makes a password hash: one account may make a few, one address
// a few more; a request that acts for no one spends nothing of the account's.
TEST_P(Limits, GameStateUploadsArePerAccountAndPerAddress) {
  restart([](ServerOptions& o) {
    o.service.gamedata_account_burst = 2;
    o.service.gamedata_account_per_second = 0.001;
    o.service.gamedata_burst = 4;
    o.service.gamedata_per_second = 0.001;
  });
  const std::string a = signUp(), b = signUp();
  Fields keyless = with({{"usrId", a}, {"device_key", std::string(32, '0')}});
  for (auto& kv : gameState()) keyless.push_back(kv);
  EXPECT_EQ(fromAddress(Endpoint::kUploadGameData, keyless, "192.0.2.20"), 101);
  EXPECT_EQ(fromAddress(Endpoint::kUploadGameData, keyless, "192.0.2.20"), 101);
  auto upload = [&](const std::string& usr, const std::string& address) {
    Fields f = with({{"usrId", usr}});
    for (auto& kv : gameState()) f.push_back(kv);
    return fromAddress(Endpoint::kUploadGameData, f, address);
  };
  EXPECT_EQ(upload(a, "192.0.2.21"), 200);
  EXPECT_EQ(upload(a, "192.0.2.22"), 200);
  EXPECT_EQ(upload(a, "192.0.2.23"), 105);  // the account's third, from anywhere
  EXPECT_EQ(upload(b, "192.0.2.23"), 200);  // another account goes on
  // One address: four uploads of any accounts.
  const std::string c = signUp(), d = signUp();
  EXPECT_EQ(upload(c, "192.0.2.30"), 200);
  EXPECT_EQ(upload(c, "192.0.2.30"), 200);
  EXPECT_EQ(upload(d, "192.0.2.30"), 200);
  EXPECT_EQ(upload(d, "192.0.2.30"), 200);
  const std::string e = signUp();
  EXPECT_EQ(upload(e, "192.0.2.30"), 105);
  EXPECT_EQ(upload(e, "192.0.2.31"), 200);
}

// The game-state limit is the transfer's own: a player who opens the
// achievements and the ranking again and again is never refused, and keeps
// every game-state upload the limit allows.
TEST_P(Limits, ReadingAchievementsAndTheRankingSpendsNoGameStateUpload) {
  restart([](ServerOptions& o) {
    o.service.gamedata_account_burst = 2;
    o.service.gamedata_account_per_second = 0.001;
  });
  const std::string a = signUp();
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(fromAddress(Endpoint::kGetAchievement, with({{"usrId", a}}), "192.0.2.40"), 200) << i;
    EXPECT_EQ(fromAddress(Endpoint::kGetRanking, with({{"usrId", a}}), "192.0.2.40"), 200) << i;
  }
  Fields f = with({{"usrId", a}});
  for (auto& kv : gameState()) f.push_back(kv);
  EXPECT_EQ(fromAddress(Endpoint::kUploadGameData, f, "192.0.2.41"), 200);
  EXPECT_EQ(fromAddress(Endpoint::kUploadGameData, f, "192.0.2.42"), 200);
}

VELK_SERVER_BACKENDS(Limits);

// The hash pool runs a few at once, lets a few more wait and refuses the
// rest at once.
TEST(HashPoolTest, ABoundedQueueRefusesWhenFull) {
  HashPool pool(1, 1);
  std::mutex m;
  std::condition_variable cv;
  bool release = false, started = false;
  std::thread busy([&] {
    pool.run([&] {
      std::unique_lock lock(m);
      started = true;
      cv.notify_all();
      cv.wait(lock, [&] { return release; });
    });
  });
  {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return started; });
  }
  std::atomic<bool> waited_ran{false};
  std::thread waiting([&] { EXPECT_TRUE(pool.run([&] { waited_ran = true; })); });
  while (pool.waiting() == 0) std::this_thread::yield();
  // The only place in the queue is taken: refused at once.
  EXPECT_FALSE(pool.run([] { ADD_FAILURE() << "a refused job ran"; }));
  {
    std::lock_guard lock(m);
    release = true;
  }
  cv.notify_all();
  busy.join();
  waiting.join();
  EXPECT_TRUE(waited_ran);
  EXPECT_TRUE(pool.run([] {}));
}

}  // namespace
}  // namespace velk::server::testing
