/*
 * Connects sign-up and order upload, sharing one game server, to the root for this object's
 * lifetime.
 */
#include "online/online_services.h"

#include "core/game_root.h"

namespace velk {

OnlineServices::OnlineServices(GameRoot& root, ServerConfig config)
    : server_(root, std::move(config)), signUp_(server_), orders_(server_) {
  root.setSignUp(&signUp_);
  root.orderUpload = &orders_;
}

OnlineServices::~OnlineServices() {
  if (GameRoot* r = server_.root()) {
    // A service set by someone else since then stays.
    if (&r->signUp() == &signUp_) r->setSignUp(nullptr);
    if (r->orderUpload == &orders_) r->orderUpload = nullptr;
  }
}

}  // namespace velk
