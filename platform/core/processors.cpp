/*
 * Counts the CPUs in the calling thread's affinity mask, falling back to hardware_concurrency,
 * which may return 0, then to 1.
 */
#include "platform/core/processors.h"

#include <sched.h>

#include <thread>

namespace platform {

int Usable_Processors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  int count = 0;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) count = CPU_COUNT(&allowed);
  if (count <= 0) count = static_cast<int>(std::thread::hardware_concurrency());
  return count <= 0 ? 1 : count;
}

}  // namespace platform
