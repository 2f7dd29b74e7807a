// The count of processors the process may run on follows its affinity, not the machine's
// processors, and changes when the affinity does.
#include "platform/core/processors.h"

#include <gtest/gtest.h>

#include "platform/core/testing/kept_affinity.h"

namespace platform {
namespace {

TEST(UsableProcessors, CountsTheProcessorsOfTheAffinityAsItIsNow) {
  const test::Kept_Affinity kept;
  ASSERT_TRUE(kept.Kept());
  for (const int allowed : {1, 2, 3}) {
    // A machine with fewer processors shows what it can.
    if (!kept.Allow_Only(allowed)) continue;
    EXPECT_EQ(Usable_Processors(), allowed) << allowed << " allowed";
  }
}

}  // namespace
}  // namespace platform
