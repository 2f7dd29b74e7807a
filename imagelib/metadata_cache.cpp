#include "imagelib/metadata_cache.h"

#include <array>
#include <utility>

#include <unistd.h>

namespace pelorix {

std::string Cache_Key(std::string_view file_name) {
  if (file_name.empty() || file_name.front() == '/') return std::string(file_name);
  std::array<char, 4096> folder{};
  if (::getcwd(folder.data(), folder.size()) == nullptr) return std::string(file_name);
  std::string key(folder.data());
  if (key.empty() || key.back() != '/') key += '/';
  key += file_name;
  return key;
}

std::shared_ptr<const Metadata_Cache::Entry> Metadata_Cache::Get() const {
  std::lock_guard lock(mutex_);
  return entry_;
}

void Metadata_Cache::Store(std::shared_ptr<const Entry> entry) {
  // The lock covers only the swap; the entry replaced is freed after it, once no reader
  // holds it any more.
  std::lock_guard lock(mutex_);
  entry_.swap(entry);
}

void Metadata_Cache::Reset() { Store(nullptr); }

}  // namespace pelorix
