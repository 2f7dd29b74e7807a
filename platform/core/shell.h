// The shell's file operations (copy, move, move to the trash) and, through
// special_folders.h, the user's special folders. Each operation works on one file or
// folder and answers true only when all of it was done and nothing was cancelled;
// failures are shown to the user through ShellUi. Recycle lives in trash.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/special_folders.h"

namespace platform::shell {

// The prompts, error messages and progress of the shell operations. The default one
// asks and tells through platform::MsgBox and shows no progress; the forms layer
// installs one with a progress window.
class ShellUi {
 public:
  virtual ~ShellUi() = default;
  // A Yes/No question; true for Yes.
  virtual bool confirm(std::string_view text) = 0;
  virtual void error(std::string_view text) = 0;
  // done of total items finished; false cancels what is not done yet.
  virtual bool progress(std::uint64_t done, std::uint64_t total) = 0;
};

// The installed ShellUi.
ShellUi& shell_ui();
// Installs ui (nullptr restores the default); returns the one it replaces.
ShellUi* set_shell_ui(ShellUi* ui);

// Copies a file, a symbolic link (as a link) or a folder with everything in it. When
// target is an existing folder (or ends in "/"), the source goes inside it under its own
// name; otherwise target is the new name. Missing folders are created and existing
// files replaced without asking. Each file appears under its name only when complete.
bool Copy(std::string_view source, std::string_view target);

// Moves as Copy copies. Within one file system it renames; across file systems it copies
// everything and deletes the source only after the whole copy succeeded.
bool Move(std::string_view source, std::string_view target);

// Moves a file or folder to the trash (the home trash, or the trash of the mount that
// holds it). With confirm, the user is asked first; with progress, ShellUi::progress is
// told and may cancel. It never deletes: where no trash can take the item, it says so.
bool Recycle(std::string_view path, bool confirm, bool progress);

}  // namespace platform::shell
