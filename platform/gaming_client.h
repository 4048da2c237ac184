// The game-services client: IGamingClient is what the root talks to; the
// GameServicesClient implements it over the platform's game services (an
// adapter) and turns the adapter's status events into client events.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace velk {

// An event of the client: "signInComplete", "signInError",
// "signOutComplete", "signOutError", "achievementsComplete",
// "achievementsError", "leaderboardComplete", "leaderboardError". The error
// events carry the adapter's status code.
struct GameClinetEvent {
  std::string type;
  int errorCode = 0;
};

// A source of named events with one listener per name ("listen" replaces).
template <class Event>
class EventSource {
 public:
  using Listener = std::function<void(const Event&)>;
  void addEventListener(const std::string& type, Listener fn) { listeners_[type] = std::move(fn); }
  void removeEventListener(const std::string& type) { listeners_.erase(type); }
  bool hasEventListener(const std::string& type) const { return listeners_.count(type) > 0; }

 protected:
  void dispatchEvent(const Event& e) {
    auto it = listeners_.find(e.type);
    if (it == listeners_.end()) return;
    Listener fn = it->second;  // the listener may remove itself
    fn(e);
  }

 private:
  std::map<std::string, Listener> listeners_;
};

class IGamingClient : public EventSource<GameClinetEvent> {
 public:
  virtual ~IGamingClient() = default;
  virtual bool authenticated() const = 0;
  virtual void signin() = 0;
  virtual void signout() = 0;
  virtual void showAchievements() = 0;
  virtual void showLeaderboards(const std::string& category) = 0;
  virtual void submitAchievement(const std::string& id, int32_t value) = 0;
  virtual void submitLeaderboard(const std::string& id, double score) = 0;
};

// A status event of the platform's game services, named by its code
// ("ON_SIGN_IN_SUCCESS", …) with the status number.
struct GooglePlayGameServicesEvent {
  std::string type;
  int statusCode = 0;
};

inline constexpr const char* ON_SIGN_IN_SUCCESS = "ON_SIGN_IN_SUCCESS";
inline constexpr const char* ON_SIGN_IN_FAIL = "ON_SIGN_IN_FAIL";
inline constexpr const char* ON_SIGN_OUT_SUCCESS = "ON_SIGN_OUT_SUCCESS";
inline constexpr const char* ON_SIGN_OUT_FAIL = "ON_SIGN_OUT_FAIL";
inline constexpr const char* ON_ACHIEVEMENT_SUCCESS = "ON_ACHIEVEMENT_SUCCESS";
inline constexpr const char* ON_ACHIEVEMENT_FAIL = "ON_ACHIEVEMENT_FAIL";
inline constexpr const char* ON_LEADERBOARD_SUCCESS = "ON_LEADERBOARD_SUCCESS";
inline constexpr const char* ON_LEADERBOARD_FAIL = "ON_LEADERBOARD_FAIL";

// The platform's game services: the phone's, or the desktop's own
// (platform/desktop_game_services.h).
class GameServicesAdapter : public EventSource<GooglePlayGameServicesEvent> {
 public:
  virtual ~GameServicesAdapter() = default;
  virtual bool isSupported() const = 0;
  virtual bool authenticated() const = 0;
  virtual void signIn() = 0;
  virtual void signOut() = 0;
  virtual void reportAchievement(const std::string& id, double percent) = 0;
  virtual void showStandardAchievements() = 0;
  virtual void reportLeaderboard(const std::string& id, double value) = 0;
  virtual void showStandardLeaderboards(const std::string& category) = 0;
  // Whether the player signed in on an earlier run, so that the game signs
  // in again once the user id is confirmed (the phone's services keep
  // their own sign-in).
  virtual bool signInRemembered() const { return false; }
};

class GameServicesClient : public IGamingClient {
 public:
  explicit GameServicesClient(GameServicesAdapter& adapter);
  ~GameServicesClient() override;
  GameServicesClient(const GameServicesClient&) = delete;
  GameServicesClient& operator=(const GameServicesClient&) = delete;

  bool authenticated() const override { return adapter_.authenticated(); }
  void signin() override;
  void signout() override;
  void showAchievements() override { adapter_.showStandardAchievements(); }
  void showLeaderboards(const std::string& category) override { adapter_.showStandardLeaderboards(category); }
  void submitAchievement(const std::string& id, int32_t value) override {
    adapter_.reportAchievement(id, static_cast<double>(value));
  }
  void submitLeaderboard(const std::string& id, double score) override { adapter_.reportLeaderboard(id, score); }

 private:
  GameServicesAdapter& adapter_;
};

}  // namespace velk
