// The hint window of the picture book: one state per side-path picture,
// showing what to make happen in which world to see its scene.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "runtime/clip.h"

namespace velk {

class Diagnostics;

// The hint texts by picture name, read from a JSON object file
// (assets/texts/hints.json: {"p20": "...", ...}). Problems are traced and
// leave the texts that did load.
std::map<std::string, std::string> loadHintTexts(const std::filesystem::path& file, Diagnostics* diag);
// The game's hint texts (loaded once).
const std::map<std::string, std::string>& hintTexts(Diagnostics* diag);

// Frames: 1 first cue; 2 "stay" (closed); 3..10 "p20", "p23", "p30", "p40",
// "p51", "p52", "p58", "p59". A tap anywhere on the open window closes it.
class HintWindow : public Clip {
 public:
  static constexpr int kFrames = 10;
  HintWindow();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
