/*
 * Sends form POSTs through one libcurl multi handle without blocking the caller. post() starts a
 * request and keeps it in requests_, perform() moves the transfers on, and finish() turns each
 * ended one into an answer passed through the caller's report. A request that cannot start waits
 * in failed_ for the next perform(), so a done callback does not run inside post().
 */
#include "desktop/curl_http_client.h"

#include <curl/curl.h>
#include <mutex>

namespace velk {

namespace {

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t collect(char* data, size_t size, size_t n, void* user) {
  auto* body = static_cast<std::string*>(user);
  // Returning fewer bytes than were offered makes curl end the transfer with CURLE_WRITE_ERROR,
  // which finish() words as an answer that is too long.
  if (body->size() + size * n > kMaxAnswerBytes) return 0;  // curl ends the request
  body->append(data, size * n);
  return size * n;
}

}  // namespace

// Held by pointer because curl keeps the addresses of body and error until the easy handle is
// cleaned up, so the object must not move.
struct CurlHttpClient::Request {
  Done done;
  std::string body;
  char error[CURL_ERROR_SIZE] = {};
};

CurlHttpClient::CurlHttpClient() {
  globalInit();
  multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  cancelAll();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlHttpClient::cancelAll() {
  // A handle has to leave the multi handle before its own cleanup. The done callbacks of cancelled
  // requests are dropped uncalled.
  for (auto& [easy, req] : requests_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
    curl_easy_cleanup(static_cast<CURL*>(easy));
  }
  requests_.clear();
  failed_.clear();
}

void CurlHttpClient::post(const std::string& url, const FormFields& fields, Done done) {
  CURL* easy = (multi_ && !url.empty()) ? curl_easy_init() : nullptr;
  if (!easy) {
    failed_.emplace_back(std::move(done), url.empty() ? "no server address is configured" : "no request can start");
    return;
  }
  auto req = std::make_unique<Request>();
  req->done = std::move(done);
  std::string body = formEncode(fields);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // The size comes first because COPYPOSTFIELDS copies that many bytes at once; the copy lets body
  // end with this function.
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
  curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent().c_str());
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeouts().connectMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeouts().totalMs);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &req->body);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, req->error);
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    failed_.emplace_back(std::move(req->done), "no request can start");
    return;
  }
  requests_.emplace(easy, std::move(req));
}

void CurlHttpClient::finish(void* easy, int curlCode, const Report& report) {
  auto it = requests_.find(easy);
  if (it == requests_.end()) return;
  // Taken out of the map before the callback runs, so a callback that posts or cancels finds
  // requests_ without this entry.
  std::unique_ptr<Request> req = std::move(it->second);
  requests_.erase(it);
  HttpAnswer a;
  if (curlCode == CURLE_OK) {
    a.transportOk = true;
    curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_RESPONSE_CODE, &a.status);
    a.body = std::move(req->body);
  } else if (curlCode == CURLE_WRITE_ERROR) {
    a.error = "the answer is longer than " + std::to_string(kMaxAnswerBytes) + " bytes";
  } else {
    a.error = req->error[0] ? req->error : curl_easy_strerror(static_cast<CURLcode>(curlCode));
  }
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
  curl_easy_cleanup(static_cast<CURL*>(easy));
  Done done = std::move(req->done);
  // The lambda refers to locals of this call, so report must run it before returning.
  report([&] {
    if (done) done(a);
  });
}

void CurlHttpClient::perform(const Report& report) {
  // Requests that never began end first, in the order they were made.
  auto failed = std::move(failed_);
  failed_.clear();
  for (auto& [done, why] : failed) {
    HttpAnswer a;
    a.error = why;
    report([&] {
      if (done) done(a);
    });
  }
  if (!multi_ || requests_.empty()) return;
  int running = 0;
  curl_multi_perform(static_cast<CURLM*>(multi_), &running);
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
    // Removing the handle invalidates m, so finish() receives the values instead of the message.
    if (m->msg == CURLMSG_DONE) finish(m->easy_handle, m->data.result, report);
  }
}

void CurlHttpClient::wait(int ms) {
  // With failed_ entries pending there is no sleep, as perform() can answer them at once.
  if (!multi_ || requests_.empty() || !failed_.empty()) return;
  int n = 0;
  curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, ms, &n);
}

}  // namespace velk
