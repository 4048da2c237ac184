// The exchange with the game server that every request shares: the address,
// the common form fields, the sending (RequestUrl), the reading of the answer
// (RecvJson), the verdict with its dialogs (ResultCodeCheck) and the
// communicating icon. Requests are moved on by a timer on the root's stage,
// and each answer reaches its handler as an external event of that stage.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "online/http_client.h"
#include "online/online_state.h"
#include "online/server_config.h"
#include "runtime/clip.h"

namespace velk {

class OnlineRoot;

// The save-store key of the device key.
inline constexpr const char* kDeviceKeyStoreKey = "s_deviceKey";

// The list an answer decodes to: "[" + text + "]" as JSON; empty when there
// was no answer or it is not JSON. An answer whose first element is not a
// record also counts as empty, and so does any answer with an HTTP status
// other than 2xx, whatever its body says (a proxy's error page or a redirect
// is no word of the game server), and one over kMaxAnswerBytes.
nlohmann::json decodeAnswerList(const HttpAnswer& answer);

// A user id as the game takes it from the server: decimal digits, the first
// not 0, at most as many as the server gives.
bool isAcceptableUserId(std::string_view id);

// A result code read as an integer: a whole number, or a text of decimal
// digits (with an optional sign). Nothing for anything else.
std::optional<int> resultCodeOf(const nlohmann::json& record);

class GameServer {
 public:
  using AnswerHandler = std::function<void(const HttpAnswer&)>;

  // Requests go through `http` (the front end's client); without one, every
  // request fails as if there were no network.
  GameServer(OnlineRoot& root, ServerConfig config, std::unique_ptr<HttpClient> http);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  static constexpr std::string_view ApiName = "rizerir";
  static constexpr int Num_tsuushin_chu_ShowFrame = 4;

  const ServerConfig& config() const { return config_; }
  std::string MakeGameServerURL(std::string_view endpoint) const { return config_.MakeGameServerURL(endpoint); }

  // Sends the fields as a form-encoded POST; the handler receives the answer
  // or the transport failure. `errorFlag` has no effect of its own.
  void RequestUrl(const std::string& url, const FormFields& fields, AnswerHandler handler, bool errorFlag = false,
                  bool showIcon = true);
  // Hides the icon and decodes the answer (see decodeAnswerList).
  nlohmann::json RecvJson(const HttpAnswer& answer);
  // The verdict on an answer; with `showErrors` the failures show in the
  // message dialog `error_dialog`.
  bool ResultCodeCheck(const nlohmann::json& list, bool showErrors);
  // The communicating icon `tsuushin_chu` to "on" (from the root's fourth
  // frame on) or "off".
  void Show_tsuushin_chu(bool show);

  // `api` and `version`.
  FormFields commonFields() const;
  // The stored user id; nothing when there is none.
  std::optional<std::string> usrId() const;
  // The stored device key, which acts for the account beside its id;
  // nothing when there is none.
  std::optional<std::string> deviceKey() const;
  // `usrId` = `id` and, when one is stored, `device_key`: what every request
  // that acts for the account carries.
  void addAccountFields(FormFields& fields, const std::string& id) const;
  // Stores (or, with empty texts, forgets) the account's id and key.
  void storeAccount(const std::string& id, const std::string& key, bool flush = true);

  OnlineState& state() { return state_; }
  HttpClient& http() { return *http_; }
  OnlineRoot* root() const;

  // Moves the requests on and hands over those that ended (the timer does
  // this once per tick).
  void poll();
  // Polls, waiting for the network between polls, until no request is left
  // or `maxMs` have gone by; false when some are left. For tests and the
  // end of a run.
  bool waitForAnswers(int maxMs);

 private:
  void showError(const std::string& text);
  void ensurePolling();
  void stopPolling();

  ClipHandle root_;
  ServerConfig config_;
  std::unique_ptr<HttpClient> http_;
  OnlineState state_;
  int timer_ = 0;
};

}  // namespace velk
