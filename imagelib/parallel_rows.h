// Splits independent pieces of one operation (rows, columns, strips of columns) among threads.
// Every piece is computed the same way whichever thread takes it, so a result never depends on
// the number of threads. Nothing outlives a call: the threads are started and joined inside it.
#pragma once

#include <cstdint>
#include <functional>

namespace pelorix {

// Threads one operation may use: the number in the environment variable PELORIX_THREADS when
// it is set to a whole number of 1 or more, else the hardware threads the process may run on
// (its processor affinity, at most 64).
int Worker_Threads();

// Calls body(begin, end) on consecutive ranges that together cover [0, count) once. The work
// stays on the calling thread when one thread is allowed or count x cost_per_item (a rough
// number of byte operations) is too small to pay for starting threads. Anything a piece
// throws is thrown again from here once every thread has stopped.
void Parallel_For(std::int64_t count, std::int64_t cost_per_item,
                  const std::function<void(std::int64_t begin, std::int64_t end)>& body);

}  // namespace pelorix
