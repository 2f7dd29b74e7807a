#include "foundation/read_only_overwrite.h"

#include <algorithm>
#include <vector>

#include "foundation/paths.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/prompter.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace {

// The questions whose attribute is off for a write not yet kept, on this thread.
thread_local std::vector<Read_Only_Overwrite*> cleared_for_writes;

void Forget(Read_Only_Overwrite* read_only) {
  std::erase(cleared_for_writes, read_only);
}

// Why a file call failed, in the system's words where the code alone would say less.
std::string Failure_Reason(platform::WinError error) {
  const std::string_view words = platform::LastErrorReason();
  if (!words.empty()) return std::string(words);
  return std::string(
      platform::rt::standard_description(platform::runtime_error_number(error)));
}

}  // namespace

// The question of paths.h that clears the attribute at once, for an action that follows at once.
bool Confirm_Read_Only_Overwrite(std::string_view path, std::string_view verb, bool show_messages) {
  Read_Only_Overwrite read_only;
  if (!read_only.Confirm(path, verb, show_messages) || !read_only.Clear()) return false;
  read_only.Keep();
  return true;
}

Read_Only_Overwrite::~Read_Only_Overwrite() { Put_Back(); }

bool Read_Only_Overwrite::Confirm(std::string_view path, std::string_view verb,
                                  bool show_messages) {
  Put_Back();
  path_.assign(path);
  agreed_ = false;
  asked_.reset();
  if (Check_Path_Valid(path, show_messages) != 1) return true;
  const auto attributes = platform::GetFileAttributes(path);
  if (!attributes) return true;  // gone since: nothing stands in the way any more
  const std::uint32_t bits = *attributes;
  if ((bits & (platform::FILE_ATTRIBUTE_READONLY | platform::FILE_ATTRIBUTE_DIRECTORY)) == 0)
    return true;
  if (bits & platform::FILE_ATTRIBUTE_READONLY) {
    asked_ = platform::File_Key_Of(path);
    const int answer = platform::MsgBox(
        std::string(path) + " is Read-only, do you wish to " + std::string(verb) + "?",
        platform::vbYesNoCancel + platform::vbDefaultButton1);
    if (answer != platform::vbYes) return false;
    attributes_ = bits;
    agreed_ = true;
    return true;
  }
  platform::MsgBox(std::string(path) + " is a directory.", platform::vbOKOnly);
  return false;
}

bool Read_Only_Overwrite::Clear() {
  if (!agreed_ || cleared_.is_open()) return true;
  std::string reason;
  auto file = platform::open_for_attributes(path_);
  if (!file) {
    reason = Failure_Reason(file.error());
  } else if (!asked_ || platform::File_Stamp_Of_Open(file->fd()).value_or(platform::File_Stamp{})
                                .file != *asked_) {
    // Not the file the person agreed to overwrite: its attribute is not theirs to change.
    reason = "another program has put another file under the name";
  } else if (const auto cleared = platform::SetFileAttributes(
                 *file, attributes_ & ~platform::FILE_ATTRIBUTE_READONLY);
             !cleared) {
    reason = Failure_Reason(cleared.error());
  }
  if (!reason.empty()) {
    platform::MsgBox(path_ + " could not be made writable: " + reason + ".", platform::vbOKOnly);
    return false;
  }
  cleared_ = std::move(*file);
  cleared_for_writes.push_back(this);
  return true;
}

void Read_Only_Overwrite::Keep() {
  cleared_ = platform::FileHandle();
  Forget(this);
}

void Read_Only_Overwrite::Put_Back() {
  if (!cleared_.is_open()) return;
  const platform::FileHandle file = std::move(cleared_);
  Forget(this);
  // The file cleared, wherever it is now: after a failed write still under its name. Nothing
  // to tell the person when this fails too; the failed write has already been reported.
  (void)platform::SetFileAttributes(file, attributes_ | platform::FILE_ATTRIBUTE_READONLY);
}

void Put_Back_Read_Only_Attributes() {
  const std::vector<Read_Only_Overwrite*> pending = cleared_for_writes;
  for (Read_Only_Overwrite* read_only : pending) read_only->Put_Back();
}

}  // namespace korvo
