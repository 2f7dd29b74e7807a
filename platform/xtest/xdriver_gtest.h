// GoogleTest glue for real-X tests. Where no X server can be driven the test skips, unless
// KORVO_X11_REQUIRED is set (ctest sets it when it runs the test under xvfb-run), so a broken
// X set-up fails the run instead of passing it quietly. What the driver could not do fails the
// test that asked for it, and eventually() is the one way a test waits for a condition.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/xtest/xdriver.h"

#define KORVO_REQUIRE_X()                                                          \
  do {                                                                             \
    if (!::platform::xtest::available()) {                                         \
      if (std::getenv("KORVO_X11_REQUIRED")) FAIL() << "no X server to drive";     \
      GTEST_SKIP() << "needs a real X server";                                     \
    }                                                                              \
  } while (0)

namespace platform::xtest {

// Success once pred() holds, handling events meanwhile; a failure that names what was awaited
// when it did not within timeout_ms. ASSERT_TRUE(eventually("the drop", [&] { ... })).
inline ::testing::AssertionResult eventually(std::string_view what,
                                              const std::function<bool()>& pred,
                                              int timeout_ms = kPatience_ms) {
  if (XDriver::wait_until(pred, timeout_ms)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "waited " << timeout_ms / 1000.0 << " s in vain for " << what;
}

namespace detail {
// Makes what the driver could not do a failure of the running test.
inline const bool driver_failures_fail_tests = [] {
  XDriver::set_failure_reporter(
      [](const std::string& what) { ADD_FAILURE() << "X driver: " << what; });
  return true;
}();
}  // namespace detail

}  // namespace platform::xtest
