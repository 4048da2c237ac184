// What one address, or one account, may ask of the server in a while:
// sign-ups, id checks and game-state uploads are limited, and the limit of
// one address leaves the others alone.
#include "platform/games_protocol.h"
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

VELK_SERVER_BACKENDS(Limits);

}  // namespace
}  // namespace velk::server::testing
