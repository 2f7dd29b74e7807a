/*
 * Records what identifies a file on disk, makes text fit to print and wraps JPEG and TIFF codes as
 * File_Error values. The error makers all go through Message, which alone marks an error as
 * failed.
 */
#include "imagelib/image_file.h"

#include <utility>

#include <sys/stat.h>

#include "imagelib/frame.h"

namespace pelorix {
namespace {

// Takes an unsigned byte because a signed one of 128 or more would be negative and count as a
// control.
bool Is_Control(unsigned char byte) { return byte < 32 || byte == 127; }

File_Identity Identity_Of(const struct stat& st) {
  File_Identity identity;
  identity.device = st.st_dev;
  identity.inode = st.st_ino;
  identity.size = st.st_size;
  identity.modified_seconds = st.st_mtim.tv_sec;
  identity.modified_nanoseconds = st.st_mtim.tv_nsec;
  identity.changed_seconds = st.st_ctim.tv_sec;
  identity.changed_nanoseconds = st.st_ctim.tv_nsec;
  return identity;
}

}  // namespace

std::string Printable(std::string_view text) {
  // Only one final control byte is dropped; others become spaces, so "a\r\n" ends as "a ".
  if (!text.empty() && Is_Control(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  std::string printable(text);
  for (char& c : printable) {
    if (Is_Control(static_cast<unsigned char>(c))) c = ' ';
  }
  return printable;
}

std::optional<File_Identity> Identify_File(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so the identity is the target's.
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return Identity_Of(st);
}

std::optional<File_Identity> Identify_Open_File(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return Identity_Of(st);
}

File_Error File_Error::JPEG(int code) { return Message(std::string(JPEG_Error_Text(code))); }

File_Error File_Error::TIFF(int status) {
  return status == 0 ? File_Error() : Message(TIFF_Status_Text(status));
}

File_Error File_Error::Message(std::string text) {
  File_Error error;
  error.failed_ = true;
  error.text_ = std::move(text);
  return error;
}

}  // namespace pelorix
