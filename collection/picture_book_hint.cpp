/*
 * Loads hint texts from a JSON file and shows one of them in a window over the whole screen. The
 * frame label is the link between the two: going to a labelled frame looks up the text under that
 * name, and a tap goes back to "stay", which hides the window.
 */
#include "collection/picture_book_hint.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "collection/collection_root.h"
#include "core/ui_parts.h"
#include "runtime/diagnostics.h"
#include "runtime/stage.h"

namespace velk {

namespace {

constexpr const char* kHintLabels[8] = {"p20", "p23", "p30", "p40", "p51", "p52", "p58", "p59"};

}  // namespace

std::map<std::string, std::string> loadHintTexts(const std::filesystem::path& file, Diagnostics* diag) {
  std::map<std::string, std::string> texts;
  auto fail = [&](const std::string& why) {
    if (diag) diag->trace("hint texts " + file.string() + ": " + why);
  };
  std::ifstream in(file);
  if (!in) {
    fail("cannot be read");
    return texts;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  // The last two arguments switch exceptions off and allow comments in the file. Broken input
  // therefore gives a discarded value, tested next, instead of a throw.
  nlohmann::json doc = nlohmann::json::parse(buf.str(), nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) {
    fail("not a JSON object");
    return texts;
  }
  for (auto& [key, value] : doc.items()) {
    if (!value.is_string()) {
      fail("\"" + key + "\" is not a text");
      continue;
    }
    texts[key] = value.get<std::string>();
  }
  // A missing name is only reported; the window still opens for it, with an empty text.
  for (const char* name : kHintLabels)
    if (!texts.count(name)) fail(std::string("no hint for ") + name);
  return texts;
}

const std::map<std::string, std::string>& hintTexts(Diagnostics* diag) {
  // Initialised on the first call only, so a later diag argument has no effect and a file that
  // failed to load is not tried again.
  static const std::map<std::string, std::string> texts =
      loadHintTexts(std::filesystem::path(VELK_ASSET_DIR) / "texts" / "hints.json", diag);
  return texts;
}

HintWindow::HintWindow() : Clip(kFrames) {
  setLook("hint_w");
  label("stay", 2);
  // "p20" lands on frame 3 and "p59" on frame 10, the last one. Another hint needs the array size,
  // this loop's bound and kFrames raised together.
  for (int i = 0; i < 8; ++i) label(kHintLabels[i], 3 + i);
  setHitArea(Rect{0, 0, 480, 800});
  place<PlainText>("hint_txt", 1, kFrames, At{80, 330}, std::string(), 20.0, 0xff3e2723u);
}

void HintWindow::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 2:
      visible = false;
      stopListening();
      break;
    default: {
      const std::string name = std::string(currentLabel());
      const auto& texts = hintTexts(stage() ? &stage()->diagnostics() : nullptr);
      auto it = texts.find(name);
      if (auto* t = dynamic_cast<TextField*>(child("hint_txt"))) {
        t->text = it != texts.end() ? it->second : std::string();
        // Starting at x = 80, a width of 320 leaves the same margin of 80 on the right of the 480
        // wide window.
        t->width = 320;
      }
      visible = true;
      listen([this] {
        collectionRoot(*this).se_F("f_push");
        // The cue of "stay" hides the window and drops this listener.
        gotoAndStop("stay");
      });
      break;
    }
  }
}

}  // namespace velk
