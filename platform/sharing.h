// The sharing service: takes a message and a PNG screenshot and returns at
// once; its result is never awaited. The game's own default shares nothing;
// the desktop writes the pair to a shares folder (desktop_sharing.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velk {

class Sharing {
 public:
  virtual ~Sharing() = default;
  virtual void share(const std::string& message, const std::vector<uint8_t>& png) = 0;
};

class NoSharing : public Sharing {
 public:
  void share(const std::string&, const std::vector<uint8_t>&) override {}
};

// The system clipboard (the front end's).
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // False when the text could not be placed.
  virtual bool setText(const std::string& text) = 0;
};

}  // namespace velk
