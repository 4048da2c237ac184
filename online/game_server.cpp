#include "online/game_server.h"

#include <charconv>
#include <chrono>

#include "online/online_root.h"
#include "core/save_store.h"
#include "online/protocol.h"
#include "runtime/stage.h"

namespace velk {

nlohmann::json decodeAnswerList(const HttpAnswer& answer) {
  if (!answer.transportOk || answer.status < 200 || answer.status > 299 || answer.body.size() > kMaxAnswerBytes)
    return nlohmann::json::array();
  nlohmann::json list = nlohmann::json::parse("[" + answer.body + "]", nullptr, false);
  if (list.is_discarded() || !list.is_array() || list.empty() || !list[0].is_object())
    return nlohmann::json::array();
  return list;
}

bool isAcceptableUserId(std::string_view id) {
  if (id.empty() || id.size() > static_cast<size_t>(protocol::kUserIdDigits) || id[0] == '0') return false;
  for (char c : id)
    if (c < '0' || c > '9') return false;
  return true;
}

std::optional<int> resultCodeOf(const nlohmann::json& record) {
  auto it = record.find(protocol::kResultCode);
  if (it == record.end()) return std::nullopt;
  if (it->is_number_integer()) {
    auto v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
  }
  if (it->is_string()) {
    const std::string& s = it->get_ref<const std::string&>();
    int v = 0;
    const char* b = s.data();
    if (!s.empty() && s[0] == '+') ++b;
    auto [end, ec] = std::from_chars(b, s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || b == s.data() + s.size()) return std::nullopt;
    return v;
  }
  return std::nullopt;
}

GameServer::GameServer(OnlineRoot& root, ServerConfig config, std::unique_ptr<HttpClient> http)
    : root_(root.clip().handle()), config_(std::move(config)), http_(http ? std::move(http) : std::make_unique<NoHttpClient>()) {}

GameServer::~GameServer() {
  stopPolling();
  http_->cancelAll();
}

OnlineRoot* GameServer::root() const { return dynamic_cast<OnlineRoot*>(root_.get()); }

FormFields GameServer::commonFields() const {
  FormFields f;
  f.emplace_back(protocol::kApi, ApiName);
  OnlineRoot* r = root();
  f.emplace_back(protocol::kVersion, r ? r->applicationVersion() : std::string());
  return f;
}

std::optional<std::string> GameServer::usrId() const {
  OnlineRoot* r = root();
  if (!r || !r->S_iroiro) return std::nullopt;
  // An id no server of the game gives (stored by an older version) is none.
  std::optional<std::string> id = storedUserId(*r->S_iroiro);
  if (id && !isAcceptableUserId(*id)) return std::nullopt;
  return id;
}

std::optional<std::string> GameServer::deviceKey() const {
  OnlineRoot* r = root();
  if (!r || !r->S_iroiro) return std::nullopt;
  std::string key = r->S_iroiro->getText(kDeviceKeyStoreKey);
  if (key.empty() || key == "0") return std::nullopt;
  return key;
}

void GameServer::addAccountFields(FormFields& fields, const std::string& id) const {
  fields.emplace_back(protocol::kUsrId, id);
  if (auto key = deviceKey()) fields.emplace_back(protocol::kDeviceKey, *key);
}

void GameServer::storeAccount(const std::string& id, const std::string& key, bool flush) {
  OnlineRoot* r = root();
  if (!r || !r->S_iroiro) return;
  if (id.empty())
    r->set_unflushed_F(r->S_iroiro, "s_usrId", int64_t{0});
  else
    r->set_unflushed_F(r->S_iroiro, "s_usrId", id);
  r->set_unflushed_F(r->S_iroiro, kDeviceKeyStoreKey, key);
  if (flush) r->flush_F(r->S_iroiro);
}

void GameServer::RequestUrl(const std::string& url, const FormFields& fields, AnswerHandler handler, bool,
                            bool showIcon) {
  if (showIcon) Show_tsuushin_chu(true);
  http_->post(url, fields, std::move(handler));
  ensurePolling();
}

nlohmann::json GameServer::RecvJson(const HttpAnswer& answer) {
  Show_tsuushin_chu(false);
  return decodeAnswerList(answer);
}

bool GameServer::ResultCodeCheck(const nlohmann::json& list, bool showErrors) {
  if (!list.is_array() || list.empty() || !list[0].is_object()) {
    if (showErrors) showError(ErrorMessage_Network);
    return false;
  }
  const nlohmann::json& record = list[0];
  std::optional<int> code = resultCodeOf(record);
  if (code == protocol::kResultOk || code == protocol::kResultOkLegacy) {
    state_.Flag_Maintenance = false;
    return true;
  }
  if (!state_.Flag_Maintenance || showErrors) {
    auto m = record.find(protocol::kMessage);
    if (m != record.end() && m->is_string() && !m->get_ref<const std::string&>().empty())
      showError(m->get<std::string>());
  }
  if (code == protocol::kResultMaintenance) state_.Flag_Maintenance = true;
  return false;
}

void GameServer::showError(const std::string& text) {
  OnlineRoot* r = root();
  if (!r) return;
  Clip* dialog = r->clip().find("error_dialog");
  if (!dialog) return;
  dialog->gotoAndStop("on");
  if (auto* t = r->clip().findAs<TextField>("error_dialog.error_txt")) t->text = text;
}

void GameServer::Show_tsuushin_chu(bool show) {
  OnlineRoot* r = root();
  if (!r) return;
  Clip* icon = r->clip().find("tsuushin_chu");
  if (!icon) return;
  if (!show)
    icon->gotoAndStop("off");
  else if (r->clip().currentFrame() >= Num_tsuushin_chu_ShowFrame)
    icon->gotoAndPlay("on");
}

void GameServer::ensurePolling() {
  OnlineRoot* r = root();
  if (timer_ || !r || !r->clip().stage()) return;
  timer_ = r->clip().stage()->setTimer(r->clip(), 1, true, [this] { poll(); });
}

void GameServer::stopPolling() {
  OnlineRoot* r = root();
  if (timer_ && r && r->clip().stage()) r->clip().stage()->clearTimer(timer_);
  timer_ = 0;
}

void GameServer::poll() {
  OnlineRoot* r = root();
  Stage* stage = r ? r->clip().stage() : nullptr;
  http_->perform([stage](const std::function<void()>& fn) {
    if (stage)
      stage->external(fn);
    else
      fn();
  });
  if (http_->inFlight() == 0) stopPolling();
}

bool GameServer::waitForAnswers(int maxMs) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  for (;;) {
    poll();
    if (http_->inFlight() == 0) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    http_->wait(static_cast<int>(std::min<int64_t>(left.count(), 100)));
  }
}

}  // namespace velk
