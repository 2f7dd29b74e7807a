// What a file holds, kept small: its size and a 64-bit digest of its bytes, taken once and
// compared later with whatever file a name then reaches, to tell a file that holds the very
// same bytes (written again through a temporary file: a new file with the old content) from
// one that holds others, after the first file may be gone.
//
// The digest is no cryptographic one: two files of one size whose bytes differ give the same
// digest by chance about once in 2^64 pairs, and nothing here guards against a file made to
// match on purpose. Sizes are 64-bit; a file is read in blocks of a fixed size, so a file of
// any size takes the same memory.
//
// Only a regular file is read (symbolic links followed): the name is looked at first, so a
// FIFO, a device or a folder is never opened, and what was opened is looked at again. A file
// that grows or shrinks while it is read is taken as the bytes read.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

struct File_Content {
  std::uint64_t size = 0;    // in bytes
  std::uint64_t digest = 0;  // of the size bytes
  friend bool operator==(const File_Content&, const File_Content&) = default;
};

// The content of the regular file path reaches, read whole; nothing when it reaches none (a
// missing name, a dangling link, a folder, a FIFO or device) or the file cannot be opened or
// read.
std::optional<File_Content> File_Content_Of(std::string_view path);

// True when the regular file path reaches holds content: its size is looked at first, and only
// a file of that size is read. False when it reaches no regular file or cannot be read.
bool Holds_Content(std::string_view path, const File_Content& content);

}  // namespace platform
