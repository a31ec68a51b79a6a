/*
 * Swaps the pending tasks out under the lock and runs them unlocked, so a task can post more
 * without deadlock.
 */
#include "common/main_loop_queue.h"

namespace veldrun {

void MainLoopQueue::post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

size_t MainLoopQueue::runPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(tasks_);
  }
  for (auto& task : batch) task();
  return batch.size();
}

bool MainLoopQueue::empty() const {
  std::lock_guard lock(mutex_);
  return tasks_.empty();
}

}  // namespace veldrun
