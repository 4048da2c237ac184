// The sign-up: with no user id stored, "signup" asks the server for one and
// the answer's `usrId` is stored; with one stored, "status_check" tells the
// server that this player is back. Sent at every entry of the title and on
// the first touch after the app was in the background.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "online/http_client.h"
#include "online/sign_up.h"

namespace velk {

class GameServer;

// The device key an answer carries; empty when it has none the game takes.
std::string deviceKeyOf(const nlohmann::json& record);

class ServerSignUp : public SignUpService {
 public:
  explicit ServerSignUp(GameServer& server) : server_(server) {}

  // ReqSignUp with ResSignUp as its answer handler. A sign-up that is still
  // waiting for its answer is not sent a second time.
  void ReqSignUp() override;
  // Verdict without dialogs; on success a new id is stored, the pending
  // achievements are sent and the id display is refreshed; on failure only
  // the id display is refreshed.
  void ResSignUp(const HttpAnswer& answer);
  // The answer to "status_check" for `checked`: an unknown user (101) means
  // the server lost the id: it is forgotten and a fresh sign-up goes out
  // instead of the verdict (once; its own answer is final). Otherwise as
  // ResSignUp.
  void ResStatusCheck(const HttpAnswer& answer, const std::string& checked);

  // Reports the pending achievements (GameService_SignUpComplete, which
  // the online services set).
  std::function<void()> sendPendingAchievements;

 private:
  GameServer& server_;
  bool signingUp_ = false;
};

}  // namespace velk
