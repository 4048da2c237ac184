// The headless simulator's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velk::sim {

struct Options {
  std::string stage;                 // "normal" or "secret"
  std::vector<std::string> orders;   // from --order or --orders-file, in input order
  uint64_t seed = 1;
  std::string dataDir;               // empty: a fresh temporary folder for the run
  bool json = false;
  std::vector<std::pair<uint64_t, std::string>> pngAt;  // tick, file
  std::string pngAtEnd;
  std::vector<std::pair<uint64_t, std::string>> tapAt;  // tick, clip path
  bool noPlay = false;  // only tick (and tap) to the last asked-for tick: no round
  double screenW = 480, screenH = 800;  // the screen the game believes it has
  std::string lang = "ja";           // the system language the game believes it has
  std::string server;                // --server: the game server to talk to; empty: offline
  bool trace = false;
  unsigned jobs = 0;  // --jobs: orders played at once; 0: one per core
  bool help = false;
};

extern const char* const kUsageText;

// Parses the arguments after the program name; an error text on bad arguments
// or a malformed order.
std::optional<std::string> parse(const std::vector<std::string>& args, Options& out);

// Checks an order such as "p3p1p2p8p4p5p6p7": every slot of the stage exactly
// once (p1..p8 for the normal stage, p1..p5 for the secret one).
std::optional<std::string> checkOrder(const std::string& stage, const std::string& order);

// The slot numbers of a well-formed order, in placement order.
std::vector<int> slotsOf(const std::string& order);

}  // namespace velk::sim
