// What a file holds, kept small: its size and a 64-bit digest of its bytes, taken once and
// compared later with whatever file a name then reaches, to tell a file that holds the very
// same bytes (written again in place, or through a temporary file: a new file with the old
// content) from one that holds others, after the first file may be gone.
//
// The digest is the 64-bit XXH3 of the system's xxHash library, no cryptographic one: two
// files of one size whose bytes differ give the same digest by chance about once in 2^64
// pairs, and nothing here guards against a file made to match on purpose. Digests live in
// memory only, for as long as the process runs; nothing stores them. Sizes are 64-bit; a file
// is read in blocks of a fixed size, so a file of any size takes the same memory.
//
// What a file holds is also known without reading it again while it stays as it was read: a
// file's stamp (File_Stamp, file_identity.h) is the file, its size and its change time, which
// the system moves on at every write of the file and every change of its entry (a rename, a
// new link), and which no program can set back. Whoever reads a file whole tells the process what it holds
// under the stamp it had while it was read (Remember_Content: File_Content_Of does, and the
// image library's reads of whole pictures), and Known_Content answers from that while the
// name's stamp is the same. The change time ticks with the system's coarse clock, a few
// milliseconds: two writes of one size within one tick look alike, which a person's work
// never does.
//
// Only a regular file is read (symbolic links followed): the name is looked at first, so a
// FIFO, a device or a folder is never opened, and what was opened is looked at again. A file
// that grows or shrinks while it is read is taken as the bytes read, and is not remembered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/core/file_identity.h"  // File_Stamp

namespace platform {

struct File_Content {
  std::uint64_t size = 0;    // in bytes
  std::uint64_t digest = 0;  // of the size bytes
  friend bool operator==(const File_Content&, const File_Content&) = default;
};

// The digest of bytes handed over a piece at a time, in order: the same as of all of them at
// once. Only one thread uses a digest at a time.
class Content_Digest {
 public:
  Content_Digest();
  ~Content_Digest();
  Content_Digest(const Content_Digest&) = delete;
  Content_Digest& operator=(const Content_Digest&) = delete;
  void Add(std::span<const unsigned char> bytes);
  // The content of every byte added so far; more may be added after.
  File_Content Result() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::uint64_t size_ = 0;
};

// The content of the regular file path reaches, read whole, remembered under the file's stamp
// when the stamp stayed the same while it was read; nothing when it reaches none (a missing
// name, a dangling link, a folder, a FIFO or device) or the file cannot be opened or read.
std::optional<File_Content> File_Content_Of(std::string_view path);

// The content of the file path reaches as the process knows it under the file's stamp now
// (Known_Content), or else read whole (File_Content_Of): a file just read whole is not read again.
std::optional<File_Content> Learned_Content_Of(std::string_view path);

// True when the regular file path reaches holds content: its size is looked at first, and only
// a file of that size is read (and remembered, as by File_Content_Of). False when it reaches no
// regular file or cannot be read.
bool Holds_Content(std::string_view path, const File_Content& content);

// Remembers that the file held content while it had stamp. The process keeps the most recent
// few thousand; any thread may call.
void Remember_Content(const File_Stamp& stamp, const File_Content& content);
// The content remembered under stamp; nothing when none is (never read whole with that stamp,
// or forgotten since). Any thread may call.
std::optional<File_Content> Known_Content(const File_Stamp& stamp);

}  // namespace platform
