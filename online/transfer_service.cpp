/*
 * Turns a store into form fields for the game-state upload and keeps the table that leads from a
 * root to its DataTransfer. The constructor enters the object under its root and the destructor
 * takes it out, so a screen that knows just its root can reach the server, the order upload and
 * the download.
 */
#include "online/transfer_service.h"

#include <map>

#include "online/online_root.h"
#include "online/protocol.h"
#include "online/server_order_upload.h"

namespace velk {

namespace {

namespace p = protocol;

std::map<const OnlineRoot*, DataTransfer*>& registry() {
  static std::map<const OnlineRoot*, DataTransfer*> r;
  return r;
}

// Whole doubles lose their decimals: 3.0 gives "3", while 2.5 gives "2.500000". A value of another
// kind, such as a list, gives "0".
std::string textOf(const StoreValue& v) {
  if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* d = std::get_if<double>(&v)) {
    if (*d == static_cast<double>(static_cast<int64_t>(*d))) return std::to_string(static_cast<int64_t>(*d));
    return std::to_string(*d);
  }
  return "0";
}

}  // namespace

DataTransfer::DataTransfer(GameServer& server, ServerOrderUpload& orders)
    : server_(server), orders_(orders), download_(server), root_(server.root()) {
  if (root_) registry()[root_] = this;
}

DataTransfer::~DataTransfer() {
  auto it = registry().find(root_);
  // A later DataTransfer on the same root takes over the entry, and the older one must then leave
  // it alone.
  if (it != registry().end() && it->second == this) registry().erase(it);
}

DataTransfer* DataTransfer::of(const OnlineRoot& root) {
  auto it = registry().find(&root);
  return it == registry().end() ? nullptr : it->second;
}

FormFields DataTransfer::gameStateFields(const Store& store) {
  FormFields f;
  for (const auto& k : p::kGameStateKeys) {
    const std::string key(k.key);
    std::optional<StoreValue> v = store.get(key);
    // A list becomes one field per element, indexed from 0. A missing or empty list adds no field,
    // whereas a missing single value is sent as "0".
    if (k.kind == p::StateKind::kNumberList || k.kind == p::StateKind::kPictureList) {
      if (!v) continue;
      auto field = [&](size_t i) {
        return key + std::string(p::kListIndexOpen) + std::to_string(i) + std::string(p::kListIndexClose);
      };
      if (auto* ints = std::get_if<IntList>(&*v))
        for (size_t i = 0; i < ints->size(); ++i) f.emplace_back(field(i), std::to_string((*ints)[i]));
      else if (auto* texts = std::get_if<TextList>(&*v))
        for (size_t i = 0; i < texts->size(); ++i) f.emplace_back(field(i), (*texts)[i]);
      continue;
    }
    f.emplace_back(key, v ? textOf(*v) : std::string("0"));
  }
  return f;
}

bool DataTransfer::ReqUploadGameData(GameServer::AnswerHandler handler) {
  OnlineRoot* r = server_.root();
  std::optional<std::string> id = server_.usrId();
  if (!r || !r->S_iroiro || !id) return false;
  // Must come before gameStateFields, which reads the store.
  r->set_unflushed_F(r->S_iroiro, "score_i", static_cast<int64_t>(r->local_score));
  FormFields f = server_.commonFields();
  server_.addAccountFields(f, *id);
  FormFields state = gameStateFields(*r->S_iroiro);
  f.insert(f.end(), state.begin(), state.end());
  server_.RequestUrl(server_.MakeGameServerURL(p::kUploadGameData), f, std::move(handler));
  return true;
}

}  // namespace velk
