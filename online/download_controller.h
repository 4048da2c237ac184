// The restore of a transfer on the receiving device: the game state with the
// transfer code and password, then the player's orders page by page, then
// the report that the transfer is complete. Its progress is kept in the save
// store ("download_status", "download_order_page"), so a restore that
// stopped resumes where it stopped.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "online/http_client.h"
#include "online/protocol.h"

namespace velk {

class GameServer;

class DownloadController {
 public:
  // The restore states ("download_status").
  static constexpr int DownloadSaveData_None = 0;      // next: the game state
  static constexpr int DownloadSaveData_GameData = 1;  // next: order count and pages
  static constexpr int DownloadSaveData_Complete = 2;  // next: the completion report
  static constexpr int Num_DLOrderCount = protocol::kOrderPageSize;

  explicit DownloadController(GameServer& server) : server_(server) {}

  // Starts or resumes a restore; `completion` runs once it has completed.
  // Nothing while a restore is under way.
  void StartDownLoad(std::function<void()> completion, std::string code, std::string password);
  // Sends the request that belongs to the stored restore state.
  void Run();

  void ResDownloadGameData(const HttpAnswer& answer);
  void ResGetOrderCount(const HttpAnswer& answer);
  void ResDownloadOrder(const HttpAnswer& answer);
  void ResDlComplete(const HttpAnswer& answer);

  // Runs when a failed verdict (its dialog already shown) stopped the
  // restore where it was.
  std::function<void()> onStopped;
  // Runs after every step that moved the restore on.
  std::function<void()> onProgress;

  // A request of the restore is under way.
  bool running() const { return running_; }
  // Orders stored so far by this restore (from the stored page).
  int ordersReceived() const;

  // Whether a text is an order key: "s_" and eight distinct p1 … p8, or five
  // distinct p1 … p5.
  static bool isOrderKey(const std::string& key);
  // Checks a downloaded game state: every key present has its kind's form.
  static bool gameStateReadable(const nlohmann::json& record);

 private:
  int status() const;
  void stopped();
  FormFields secretFields() const;

  GameServer& server_;
  bool running_ = false;
};

}  // namespace velk
