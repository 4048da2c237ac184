// The threads that compute the Argon2id hashes. A hash takes tens of
// milliseconds and its memory cost, so only a few run at once, on threads of
// their own, and only a bounded number wait: a flood of hashing requests is
// refused early (105) instead of holding the workers that answer everything
// else.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velk::server {

class HashPool {
 public:
  HashPool(int threads, int queue_limit);
  ~HashPool();
  HashPool(const HashPool&) = delete;
  HashPool& operator=(const HashPool&) = delete;

  // Runs `work` on one of the pool's threads and waits until it is done.
  // False, with nothing run, when `queue_limit` jobs are waiting already.
  bool run(const std::function<void()>& work);
  // Jobs waiting for a thread.
  size_t waiting() {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }
  // Jobs run so far.
  uint64_t done() const { return done_.load(); }

 private:
  struct Job {
    const std::function<void()>* work;
    bool done = false;
  };
  void serve();

  const size_t queue_limit_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<Job*> queue_;
  bool stopping_ = false;
  std::atomic<uint64_t> done_{0};
  std::vector<std::thread> threads_;
};

}  // namespace velk::server
