// The sign-up against a real game server: a fresh store gets a user id at the
// title, a known player is checked instead, and a store without an id sends
// no upload at all.
#include "tests/net/net_fixture.h"

#include "online/id_display.h"

namespace velk::testing {
namespace {

using SignUp = NetFixture;

TEST_F(SignUp, AFreshStoreGetsAUserIdAtTheTitleAndKeepsItAfterwards) {
  ASSERT_TRUE(server.start());
  bootOnline();
  settle();
  ASSERT_TRUE(usrId());
  const std::string id = *usrId();
  EXPECT_EQ(id.size(), 20u);
  EXPECT_EQ(server.users(), 1);
  EXPECT_EQ(server.count("signup"), 1u);
  EXPECT_FALSE(clip("error_dialog")->visible);

  // The id was flushed: the next run finds it and only checks it.
  bootOnline();
  settle();
  EXPECT_EQ(usrId(), id);
  EXPECT_EQ(server.count("signup"), 1u);
  EXPECT_EQ(server.count("status_check"), 1u);
  EXPECT_EQ(server.users(), 1);
  expectClean();
}

// The sign-up hands the device a key that goes with every request for the
// account. An id stored without one (by an older version of the game) acts
// for no one: the server calls it unknown and the game signs up afresh.
TEST_F(SignUp, TheDeviceKeyGoesWithTheIdAndAnIdWithoutOneIsReplaced) {
  ASSERT_TRUE(server.start());
  bootOnline();
  settle();
  ASSERT_TRUE(usrId());
  const std::string id = *usrId();
  const std::string key = store().getText(kDeviceKeyStoreKey);
  EXPECT_EQ(key.size(), 32u);
  bootOnline();
  settle();
  EXPECT_EQ(server.requests().back().endpoint, "status_check");
  EXPECT_EQ(server.requests().back().code, 200);

  store().save(kDeviceKeyStoreKey, std::string());
  online->signUp().ReqSignUp();
  settle();
  auto sent = server.requests();
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[sent.size() - 2].endpoint, "status_check");
  EXPECT_EQ(sent[sent.size() - 2].code, 101);
  EXPECT_EQ(sent.back().endpoint, "signup");
  ASSERT_TRUE(usrId());
  EXPECT_NE(*usrId(), id);
  EXPECT_EQ(store().getText(kDeviceKeyStoreKey).size(), 32u);
  EXPECT_NE(store().getText(kDeviceKeyStoreKey), key);
  EXPECT_EQ(server.users(), 2);
}

TEST_F(SignUp, ASecondSignUpWhileTheFirstWaitsIsNotSent) {
  ASSERT_TRUE(server.start());
  bootOnline();
  settle();
  // A store that lost its id asks again, once however often the title asks.
  store().save("s_usrId", int64_t{0});
  online->signUp().ReqSignUp();
  online->signUp().ReqSignUp();
  settle();
  EXPECT_EQ(server.count("signup"), 2u);
  EXPECT_EQ(server.users(), 2);
  // With an id again, the title checks it.
  online->signUp().ReqSignUp();
  settle();
  EXPECT_EQ(server.count("status_check"), 1u);
}

TEST_F(SignUp, TheIdDisplayShowsTheFirstNineDigitsInThrees) {
  EXPECT_EQ(idDisplayText("12345678901234567890"), "ID: 123 456 789");
  EXPECT_EQ(idDisplayText("1234"), "ID: 123 4 ");

  ASSERT_TRUE(server.start());
  bootOnline();
  auto& field = static_cast<TextField&>(root().addChild(std::make_unique<TextField>(), "g_id_txt"));
  // The title's sign-up may have had its answer already: ask again (a check
  // then, or nothing while the sign-up still waits).
  online->signUp().ReqSignUp();
  settle();
  ASSERT_TRUE(usrId());
  EXPECT_EQ(field.text, idDisplayText(*usrId()));
  // A failed check leaves the display showing the stored id.
  field.text.clear();
  server.stop();
  online->signUp().ReqSignUp();
  settle();
  EXPECT_EQ(field.text, idDisplayText(*usrId()));
}

// Without a user id nothing is uploaded: the maintenance answer to the
// sign-up shows its message, and the round that follows sends no order.
TEST_F(SignUp, WithoutAUserIdARoundSendsNoUpload) {
  ASSERT_TRUE(server.start());
  server.service().setMaintenance("ただいまメンテナンス中です。");
  bootOnline();
  settle();
  EXPECT_FALSE(usrId());
  EXPECT_EQ(clip("error_dialog")->currentLabel(), "on");
  EXPECT_EQ(root().findAs<TextField>("error_dialog.error_txt")->text, "ただいまメンテナンス中です。");
  send("error_dialog", "stay");

  server.service().setMaintenance(std::nullopt);
  enterRound();
  playRound({3, 1, 2, 8, 4, 5, 6, 7});
  EXPECT_EQ(store().getTextList("s_order"), (TextList{"s_p3p1p2p8p4p5p6p7"}));
  EXPECT_EQ(server.count("upload_order"), 0u);
  EXPECT_FALSE(root().tsuushin_game_finish);
  EXPECT_NE(clip("tsuushin_chu")->currentLabel(), "on_game_finish");
  EXPECT_EQ(clip("error_dialog")->currentLabel(), "stay");
  expectClean();
}

}  // namespace
}  // namespace velk::testing
