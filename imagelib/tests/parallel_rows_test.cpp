// How many threads one operation of the library may use: the number PELORIX_THREADS gives, or
// else as many as the processors the process may run on, not all of the machine's.
#include "imagelib/parallel_rows.h"

#include <sched.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "imagelib/tests/small_pictures.h"

namespace pelorix {
namespace {

// The process's processor affinity as it was, put back at the end.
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

  // The first `count` processors the process was allowed; false when it had fewer.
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

TEST(WorkerThreads, AsManyAsTheProcessorsTheProcessMayRunOnUnlessPelorixThreadsSays) {
  const Kept_Affinity kept;
  testing::Thread_Count_Setting threads;
  ASSERT_TRUE(kept.Kept());
  unsetenv("PELORIX_THREADS");
  ASSERT_TRUE(kept.Allow_Only(1));
  EXPECT_EQ(Worker_Threads(), 1);
  if (kept.Allow_Only(2)) {
    EXPECT_EQ(Worker_Threads(), 2);
  }

  const struct {
    const char* text;
    int threads;  // 0: as the processors say
  } settings[] = {{"3", 3}, {"1", 1}, {"500", 64}, {"0", 0}, {"-2", 0}, {"4x", 0}, {"", 0}};
  ASSERT_TRUE(kept.Allow_Only(1));
  for (const auto& s : settings) {
    threads.Set(s.text);
    EXPECT_EQ(Worker_Threads(), s.threads == 0 ? 1 : s.threads) << '"' << s.text << '"';
  }
}

}  // namespace
}  // namespace pelorix
