// The read-only question of Confirm_Read_Only_Overwrite (foundation/paths.h) for a write that
// comes later, so that a failed write leaves the file as it was, its read-only attribute
// included. Confirm asks the same question but changes nothing; Clear, just before the write,
// takes the attribute off a file the person agreed to overwrite; Keep, once the write
// succeeded, leaves it off. Without Keep the attribute is put back when the object goes (the
// write failed, or never came). A failed write puts the attribute back at once with
// Put_Back_Read_Only_Attributes, before it tells the person. The messages go through the
// platform's prompter.
//
// The attribute taken off and put back is that of the file the question was asked about (the
// file the path reached then, links followed), by what the file is, not by its name: when
// another program has put another file under the name or made it a link meanwhile, Clear
// changes nothing and refuses, and Put_Back reaches the file cleared wherever it went.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/file_identity.h"
#include "platform/core/files.h"

namespace korvo {

class Read_Only_Overwrite {
 public:
  Read_Only_Overwrite() = default;
  Read_Only_Overwrite(const Read_Only_Overwrite&) = delete;
  Read_Only_Overwrite& operator=(const Read_Only_Overwrite&) = delete;
  ~Read_Only_Overwrite();

  // True when the caller may go on (as Confirm_Read_Only_Overwrite); nothing on disk changes.
  // A read-only file is offered with "<path> is Read-only, do you wish to <verb>?" (Yes, No,
  // Cancel; Yes the default), a folder refused with "<path> is a directory.".
  bool Confirm(std::string_view path, std::string_view verb, bool show_messages);
  // Takes the read-only attribute off when the person agreed to overwrite a read-only file;
  // true when nothing stands in the way of the write. When the attribute cannot be taken off
  // the person is told which file and why (OK): "<path> could not be made writable: " and the
  // system's reason ("Read-only file system", "Permission denied") or "another program has
  // put another file under the name", and "."; the answer is then false.
  bool Clear();
  // The write succeeded: the attribute stays off.
  void Keep();

 private:
  friend void Put_Back_Read_Only_Attributes();
  void Put_Back();
  std::string path_;
  std::uint32_t attributes_ = 0;  // the attributes the question found
  std::optional<platform::File_Key> asked_;  // the file the question was asked about
  bool agreed_ = false;           // the person answered Yes to the read-only question
  // While Clear's change stands and nothing kept or put it back: the file cleared.
  platform::FileHandle cleared_;
};

// The write under way failed: every attribute Clear took off on this thread and nothing kept
// or put back yet goes back now, so the file is as it was while the failure is on the screen
// (and should the program end there). Nothing happens when none is off.
void Put_Back_Read_Only_Attributes();

}  // namespace korvo
