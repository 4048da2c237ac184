// The headless simulator: plays the given orders and reports each round.
#pragma once

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/sim_options.h"

namespace velk {
class LookBook;
}

namespace velk::sim {

// Exit codes.
constexpr int kOk = 0, kOutputFailed = 1, kUsage = 2, kStalled = 3;

// What one order came to.
struct Round {
  nlohmann::json report;  // the order's JSON line
  int status = kOk;
  std::string messages;   // what the run said on the way: errors, the trace
};

// What every order's game of a run shares read-only, loaded once: the looks
// the pictures are drawn with (on the first picture).
class SharedAssets {
 public:
  explicit SharedAssets(std::string assetDir = VELK_ASSET_DIR);
  ~SharedAssets();
  // Safe to call from several threads at once.
  const LookBook& looks();
  // What was wrong with the looks (after looks()).
  const std::vector<std::string>& lookErrors();

 private:
  std::string assetDir_;
  std::once_flag loaded_;
  std::unique_ptr<LookBook> looks_;
};

// Plays orders one after another, each on a fresh stage and game root, so
// that nothing of one order's round reaches the next (unless the options name
// a save folder, which every order then reads and writes in turn).
struct ScratchDir;

class OrderPlayer {
 public:
  OrderPlayer(const Options& o, SharedAssets& assets);
  ~OrderPlayer();
  // `last`: the run's last order, which takes the --png-at-end picture.
  Round play(const std::string& order, bool last);

 private:
  const Options& o_;
  SharedAssets& assets_;
  std::unique_ptr<ScratchDir> scratch_;  // the save folder without --data-dir, emptied after each order
};

// The threads run() plays the options' orders on: --jobs (default one per
// core), never more than there are orders, and one where the orders must
// follow one another (a save folder or a game server they share, pictures
// at ticks that every order would write).
unsigned jobsFor(const Options& o);

// Plays every order (with --no-play and no order: the start alone) and
// writes each report to `out` and its messages to `err`, in input order.
int run(const Options& opts, std::ostream& out, std::ostream& err);

}  // namespace velk::sim
