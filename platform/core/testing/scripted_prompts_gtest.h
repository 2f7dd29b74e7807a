// For GoogleTest tests only: a ScriptedPrompts that installs itself for its lifetime, reports
// every box that breaks the script as a test failure at the moment it is shown, and at the end
// fails the test if part of the script was never used.
//
//   platform::test::ScopedScriptedPrompts prompts;
//   prompts.expect_msgbox("Overwrite", platform::vbNo);
//   save_picture(...);
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/core/prompter.h"
#include "platform/core/testing/scripted_prompts.h"

namespace platform::test {

class ScopedScriptedPrompts : public ScriptedPrompts {
 public:
  ScopedScriptedPrompts() {
    set_failure_handler([](const std::string& message) { ADD_FAILURE() << message; });
    previous_ = set_prompter(this);
  }
  ~ScopedScriptedPrompts() override {
    set_prompter(previous_);
    for (const std::string& missing : unused_expectations()) {
      ADD_FAILURE() << "the script still expected " << missing;
    }
  }

 private:
  Prompter* previous_ = nullptr;
};

}  // namespace platform::test
