// How many threads one operation of the library may use: the number PELORIX_THREADS gives, or
// else as many as the processors the process may run on, not all of the machine's.
#include "imagelib/parallel_rows.h"

#include <sched.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace pelorix {
namespace {

// The process's processor affinity and PELORIX_THREADS as they were, put back at the end.
class Kept_Thread_Settings {
 public:
  Kept_Thread_Settings() {
    CPU_ZERO(&allowed_);
    kept_affinity_ = sched_getaffinity(0, sizeof allowed_, &allowed_) == 0;
    if (const char* threads = std::getenv("PELORIX_THREADS")) {
      had_threads_ = true;
      threads_ = threads;
    }
  }
  ~Kept_Thread_Settings() {
    if (kept_affinity_) sched_setaffinity(0, sizeof allowed_, &allowed_);
    if (had_threads_) {
      setenv("PELORIX_THREADS", threads_.c_str(), 1);
    } else {
      unsetenv("PELORIX_THREADS");
    }
  }
  Kept_Thread_Settings(const Kept_Thread_Settings&) = delete;
  Kept_Thread_Settings& operator=(const Kept_Thread_Settings&) = delete;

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
  bool Kept_Affinity() const { return kept_affinity_; }

 private:
  cpu_set_t allowed_;
  bool kept_affinity_ = false;
  bool had_threads_ = false;
  std::string threads_;
};

TEST(WorkerThreads, AsManyAsTheProcessorsTheProcessMayRunOnUnlessPelorixThreadsSays) {
  const Kept_Thread_Settings kept;
  ASSERT_TRUE(kept.Kept_Affinity());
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
    setenv("PELORIX_THREADS", s.text, 1);
    EXPECT_EQ(Worker_Threads(), s.threads == 0 ? 1 : s.threads) << '"' << s.text << '"';
  }
}

}  // namespace
}  // namespace pelorix
