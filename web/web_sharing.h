// Sharing in the browser: the system's share sheet (the Web Share API) with
// the screenshot and the message where the browser offers one; elsewhere the
// picture is downloaded, the message put on the clipboard, and a notice says
// so. The page answers at once; the share itself finishes in the browser.
#pragma once

#include <functional>
#include <string>

#include "platform/sharing.h"

namespace velk {

class WebSharing : public Sharing {
 public:
  using Notice = std::function<void(const std::string& text)>;
  explicit WebSharing(Notice notice) : notice_(std::move(notice)) {}

  void share(const std::string& message, const std::vector<uint8_t>& png) override;

  static constexpr const char* kSavedNotice = "画像を保存しました（メッセージはクリップボードにあります）";

 private:
  Notice notice_;
};

// The page's clipboard (navigator.clipboard); false where it has none.
class WebClipboard : public Clipboard {
 public:
  bool setText(const std::string& text) override;
};

}  // namespace velk
