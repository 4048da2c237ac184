// The game's online services on one root: the shared exchange with the game
// server, the sign-up and the order upload, and the desktop game services
// over the same server, put in place of the root's stand-ins when made and
// taken out again when destroyed.
#pragma once

#include <memory>

#include "online/game_server.h"
#include "online/server_config.h"
#include "online/server_order_upload.h"
#include "online/server_sign_up.h"
#include "online/transfer_service.h"
#include "platform/desktop_game_services.h"

namespace velk {

class GameRoot;

class OnlineServices {
 public:
  // `http` is the front end's HTTP client.
  OnlineServices(GameRoot& root, ServerConfig config, std::unique_ptr<HttpClient> http);
  ~OnlineServices();
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  GameServer& server() { return server_; }
  ServerSignUp& signUp() { return signUp_; }
  ServerOrderUpload& orders() { return orders_; }
  DataTransfer& transfer() { return transfer_; }
  DesktopGameServices& games() { return games_; }

 private:
  GameServer server_;
  ServerSignUp signUp_;
  ServerOrderUpload orders_;
  DataTransfer transfer_{server_, orders_};
  DesktopGameServices games_{server_};
};

}  // namespace velk
