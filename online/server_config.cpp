/*
 * Decides which game server the requests go to and builds their addresses. loadServerConfig lays
 * the sources over the defaults in turn: the settings file, the environment variable, the command
 * line; a later one wins. Host and prefix texts are checked before they are stored, and a source
 * that is refused leaves the configuration as it was and is noted for the caller.
 */
#include "online/server_config.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "online/protocol.h"

namespace velk {

namespace {

// A host text: host[:port][/path], letters, digits and "-._:/[]~" only.
bool validHostText(std::string_view h) {
  // MakeGameServerURL puts the scheme before this text and the base path, which starts with a
  // slash, after it, so slashes at either end or doubled ones are refused.
  if (h.empty() || h.front() == '/' || h.front() == ':' || h.back() == '/') return false;
  if (h.find("//") != std::string_view::npos) return false;
  for (unsigned char c : h)
    if (!std::isalnum(c) && std::string_view("-._:/[]~").find(static_cast<char>(c)) == std::string_view::npos)
      return false;
  return true;
}

// An empty prefix passes and leaves the host as it stands; a slash or colon is refused because the
// prefix is joined straight to the host.
bool validPrefix(std::string_view p) {
  for (unsigned char c : p)
    if (!std::isalnum(c) && c != '-' && c != '.') return false;
  return true;
}

}  // namespace

std::string ServerConfig::Url_GameServer_Debug() const { return debugHost + std::string(protocol::kBasePath); }

std::string ServerConfig::Url_GameServer_Real() const { return realHost + std::string(protocol::kBasePath); }

std::string ServerConfig::MakeGameServerURL(std::string_view endpoint) const {
  switch (ConnectServer) {
    case ConnectType_Develop:
      return "http://" + developPrefix + Url_GameServer_Debug() + std::string(endpoint);
    case ConnectType_Staging:
      return "http://" + stagingPrefix + Url_GameServer_Debug() + std::string(endpoint);
    case ConnectType_Real:
      // Without a real host the address is empty, which a client ends as a transport failure.
      if (realHost.empty()) return {};
      return "https://" + Url_GameServer_Real() + std::string(endpoint);
    default:
      return {};
  }
}

// The scheme picks the server type, since MakeGameServerURL writes https only for the real one.
// Nothing in config changes until the host has passed the check.
std::optional<std::string> applyServerUrl(ServerConfig& config, std::string_view url) {
  std::string_view rest;
  bool secure;
  if (url.starts_with("http://")) {
    rest = url.substr(7);
    secure = false;
  } else if (url.starts_with("https://")) {
    rest = url.substr(8);
    secure = true;
  } else {
    return "the server address \"" + std::string(url) + "\" does not start with http:// or https://";
  }
  while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  if (!validHostText(rest))
    return "the server address \"" + std::string(url) +
           "\" needs a host, an optional port and path, and nothing else (no query, no spaces)";
  if (secure) {
    config.ConnectServer = ConnectType_Real;
    config.realHost = std::string(rest);
  } else {
    config.ConnectServer = ConnectType_Develop;
    // A prefix left from the settings file would otherwise be put before the given host.
    config.developPrefix.clear();
    config.debugHost = std::string(rest);
  }
  return std::nullopt;
}

// The settings go into a copy that replaces config only at the end, so one bad key leaves
// everything unchanged. The result is the reason for a refusal, or nothing on success.
std::optional<std::string> applySettingsText(ServerConfig& config, std::string_view text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return std::string("it is not JSON");
  if (!j.is_object()) return std::string("it is not a JSON object");
  ServerConfig c = config;
  std::optional<std::string> server;
  for (auto& [key, value] : j.items()) {
    if (key == "connect_server") {
      if (value.is_number_integer()) {
        c.ConnectServer = value.get<int>();
      } else if (value == "develop") {
        c.ConnectServer = ConnectType_Develop;
      } else if (value == "staging") {
        c.ConnectServer = ConnectType_Staging;
      } else if (value == "real") {
        c.ConnectServer = ConnectType_Real;
      } else {
        return std::string("\"connect_server\" must be 0, 1, 2, \"develop\", \"staging\" or \"real\"");
      }
      if (c.ConnectServer < ConnectType_Develop || c.ConnectServer > ConnectType_Real)
        return std::string("\"connect_server\" must be 0, 1 or 2");
    } else if (key == "debug_host" || key == "real_host" || key == "develop_prefix" || key == "staging_prefix") {
      if (!value.is_string()) return "\"" + key + "\" must be a text";
      std::string v = value.get<std::string>();
      bool prefix = key.ends_with("_prefix");
      // Of the two hosts only real_host may be empty, which leaves the real server without an
      // address.
      bool ok = prefix ? validPrefix(v) : (v.empty() && key == "real_host") || validHostText(v);
      if (!ok) return "\"" + key + "\" is not a " + (prefix ? "host prefix" : "host") + ": \"" + v + "\"";
      (key == "debug_host"       ? c.debugHost
       : key == "real_host"      ? c.realHost
       : key == "develop_prefix" ? c.developPrefix
                                 : c.stagingPrefix) = v;
    } else if (key == "server") {
      if (!value.is_string()) return std::string("\"server\" must be a text");
      // Kept until the loop ends, so that it overrides the host settings wherever it stands in the
      // object.
      server = value.get<std::string>();
    } else {
      return "unknown setting \"" + key + "\"";
    }
  }
  if (server)
    if (auto e = applyServerUrl(c, *server)) return e;
  config = c;
  return std::nullopt;
}

ServerConfig loadServerConfig(const std::filesystem::path& dataDir, const char* envValue,
                              const std::optional<std::string>& commandLine, std::vector<std::string>* problems) {
  ServerConfig c;
  auto note = [&](std::string line) {
    if (problems) problems->push_back(std::move(line));
  };
  std::filesystem::path file = dataDir / kServerSettingsFile;
  std::error_code ec;
  // The error_code form reports a failed lookup as false instead of throwing; a missing file is
  // not noted as a problem.
  if (!dataDir.empty() && std::filesystem::exists(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in)
      note("server settings " + file.string() + " cannot be read; the defaults stay");
    else if (auto e = applySettingsText(c, text.str()))
      note("server settings " + file.string() + " left unused: " + *e);
  }
  // An empty variable counts as unset, while an empty --server text is tried, refused and noted.
  if (envValue && *envValue)
    if (auto e = applyServerUrl(c, envValue)) note(std::string(kServerEnvVariable) + " left unused: " + *e);
  if (commandLine)
    if (auto e = applyServerUrl(c, *commandLine)) note("--server left unused: " + *e);
  return c;
}

}  // namespace velk
