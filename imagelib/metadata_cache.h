// A metadata cache: what a header read gave of a picture file, so that a run of questions about
// the file reads its header once. It holds one entry for each thread that read a file (the
// file that thread read or loaded last), so threads that read different files side by side do
// not push each other's entries out between a load and the questions that follow it. A thread
// answers from its own entry first and else from any other thread's entry for the same file.
//
// It is shared by every thread: an entry is made whole before it is stored and never changed
// after, and the cache only ever swaps whole entries under its lock, so a reader holds either a
// complete entry or none. The number of entries is bounded (Max_Entries): when more threads
// than that store entries, the entry stored longest ago gives way, whichever thread it belongs
// to, so entries of threads that have ended do not pile up.
//
// An entry answers for a file only while the file is the one it read: the same full path and
// the same inode, size and change times. A file rewritten or replaced on disk is read again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "imagelib/image_file.h"

namespace pelorix {

// The full path a cache keys on: relative names are taken from the current folder.
std::string Cache_Key(std::string_view file_name);

class Metadata_Cache {
 public:
  struct Entry {
    std::string key;  // the full path
    File_Identity identity;
    Image_Metadata metadata;
  };

  // The most entries held: two for each processor the process may run on, at least 16.
  static std::size_t Max_Entries();

  // The calling thread's entry, or null when it holds none.
  std::shared_ptr<const Entry> Get() const;
  // The entry for a full path: the calling thread's when it holds that file, else the one
  // stored last by another thread; null when no entry holds the file.
  std::shared_ptr<const Entry> Find(std::string_view key) const;
  // Makes a whole entry the calling thread's (null drops the thread's entry).
  void Store(std::shared_ptr<const Entry> entry);
  // After a failed read of the file at key: drops the calling thread's entry and every entry
  // of that file, so no question is answered for it until it is read again.
  void Forget(std::string_view key);
  // Drops every thread's entry.
  void Reset();
  // True when no thread holds an entry.
  bool Empty() const;

 private:
  struct Slot {
    std::thread::id owner;
    std::uint64_t stored = 0;  // when the entry was stored, as a count of stores
    std::shared_ptr<const Entry> entry;
  };

  mutable std::mutex mutex_;
  std::vector<Slot> slots_;
  std::uint64_t stores_ = 0;
};

}  // namespace pelorix
