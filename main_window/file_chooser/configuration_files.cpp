/*
 * Carries the settings between memory and a configuration file picked in the chooser. Opening
 * reads the bytes, decodes them and hands the text to the parser; saving builds the text and
 * passes it to Write_File_Whole, which works through a temporary file and a rename.
 */
#include "main_window/file_chooser/configuration_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "foundation/read_only_overwrite.h"
#include "main_window/file_chooser/configuration_text.h"
#include "main_window/file_chooser/file_dialogs.h"
#include "platform/core/prompter.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"

namespace korvo {
namespace {

constexpr const char* Open_Caption = "Korvo - Open Configuration File";
constexpr const char* Save_Caption = "Korvo - Save Configuration File";
constexpr std::string_view Extension = "kvi";

// The name the file dialogs start from. Nothing assigns it, so both commands start in the
// main window's current folder without a name.
const std::string Configuration_File;

std::string Reason(int error) { return std::strerror(error); }

// Returns 0 or the errno. A write may take fewer bytes than asked, so the loop drops what was
// taken and goes on: with 4 of 10 bytes taken, the next call starts at the fifth.
int Write_All(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// The mask can only be read by setting it, so it is set to 0 and put back at once. A mask of 022
// gives 0644.
mode_t New_File_Mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void Report(const std::string& what, const std::string& path, const std::string& reason,
            const char* caption) {
  platform::MsgBox(what + " '" + path + "': " + reason + ".",
                   platform::vbOKOnly + platform::vbExclamation, caption);
}

}  // namespace

std::string Write_File_Whole(const platform::Write_Target& target, std::string_view text) {
  const std::string& path = target.path();
  if (!target.fresh()) return std::string(platform::kStaleTarget);
  std::vector<char> temp(path.begin(), path.end());
  const std::string suffix = ".kvtmp-XXXXXX";
  temp.insert(temp.end(), suffix.begin(), suffix.end());
  // mkostemp writes the chosen letters over the six X's, so it needs a writable copy with a
  // terminating zero.
  temp.push_back('\0');
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Reason(errno);
  struct stat existing {};
  const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : New_File_Mode();
  int error = Write_All(fd, text);
  // mkostemp creates the file for its owner alone, so the mode has to be set. Each step from here
  // to the rename, except the close, runs only while error is 0, which keeps the first failure as
  // the reason.
  if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
  // The data must be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  // A delayed write error shows up at the close.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.data(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.data());
    return Reason(error);
  }
  return {};
}

bool Open_Configuration_File(zanExplorer_Form& chooser, Settings_Globals& settings) {
  std::string path;
  if (!Choose_Input_File(chooser, Configuration_File, Extension, Open_Caption, path)) return false;
  std::string bytes;
  const std::string reason = platform::read_whole_file(path, Max_Configuration_File_Bytes, bytes);
  if (!reason.empty()) {
    Report("Cannot read", path, reason, Open_Caption);
    return false;
  }
  Read_Configuration_Text(platform::text::decode_text(bytes), settings);
  return true;
}

bool Save_Configuration_File(zanExplorer_Form& chooser, const Settings_Globals& settings) {
  Read_Only_Overwrite read_only;
  const auto file =
      Choose_Output_File(chooser, Configuration_File, Extension, Save_Caption, read_only);
  if (!file || !read_only.Clear()) return false;
  const std::string reason = Write_File_Whole(file->target(), Build_Configuration_Text(settings));
  if (!reason.empty()) {
    Report("Cannot write", file->path(), reason, Save_Caption);
    return false;
  }
  // Reached only after a successful write; the failing returns above leave without this call.
  read_only.Keep();
  return true;
}

}  // namespace korvo
