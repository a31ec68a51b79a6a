// Tasks posted from any thread (typically a worker's result) to run later on
// the main thread, in the order they were posted.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace veldrun {

class MainLoopQueue {
 public:
  void post(std::function<void()> task);
  // Runs every task posted so far (tasks they post wait for the next call).
  // Returns how many ran.
  size_t runPending();
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace veldrun
