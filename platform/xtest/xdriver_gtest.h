// GoogleTest glue for real-X tests. Where no X server can be driven the test skips, unless
// KORVO_X11_REQUIRED is set (ctest sets it when it runs the test under xvfb-run), so a broken
// X set-up fails the run instead of passing it quietly.
#pragma once

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/xtest/xdriver.h"

#define KORVO_REQUIRE_X()                                                          \
  do {                                                                             \
    if (!::platform::xtest::available()) {                                         \
      if (std::getenv("KORVO_X11_REQUIRED")) FAIL() << "no X server to drive";     \
      GTEST_SKIP() << "needs a real X server";                                     \
    }                                                                              \
  } while (0)
