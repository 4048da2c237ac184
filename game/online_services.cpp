/*
 * Hands the root its server-backed services and withdraws them on destruction. The destructor
 * takes out a service only while the root still holds this object's own, so one installed later
 * stays in place.
 */
#include "game/online_services.h"

#include "game/game_root.h"

namespace velk {

OnlineServices::OnlineServices(GameRoot& root, ServerConfig config, std::unique_ptr<HttpClient> http)
    : server_(root, std::move(config), std::move(http)), signUp_(server_), orders_(server_) {
  root.setSignUp(&signUp_);
  root.orderUpload = &orders_;
  // With a game server, the desktop's game services are the root's.
  root.setGamesAdapter(&games_);
  // Looks the root up at the moment of the call instead of keeping the constructor's reference.
  signUp_.sendPendingAchievements = [this] {
    if (auto* r = dynamic_cast<GameRoot*>(server_.root())) r->GameService_SignUpComplete();
  };
}

OnlineServices::~OnlineServices() {
  if (auto* r = dynamic_cast<GameRoot*>(server_.root())) {
    if (&r->signUp() == &signUp_) r->setSignUp(nullptr);
    if (r->orderUpload == &orders_) r->orderUpload = nullptr;
    if (r->usesGamesAdapter(&games_)) r->setGamesAdapter(nullptr);
  }
}

}  // namespace velk
