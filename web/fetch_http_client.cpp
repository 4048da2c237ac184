/*
 * Runs each POST as a fetch of the page and holds its answer until perform() is called. post()
 * files the request under an id, velk_http_done() finds the client by its id and ended() stores
 * the answer, so handlers run from perform() alone.
 */
#include "web/fetch_http_client.h"

#include <emscripten.h>

#include <algorithm>

namespace velk {

namespace {

// Clients by id, so that a fetch ending after its client is gone finds none.
std::map<int, FetchHttpClient*>& clients() {
  static std::map<int, FetchHttpClient*> m;
  return m;
}
// Request ids are shared by all clients because vh_cancel is given nothing else to tell fetches
// apart.
int nextClient = 1, nextRequest = 1;

}  // namespace

EM_JS(void, vh_post, (int client, int id, const char* url, const char* body, int timeoutMs),
      { VH.post(client, id, UTF8ToString(url), UTF8ToString(body), timeoutMs); });
EM_JS(void, vh_cancel, (int id), { VH.cancel(id); });

FetchHttpClient::FetchHttpClient() : clientId_(nextClient++) { clients()[clientId_] = this; }

FetchHttpClient::~FetchHttpClient() {
  clients().erase(clientId_);
  cancelAll();
}

void FetchHttpClient::cancelAll() {
  for (auto& [id, r] : requests_)
    if (!r.ended) vh_cancel(id);
  requests_.clear();
  failed_.clear();
}

void FetchHttpClient::post(const std::string& url, const FormFields& fields, Done done) {
  if (url.empty()) {
    // Even this failure waits for perform(), so a caller's handler does not run inside post().
    failed_.emplace_back(std::move(done), "no server address is configured");
    return;
  }
  int id = nextRequest++;
  requests_[id].done = std::move(done);
  // The encoded body is a temporary that lives until this call returns; UTF8ToString copies it
  // before then.
  vh_post(clientId_, id, url.c_str(), formEncode(fields).c_str(), static_cast<int>(std::max(1L, timeouts().totalMs)));
}

void FetchHttpClient::ended(int id, bool transportOk, int status, std::string body, std::string error) {
  auto it = requests_.find(id);
  if (it == requests_.end()) return;  // cancelled
  Request& r = it->second;
  r.ended = true;
  r.endSeq = nextEnd_++;
  r.answer.transportOk = transportOk;
  r.answer.status = status;
  if (transportOk) r.answer.body = std::move(body);
  else r.answer.error = std::move(error);
}

void FetchHttpClient::perform(const Report& report) {
  // Taken out first, so a handler that posts again adds to the next round, not to the list being
  // walked.
  auto failed = std::move(failed_);
  failed_.clear();
  for (auto& f : failed) {  // (clang 14 captures no structured bindings)
    HttpAnswer a;
    a.error = f.second;
    report([&] {
      if (f.first) f.first(a);
    });
  }
  std::vector<std::pair<uint64_t, int>> ended;
  for (auto& [id, r] : requests_)
    if (r.ended) ended.emplace_back(r.endSeq, id);
  // Sorts by order of arrival: if request 2 ended before request 1, it is reported first.
  std::sort(ended.begin(), ended.end());
  for (auto& e : ended) {
    auto it = requests_.find(e.second);
    if (it == requests_.end()) continue;  // cancelled by an earlier handler
    Request r = std::move(it->second);
    // Removed before its handler runs, so the handler may post or cancel everything without
    // touching this request.
    requests_.erase(it);
    report([&] {
      if (r.done) r.done(r.answer);
    });
  }
}

}  // namespace velk

extern "C" EMSCRIPTEN_KEEPALIVE void velk_http_done(int client, int id, int ok, int status, const char* body, int len,
                                                    const char* error) {
  auto it = velk::clients().find(client);
  if (it == velk::clients().end()) return;
  it->second->ended(id, ok != 0, status, std::string(body, static_cast<size_t>(len)), error);
}
