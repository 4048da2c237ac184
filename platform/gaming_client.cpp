#include "platform/gaming_client.h"

namespace velk {

namespace {

struct Translation {
  const char* status;
  const char* event;
  bool error;
};

constexpr Translation kTranslations[] = {
    {ON_SIGN_IN_SUCCESS, "signInComplete", false},
    {ON_SIGN_IN_FAIL, "signInError", true},
    {ON_SIGN_OUT_SUCCESS, "signOutComplete", false},
    {ON_SIGN_OUT_FAIL, "signOutError", true},
    {ON_ACHIEVEMENT_SUCCESS, "achievementsComplete", false},
    {ON_ACHIEVEMENT_FAIL, "achievementsError", true},
    {ON_LEADERBOARD_SUCCESS, "leaderboardComplete", false},
    {ON_LEADERBOARD_FAIL, "leaderboardError", true},
};

}  // namespace

GameServicesClient::GameServicesClient(GameServicesAdapter& adapter) : adapter_(adapter) {
  for (const Translation& t : kTranslations) {
    adapter_.addEventListener(t.status, [this, t](const GooglePlayGameServicesEvent& e) {
      dispatchEvent(GameClinetEvent{t.event, t.error ? e.statusCode : 0});
    });
  }
}

GameServicesClient::~GameServicesClient() {
  for (const Translation& t : kTranslations) adapter_.removeEventListener(t.status);
}

void GameServicesClient::signin() {
  if (adapter_.isSupported()) adapter_.signIn();
}

void GameServicesClient::signout() {
  if (adapter_.isSupported()) adapter_.signOut();
}

}  // namespace velk
