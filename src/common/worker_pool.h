// A small pool of threads for blocking work (imports, meshing, decoding).
// Jobs take and return plain values; engine state is never shared with them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace veldrun {

class WorkerPool {
 public:
  // 0 threads means one per hardware thread, at least one.
  explicit WorkerPool(size_t threadCount = 0);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  size_t threadCount() const { return threads_.size(); }

  // Runs `job` on a worker; the future carries its result or its exception.
  template <typename F>
  auto submit(F job) -> std::future<std::invoke_result_t<F>> {
    using Result = std::invoke_result_t<F>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
    std::future<Result> future = task->get_future();
    enqueue([task] { (*task)(); });
    return future;
  }

  // The process-wide pool.
  static WorkerPool& shared();

 private:
  void enqueue(std::function<void()> job);
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace veldrun
