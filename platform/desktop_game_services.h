// The desktop's own game services: the achievements and the total-score
// leaderboard are kept by the game server under the player's user id.
// Signing in is by the stored user id (the sign-up gives it); a player who
// signed in once is signed in again after the next successful sign-up. The
// two standard views are screens of the game (platform/games_views.h).
//
// Every exchange goes through the game server's shared sending, quietly: no
// communicating icon, no dialog and no change of the maintenance state (the
// reporting loop runs in the background; the views show their own errors).
// Outcomes arrive as the usual status events on the game's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/http_client.h"
#include "platform/gaming_client.h"

namespace velk {

class GameServer;
class PlatformRoot;

// What the achievements view reads.
struct AchievementsAnswer {
  bool ok = false;
  std::string error;          // why not, for the player (ok = false)
  std::vector<int> unlocked;  // indices the server keeps, ascending
};

// What the leaderboard view reads.
struct RankingAnswer {
  struct Entry {
    int rank = 0;
    int64_t score = 0;
    std::string player;  // the player's tag
    bool mine = false;
  };
  bool ok = false;
  std::string error;
  std::vector<Entry> top;  // best first, at most 50
  int myRank = 0;          // 0: no score on the board yet
  int64_t myScore = 0;
  int players = 0;
};

class DesktopGameServices : public GameServicesAdapter {
 public:
  // The adapter's texts for the player.
  static constexpr const char* kErrorNoUserId =
      "ユーザーIDがまだありません。\n通信できる環境でタイトル画面に\n戻ってから、もう一度お試しください。";
  static constexpr const char* kErrorNotSignedIn = "ログインできていません。\nもう一度お試しください。";
  static constexpr const char* kErrorUnreadable = "サーバーの答えを読み取れませんでした。\nしばらくしてから、もう一度お試しください。";
  // The store key that remembers a sign-in for later runs.
  static constexpr const char* kSignedInKey = "desktop_games_signin";

  explicit DesktopGameServices(GameServer& server);
  ~DesktopGameServices() override;
  DesktopGameServices(const DesktopGameServices&) = delete;
  DesktopGameServices& operator=(const DesktopGameServices&) = delete;

  bool isSupported() const override { return true; }
  // Signed in with the user id stored now (a new id needs a new sign-in).
  bool authenticated() const override;
  bool signInRemembered() const override;
  // "signin" with the stored id. Without one, ON_SIGN_IN_FAIL (101) at the
  // next tick. One sign-in goes out at a time.
  void signIn() override;
  // Forgets the sign-in, here and for later runs.
  void signOut() override;
  // "unlock_achievement" with the achievement's index.
  void reportAchievement(const std::string& id, double percent) override;
  void showStandardAchievements() override;
  // "submit_score". One submission at a time: scores that come meanwhile are
  // sent as one, the best of them, once the answer is in.
  void reportLeaderboard(const std::string& id, double value) override;
  void showStandardLeaderboards(const std::string& category) override;

  // For the views: the player's unlocked achievements and the board.
  void queryAchievements(std::function<void(const AchievementsAnswer&)> done);
  void queryRanking(std::function<void(const RankingAnswer&)> done);

  // Status events still to be raised at the next tick (tests).
  size_t deferredEvents() const { return deferred_.size(); }

 private:
  using Handler = std::function<void(const nlohmann::json* record, int code)>;
  // Posts to an endpoint with the common fields, the stored id and `extra`;
  // the handler gets the answer's record (nullptr when none could be read)
  // and its result code (0 when none).
  bool send(std::string_view endpoint, FormFields extra, Handler handler);
  // A status event at the next tick (never from inside the call that
  // causes it).
  void raiseLater(const char* code, int status);
  void raise(const char* code, int status);
  std::string errorText(const nlohmann::json* record) const;
  void sendScore(int64_t score);
  PlatformRoot* root() const;

  GameServer& server_;
  std::optional<std::string> signedInAs_;
  bool signingIn_ = false;
  bool submitting_ = false;
  std::optional<int64_t> queuedScore_;
  std::vector<std::pair<const char*, int>> deferred_;
  int deferTimer_ = 0;
  // Answers that come after the adapter is gone find this empty.
  std::shared_ptr<DesktopGameServices*> self_;
};

}  // namespace velk
