// Where the game server is: the connection type in use, the host names of
// the three servers and the development and staging host prefixes. The
// defaults point at a velk-server on this machine; a settings file in the
// data folder, the environment variable VELK_SERVER and the command line's
// `--server URL` override them, in that order.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

inline constexpr int ConnectType_Develop = 0;  // development server, plain HTTP
inline constexpr int ConnectType_Staging = 1;  // staging server, plain HTTP
inline constexpr int ConnectType_Real = 2;     // production server, HTTPS

// The settings file in the data folder.
inline constexpr const char* kServerSettingsFile = "server.json";
inline constexpr const char* kServerEnvVariable = "VELK_SERVER";

struct ServerConfig {
  int ConnectServer = ConnectType_Develop;
  // Host texts: a host name or address with an optional ":port" and an
  // optional path below which the base path lies, without a trailing "/".
  std::string debugHost = "127.0.0.1:8080";
  std::string developPrefix;   // put before debugHost for the development server
  std::string stagingPrefix;   // put before debugHost for the staging server
  std::string realHost;        // none configured: the production type reaches nothing

  std::string Url_GameServer_Debug() const;
  std::string Url_GameServer_Real() const;
  // The address of an endpoint by the connection type in use; "" for an
  // unknown type or a production server without a host.
  std::string MakeGameServerURL(std::string_view endpoint) const;
};

// A server address as `--server` and VELK_SERVER give it: "http://HOST" makes
// it the development server, "https://HOST" the production one (HOST may
// carry a port and a path). Nothing on success; otherwise the reason, and
// `config` is unchanged.
std::optional<std::string> applyServerUrl(ServerConfig& config, std::string_view url);

// A settings file's text: one JSON object with any of "connect_server"
// (0, 1, 2 or "develop", "staging", "real"), "debug_host", "develop_prefix",
// "staging_prefix", "real_host" (texts) and "server" (an address as for
// applyServerUrl, applied last). Nothing on success; otherwise the reason,
// and `config` is unchanged.
std::optional<std::string> applySettingsText(ServerConfig& config, std::string_view text);

// The configuration the game starts with: the defaults, then the settings
// file in `dataDir` when there is one, then `envValue` (VELK_SERVER), then
// `commandLine` (--server). A source that cannot be used is skipped with a
// line in `problems`; the others still apply.
ServerConfig loadServerConfig(const std::filesystem::path& dataDir, const char* envValue,
                              const std::optional<std::string>& commandLine, std::vector<std::string>* problems);

}  // namespace velk
