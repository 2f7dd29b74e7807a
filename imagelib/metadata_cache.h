// A metadata cache: what a header read gave of one picture file, so that a run of questions
// about the file reads its header once. It holds one entry or nothing, and is shared by every
// thread: an entry is made whole before it is stored and never changed after, and the cache
// only ever swaps one whole entry for another under its lock, so a reader holds either a
// complete entry or none.
//
// An entry answers for a file only while the file is the one it read: the same full path and
// the same inode, size and change times. A file rewritten or replaced on disk is read again.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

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

  // The entry held, or null when the cache is empty.
  std::shared_ptr<const Entry> Get() const;
  // Replaces what the cache holds with a whole entry (null empties it).
  void Store(std::shared_ptr<const Entry> entry);
  void Reset();
  bool Empty() const { return Get() == nullptr; }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const Entry> entry_;
};

}  // namespace pelorix
