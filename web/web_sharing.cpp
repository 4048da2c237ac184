#include "web/web_sharing.h"

#include <emscripten.h>

namespace velk {

// 1: the share sheet took it; 0: downloaded, with the message on the clipboard.
EM_JS(int, vs_share, (const char* message, const uint8_t* png, int len),
      { return VP.share(UTF8ToString(message), HEAPU8.slice(png, png + len)); });
EM_JS(int, vs_clipboard, (const char* text), { return VP.copyText(UTF8ToString(text)); });

void WebSharing::share(const std::string& message, const std::vector<uint8_t>& png) {
  if (!vs_share(message.c_str(), png.data(), static_cast<int>(png.size())) && notice_) notice_(kSavedNotice);
}

bool WebClipboard::setText(const std::string& text) { return vs_clipboard(text.c_str()) != 0; }

}  // namespace velk
