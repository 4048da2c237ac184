#include "server/hash_pool.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace velk::server {

HashPool::HashPool(int threads, int queue_limit) : queue_limit_(static_cast<size_t>(std::max(0, queue_limit))) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { serve(); });
}

HashPool::~HashPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

bool HashPool::run(const std::function<void()>& work) {
  Job job{&work};
  std::unique_lock lock(mutex_);
  if (queue_.size() >= queue_limit_ || stopping_) return false;
  queue_.push_back(&job);
  wake_.notify_one();
  finished_.wait(lock, [&] { return job.done; });
  return true;
}

void HashPool::serve() {
  // Below the workers: a cheap request is answered before the next round
  // of a hash.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    // Jobs taken in are done even while stopping: their callers wait.
    if (queue_.empty()) return;
    Job* job = queue_.front();
    queue_.pop_front();
    lock.unlock();
    (*job->work)();
    lock.lock();
    job->done = true;
    ++done_;
    finished_.notify_all();
  }
}

}  // namespace velk::server
