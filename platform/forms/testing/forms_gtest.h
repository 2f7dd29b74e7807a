// For GoogleTest suites of windows and controls: a fixture whose environment reports every
// prompt that breaks the script as a test failure, and fails the test when part of the script
// was never used.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/forms/testing/test_support.h"

namespace platform::test {

class FormsTest : public ::testing::Test {
 protected:
  FormsTest() {
    env_.script().set_failure_handler([](const std::string& message) { ADD_FAILURE() << message; });
  }
  ~FormsTest() override {
    for (const std::string& missing : env_.script().unmet()) {
      ADD_FAILURE() << "the script still expected " << missing;
    }
  }

  Environment& env() { return env_; }
  FormScript& script() { return env_.script(); }
  FakeClock& clock() { return *env_.clock(); }

 private:
  Environment env_;
};

}  // namespace platform::test

// Fontconfig keeps the configuration it parses for Qt's font database until the process ends;
// that is not a leak of ours. (Each test program includes this header once.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
