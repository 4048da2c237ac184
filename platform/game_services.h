// Achievements and the leaderboard. GameServices is what the rest of the
// game calls; the root's own implementation (PlatformState) keeps earned
// achievements pending in the save store and reports them through the
// game-services client.
#pragma once

#include <array>
#include <string>

namespace velk {

// The achievements in their fixed order: the order is each one's bit in the
// pending set. Each holds the id configured for it in the game services.
inline constexpr const char* achievement_normal_mode_clear = "achievement_normal_mode_clear";
inline constexpr const char* achievement_sigma_mode_clear = "achievement_sigma_mode_clear";
inline constexpr const char* achievement_gacha_10 = "achievement_gacha_10";
inline constexpr const char* achievement_gacha_20 = "achievement_gacha_20";
inline constexpr const char* achievement_gacha_30 = "achievement_gacha_30";
inline constexpr const char* achievement_gacha_40 = "achievement_gacha_40";
inline constexpr const char* achievement_gacha_50 = "achievement_gacha_50";
inline constexpr const char* achievement_gacha_60 = "achievement_gacha_60";
inline constexpr const char* achievement_gacha_70 = "achievement_gacha_70";
inline constexpr const char* achievement_gacha_80 = "achievement_gacha_80";
inline constexpr const char* achievement_gacha_90 = "achievement_gacha_90";
inline constexpr const char* achievement_gacha_100 = "achievement_gacha_100";
inline constexpr const char* achievement_go_to_tamsu = "achievement_go_to_tamsu";
inline constexpr const char* achievement_go_to_pelinor = "achievement_go_to_pelinor";
inline constexpr const char* achievement_go_to_quorvith = "achievement_go_to_quorvith";

inline constexpr std::array<const char*, 15> achievementArr = {
    achievement_normal_mode_clear, achievement_sigma_mode_clear, achievement_gacha_10,
    achievement_gacha_20,          achievement_gacha_30,         achievement_gacha_40,
    achievement_gacha_50,          achievement_gacha_60,         achievement_gacha_70,
    achievement_gacha_80,          achievement_gacha_90,         achievement_gacha_100,
    achievement_go_to_tamsu,       achievement_go_to_pelinor,    achievement_go_to_quorvith,
};

// The total-score leaderboard.
inline constexpr const char* leaderboard_total_score = "leaderboard_total_score";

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
