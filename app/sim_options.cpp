/*
 * Turns the words of the command line into an Options and checks that every order it holds can be
 * played on the chosen stage. Arguments are read left to right and the first problem ends the
 * parse with a message, leaving Options partly filled. Orders are checked only after the last
 * argument, because the stage that sets their length may come after them. A checked order can then
 * be split into slot numbers without further tests.
 */
#include "app/sim_options.h"

#include <charconv>
#include <fstream>

#include "online/server_config.h"

namespace velk::sim {

// Also printed by run when there is neither an order nor --no-play. Nothing ties it to the
// branches of parse, so a new option has to be added in both places.
const char* const kUsageText =
    "usage: velk-sim STAGE (--order ORDER | --orders-file FILE) [options]\n"
    "       velk-sim STAGE --no-play [options]\n"
    "\n"
    "Plays rounds of VELK RPG headless, tapping the panels in the given order,\n"
    "and prints what each round ended with, one JSON object per line, in the\n"
    "order of the input. Every order is played on a fresh game.\n"
    "\n"
    "  STAGE                 normal (8 panels) or secret (5 panels)\n"
    "  --order ORDER         the slots in placement order, e.g. p3p1p2p8p4p5p6p7\n"
    "  --orders-file FILE    one order per line (blank lines and # comments skipped)\n"
    "  --seed N              seed of the game's random source (default 1)\n"
    "  --jobs N              orders played at once, each on its own thread\n"
    "                        (default: one per core; --data-dir, --server and\n"
    "                        --png-at play the orders one after another)\n"
    "  --data-dir DIR        save store folder (default: a fresh temporary one)\n"
    "  --json                JSON lines only (no human summary on stderr)\n"
    "  --screen WxH          the screen size the game sees (default 480x800)\n"
    "  --lang LANG           the system language the game sees (default ja; en, fr, …)\n"
    "  --png-at TICK:FILE    write the rendered stage at that tick (repeatable)\n"
    "  --png-at-end FILE     write the rendered stage when the run ends\n"
    "  --tap-at TICK:PATH    tap the clip at PATH (e.g. footer.sonota.sonota_btn)\n"
    "                        before that tick (repeatable); PATH back: the back key\n"
    "  --no-play             play no round: start, tap and picture only (no order\n"
    "                        needed)\n"
    "  --server URL          sign up and upload the orders to this game server,\n"
    "                        e.g. http://127.0.0.1:8080 (default: offline)\n"
    "  --trace               print the debug trace to stderr\n"
    "  --help                this text\n"
    "\n"
    "exit status: 0 success, 1 a picture could not be written,\n"
    "             2 bad arguments or a malformed order,\n"
    "             3 a stalled round, a turn handed on twice or another content fault\n";

namespace {

// Accepts decimal digits only: a sign, a space, a trailing character or a number too big for 64
// bits gives false. The end pointer test is what refuses "12x", where from_chars itself succeeds
// after "12".
bool toU64(const std::string& s, uint64_t& v) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// Stripping \r as well lets a file with Windows line ends pass. A line of nothing but blanks gives
// an empty string.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

}  // namespace

// Reads the second character of each pair without checking it, so the order must have passed
// checkOrder: "p3p1p2" gives 3, 1, 2.
std::vector<int> slotsOf(const std::string& order) {
  std::vector<int> out;
  for (size_t i = 0; i + 1 < order.size(); i += 2) out.push_back(order[i + 1] - '0');
  return out;
}

// Returns nothing for a good order, else the message for its first fault. Any stage but "secret"
// counts as normal.
std::optional<std::string> checkOrder(const std::string& stage, const std::string& order) {
  int n = stage == "secret" ? 5 : 8;
  std::string why;
  // The length comes first, as the loop below indexes two characters for each slot. With exactly n
  // slots, all in range and none repeated, no slot can be missing.
  if (order.size() != static_cast<size_t>(2 * n)) {
    why = "has " + std::to_string(order.size()) + " characters, not " + std::to_string(2 * n);
  } else {
    // One entry more than there are slots, so that the slot's digit is the index; entry 0 stays
    // unused.
    std::vector<bool> seen(n + 1);
    for (int i = 0; i < n && why.empty(); ++i) {
      char p = order[2 * i], d = order[2 * i + 1];
      if (p != 'p' || d < '1' || d > '0' + n)
        why = "'" + order.substr(2 * i, 2) + "' is not a slot p1..p" + std::to_string(n);
      else if (seen[d - '0'])
        why = "places " + order.substr(2 * i, 2) + " twice";
      else
        seen[d - '0'] = true;
    }
  }
  if (why.empty()) return std::nullopt;
  return "malformed " + stage + " order '" + order + "': " + why;
}

std::optional<std::string> parse(const std::vector<std::string>& args, Options& o) {
  std::string ordersFile;
  bool haveOrder = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value, even if it starts with a dash, and moves i
    // past it so that the loop does not read it again.
    auto value = [&](std::string& v) -> bool {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    // Returns at once, so --help works without a STAGE and whatever follows it is not read.
    if (a == "--help" || a == "-h") {
      o.help = true;
      return std::nullopt;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--order") {
      if (!value(v)) return "--order needs an order";
      o.orders.push_back(v);
      haveOrder = true;
    } else if (a == "--orders-file") {
      if (!value(ordersFile)) return "--orders-file needs a file";
    } else if (a == "--seed") {
      if (!value(v) || !toU64(v, o.seed)) return "--seed needs a whole number";
    } else if (a == "--jobs") {
      // Read as 64 bits and checked against the range before it is narrowed. A 0 is refused; in
      // Options it stands for one job per core.
      uint64_t n = 0;
      if (!value(v) || !toU64(v, n) || n < 1 || n > 1024) return "--jobs needs a number from 1 to 1024";
      o.jobs = static_cast<unsigned>(n);
    } else if (a == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return "--data-dir needs a folder";
    } else if (a == "--png-at") {
      if (!value(v)) return "--png-at needs TICK:FILE";
      // Split at the first colon, so the file name may hold more of them: "120:a:b.png" is tick
      // 120 and file "a:b.png".
      size_t colon = v.find(':');
      uint64_t tick = 0;
      if (colon == std::string::npos || !toU64(v.substr(0, colon), tick) || colon + 1 >= v.size())
        return "--png-at needs TICK:FILE, not '" + v + "'";
      o.pngAt.emplace_back(tick, v.substr(colon + 1));
    } else if (a == "--tap-at") {
      if (!value(v)) return "--tap-at needs TICK:PATH";
      size_t colon = v.find(':');
      uint64_t tick = 0;
      if (colon == std::string::npos || !toU64(v.substr(0, colon), tick) || colon + 1 >= v.size())
        return "--tap-at needs TICK:PATH, not '" + v + "'";
      o.tapAt.emplace_back(tick, v.substr(colon + 1));
    } else if (a == "--no-play") {
      o.noPlay = true;
    } else if (a == "--screen") {
      uint64_t w = 0, h = 0;
      // A missing value and a value without an x both end up as npos and share one message.
      // "1080x2400" splits at 4 into 1080 and 2400.
      size_t x = value(v) ? v.find('x') : std::string::npos;
      if (x == std::string::npos || !toU64(v.substr(0, x), w) || !toU64(v.substr(x + 1), h) || w > 100000 ||
          h > 100000)
        return "--screen needs WxH, e.g. 1080x2400";
      o.screenW = static_cast<double>(w);
      o.screenH = static_cast<double>(h);
    } else if (a == "--lang") {
      if (!value(o.lang) || o.lang.empty()) return "--lang needs a language, e.g. en";
    } else if (a == "--server") {
      // A throwaway config that only tests the address. Options keeps the text, and
      // OrderPlayer::play applies it again to the config it uses.
      ServerConfig check;
      if (!value(o.server)) return "--server needs an address";
      if (auto e = applyServerUrl(check, o.server)) return "--server: " + *e;
    } else if (a == "--png-at-end") {
      if (!value(o.pngAtEnd) || o.pngAtEnd.empty()) return "--png-at-end needs a file";
    } else if (!a.empty() && a[0] == '-') {
      return "unknown option " + a;
    } else if (o.stage.empty()) {
      if (a != "normal" && a != "secret") return "STAGE must be normal or secret, not '" + a + "'";
      o.stage = a;
    } else {
      return "unexpected argument '" + a + "'";
    }
  }
  if (o.stage.empty()) return "missing STAGE (normal or secret)";
  // Read after the loop, once the stage is known. If --orders-file is repeated, the last one
  // counts, while repeated --order options add up.
  if (!ordersFile.empty()) {
    if (haveOrder) return "give --order or --orders-file, not both";
    std::ifstream in(ordersFile);
    if (!in) return "cannot read orders file '" + ordersFile + "'";
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      // Counts skipped lines too, so the number in the message is the line's place in the file.
      ++n;
      line = trim(line);
      if (line.empty() || line[0] == '#') continue;
      if (auto e = checkOrder(o.stage, line)) return ordersFile + ":" + std::to_string(n) + ": " + *e;
      o.orders.push_back(line);
    }
  }
  // This is the check for orders given with --order; those from a file pass it a second time.
  // Having no orders at all is not an error here: run decides that, since --no-play needs none.
  for (auto& ord : o.orders)
    if (auto e = checkOrder(o.stage, ord)) return *e;
  return std::nullopt;
}

}  // namespace velk::sim
