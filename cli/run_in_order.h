// Work on every core with results taken in order: `work(i)` runs for i in
// [0, count) on a pool of threads, `take` gets each result in the order of i
// on the calling thread. At most a window of results waits to be taken, so
// memory stays bounded however many items there are.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tagwright::cli {

template <typename Work, typename Take>
void runInOrder(std::size_t count, Work work, Take take) {
  using Result = decltype(work(std::size_t{0}));
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = std::min<std::size_t>(cores, count);
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i) take(work(i));
    return;
  }
  const std::size_t window = 64 * threads;
  std::vector<std::optional<Result>> slots(window);
  std::vector<std::exception_ptr> faults(window);
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0;   // the next item a thread takes up
  std::size_t taken = 0;  // items handed to `take`
  const auto worker = [&] {
    for (;;) {
      std::size_t i = 0;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return next >= count || next < taken + window; });
        if (next >= count) return;
        i = next++;
      }
      std::optional<Result> result;
      std::exception_ptr fault;
      try {
        result.emplace(work(i));
      } catch (...) {
        fault = std::current_exception();
      }
      bool awaited = false;
      {
        std::lock_guard<std::mutex> lock(mutex);
        slots[i % window] = std::move(result);
        faults[i % window] = fault;
        awaited = i == taken;  // the calling thread waits for this one
      }
      // Wake-ups cost most on a loaded machine: only the one awaited.
      if (awaited) changed.notify_all();
    }
  };
  std::vector<std::thread> pool;
  for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(worker);
  std::exception_ptr failure;
  for (; taken < count;) {
    std::optional<Result> result;
    bool blocked = false;
    {
      std::unique_lock<std::mutex> lock(mutex);
      const std::size_t slot = taken % window;
      changed.wait(lock, [&] { return slots[slot].has_value() || faults[slot] != nullptr; });
      if (faults[slot] != nullptr && failure == nullptr) failure = faults[slot];
      faults[slot] = nullptr;
      result = std::move(slots[slot]);
      slots[slot].reset();
      ++taken;
      // Threads wait only when the window is full; wake them when it was.
      blocked = next >= taken - 1 + window;
    }
    if (blocked) changed.notify_all();
    if (result && failure == nullptr) take(std::move(*result));
  }
  for (std::thread& thread : pool) thread.join();
  if (failure != nullptr) std::rethrow_exception(failure);
}

}  // namespace tagwright::cli
