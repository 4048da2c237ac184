// HttpClient for the browser: each POST is a fetch() of the page; its answer
// waits in the request until perform() hands it over, as libcurl's does.
// Time-outs and cancellation abort the fetch.
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>

#include "online/http_client.h"

namespace velk {

namespace {

std::set<HttpClient*>& liveClients() {
  static std::set<HttpClient*> s;
  return s;
}
uint64_t nextId = 1, nextEnd = 1;

// What a fetch's answer fills in; the request itself stays the client's.
struct WebRequest {
  bool ended = false;
  uint64_t endSeq = 0;
  HttpAnswer answer;
};
std::map<int, WebRequest*>& pending() {
  static std::map<int, WebRequest*> m;
  return m;
}

std::string percent(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
    else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

EM_JS(void, vh_post, (void* client, int id, const char* url, const char* body, int timeoutMs),
      { VH.post(client, id, UTF8ToString(url), UTF8ToString(body), timeoutMs); });
EM_JS(void, vh_cancel, (int id), { VH.cancel(id); });

std::string formEncode(const FormFields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += percent(name) + '=' + percent(value);
  }
  return body;
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string runtimeUserAgent() { return "VELK/1.0 (Web)"; }
std::string gameUserAgent(std::string runtimeText) { return replaceAll(std::move(runtimeText), "iOS", "iPhone"); }

struct HttpClient::Request : WebRequest {
  int id = 0;
  Done done;
  ~Request() {
    if (pending().erase(id) && !ended) vh_cancel(id);
  }
};

HttpClient::HttpClient() : userAgent_(gameUserAgent()) {
  multi_ = this;
  liveClients().insert(this);
}

HttpClient::~HttpClient() {
  liveClients().erase(this);
  cancelAll();
}

void HttpClient::cancelAll() {
  requests_.clear();  // a fetch that ends later finds no request and is dropped
  failed_.clear();
}

void HttpClient::post(const std::string& url, const FormFields& fields, Done done) {
  if (url.empty()) {
    failed_.emplace_back(std::move(done), "no server address is configured");
    return;
  }
  int id = static_cast<int>(nextId++);
  auto req = std::make_unique<Request>();
  req->id = id;
  req->done = std::move(done);
  pending()[id] = req.get();
  requests_.emplace(reinterpret_cast<void*>(static_cast<uintptr_t>(id)), std::move(req));
  vh_post(this, id, url.c_str(), formEncode(fields).c_str(), static_cast<int>(std::max(1L, timeouts_.totalMs)));
}

void HttpClient::perform(const Report& report) {
  auto failed = std::move(failed_);
  failed_.clear();
  for (auto& f : failed) {
    HttpAnswer a;
    a.error = f.second;
    Done& done = f.first;
    report([&] { if (done) done(a); });
  }
  std::vector<std::pair<uint64_t, void*>> ended;
  for (auto& [key, req] : requests_)
    if (req->ended) ended.emplace_back(req->endSeq, key);
  std::sort(ended.begin(), ended.end());
  for (auto& [seq, key] : ended) {
    auto it = requests_.find(key);
    if (it == requests_.end()) continue;
    std::unique_ptr<Request> req = std::move(it->second);
    requests_.erase(it);
    Done done = std::move(req->done);
    HttpAnswer a = std::move(req->answer);
    report([&] { if (done) done(a); });
  }
}

void HttpClient::wait(int) {}  // a page cannot block: answers arrive between frames

}  // namespace velk

extern "C" EMSCRIPTEN_KEEPALIVE void velk_http_done(void* client, int id, int ok, int status, const char* body,
                                                    int len, const char* error) {
  using namespace velk;
  if (!liveClients().count(static_cast<HttpClient*>(client))) return;
  auto it = pending().find(id);
  if (it == pending().end()) return;  // cancelled
  WebRequest& r = *it->second;
  r.ended = true;
  r.endSeq = nextEnd++;
  r.answer.transportOk = ok != 0;
  r.answer.status = status;
  if (ok) r.answer.body.assign(body, static_cast<size_t>(len));
  else r.answer.error = error;
}
