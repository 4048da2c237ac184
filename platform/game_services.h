// Achievements and the leaderboard through the game services. The stand-in
// reports nothing; the game-services client replaces it.
#pragma once

#include <string>

namespace velk {

inline constexpr const char* achievement_normal_mode_clear = "achievement_normal_mode_clear";
inline constexpr const char* achievement_sigma_mode_clear = "achievement_sigma_mode_clear";

class GameServices {
 public:
  virtual ~GameServices() = default;
  // GameService_UnlockAchievement: earned; reported when possible.
  virtual void unlockAchievement(const std::string& id) = 0;
  virtual void showAchievements() = 0;
  virtual void showLeaderboard() = 0;
  // GameService_SendLeaderboardScore: the stored total score (the round end).
  virtual void sendLeaderboardScore(long long score) {}
};

class NoGameServices : public GameServices {
 public:
  void unlockAchievement(const std::string&) override {}
  void showAchievements() override {}
  void showLeaderboard() override {}
};

}  // namespace velk
