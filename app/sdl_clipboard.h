// The system clipboard through SDL, for the desktop's sharing.
#pragma once

#include <SDL.h>

#include "platform/sharing.h"

namespace velk {

class SdlClipboard : public Clipboard {
 public:
  bool setText(const std::string& text) override { return SDL_SetClipboardText(text.c_str()) == 0; }
};

}  // namespace velk
