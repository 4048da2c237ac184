// The desktop's HTTP client: libcurl's multi interface, polled on the game's
// thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "online/http_client.h"

namespace velk {

class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;

  void post(const std::string& url, const FormFields& fields, Done done) override;
  void perform(const Report& report) override;
  void wait(int ms) override;
  size_t inFlight() const override { return requests_.size() + failed_.size(); }
  void cancelAll() override;

 private:
  struct Request;
  void finish(void* easy, int curlCode, const Report& report);

  void* multi_ = nullptr;
  std::map<void*, std::unique_ptr<Request>> requests_;
  std::vector<std::pair<Done, std::string>> failed_;  // ended before they began
};

}  // namespace velk
