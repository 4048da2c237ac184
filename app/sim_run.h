// The headless simulator: plays the given orders and reports each round.
#pragma once

#include <iosfwd>

#include "app/sim_options.h"

namespace velk::sim {

// Exit codes.
constexpr int kOk = 0, kOutputFailed = 1, kUsage = 2, kStalled = 3;

int run(const Options& opts, std::ostream& out, std::ostream& err);

}  // namespace velk::sim
