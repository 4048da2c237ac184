/*
 * Sends the queued orders as one form request and takes out of the store what the server accepted.
 * The list that was really sent travels with the answer handler, so the cleanup works from that
 * list and not from the queue as it stands when the answer comes.
 */
#include "online/server_order_upload.h"

#include <algorithm>
#include <set>

#include "online/online_root.h"
#include "online/game_server.h"
#include "online/protocol.h"

namespace velk {

void ServerOrderUpload::ReqUploadOrder() {
  ReqUploadOrder([this](const HttpAnswer& a, const TextList& sent) { ResUploadOrder(a, sent); });
}

bool ServerOrderUpload::ReqUploadOrder(Handler handler) {
  OnlineRoot* r = server_.root();
  if (!r) return false;
  std::optional<std::string> id = server_.usrId();
  TextList queue = r->S_iroiro ? r->S_iroiro->getTextList("s_order") : TextList{};
  if (!id || queue.empty()) {
    r->tsuushin_game_finish = false;
    return false;
  }
  FormFields f = server_.commonFields();
  server_.addAccountFields(f, *id);
  f.emplace_back(protocol::kLang, r->lang_i);
  TextList sent;
  std::set<std::string> seen;
  for (const auto& order : queue) {
    // A repeated order is sent once: a queue of a, b, a gives two fields and a `sent` list of a,
    // b.
    if (!seen.insert(order).second) continue;
    sent.push_back(order);
    f.emplace_back(std::string(protocol::kOrderFieldOpen) + order + std::string(protocol::kOrderFieldClose), order);
  }
  server_.RequestUrl(server_.MakeGameServerURL(protocol::kUploadOrder), f,
                     [handler = std::move(handler), sent](const HttpAnswer& a) {
                       if (handler) handler(a, sent);
                     });
  return true;
}

void ServerOrderUpload::ResUploadOrder(const HttpAnswer& answer, const TextList& sent) {
  nlohmann::json list = server_.RecvJson(answer);
  if (!server_.ResultCodeCheck(list, false)) return;
  emptyQueue(sent);
}

void ServerOrderUpload::emptyQueue(const TextList& sent) {
  OnlineRoot* r = server_.root();
  if (!r || !r->S_iroiro) return;
  TextList queue = r->S_iroiro->getTextList("s_order");
  // Removes each copy of a sent order, so the duplicates skipped while sending leave too: queue a,
  // b, a, c with a, b sent keeps c.
  std::erase_if(queue, [&](const std::string& o) { return std::find(sent.begin(), sent.end(), o) != sent.end(); });
  r->set_unflushed_F(r->S_iroiro, "s_order", queue);
  r->flush_F(r->S_iroiro);
}

}  // namespace velk
