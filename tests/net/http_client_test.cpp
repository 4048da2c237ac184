// The HTTP client on its own: the form body, the user agent, answers of any
// HTTP status, transport failures and the time-out.
#include "desktop/curl_http_client.h"

#include <gtest/gtest.h>

#include "tests/net/scripted_server.h"

namespace velk::testing {
namespace {

// Runs the client until every request has ended.
void runAll(HttpClient& client) {
  // The spin limit ends the loop even if a request never finishes; the callers' checks then fail
  // instead of the test hanging.
  for (int spins = 0; client.inFlight() > 0 && spins < 100000; ++spins) {
    client.perform([](const std::function<void()>& fn) { fn(); });
    client.wait(50);
  }
}

TEST(HttpClient, FormBodyKeepsBracketedNamesAndEscapesEverythingElse) {
  // The brackets of a name go out as %5B and %5D, while the underscore stays as it is.
  EXPECT_EQ(formEncode({{"order[s_p1p2]", "s_p1p2"}, {"lang", "ja"}}), "order%5Bs_p1p2%5D=s_p1p2&lang=ja");
  // A space becomes %20 and not a plus; & and = inside a value are escaped since they separate
  // fields; 日 gives its three UTF-8 bytes.
  EXPECT_EQ(formEncode({{"a b", "x&y=z"}, {"t", "日"}}), "a%20b=x%26y%3Dz&t=%E6%97%A5");
  EXPECT_EQ(formEncode({}), "");
}

TEST(HttpClient, TheUserAgentWritesiOSAsiPhone) {
  // Every "iOS" is replaced, also twice in a row, and a text without it comes back unchanged.
  struct Case {
    const char* runtime;
    const char* game;
  } cases[] = {{"Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) AppleWebKit iOS iOS",
                "Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) AppleWebKit iPhone iPhone"},
               {"VELK/1.0 (Linux)", "VELK/1.0 (Linux)"},
               {"iOSiOS", "iPhoneiPhone"},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(gameUserAgent(c.runtime), c.game) << c.runtime;
  EXPECT_TRUE(runtimeUserAgent().starts_with("VELK/1.0 ("));
}

TEST(HttpClient, PostsTheFormWithTheUserAgentAndHandsTheAnswerOverOnce) {
  ScriptedServer scripted;
  scripted.answer(R"({"result_code":99})");
  CurlHttpClient client;
  int calls = 0;
  HttpAnswer got;
  client.post(scripted.url() + "/rizerir/tool/signup", {{"api", "rizerir"}, {"order[s_p1]", "s_p1"}},
              [&](const HttpAnswer& a) {
                ++calls;
                got = a;
              });
  // Handlers run from perform(), so a caller can finish its own setup after post() returns.
  EXPECT_EQ(calls, 0);  // never from inside post()
  runAll(client);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(got.transportOk);
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, R"({"result_code":99})");
  auto seen = scripted.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/rizerir/tool/signup");
  EXPECT_EQ(seen[0].userAgent, gameUserAgent());
  // The server sees the decoded names, brackets included, in the order they were posted.
  EXPECT_EQ(seen[0].fields, (std::vector<std::pair<std::string, std::string>>{{"api", "rizerir"},
                                                                             {"order[s_p1]", "s_p1"}}));
}

TEST(HttpClient, RequestsThatGetNoAnswerEndAsTransportFailures) {
  ScriptedServer silent;
  silent.hold();  // takes the request in and never answers
  CurlHttpClient client;
  // The short total limit is what ends the held request, after 300 ms.
  client.setTimeouts({.connectMs = 2000, .totalMs = 300});
  struct Case {
    const char* what;
    std::string url;
  } cases[] = {{"nothing listens", "http://127.0.0.1:1/rizerir/tool/signup"},
               {"no address configured", ""},
               {"not http", "ftp://127.0.0.1/rizerir/tool/signup"},
               {"TLS to a plain server", "https://" + silent.url().substr(7) + "/rizerir/tool/signup"},
               {"no answer in time", silent.url() + "/rizerir/tool/signup"}};
  std::vector<std::pair<std::string, HttpAnswer>> ended;
  // The name is copied into the handler, which runs in runAll() after the loop variable is gone.
  for (const auto& c : cases)
    client.post(c.url, {{"api", "rizerir"}}, [&, what = std::string(c.what)](const HttpAnswer& a) {
      ended.emplace_back(what, a);
    });
  runAll(client);
  // Each request must end once, neither lost nor reported twice.
  ASSERT_EQ(ended.size(), std::size(cases));
  for (const auto& [what, a] : ended) {
    EXPECT_FALSE(a.transportOk) << what;
    EXPECT_FALSE(a.error.empty()) << what;
  }
  silent.release();
}

TEST(HttpClient, CancelledRequestsCallNoHandler) {
  ScriptedServer scripted;
  scripted.hold();
  CurlHttpClient client;
  int calls = 0;
  client.post(scripted.url() + "/x", {}, [&](const HttpAnswer&) { ++calls; });
  // With no address this request fails by itself, so the next perform() reports it while the held
  // one stays in flight.
  client.post("", {}, [&](const HttpAnswer&) { ++calls; });
  client.perform([](const std::function<void()>& fn) { fn(); });
  client.cancelAll();
  EXPECT_EQ(client.inFlight(), 0u);
  // Run once more after the cancel to show that no late call reaches the held request's handler.
  client.perform([](const std::function<void()>& fn) { fn(); });
  EXPECT_EQ(calls, 1);  // only the one that had already ended
  scripted.release();
}

}  // namespace
}  // namespace velk::testing
