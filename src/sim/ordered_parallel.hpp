#pragma once
// Runs jobs 1..count on several threads and hands the results back in job
// order, on the calling thread, as soon as each and all before it are done
// (simulate --jobs N plays its matches so: output as with one thread).
// `run(k)` is called on a worker thread and must share nothing with other
// calls; `ready(k, result)` is called on the caller's thread.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kb::sim {

template <class Result, class Run, class Ready>
void RunInOrder(int count, int threads, Run run, Ready ready) {
  std::vector<std::optional<Result>> results(static_cast<std::size_t>(std::max(count, 0)));
  std::mutex mutex;
  std::condition_variable done;
  std::atomic<int> next{1};
  auto worker = [&] {
    for (int k = next++; k <= count; k = next++) {
      Result r = run(k);
      {
        std::lock_guard<std::mutex> lock(mutex);
        results[static_cast<std::size_t>(k - 1)] = std::move(r);
      }
      done.notify_all();
    }
  };
  std::vector<std::thread> pool;
  const int n = std::clamp(threads, 1, std::max(count, 1));
  pool.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) pool.emplace_back(worker);
  for (int k = 1; k <= count; ++k) {
    std::optional<Result> r;
    {
      std::unique_lock<std::mutex> lock(mutex);
      auto& slot = results[static_cast<std::size_t>(k - 1)];
      done.wait(lock, [&] { return slot.has_value(); });
      r = std::move(slot);
      slot.reset();
    }
    ready(k, *r);
  }
  for (std::thread& t : pool) t.join();
}

}  // namespace kb::sim
