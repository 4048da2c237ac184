#include "online/server_sign_up.h"

#include <algorithm>
#include <cctype>

#include "core/game_root.h"
#include "core/save_store.h"
#include "online/game_server.h"
#include "online/id_display.h"
#include "online/protocol.h"
#include "runtime/stage.h"

namespace velk {

namespace {

bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

void ServerSignUp::ReqSignUp() {
  GameRoot* r = server_.root();
  if (!r) return;
  FormFields f = server_.commonFields();
  if (auto id = server_.usrId()) {
    f.emplace_back(protocol::kUsrId, *id);
    server_.RequestUrl(server_.MakeGameServerURL(protocol::kStatusCheck), f,
                       [this](const HttpAnswer& a) { ResSignUp(a); });
    return;
  }
  if (signingUp_) return;
  signingUp_ = true;
  f.emplace_back(protocol::kLang, r->lang_i);
  server_.RequestUrl(server_.MakeGameServerURL(protocol::kSignUp), f, [this](const HttpAnswer& a) {
    signingUp_ = false;
    ResSignUp(a);
  });
}

void ServerSignUp::ResSignUp(const HttpAnswer& answer) {
  nlohmann::json list = server_.RecvJson(answer);
  GameRoot* r = server_.root();
  if (!r) return;
  if (!server_.ResultCodeCheck(list, false)) {
    SetUsrId_Title(*r);
    return;
  }
  if (!server_.usrId()) {
    const nlohmann::json& record = list[0];
    auto it = record.find(protocol::kUsrId);
    if (it != record.end() && it->is_string() && allDigits(it->get<std::string>())) {
      r->save_F(r->S_iroiro, "s_usrId", it->get<std::string>());
    } else if (r->stage()) {
      r->stage()->diagnostics().trace("sign-up: the server's answer carries no user id made of digits; none stored");
    }
  }
  if (sendPendingAchievements) sendPendingAchievements();
  SetUsrId_Title(*r);
}

}  // namespace velk
