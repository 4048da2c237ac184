// The command line of velk-server.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velk::server {

struct CommandLine {
  std::string host = "127.0.0.1";
  int port = 8080;
  std::string db = "velk-server.db";
  std::optional<std::string> maintenance_message;
  std::optional<std::string> log_file;
  std::optional<std::string> web_dir;
  bool help = false;
};

// Nothing, with `error` set, for an unknown option or a bad value.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string* error);

extern const char* const kUsage;

}  // namespace velk::server
