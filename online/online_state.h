// The connection state of the online services: the maintenance flag and the
// values of the current transfer. Each exchange is independent otherwise.
#pragma once

#include <functional>
#include <string>

namespace velk {

struct OnlineState {
  // A maintenance answer (999) has come since the last successful answer.
  bool Flag_Maintenance = false;
  // The order count a restore was told; -1 until asked (memory only).
  int All_OrderCount = -1;
  std::string Temp_relation_code, Temp_relation_pass;
  // Called when a restore has completed.
  std::function<void()> Function_DownloadData;
};

// What the message dialog shows when no answer could be read.
inline constexpr const char* ErrorMessage_Network =
    "通信に失敗しました。お手数ですが、\n電波のよい環境で再度お試しください。";

}  // namespace velk
