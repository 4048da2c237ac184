/*
 * Signs a player up or checks a stored id, and brings both answers to one verdict. The id in the
 * store picks the request, so clearing it before ReqSignUp is called again is what turns a failed
 * status check into a sign-up.
 */
#include "online/server_sign_up.h"

#include <algorithm>
#include <cctype>

#include "online/online_root.h"
#include "core/save_store.h"
#include "online/game_server.h"
#include "online/id_display.h"
#include "online/protocol.h"
#include "runtime/stage.h"

namespace velk {

std::string deviceKeyOf(const nlohmann::json& record) {
  auto it = record.find(protocol::kDeviceKey);
  if (it == record.end() || !it->is_string()) return {};
  const std::string& key = it->get_ref<const std::string&>();
  // A key is a short word of letters and digits; anything else is none.
  if (key.empty() || key.size() > 128 ||
      !std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c); }))
    return {};
  return key;
}

void ServerSignUp::ReqSignUp() {
  OnlineRoot* r = server_.root();
  if (!r) return;
  FormFields f = server_.commonFields();
  if (auto id = server_.usrId()) {
    server_.addAccountFields(f, *id);
    server_.RequestUrl(server_.MakeGameServerURL(protocol::kStatusCheck), f,
                       [this, checked = *id](const HttpAnswer& a) { ResStatusCheck(a, checked); });
    return;
  }
  // The guard covers sign-ups alone. Status checks may overlap, which is why each answer comes
  // with the id it was sent for.
  if (signingUp_) return;
  signingUp_ = true;
  f.emplace_back(protocol::kLang, r->lang_i);
  server_.RequestUrl(server_.MakeGameServerURL(protocol::kSignUp), f, [this](const HttpAnswer& a) {
    // Cleared before the verdict and whatever it is, so a failed sign-up does not block the next
    // one.
    signingUp_ = false;
    ResSignUp(a);
  });
}

void ServerSignUp::ResStatusCheck(const HttpAnswer& answer, const std::string& checked) {
  OnlineRoot* r = server_.root();
  // Reads the code with the plain decoder, because ResSignUp passes the same answer to RecvJson
  // itself.
  nlohmann::json list = decodeAnswerList(answer);
  bool unknown = r && !list.empty() && resultCodeOf(list[0]) == protocol::kResultUnknownUser;
  if (!unknown) {
    ResSignUp(answer);
    return;
  }
  server_.RecvJson(answer);  // the icon goes off as for any answer
  // Only the id that was checked is forgotten: a newer one (an earlier
  // check's fresh sign-up) stays.
  if (server_.usrId() == checked) {
    if (r->clip().stage()) r->clip().stage()->diagnostics().trace("sign-up: the server does not know the stored user id; signing up afresh");
    server_.storeAccount("", "");
    SetUsrId_Title(*r);
  }
  if (!server_.usrId()) ReqSignUp();
}

void ServerSignUp::ResSignUp(const HttpAnswer& answer) {
  nlohmann::json list = server_.RecvJson(answer);
  OnlineRoot* r = server_.root();
  if (!r) return;
  if (!server_.ResultCodeCheck(list, false)) {
    SetUsrId_Title(*r);
    return;
  }
  // Answers to status checks arrive here too; with an id in the store, neither the id nor the
  // device key is replaced.
  if (!server_.usrId()) {
    const nlohmann::json& record = list[0];
    auto it = record.find(protocol::kUsrId);
    if (it != record.end() && it->is_string() && isAcceptableUserId(it->get<std::string>())) {
      server_.storeAccount(it->get<std::string>(), deviceKeyOf(record));
    } else if (r->clip().stage()) {
      r->clip().stage()->diagnostics().trace("sign-up: the server's answer carries no user id the game takes; none stored");
    }
  }
  if (sendPendingAchievements) sendPendingAchievements();
  SetUsrId_Title(*r);
}

}  // namespace velk
