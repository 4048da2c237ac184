/*
 * Keeps a token bucket per address and refills it lazily, from the time passed since the bucket's
 * last use, so no timer is needed.
 */
#include "server/rate_limit.h"

#include <algorithm>

namespace velk::server {

double RateLimiter::refilled(const Bucket& b, int64_t now_ms) const {
  int64_t elapsed = std::max<int64_t>(0, now_ms - b.at_ms);
  return std::min(burst_, b.tokens + static_cast<double>(elapsed) * per_ms_);
}

bool RateLimiter::allow(const std::string& address, int64_t now_ms) {
  std::lock_guard lock(mutex_);
  auto it = buckets_.find(address);
  if (it == buckets_.end()) {
    if (buckets_.size() >= max_) {
      std::erase_if(buckets_, [&](const auto& kv) { return refilled(kv.second, now_ms) >= burst_; });
      if (buckets_.size() >= max_) buckets_.clear();
    }
    it = buckets_.emplace(address, Bucket{burst_, now_ms}).first;
  }
  Bucket& b = it->second;
  b.tokens = refilled(b, now_ms);
  // A clock that steps back must not move the mark back, or the same span would be refilled twice.
  b.at_ms = std::max(b.at_ms, now_ms);
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

}  // namespace velk::server
