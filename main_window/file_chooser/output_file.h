// A file to write that the program's save chooser judged (Choose_Output_File, file_dialogs.h):
// the target the write gate let through, and the gate's command the judgement was made in,
// which stays open while this object lives. The caller writes through target() before letting
// it go: inside the command a picture a window holds stays known as held wherever another
// program moves it (platform/core/write_gate.h), and the write must follow the last judgement
// with nothing asked in between (platform/core/judged_write.h).
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/core/write_gate.h"

namespace korvo {

class Output_File {
 public:
  // command: the command opened before target was first judged; not null.
  Output_File(std::unique_ptr<platform::Write_Gate::Command> command, platform::Write_Target target)
      : command_(std::move(command)), target_(std::move(target)) {}
  const platform::Write_Target& target() const { return target_; }
  const std::string& path() const { return target_.path(); }

 private:
  std::unique_ptr<platform::Write_Gate::Command> command_;
  platform::Write_Target target_;
};

}  // namespace korvo
