/*
 * Worker threads take jobs in submission order from one queue, whose mutex also guards the stop
 * flag and is released while a job runs.
 */
#include "common/worker_pool.h"

#include <algorithm>

namespace veldrun {

WorkerPool::WorkerPool(size_t threadCount) {
  if (threadCount == 0) threadCount = std::max(1u, std::thread::hardware_concurrency());
  threads_.reserve(threadCount);
  for (size_t i = 0; i < threadCount; ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Idle workers must all wake to see the flag; each returns only once the queue is empty, so the
  // joins also wait for jobs still queued.
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

WorkerPool& WorkerPool::shared() {
  // Between 1 and 4 threads; an unknown hardware count reads as 0 and gives 1.
  static WorkerPool pool(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
  return pool;
}

void WorkerPool::enqueue(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerPool::run() {
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Drain the queue before stopping so no submitted future is left broken.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace veldrun
