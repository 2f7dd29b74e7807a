// The read-only question of Confirm_Read_Only_Overwrite (foundation/paths.h) for a write that
// comes later, so that a failed write leaves the file as it was, its read-only attribute
// included. Confirm asks the same question but changes nothing; Clear, just before the write,
// takes the attribute off a file the person agreed to overwrite; Keep, once the write
// succeeded, leaves it off. Without Keep the attribute is put back when the object goes (the
// write failed, or never came), on the file the path names then; a path that names nothing any
// more is left alone. A failed write puts the attribute back at once with
// Put_Back_Read_Only_Attributes, before it tells the person. The messages go through the
// platform's prompter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
  // the failure's own description is shown (OK) and the answer is false.
  bool Clear();
  // The write succeeded: the attribute stays off.
  void Keep();

 private:
  friend void Put_Back_Read_Only_Attributes();
  void Put_Back();
  std::string path_;
  std::uint32_t attributes_ = 0;  // the attributes the question found
  bool agreed_ = false;           // the person answered Yes to the read-only question
  bool cleared_ = false;          // Clear took the attribute off and nothing put it back yet
};

// The write under way failed: every attribute Clear took off on this thread and nothing kept
// or put back yet goes back now, so the file is as it was while the failure is on the screen
// (and should the program end there). Nothing happens when none is off.
void Put_Back_Read_Only_Attributes();

}  // namespace korvo
