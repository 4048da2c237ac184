// Form-encoded POST requests, moved on by the game's own thread: nothing
// here runs on another thread, and an answer is handed over only from
// perform(). The front end hands the game its client (libcurl's on the
// desktop, desktop/curl_http_client.h; fetch() in the browser).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velk {

// Form fields in sending order; names go out as they are (bracketed names
// included), percent-encoded like the values.
using FormFields = std::vector<std::pair<std::string, std::string>>;

std::string formEncode(const FormFields& fields);

// No answer of the game server comes near this; a longer one is cut off and
// ends as a transport failure.
inline constexpr size_t kMaxAnswerBytes = 1 << 20;

// What a request ended with. `transportOk` is false when no answer came
// (refused connection, time-out, TLS failure, no address, an answer longer
// than kMaxAnswerBytes); `body` is the answer as text whatever its HTTP
// status.
struct HttpAnswer {
  bool transportOk = false;
  long status = 0;
  std::string body;
  std::string error;  // why no answer came
};

// Every occurrence of `from` replaced by `to`.
std::string replaceAll(std::string text, std::string_view from, std::string_view to);

// The runtime's own user-agent text: the game and version, then the system
// ("VELK/1.0 (Linux)").
std::string runtimeUserAgent();

// The user agent of every request: the runtime's text with "iOS" written
// "iPhone".
std::string gameUserAgent(std::string runtimeText = runtimeUserAgent());

struct HttpTimeouts {
  long connectMs = 10000;  // to have a connection
  long totalMs = 30000;    // to have the whole answer
};

class HttpClient {
 public:
  using Done = std::function<void(const HttpAnswer&)>;
  // How an ended request is handed over: `report(fn)` must run fn now (the
  // game passes its stage's external event).
  using Report = std::function<void(const std::function<void()>& fn)>;

  virtual ~HttpClient() = default;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void setUserAgent(std::string ua) { userAgent_ = std::move(ua); }
  const std::string& userAgent() const { return userAgent_; }
  void setTimeouts(HttpTimeouts t) { timeouts_ = t; }
  const HttpTimeouts& timeouts() const { return timeouts_; }

  // Starts a POST with TLS verification on. `done` is called exactly once,
  // from a later perform(), never from inside post(); a request that cannot
  // even start (an empty address) ends as a transport failure there too.
  virtual void post(const std::string& url, const FormFields& fields, Done done) = 0;

  // Moves every request on without waiting and hands over those that ended.
  virtual void perform(const Report& report) = 0;
  // Waits until a request may move on or `ms` have passed.
  virtual void wait(int ms) = 0;
  // Requests started and not yet handed over.
  virtual size_t inFlight() const = 0;
  // Drops every request without calling its handler.
  virtual void cancelAll() = 0;

 protected:
  HttpClient() : userAgent_(gameUserAgent()) {}

 private:
  std::string userAgent_;
  HttpTimeouts timeouts_;
};

// A client for a build without a network: every request ends, at the next
// perform(), as a transport failure.
class NoHttpClient : public HttpClient {
 public:
  void post(const std::string& url, const FormFields& fields, Done done) override;
  void perform(const Report& report) override;
  void wait(int ms) override {}
  size_t inFlight() const override { return pending_.size(); }
  void cancelAll() override { pending_.clear(); }

 private:
  std::vector<Done> pending_;
};

}  // namespace velk
