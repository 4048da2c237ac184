// The browser's HTTP client: each POST is a fetch() of the page; its answer
// waits until perform() hands it over, as the desktop's does. Time-outs and
// cancellation abort the fetch.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "online/http_client.h"

namespace velk {

class FetchHttpClient : public HttpClient {
 public:
  FetchHttpClient();
  ~FetchHttpClient() override;

  void post(const std::string& url, const FormFields& fields, Done done) override;
  void perform(const Report& report) override;
  void wait(int ms) override {}  // a page cannot block: answers arrive between frames
  size_t inFlight() const override { return requests_.size() + failed_.size(); }
  void cancelAll() override;

  // The page's side: request `id` of this client ended.
  void ended(int id, bool transportOk, int status, std::string body, std::string error);

 private:
  struct Request {
    Done done;
    bool ended = false;
    uint64_t endSeq = 0;  // answers are handed over in the order they came
    HttpAnswer answer;
  };
  int clientId_;
  std::map<int, Request> requests_;
  std::vector<std::pair<Done, std::string>> failed_;  // ended before they began
  uint64_t nextEnd_ = 1;
};

}  // namespace velk
