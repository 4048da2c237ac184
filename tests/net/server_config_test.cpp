// Where the game finds its server: the address rule of the connection
// types, server addresses, the settings file and the order of the sources.
#include "online/server_config.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velk::testing {
namespace {

TEST(ServerConfig, TheAddressFollowsTheConnectionType) {
  ServerConfig c;
  c.debugHost = "debug.example:8080";
  c.developPrefix = "dev.";
  c.stagingPrefix = "stg.";
  c.realHost = "game.example";
  struct Case {
    int type;
    const char* url;
  } cases[] = {{ConnectType_Develop, "http://dev.debug.example:8080/rizerir/tool/signup"},
               {ConnectType_Staging, "http://stg.debug.example:8080/rizerir/tool/signup"},
               {ConnectType_Real, "https://game.example/rizerir/tool/signup"},
               {3, ""},
               {-1, ""}};
  for (const auto& k : cases) {
    c.ConnectServer = k.type;
    EXPECT_EQ(c.MakeGameServerURL("signup"), k.url) << k.type;
  }
  // A known type can give an empty address too: with no realHost there is nothing to build on, so
  // the result is "" and not an https address without a host.
  c.ConnectServer = ConnectType_Real;
  c.realHost.clear();
  EXPECT_EQ(c.MakeGameServerURL("signup"), "");
  // The default is the local server.
  EXPECT_EQ(ServerConfig{}.MakeGameServerURL("upload_order"), "http://127.0.0.1:8080/rizerir/tool/upload_order");
}

// An accepted address replaces scheme, host and port, and its path stays in front of
// /rizerir/tool. One trailing slash is dropped, so ":9000" and ":9000/" give the same result.
TEST(ServerConfig, ServerAddresses) {
  struct Case {
    const char* url;
    bool ok;
    const char* signup;
  } cases[] = {{"http://127.0.0.1:9000", true, "http://127.0.0.1:9000/rizerir/tool/signup"},
               {"http://127.0.0.1:9000/", true, "http://127.0.0.1:9000/rizerir/tool/signup"},
               {"https://game.example/velk", true, "https://game.example/velk/rizerir/tool/signup"},
               {"https://[::1]:8443", true, "https://[::1]:8443/rizerir/tool/signup"},
               {"127.0.0.1:9000", false, nullptr},
               {"ftp://host", false, nullptr},
               {"http://", false, nullptr},
               {"http://host?x=1", false, nullptr},
               {"http://ho st", false, nullptr},
               {"http://host//x", false, nullptr}};
  for (const auto& k : cases) {
    ServerConfig c;
    c.developPrefix = "dev.";
    auto error = applyServerUrl(c, k.url);
    EXPECT_EQ(!error, k.ok) << k.url;
    if (k.ok)
      EXPECT_EQ(c.MakeGameServerURL("signup"), k.signup) << k.url;
    else
      EXPECT_EQ(c.MakeGameServerURL("signup"), ServerConfig{.developPrefix = "dev."}.MakeGameServerURL("signup"))
          << "unchanged: " << k.url;
  }
}

TEST(ServerConfig, SettingsFiles) {
  struct Case {
    const char* what;
    const char* text;
    const char* signup;  // nullptr: refused, nothing changed
  } cases[] = {
      {"hosts and type", R"({"connect_server": "real", "real_host": "game.example"})",
       "https://game.example/rizerir/tool/signup"},
      {"staging by number", R"({"connect_server": 1, "staging_prefix": "stg.", "debug_host": "d.example"})",
       "http://stg.d.example/rizerir/tool/signup"},
      {"server address last", R"({"server": "http://10.0.0.2:81", "debug_host": "d.example"})",
       "http://10.0.0.2:81/rizerir/tool/signup"},
      {"empty object", "{}", "http://127.0.0.1:8080/rizerir/tool/signup"},
      {"not JSON", "connect_server = 2", nullptr},
      {"not an object", "[2]", nullptr},
      {"unknown key", R"({"conect_server": 2})", nullptr},
      {"type out of range", R"({"connect_server": 7})", nullptr},
      {"type of wrong kind", R"({"connect_server": true})", nullptr},
      {"host with a scheme", R"({"debug_host": "http://x"})", nullptr},
      {"host not a text", R"({"real_host": 5})", nullptr},
      {"bad prefix", R"({"develop_prefix": "a/b"})", nullptr},
      {"bad server address with good keys", R"({"real_host": "ok.example", "server": "nope"})", nullptr},
  };
  for (const auto& k : cases) {
    ServerConfig c;
    auto error = applySettingsText(c, k.text);
    if (k.signup) {
      EXPECT_FALSE(error) << k.what << ": " << *error;
      EXPECT_EQ(c.MakeGameServerURL("signup"), k.signup) << k.what;
    } else {
      // Stops the test here when no error came back, since the next line dereferences it.
      ASSERT_TRUE(error) << k.what;
      EXPECT_FALSE(error->empty());
      EXPECT_EQ(c.MakeGameServerURL("signup"), ServerConfig{}.MakeGameServerURL("signup")) << k.what;
      // The address check can't see this field, because the default type doesn't use realHost. The
      // last row needs it: its real_host is good and its server address bad, and a file applied
      // halfway would leave "ok.example" here.
      EXPECT_EQ(c.realHost, "") << k.what;
    }
  }
}

TEST(ServerConfig, TheCommandLineBeatsTheEnvironmentWhichBeatsTheFile) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // settings file.
  auto dir = std::filesystem::temp_directory_path() / ("velk-net-config-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary, so the file is replaced, flushed and closed when the statement
  // ends, before the next load reads it.
  auto write = [&](const std::string& text) { std::ofstream(dir / kServerSettingsFile) << text; };
  std::vector<std::string> problems;
  // Loads from scratch on every call. The list is cleared first, so a check on problems speaks for
  // the latest call alone.
  auto signup = [&](const char* env, std::optional<std::string> cl) {
    problems.clear();
    return loadServerConfig(dir, env, cl, &problems).MakeGameServerURL("signup");
  };

  // Has to run before the first write, while the directory holds no settings file.
  EXPECT_EQ(signup(nullptr, std::nullopt), "http://127.0.0.1:8080/rizerir/tool/signup");  // no file
  write(R"({"debug_host": "file.example"})");
  EXPECT_EQ(signup(nullptr, std::nullopt), "http://file.example/rizerir/tool/signup");
  // An empty environment value counts as not set, so the file's host still applies.
  EXPECT_EQ(signup("", std::nullopt), "http://file.example/rizerir/tool/signup");
  EXPECT_EQ(signup("http://env.example", std::nullopt), "http://env.example/rizerir/tool/signup");
  EXPECT_EQ(signup("http://env.example", "https://cl.example"), "https://cl.example/rizerir/tool/signup");
  EXPECT_TRUE(problems.empty());

  // A source that cannot be used is reported and skipped; the others apply.
  EXPECT_EQ(signup("env.example", std::nullopt), "http://file.example/rizerir/tool/signup");
  // Guards the index below: an empty list ends the test instead of being read out of range.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("VELK_SERVER"), std::string::npos);
  write("{broken");
  // File and command line are both unusable here, which leaves the environment's address to win
  // although a higher source was given.
  EXPECT_EQ(signup("http://env.example", "bad"), "http://env.example/rizerir/tool/signup");
  ASSERT_EQ(problems.size(), 2u);
  // Problems come in the order the sources are applied, weakest first: the file, then the command
  // line.
  EXPECT_NE(problems[0].find(kServerSettingsFile), std::string::npos);
  EXPECT_NE(problems[1].find("--server"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velk::testing
