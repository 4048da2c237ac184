#include "online/download_controller.h"

#include <set>

#include "online/online_root.h"
#include "online/game_server.h"
#include "online/server_sign_up.h"

namespace velk {

namespace {

namespace p = protocol;

// A whole number from a JSON number or a text of decimal digits.
std::optional<int64_t> wholeNumber(const nlohmann::json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (d != static_cast<double>(static_cast<int64_t>(d))) return std::nullopt;
    return static_cast<int64_t>(d);
  }
  if (v.is_string()) {
    nlohmann::json n = nlohmann::json::parse(v.get<std::string>(), nullptr, false);
    if (n.is_number_integer()) return n.get<int64_t>();
  }
  return std::nullopt;
}

std::optional<bool> truth(const nlohmann::json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_string()) {
    if (v == "true") return true;
    if (v == "false" || v == "0") return false;
  }
  if (auto n = wholeNumber(v); n && (*n == 0 || *n == 1)) return *n == 1;
  return std::nullopt;
}

std::optional<StoreValue> storeValueOf(p::StateKind kind, const nlohmann::json& v) {
  switch (kind) {
    case p::StateKind::kNumber:
      if (auto n = wholeNumber(v)) return StoreValue{*n};
      return std::nullopt;
    case p::StateKind::kBoolean:
      if (auto b = truth(v)) return StoreValue{*b};
      return std::nullopt;
    case p::StateKind::kText:
      if (v.is_string()) return StoreValue{v.get<std::string>()};
      // A date never set travels as 0.
      if (auto n = wholeNumber(v); n && *n == 0) return StoreValue{std::string("0")};
      return std::nullopt;
    case p::StateKind::kNumberList: {
      if (!v.is_array()) return std::nullopt;
      IntList out;
      for (const auto& e : v) {
        auto n = wholeNumber(e);
        if (!n) return std::nullopt;
        out.push_back(*n);
      }
      return StoreValue{std::move(out)};
    }
    case p::StateKind::kPictureList: {
      if (!v.is_array()) return std::nullopt;
      TextList out;
      for (const auto& e : v) {
        if (!e.is_string()) return std::nullopt;
        out.push_back(e.get<std::string>());
      }
      return StoreValue{std::move(out)};
    }
  }
  return std::nullopt;
}

}  // namespace

bool DownloadController::isOrderKey(const std::string& key) {
  if (key.size() < 2 || key.compare(0, 2, "s_") != 0) return false;
  std::set<char> seen;
  size_t i = 2;
  while (i < key.size()) {
    if (i + 1 >= key.size() || key[i] != 'p' || key[i + 1] < '1' || key[i + 1] > '8') return false;
    if (!seen.insert(key[i + 1]).second) return false;
    i += 2;
  }
  char top = seen.empty() ? '0' : *seen.rbegin();
  return (seen.size() == 8 && top == '8') || (seen.size() == 5 && top == '5');
}

bool DownloadController::gameStateReadable(const nlohmann::json& record) {
  for (const auto& k : p::kGameStateKeys) {
    auto it = record.find(k.key);
    if (it != record.end() && !storeValueOf(k.kind, *it)) return false;
  }
  return true;
}

int DownloadController::status() const {
  OnlineRoot* r = server_.root();
  return r && r->S_iroiro ? static_cast<int>(r->S_iroiro->getInt("download_status")) : 0;
}

int DownloadController::ordersReceived() const {
  OnlineRoot* r = server_.root();
  return r && r->S_iroiro ? static_cast<int>(r->S_iroiro->getInt("download_order_page")) : 0;
}

FormFields DownloadController::secretFields() const {
  FormFields f = server_.commonFields();
  const OnlineState& s = server_.state();
  f.emplace_back(p::kRelationCode, s.Temp_relation_code);
  f.emplace_back(p::kRelationPass, s.Temp_relation_pass);
  return f;
}

void DownloadController::stopped() {
  running_ = false;
  if (onStopped) onStopped();
}

void DownloadController::StartDownLoad(std::function<void()> completion, std::string code, std::string password) {
  // One restore at a time: a second start would run every step twice.
  if (running_) return;
  OnlineState& s = server_.state();
  s.Temp_relation_code = std::move(code);
  s.Temp_relation_pass = std::move(password);
  s.Function_DownloadData = std::move(completion);
  Run();
}

void DownloadController::Run() {
  OnlineRoot* r = server_.root();
  if (!r || !r->S_iroiro) return;
  running_ = true;
  FormFields f = secretFields();
  switch (status()) {
    case DownloadSaveData_GameData:
      if (server_.state().All_OrderCount < 0) {
        server_.RequestUrl(server_.MakeGameServerURL(p::kGetOrderCount), f,
                           [this](const HttpAnswer& a) { ResGetOrderCount(a); });
      } else {
        int start = ordersReceived();
        f.emplace_back(p::kOrderStart, std::to_string(start));
        f.emplace_back(p::kOrderEnd, std::to_string(start + Num_DLOrderCount));
        f.emplace_back(p::kLang, r->lang_i);
        server_.RequestUrl(server_.MakeGameServerURL(p::kDownloadOrder), f,
                           [this](const HttpAnswer& a) { ResDownloadOrder(a); });
      }
      break;
    case DownloadSaveData_Complete: {
      // The orders move to this device's user id. A device that has none
      // yet (its sign-up never got through) sends 0 and takes over the
      // transferred account, whose id the answer carries.
      std::optional<std::string> id = server_.usrId();
      const OnlineState& s = server_.state();
      FormFields c = server_.commonFields();
      if (id)
        server_.addAccountFields(c, *id);
      else
        c.emplace_back(p::kUsrId, "0");
      c.emplace_back(p::kRelationCode, s.Temp_relation_code);
      c.emplace_back(p::kRelationPass, s.Temp_relation_pass);
      c.emplace_back(p::kLang, r->lang_i);
      server_.RequestUrl(server_.MakeGameServerURL(p::kDlComplete), c,
                         [this](const HttpAnswer& a) { ResDlComplete(a); });
      break;
    }
    default:
      f.emplace_back(p::kLang, r->lang_i);
      server_.RequestUrl(server_.MakeGameServerURL(p::kDownloadGameData), f,
                         [this](const HttpAnswer& a) { ResDownloadGameData(a); });
      break;
  }
}

void DownloadController::ResDownloadGameData(const HttpAnswer& answer) {
  nlohmann::json list = server_.RecvJson(answer);
  OnlineRoot* r = server_.root();
  // An answer whose game state cannot be read stores nothing.
  if (list.is_array() && !list.empty() && list[0].is_object() && !gameStateReadable(list[0]))
    list = nlohmann::json::array();
  if (!server_.ResultCodeCheck(list, true) || !r || !r->S_iroiro) return stopped();
  const nlohmann::json& rec = list[0];
  // The state replaces this device's data: everything but this device's user
  // id (the orders move to it) and its sound settings goes, in the same flush
  // that stores the state.
  Store& store = *r->S_iroiro;
  for (const std::string& key : store.keys())
    if (key != "s_usrId" && key != kDeviceKeyStoreKey && key != "se_on" && key != "bgm_on") store.remove(key);
  for (const auto& k : p::kGameStateKeys) {
    auto it = rec.find(k.key);
    if (it == rec.end()) continue;
    r->set_unflushed_F(r->S_iroiro, k.key, *storeValueOf(k.kind, *it));
  }
  r->set_unflushed_F(r->S_iroiro, "download_status", int64_t{DownloadSaveData_GameData});
  r->set_unflushed_F(r->S_iroiro, "download_order_page", int64_t{0});
  r->flush_F(r->S_iroiro);
  // Keys the state does not carry (the picture book's pages, the order
  // queue) take their defaults again.
  r->shoki_all_F();
  r->load_copies_F();
  server_.state().All_OrderCount = -1;
  if (onProgress) onProgress();
  Run();
}

void DownloadController::ResGetOrderCount(const HttpAnswer& answer) {
  nlohmann::json list = server_.RecvJson(answer);
  OnlineRoot* r = server_.root();
  std::optional<int64_t> count;
  if (list.is_array() && !list.empty() && list[0].is_object()) {
    auto it = list[0].find(p::kOrderCount);
    if (it != list[0].end()) count = wholeNumber(*it);
    if (!count || *count < 0) list = nlohmann::json::array();
  }
  if (!server_.ResultCodeCheck(list, true) || !r || !r->S_iroiro) return stopped();
  server_.state().All_OrderCount = static_cast<int>(*count);
  if (*count == 0 || ordersReceived() >= *count) {
    r->set_unflushed_F(r->S_iroiro, "download_status", int64_t{DownloadSaveData_Complete});
    r->flush_F(r->S_iroiro);
  }
  if (onProgress) onProgress();
  Run();
}

void DownloadController::ResDownloadOrder(const HttpAnswer& answer) {
  nlohmann::json list = server_.RecvJson(answer);
  OnlineRoot* r = server_.root();
  std::optional<int64_t> n;
  if (list.is_array() && !list.empty() && list[0].is_object()) {
    auto c = list[0].find(p::kOrderCount);
    auto o = list[0].find(p::kOrder);
    if (c != list[0].end()) n = wholeNumber(*c);
    bool ok = n && *n >= 0 && *n <= Num_DLOrderCount && o != list[0].end() && o->is_array() &&
              static_cast<int64_t>(o->size()) >= *n;
    if (!ok) list = nlohmann::json::array();
  }
  if (!server_.ResultCodeCheck(list, true) || !r || !r->S_iroiro) return stopped();
  const nlohmann::json& orders = list[0][p::kOrder];
  for (int64_t i = 0; i < *n; ++i) {
    const auto& o = orders[static_cast<size_t>(i)];
    // Only order keys: a downloaded text never names another key of the store.
    if (o.is_string() && isOrderKey(o.get<std::string>())) r->set_unflushed_F(r->S_iroiro, o.get<std::string>(), int64_t{1});
  }
  // The next page starts right after the orders received.
  int64_t page = ordersReceived() + *n;
  r->set_unflushed_F(r->S_iroiro, "download_order_page", page);
  if (*n == 0 || page >= server_.state().All_OrderCount)
    r->set_unflushed_F(r->S_iroiro, "download_status", int64_t{DownloadSaveData_Complete});
  r->flush_F(r->S_iroiro);
  if (onProgress) onProgress();
  Run();
}

void DownloadController::ResDlComplete(const HttpAnswer& answer) {
  nlohmann::json list = server_.RecvJson(answer);
  OnlineRoot* r = server_.root();
  if (!server_.ResultCodeCheck(list, true) || !r || !r->S_iroiro) return stopped();
  if (!server_.usrId()) {
    auto it = list[0].find(p::kUsrId);
    if (it != list[0].end() && it->is_string() && isAcceptableUserId(it->get<std::string>()))
      server_.storeAccount(it->get<std::string>(), deviceKeyOf(list[0]), false);
  }
  r->set_unflushed_F(r->S_iroiro, "download_status", int64_t{DownloadSaveData_None});
  r->set_unflushed_F(r->S_iroiro, "download_order_page", int64_t{0});
  r->flush_F(r->S_iroiro);
  server_.state().All_OrderCount = -1;
  running_ = false;
  if (onProgress) onProgress();
  if (auto done = server_.state().Function_DownloadData) done();
}

}  // namespace velk
