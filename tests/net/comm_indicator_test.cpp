// The communicating icon while a request waits for its answer (the server
// holds it), at the title and in a stage, after a round and otherwise.
#include "online/comm_indicator.h"

#include "online/protocol.h"
#include "runtime/looks.h"
#include "tests/net/net_fixture.h"
#include "tests/net/scripted_server.h"

namespace velk::testing {
namespace {

struct Icon : NetFixture {
  void SetUp() override {
    // The address must be set before bootOnline() starts the game's online part.
    serverUrl = scripted.url();
    bootOnline();
    settle();
  }
  // Sends a status check and hands its answer to RecvJson().
  void request() {
    net().RequestUrl(net().MakeGameServerURL(protocol::kStatusCheck), net().commonFields(),
                     [this](const HttpAnswer& a) { net().RecvJson(a); });
  }
  Clip& icon() { return *clip("tsuushin_chu"); }
  ScriptedServer scripted;
};

TEST_F(Icon, ItHasALookForEveryState) {
  LookBook book;
  ASSERT_TRUE(book.loadFile(std::filesystem::path(VELK_ASSET_DIR) / "looks" / "online.json"))
      << (book.errors().empty() ? "" : book.errors()[0]);
  EXPECT_TRUE(book.find("tsuushin_chu"));
  EXPECT_FALSE(icon().mouseEnabled);
}

TEST_F(Icon, NotShownOnTheTitle) {
  // Holding the answer keeps the request open, so "off" here is not just the state after a quick
  // reply.
  scripted.hold();
  request();
  stage->ticks(20);
  EXPECT_EQ(icon().currentLabel(), "off");
  scripted.release();
  settle();
  EXPECT_EQ(icon().currentLabel(), "off");
}

TEST_F(Icon, InAStageItRestsWhileTheRequestWaitsAndGoesOffWithTheAnswer) {
  // What the flag is before the request, the label the icon rests on, and whether it still plays
  // there.
  struct Case {
    bool roundEnd;
    const char* rests;
    bool playing;
  } cases[] = {{false, "on_normal", false}, {true, "on_game_finish", true}};
  enterRound();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rests);
    scripted.hold();
    // Set before request(); by the time the icon has passed kDecide the flag must be cleared
    // again, as checked below.
    root().tsuushin_game_finish = c.roundEnd;
    request();
    EXPECT_EQ(icon().currentLabel(), "on");
    // Up to kDecide both cases share the label "on"; past it they part.
    EXPECT_TRUE(runUntil([&] { return icon().currentFrame() > CommIndicator::kDecide; }, 40));
    EXPECT_EQ(icon().currentLabel(), c.rests);
    EXPECT_EQ(icon().playing(), c.playing);
    EXPECT_FALSE(root().tsuushin_game_finish);
    if (c.roundEnd) {
      // The round-end icon plays on to its last frame and stops there, still without an answer.
      EXPECT_TRUE(runUntil([&] { return !icon().playing(); }, 60));
      EXPECT_EQ(icon().currentFrame(), CommIndicator::kFrames);
    }
    scripted.release();
    settle();
    // Only the answer takes the icon off, from either resting state.
    EXPECT_EQ(icon().currentLabel(), "off");
    EXPECT_FALSE(icon().playing());
  }
  expectClean();
}

}  // namespace
}  // namespace velk::testing
