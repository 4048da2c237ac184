// The device key: the user id names an account, only its key acts for it.
#include <set>

#include "platform/games_protocol.h"
#include "tests/server/fixture.h"

namespace velk::server::testing {
namespace {

namespace p = velk::protocol;

class DeviceKey : public ServerTest {};

TEST_P(DeviceKey, ASignUpGivesAKeyOfItsOwnAndTheServerKeepsOnlyItsHash) {
  std::set<std::string> keys;
  for (int i = 0; i < 20; ++i) {
    const std::string usr = signUp();
    const std::string key = keyOf(usr);
    ASSERT_EQ(key.size(), 32u) << key;  // 128 bits
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
    EXPECT_TRUE(keys.insert(key).second);
  }
  const std::string stored = dump();
  for (const auto& key : keys) EXPECT_EQ(stored.find(key), std::string::npos) << "a key is stored as it is";
}

// The receiving device that takes over an account gets a key of its own; the
// keys before it act no more.
TEST_P(DeviceKey, ARestoreWithoutAnIdGivesTheReceivingDeviceItsOwnKey) {
  const std::string usr = signUp();
  const std::string old_key = keyOf(usr);
  ASSERT_EQ(uploadOrders(usr, {"s_p1p2p3p4p5"}).code(), 200);
  ASSERT_EQ(post(p::kSubmitScore, with({{"usrId", usr}, {"score", "700"}})).code(), 200);
  Reply up = uploadGameData(usr);
  ASSERT_EQ(up.code(), 200);
  const Fields done = with({{"usrId", "0"}, {"relation_code", up.json.value("relation_code", "")},
                            {"relation_pass", up.json.value("relation_pass", "")}, {"lang", "ja"}});
  Reply r = postAsIs(p::kDlComplete, done);
  ASSERT_EQ(r.code(), 200);
  EXPECT_EQ(r.json.value("usrId", ""), usr);
  const std::string new_key = r.json.value("device_key", "");
  ASSERT_EQ(new_key.size(), 32u);
  EXPECT_NE(new_key, old_key);
  auto status = [&](const std::string& key) {
    return postAsIs(p::kStatusCheck, with({{"usrId", usr}, {"device_key", key}})).code();
  };
  EXPECT_EQ(status(new_key), 200);
  EXPECT_EQ(status(old_key), 101);
  EXPECT_EQ(count("SELECT count(*) FROM player_orders WHERE usr_id = ?1", {usr}), 1);
  EXPECT_EQ(count("SELECT score FROM player_scores WHERE usr_id = ?1", {usr}), 700);

  // Its answer lost, the device asks again and gets another key; the one
  // before it acts no more.
  Reply again = postAsIs(p::kDlComplete, done);
  ASSERT_EQ(again.code(), 200);
  const std::string third = again.json.value("device_key", "");
  EXPECT_NE(third, new_key);
  EXPECT_EQ(status(third), 200);
  EXPECT_EQ(status(new_key), 101);
  // A day later the used code gives nothing more.
  advance(kDayMs);
  EXPECT_EQ(postAsIs(p::kDlComplete, done).code(), 103);
  EXPECT_EQ(status(third), 200);
}

// Accounts from before the device keys have none: nothing acts for them, and
// the game, told that the id is unknown, signs up afresh.
TEST_P(DeviceKey, AnAccountFromBeforeTheKeysActsForNoOne) {
  const std::string usr = signUp();
  ASSERT_EQ(uploadOrders(usr, {"s_p1p2p3p4p5"}).code(), 200);
  db_->run([&](Tx& tx) { tx.exec("UPDATE users SET key_hash = NULL WHERE usr_id = ?1", {usr}); });
  for (const Fields& f : {with({{"usrId", usr}}), with({{"usrId", usr}, {"device_key", keyOf(usr)}})}) {
    EXPECT_EQ(postAsIs(p::kStatusCheck, f).code(), 101);
    EXPECT_EQ(postAsIs(p::kSignIn, f).code(), 101);
  }
  Fields up = with({{"usrId", usr}});
  for (auto& kv : gameState()) up.push_back(kv);
  EXPECT_EQ(postAsIs(p::kUploadGameData, up).code(), 101);
  EXPECT_EQ(count("SELECT count(*) FROM transfers"), 0);
}

VELK_SERVER_BACKENDS(DeviceKey);

}  // namespace
}  // namespace velk::server::testing
