// velk-sim: the game headless, at full speed.
#include <iostream>

#include "app/sim_options.h"
#include "app/sim_run.h"

// An error from parse is handled before o.help is looked at, so a bad argument placed before
// --help still ends with kUsage, its message on standard error.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  velk::sim::Options o;
  if (auto e = velk::sim::parse(args, o)) {
    std::cerr << "velk-sim: " << *e << "\n\n" << velk::sim::kUsageText;
    return velk::sim::kUsage;
  }
  if (o.help) {
    std::cout << velk::sim::kUsageText;
    return velk::sim::kOk;
  }
  return velk::sim::run(o, std::cout, std::cerr);
}
