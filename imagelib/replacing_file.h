// A picture file being saved: written under a temporary name beside the target and renamed
// over it only when complete and flushed, so a failed save never leaves a partial file and
// never harms the file it would have replaced.
#pragma once

#include <string>
#include <string_view>

namespace pelorix {

// A text to be saved in a file, cut at its first NUL as the file's C string fields would be.
inline std::string_view Up_To_Nul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Leaves what the system said about a failed call on a file being saved (an errno value) in
// the platform's last error of the thread, as the system's own file calls would, so that the
// program can name the reason after the library's fixed error text.
void Note_System_Error(int error_number, std::string_view path);

// Every refusal and failure of a Replacing_File leaves its reason so too: a name that is not a
// regular file, or a file its owner may not write, is access denied (5), the first with the
// words "Is a directory" for a folder and "Not a regular file" for anything else; a file
// system mounted read-only is access denied with the system's words "Read-only file system".
class Replacing_File {
 public:
  Replacing_File() = default;
  Replacing_File(const Replacing_File&) = delete;
  Replacing_File& operator=(const Replacing_File&) = delete;
  // Removes the temporary file unless it was put in place.
  ~Replacing_File();

  // Makes the temporary file and returns its descriptor for the caller to wrap and close,
  // or -1. Refuses a name that is not a regular file (a folder, device, FIFO or socket),
  // and an existing file its owner may not write; a refused name is left untouched. A link
  // is written through to the file it names, and a replaced file keeps its permissions. A
  // file with other hard links is replaced under this name only: the other names keep the
  // original.
  int Open(std::string_view file_name);
  // Puts the written file in the target's place. The caller has flushed the data, synced
  // the descriptor and closed it. False (errno set) when the rename fails.
  bool Rename_Into_Place();
  const std::string& Target() const { return target_; }

 private:
  std::string target_;
  std::string temporary_;
};

}  // namespace pelorix
