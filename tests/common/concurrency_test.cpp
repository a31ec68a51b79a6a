/*
 * Checks how work is handed to worker threads and brought back to the main loop. A WorkerPool
 * returns each result or exception through a future, and a MainLoopQueue holds posted tasks until
 * a thread calls runPending(), which runs them there.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "common/main_loop_queue.h"
#include "common/worker_pool.h"

namespace veldrun {
namespace {

TEST(WorkerPool, RunsJobsAndCarriesResultsAndExceptions) {
  WorkerPool pool(3);
  std::vector<std::future<int>> results;
  for (int i = 0; i < 50; ++i) results.push_back(pool.submit([i] { return i * i; }));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(results[i].get(), i * i);
  auto failing = pool.submit([]() -> int { throw std::runtime_error("boom"); });
  EXPECT_THROW(failing.get(), std::runtime_error);
}

// The inner scope destroys the pool while jobs may still wait for its single worker; `done` is
// declared outside because those jobs still count on it.
TEST(WorkerPool, DestructionFinishesQueuedJobs) {
  std::atomic<int> done = 0;
  {
    WorkerPool pool(1);
    for (int i = 0; i < 20; ++i) pool.submit([&] { ++done; });
  }
  EXPECT_EQ(done.load(), 20);
}

TEST(MainLoopQueue, RunsPostedTasksInOrderAndDefersNestedPosts) {
  MainLoopQueue queue;
  std::vector<int> order;
  queue.post([&] { order.push_back(1); });
  queue.post([&] {
    order.push_back(2);
    queue.post([&] { order.push_back(3); });
  });
  // Only the two tasks queued at the start run; the nested third waits, so a task that reposts
  // itself cannot keep one call going forever.
  EXPECT_EQ(queue.runPending(), 2u);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_FALSE(queue.empty());
  queue.runPending();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainLoopQueue, WorkerResultsArriveOnTheCallingThread) {
  WorkerPool pool(2);
  MainLoopQueue queue;
  std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id ranOn;
  // get() waits until the worker has posted, so runPending() is sure to find the task.
  pool.submit([&] { queue.post([&] { ranOn = std::this_thread::get_id(); }); }).get();
  queue.runPending();
  EXPECT_EQ(ranOn, mainThread);
}

}  // namespace
}  // namespace veldrun
