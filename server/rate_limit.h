// A token bucket per client address: `burst` requests at once, refilled at
// `per_second`. The table of addresses is bounded; when it is full, the
// buckets that are full again are forgotten.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace velk::server {

class RateLimiter {
 public:
  RateLimiter(double burst, double per_second, size_t max_addresses = 100000)
      : burst_(burst), per_ms_(per_second / 1000.0), max_(max_addresses) {}

  // True if a request from `address` at `now_ms` may go ahead (and counts it).
  bool allow(const std::string& address, int64_t now_ms);

 private:
  struct Bucket {
    double tokens;
    int64_t at_ms;
  };
  double refilled(const Bucket& b, int64_t now_ms) const;

  double burst_;
  double per_ms_;
  size_t max_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace velk::server
