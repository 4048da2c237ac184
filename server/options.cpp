/*
 * Walks the arguments once from left to right, filling a CommandLine that starts out with its
 * defaults, so a repeated option overwrites the earlier value. Options that take a value pull the
 * next argument through one shared helper, which also moves the loop past it. The first bad
 * argument ends the walk with a message in `error` and no result.
 */
#include "server/options.h"

#include <charconv>

namespace velk::server {

// The defaults quoted here are plain text: change them together with the initializers in
// CommandLine.
const char* const kUsage =
    "usage: velk-server [--listen HOST:PORT] [--db FILE|postgresql://...]\n"
    "                   [--maintenance-message TEXT] [--log-file FILE] [--web DIR]\n"
    "\n"
    "  --listen HOST:PORT          address to serve on (default 127.0.0.1:8080);\n"
    "                              port 0 picks a free port and prints it\n"
    "  --db FILE                   SQLite database file (default velk-server.db)\n"
    "  --db postgresql://...       PostgreSQL database (libpq connection URI), for\n"
    "                              several server instances on one database\n"
    "  --maintenance-message TEXT  answer every request with maintenance (999) and TEXT\n"
    "  --log-file FILE             append the request log to FILE (default stderr)\n"
    "  --web DIR                   also serve the browser version's files from DIR\n"
    "                              (the web build's site folder) on the same address\n"
    "  --help                      show this text\n";

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string* error) {
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, so "--db --help" names a database "--help".
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      *out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--listen") {
      if (!value(&v)) return std::nullopt;
      // The last colon splits host from port, so "[::1]:8080" gives host "[::1]", brackets kept,
      // and port 8080.
      auto colon = v.rfind(':');
      int port = -1;
      if (colon != std::string::npos && colon > 0) {
        auto digits = std::string_view(v).substr(colon + 1);
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        // The number must fill the whole rest: "80x" stops early and becomes -1, while "70000"
        // parses and fails the range check below.
        if (ec != std::errc() || ptr != digits.data() + digits.size() || digits.empty()) port = -1;
      }
      if (port < 0 || port > 65535) {
        *error = "--listen wants HOST:PORT with a port from 0 to 65535, not \"" + v + "\"";
        return std::nullopt;
      }
      cl.host = v.substr(0, colon);
      cl.port = port;
    } else if (a == "--db") {
      if (!value(&v)) return std::nullopt;
      if (v.empty()) {
        *error = "--db needs a file or a postgresql:// URI";
        return std::nullopt;
      }
      cl.db = v;
    } else if (a == "--maintenance-message") {
      if (!value(&v)) return std::nullopt;
      // An empty text still sets the optional, which main.cpp reads as maintenance being on.
      cl.maintenance_message = v;
    } else if (a == "--web") {
      if (!value(&v)) return std::nullopt;
      if (v.empty()) {
        *error = "--web needs a folder";
        return std::nullopt;
      }
      cl.web_dir = v;
    } else if (a == "--log-file") {
      if (!value(&v)) return std::nullopt;
      cl.log_file = v;
    } else {
      *error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return cl;
}

}  // namespace velk::server
