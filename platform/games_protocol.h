// What the desktop game services and the game server say to each other:
// achievements and the total-score leaderboard, kept under the player's user
// id. Same rules as every other exchange: one form-encoded POST under the
// base path, `api` and `version` in every request, one JSON object with
// `result_code` and `message` in answer.
#pragma once

#include <cstdint>
#include <string_view>

namespace velk::protocol {

// Endpoints (appended to the base path). Each takes `usrId`.
inline constexpr std::string_view kSignIn = "signin";                        // the id is known: 200, else 101
inline constexpr std::string_view kUnlockAchievement = "unlock_achievement";  // + kAchievement; idempotent
inline constexpr std::string_view kGetAchievement = "get_achievement";        // answers kAchievement (a list)
inline constexpr std::string_view kSubmitScore = "submit_score";              // + kScore; the best is kept
inline constexpr std::string_view kGetRanking = "get_ranking";                // the top of the board and the player

// Fields. `achievement`: in a report the index (decimal, 0 … 14); in the
// answer of get_achievement the unlocked indices, ascending.
inline constexpr std::string_view kAchievement = "achievement";
// `score`: in a submission the total score (decimal); in the answer of
// submit_score the best score kept for the player; in a ranking entry its score.
inline constexpr std::string_view kScore = "score";
// The answer of get_ranking: `ranking`, a list of entries {rank, score,
// player, mine} best first (players with the same score share a rank);
// `my_rank` (0 while the player has no score on the board), `my_score`, and
// `players`, how many are on the board. `player` is the player's tag, drawn at
// random for the account: nothing of the user id can be read from it.
inline constexpr std::string_view kRanking = "ranking";
inline constexpr std::string_view kRank = "rank";
inline constexpr std::string_view kPlayer = "player";
inline constexpr std::string_view kMine = "mine";
inline constexpr std::string_view kMyRank = "my_rank";
inline constexpr std::string_view kMyScore = "my_score";
inline constexpr std::string_view kPlayers = "players";

inline constexpr int kAchievementCount = 15;
inline constexpr int kRankingSize = 50;
// The total score is an unsigned 32-bit number in the save data.
inline constexpr uint64_t kMaxTotalScore = 4294967295ull;

}  // namespace velk::protocol
