// How many threads one operation of the library may use: the number PELORIX_THREADS gives, or
// else as many as the processors the process may run on, not all of the machine's.
#include "imagelib/parallel_rows.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "imagelib/tests/small_pictures.h"
#include "platform/core/testing/kept_affinity.h"

namespace pelorix {
namespace {

using platform::test::Kept_Affinity;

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
