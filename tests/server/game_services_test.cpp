// The desktop game services on the server: sign-in by user id, achievements
// kept once per player, the best total score per player and the board.
#include <set>

#include "platform/games_protocol.h"
#include "tests/server/fixture.h"

namespace velk::server::testing {
namespace {

namespace p = velk::protocol;

class GameServices : public ServerTest {
 protected:
  Reply unlock(const std::string& usr, int index) {
    return post(p::kUnlockAchievement, with({{"usrId", usr}, {"achievement", std::to_string(index)}}));
  }
  std::vector<int> unlocked(const std::string& usr) {
    Reply r = post(p::kGetAchievement, with({{"usrId", usr}}));
    EXPECT_EQ(r.code(), 200);
    std::vector<int> out;
    for (const auto& v : r.json.value("achievement", nlohmann::json::array())) out.push_back(v.get<int>());
    return out;
  }
  Reply submit(const std::string& usr, uint64_t score) {
    return post(p::kSubmitScore, with({{"usrId", usr}, {"score", std::to_string(score)}}));
  }
  Reply ranking(const std::string& usr) { return post(p::kGetRanking, with({{"usrId", usr}})); }
};

TEST_P(GameServices, SignInKnowsIssuedIdsOnly) {
  const std::string usr = signUp();
  Reply in = post(p::kSignIn, with({{"usrId", usr}}));
  EXPECT_EQ(in.code(), 200);
  EXPECT_EQ(in.json.value("usrId", ""), usr);
  Reply unknown = post(p::kSignIn, with({{"usrId", "98765432109876543210"}}));
  EXPECT_EQ(unknown.code(), p::kResultUnknownUser);
  EXPECT_FALSE(unknown.json.value("message", "").empty());
}

TEST_P(GameServices, AnAchievementIsKeptOnceWithItsFirstUnlocking) {
  const std::string a = signUp(), b = signUp();
  for (int index : {5, 0, 14}) ASSERT_EQ(unlock(a, index).code(), 200) << index;
  const int64_t first = count("SELECT unlocked_at FROM player_achievements WHERE usr_id = ?1 AND idx = 5", {a});
  advance(60000);
  // Reported again, as after an answer that was lost: still one, still the first time.
  EXPECT_EQ(unlock(a, 5).code(), 200);
  EXPECT_EQ(unlocked(a), (std::vector<int>{0, 5, 14}));
  EXPECT_EQ(count("SELECT count(*) FROM player_achievements WHERE usr_id = ?1", {a}), 3);
  EXPECT_EQ(count("SELECT unlocked_at FROM player_achievements WHERE usr_id = ?1 AND idx = 5", {a}), first);
  // Each player has their own.
  EXPECT_EQ(unlocked(b), std::vector<int>{});
  ASSERT_EQ(unlock(b, 5).code(), 200);
  EXPECT_EQ(unlocked(b), std::vector<int>{5});
}

TEST_P(GameServices, TheBestScoreIsKeptAndPlayersWithTheSameScoreShareARank) {
  const std::string a = signUp(), b = signUp(), c = signUp(), nobody = signUp();
  ASSERT_EQ(submit(a, 100).code(), 200);
  advance(1000);
  ASSERT_EQ(submit(b, 300).code(), 200);
  advance(1000);
  ASSERT_EQ(submit(c, 300).code(), 200);
  // A lower score changes nothing; the answer says what is kept.
  Reply lower = submit(a, 50);
  EXPECT_EQ(lower.code(), 200);
  EXPECT_EQ(lower.json.value("score", -1), 100);
  // The highest score the save data can hold is taken.
  EXPECT_EQ(submit(nobody, p::kMaxTotalScore).json.value("score", int64_t{-1}), int64_t{4294967295});
  ASSERT_EQ(post(p::kSubmitScore, with({{"usrId", nobody}, {"score", "0"}})).code(), 200);
  db_->run([&](Tx& tx) { tx.exec("DELETE FROM player_scores WHERE usr_id = ?1", {nobody}); });

  Reply r = ranking(a);
  ASSERT_EQ(r.code(), 200);
  struct Row {
    int rank;
    int64_t score;
    bool mine;
  };
  std::vector<Row> rows;
  std::set<std::string> tags;
  for (const auto& e : r.json.at("ranking")) {
    rows.push_back({e.at("rank").get<int>(), e.at("score").get<int64_t>(), e.at("mine").get<bool>()});
    const std::string tag = e.at("player").get<std::string>();
    EXPECT_EQ(tag.size(), 6u) << tag;
    for (const std::string& id : {a, b, c}) EXPECT_EQ(id.find(tag), std::string::npos) << "the tag is no part of an id";
    tags.insert(tag);
  }
  ASSERT_EQ(rows.size(), 3u);
  // b reached 300 before c: listed first, same rank.
  EXPECT_EQ(rows[0].rank, 1);
  EXPECT_EQ(rows[0].score, 300);
  EXPECT_EQ(rows[1].rank, 1);
  EXPECT_EQ(rows[1].score, 300);
  EXPECT_EQ(rows[2].rank, 3);
  EXPECT_EQ(rows[2].score, 100);
  EXPECT_TRUE(rows[2].mine);
  EXPECT_FALSE(rows[0].mine || rows[1].mine);
  EXPECT_EQ(tags.size(), 3u);
  EXPECT_EQ(r.json.value("my_rank", -1), 3);
  EXPECT_EQ(r.json.value("my_score", -1), 100);
  EXPECT_EQ(r.json.value("players", -1), 3);
  // The same player always has the same tag.
  EXPECT_EQ(ranking(b).json.at("ranking")[0].at("player"), r.json.at("ranking")[0].at("player"));
  EXPECT_TRUE(ranking(b).json.at("ranking")[0].at("mine").get<bool>());

  // A player without a score has no rank yet.
  Reply none = ranking(nobody);
  EXPECT_EQ(none.json.value("my_rank", -1), 0);
  EXPECT_EQ(none.json.value("my_score", -1), 0);
}

TEST_P(GameServices, TheBoardShowsTheTopFiftyAndEveryonesOwnRank) {
  std::vector<std::string> ids;
  for (int score = 1; score <= 60; ++score) {
    ids.push_back(signUp());
    ASSERT_EQ(submit(ids.back(), static_cast<uint64_t>(score) * 10).code(), 200);
  }
  Reply low = ranking(ids[4]);  // score 50, beaten by 55 players
  ASSERT_EQ(low.code(), 200);
  const auto& board = low.json.at("ranking");
  ASSERT_EQ(board.size(), 50u);
  EXPECT_EQ(board.front().at("score"), 600);
  EXPECT_EQ(board.back().at("score"), 110);
  EXPECT_EQ(board.back().at("rank"), 50);
  for (const auto& e : board) EXPECT_FALSE(e.at("mine").get<bool>());
  EXPECT_EQ(low.json.value("my_rank", -1), 56);
  EXPECT_EQ(low.json.value("players", -1), 60);
  Reply top = ranking(ids.back());
  EXPECT_EQ(top.json.value("my_rank", -1), 1);
  EXPECT_TRUE(top.json.at("ranking")[0].at("mine").get<bool>());
}

// A tag is drawn for each account, so nothing of it leads back to the id:
// equal ids in another database get other tags, and an account made before
// the tags gets one when the database is opened.
TEST_P(GameServices, EachAccountHasARandomTagOfItsOwn) {
  const std::string usr = signUp();
  ASSERT_EQ(submit(usr, 10).code(), 200);
  auto tagOnBoard = [&] { return ranking(usr).json.at("ranking")[0].at("player").get<std::string>(); };
  const std::string first = tagOnBoard();
  EXPECT_EQ(first.size(), 6u);
  // Another account with the very same id (as in another database) gets
  // another tag: it is not made from the id.
  std::set<std::string> seen{first};
  for (int i = 0; i < 5; ++i) {
    db_->run([&](Tx& tx) { tx.exec("UPDATE users SET tag = NULL WHERE usr_id = ?1", {usr}); });
    std::string error;
    auto reopened = openDatabase(target_, &error);
    ASSERT_TRUE(reopened) << error;
    reopened.reset();
    const std::string drawn = tagOnBoard();
    EXPECT_EQ(drawn.size(), 6u);
    seen.insert(drawn);
    EXPECT_EQ(tagOnBoard(), drawn);  // and it stays
  }
  EXPECT_GE(seen.size(), 5u);
}

// A completed data transfer moves the old account's achievements and best
// score to the new user id along with its orders.
TEST_P(GameServices, ACompletedTransferMovesAchievementsAndTheBestScore) {
  struct Case {
    uint64_t oldScore, newScore, kept;
  } cases[] = {{500, 700, 700}, {900, 700, 900}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oldScore);
    const std::string old_usr = signUp(), new_usr = signUp();
    ASSERT_EQ(unlock(old_usr, 2).code(), 200);
    ASSERT_EQ(unlock(old_usr, 3).code(), 200);
    ASSERT_EQ(unlock(new_usr, 3).code(), 200);
    ASSERT_EQ(submit(old_usr, c.oldScore).code(), 200);
    ASSERT_EQ(submit(new_usr, c.newScore).code(), 200);
    Reply up = uploadGameData(old_usr);
    ASSERT_EQ(up.code(), 200);
    Reply done = post(p::kDlComplete, with({{"usrId", new_usr},
                                            {"relation_code", up.json.value("relation_code", "")},
                                            {"relation_pass", up.json.value("relation_pass", "")},
                                            {"lang", "ja"}}));
    ASSERT_EQ(done.code(), 200);
    EXPECT_EQ(unlocked(new_usr), (std::vector<int>{2, 3}));
    EXPECT_EQ(unlocked(old_usr), std::vector<int>{});
    Reply r = ranking(new_usr);
    EXPECT_EQ(r.json.value("my_score", int64_t{-1}), static_cast<int64_t>(c.kept));
    EXPECT_EQ(count("SELECT count(*) FROM player_scores WHERE usr_id = ?1", {old_usr}), 0);
    db_->run([&](Tx& tx) { tx.exec("DELETE FROM player_scores"); });
  }
}

VELK_SERVER_BACKENDS(GameServices);

}  // namespace
}  // namespace velk::server::testing
