#include "imagelib/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/processors.h"

namespace pelorix {
namespace {

constexpr int kMost_Threads = 64;
// Below about this many byte operations per thread, starting a thread costs more than it saves.
constexpr std::int64_t kWork_Per_Thread = 1 << 18;

}  // namespace

int Worker_Threads() {
  if (const char* text = std::getenv("PELORIX_THREADS"); text != nullptr && *text != '\0') {
    int value = 0;
    const char* end = text + std::strlen(text);
    const auto [last, error] = std::from_chars(text, end, value);
    if (error == std::errc() && last == end && value >= 1) return std::min(value, kMost_Threads);
  }
  // The processors this process may run on, not all of the machine's: a process held to a few
  // of them (taskset, a container's share) that started a thread for each of the others would
  // have its threads wait for one another's turns, and each pass for its slowest thread.
  return std::min(platform::Usable_Processors(), kMost_Threads);
}

void Parallel_For(std::int64_t count, std::int64_t cost_per_item,
                  const std::function<void(std::int64_t, std::int64_t)>& body) {
  if (count <= 0) return;
  const std::int64_t cost = std::max<std::int64_t>(cost_per_item, 1);
  // Total work saturates instead of wrapping for absurd sizes.
  const std::int64_t work = count > INT64_MAX / cost ? INT64_MAX : count * cost;
  const std::int64_t useful = std::max<std::int64_t>(work / kWork_Per_Thread, 1);
  const int threads =
      static_cast<int>(std::min<std::int64_t>({Worker_Threads(), useful, count}));
  if (threads <= 1) {
    body(0, count);
    return;
  }

  // Several chunks per thread, handed out in order, even out pieces of unequal cost.
  const std::int64_t chunks = std::min<std::int64_t>(count, std::int64_t{threads} * 4);
  const std::int64_t chunk_size = (count + chunks - 1) / chunks;
  std::atomic<std::int64_t> next{0};
  std::exception_ptr failure;
  std::mutex failure_lock;
  const auto work_loop = [&] {
    try {
      for (;;) {
        const std::int64_t begin = next.fetch_add(chunk_size);
        if (begin >= count) return;
        body(begin, std::min(begin + chunk_size, count));
      }
    } catch (...) {
      const std::lock_guard<std::mutex> hold(failure_lock);
      if (!failure) failure = std::current_exception();
      next.store(count);  // the others stop at their next chunk
    }
  };

  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(threads - 1));
  for (int t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work_loop);
    } catch (const std::system_error&) {
      break;  // the threads that did start, and this one, take the remaining chunks
    }
  }
  work_loop();
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace pelorix
