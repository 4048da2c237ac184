// The order upload after a finished round, against a real game server.
#include "tests/net/net_fixture.h"

namespace velk::testing {
namespace {

const std::vector<int> kOrderA{3, 1, 2, 8, 4, 5, 6, 7};
const std::vector<int> kOrderB{1, 2, 3, 4, 5, 6, 7, 8};
constexpr const char* kKeyA = "s_p3p1p2p8p4p5p6p7";
constexpr const char* kKeyB = "s_p1p2p3p4p5p6p7p8";

struct OrderUploadTest : NetFixture {
  // A signed-up player in the normal stage.
  void signedUpInRound() {
    ASSERT_TRUE(server.start());
    bootOnline();
    settle();
    ASSERT_TRUE(usrId());
    enterRound();
  }
  // The queue as the next run finds it on disk.
  TextList queueOnDisk() {
    online.reset();
    stage.reset();
    auto s = Store::open(dataDir, "iroiro");
    return s ? s->getTextList("s_order") : TextList{"(no store)"};
  }
};

TEST_F(OrderUploadTest, AFinishedRoundUploadsItsNewOrderAndEmptiesTheQueue) {
  signedUpInRound();
  const std::string id = *usrId();
  playRound(kOrderA);
  EXPECT_EQ(server.ordersOf(id), (std::vector<std::string>{kKeyA}));
  ASSERT_EQ(server.requests().back().endpoint, "upload_order");
  EXPECT_EQ(server.requests().back().code, 200);
  EXPECT_TRUE(store().getTextList("s_order").empty());
  EXPECT_EQ(store().getInt(kKeyA), 1);  // still found
  expectClean();
  EXPECT_TRUE(queueOnDisk().empty());
}

TEST_F(OrderUploadTest, OrdersOfRoundsWithTheServerDownGoUpTogetherInOneRequest) {
  signedUpInRound();
  const std::string id = *usrId();
  server.stop();
  playRound(kOrderA);
  retryRound();
  playRound(kOrderB);
  EXPECT_EQ(store().getTextList("s_order"), (TextList{kKeyA, kKeyB}));
  EXPECT_EQ(clip("error_dialog")->currentLabel(), "stay");  // the round-end upload is silent

  ASSERT_TRUE(server.start());  // the same port and storage
  retryRound();
  playRound(kOrderA);  // a repeated order: nothing new, the queue still goes up
  EXPECT_EQ(server.count("upload_order"), 1u);
  EXPECT_EQ(server.ordersOf(id), (std::vector<std::string>{kKeyB, kKeyA}));
  EXPECT_TRUE(store().getTextList("s_order").empty());
  expectClean();
  EXPECT_TRUE(queueOnDisk().empty());
}

// An order found while an upload waits for its answer stays queued for the
// next upload.
TEST_F(OrderUploadTest, AnOrderQueuedWhileTheUploadWaitsStaysForTheNext) {
  signedUpInRound();
  const std::string id = *usrId();
  store().save("s_order", TextList{kKeyA});
  ASSERT_TRUE(online->orders().ReqUploadOrder([this](const HttpAnswer& a, const TextList& sent) {
    online->orders().ResUploadOrder(a, sent);
  }));
  store().save("s_order", TextList{kKeyA, kKeyB});
  settle();
  EXPECT_EQ(store().getTextList("s_order"), (TextList{kKeyB}));
  EXPECT_EQ(server.ordersOf(id), (std::vector<std::string>{kKeyA}));
}

TEST_F(OrderUploadTest, NothingIsSentWithAnEmptyQueueOrWithoutAnId) {
  signedUpInRound();
  struct Case {
    const char* what;
    StoreValue queue;
    bool withId;
  } cases[] = {{"queue 0 (never set)", int64_t{0}, true},
               {"empty queue", TextList{}, true},
               {"no user id", TextList{kKeyA}, false}};
  const std::string id = *usrId();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store().save("s_order", c.queue);
    store().save("s_usrId", c.withId ? StoreValue(id) : StoreValue(int64_t{0}));
    root().tsuushin_game_finish = true;
    EXPECT_FALSE(online->orders().ReqUploadOrder(nullptr));
    EXPECT_FALSE(root().tsuushin_game_finish);
    EXPECT_EQ(net().http().inFlight(), 0u);
  }
  settle();
  EXPECT_EQ(server.count("upload_order"), 0u);
}

}  // namespace
}  // namespace velk::testing
