// The data transfer between devices on one root: the game-state upload of the
// sending device and the restore of the receiving one. The transfer screen
// and the receiving screen find it through their root while it exists.
#pragma once

#include <optional>
#include <string>

#include "online/download_controller.h"
#include "online/game_server.h"
#include "runtime/store.h"

namespace velk {

class OnlineRoot;
class ServerOrderUpload;

class DataTransfer {
 public:
  DataTransfer(GameServer& server, ServerOrderUpload& orders);
  ~DataTransfer();
  DataTransfer(const DataTransfer&) = delete;
  DataTransfer& operator=(const DataTransfer&) = delete;

  // The data transfer of a root; nullptr when it has none.
  static DataTransfer* of(const OnlineRoot& root);

  GameServer& server() { return server_; }
  ServerOrderUpload& orders() { return orders_; }
  DownloadController& download() { return download_; }

  // The game-state upload: false (and nothing sent) without a user id.
  // The in-memory score is copied into "score_i" first.
  bool ReqUploadGameData(GameServer::AnswerHandler handler);
  void StartDownLoad(std::function<void()> completion, std::string code, std::string password) {
    download_.StartDownLoad(std::move(completion), std::move(code), std::move(password));
  }

  // The game-state fields of a store, in upload order.
  static FormFields gameStateFields(const Store& store);

 private:
  GameServer& server_;
  ServerOrderUpload& orders_;
  DownloadController download_;
  const OnlineRoot* root_;
};

}  // namespace velk
