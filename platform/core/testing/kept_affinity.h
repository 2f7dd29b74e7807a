// The processors the calling thread may run on, narrowed for a test and put back as they were
// at the end of its scope: how a test shows what a count of processors does under taskset.
#pragma once

#include <sched.h>

namespace platform::test {

class Kept_Affinity {
 public:
  Kept_Affinity() {
    CPU_ZERO(&allowed_);
    kept_ = sched_getaffinity(0, sizeof allowed_, &allowed_) == 0;
  }
  ~Kept_Affinity() {
    if (kept_) sched_setaffinity(0, sizeof allowed_, &allowed_);
  }
  Kept_Affinity(const Kept_Affinity&) = delete;
  Kept_Affinity& operator=(const Kept_Affinity&) = delete;

  // The first `count` processors the thread was allowed; false when it had fewer.
  bool Allow_Only(int count) const {
    cpu_set_t some;
    CPU_ZERO(&some);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
      if (!CPU_ISSET(cpu, &allowed_)) continue;
      CPU_SET(cpu, &some);
      ++taken;
    }
    return taken == count && sched_setaffinity(0, sizeof some, &some) == 0;
  }
  bool Kept() const { return kept_; }

 private:
  cpu_set_t allowed_;
  bool kept_ = false;
};

}  // namespace platform::test
