// The sharing extension (a message and a PNG screenshot). The stand-in shares
// nothing; the score panel's sharing replaces it.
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

}  // namespace velk
