// The order upload: the orders found since the last successful upload (the
// queue "s_order") go to "upload_order" in one request, after every finished
// round and from the transfer screen.
#pragma once

#include <functional>

#include "online/http_client.h"
#include "online/order_upload.h"
#include "runtime/store.h"

namespace velk {

class GameServer;

class ServerOrderUpload : public OrderUpload {
 public:
  // An answer handler; `sent` is the list of orders the request carried.
  using Handler = std::function<void(const HttpAnswer& answer, const TextList& sent)>;

  explicit ServerOrderUpload(GameServer& server) : server_(server) {}

  // After a round: with ResUploadOrder.
  void ReqUploadOrder() override;
  // Sends the queue with the given handler; false (and nothing sent, and
  // `tsuushin_game_finish` cleared) without a user id or with an empty queue.
  bool ReqUploadOrder(Handler handler);
  // Verdict without dialogs; on success the sent orders leave the queue.
  void ResUploadOrder(const HttpAnswer& answer, const TextList& sent);
  // Takes the sent orders out of "s_order" and flushes the store. Orders
  // queued while the request was under way stay for the next upload.
  void emptyQueue(const TextList& sent);

 private:
  GameServer& server_;
};

}  // namespace velk
