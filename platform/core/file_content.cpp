/*
 * Computes a file's content as its byte count and XXH3 hash, and remembers results by file stamp
 * so that an unchanged file need not be read again. Reading goes from an opened regular file
 * through fixed-size blocks into a Content_Digest, and the result enters the table only if the
 * stamp held still meanwhile. Learned_Content_Of asks the table first, while File_Content_Of and
 * Holds_Content go to the bytes. The table is shared by the process and guarded by a mutex.
 */
#include "platform/core/file_content.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <mutex>
#include <new>
#include <unordered_map>

#include <xxhash.h>

#include "platform/core/whole_file.h"

namespace platform {
namespace {

// Read at once.
constexpr std::size_t kBlock = std::size_t{1} << 16;
// Stamps remembered; each costs a few dozen bytes.
constexpr std::size_t kRemembered = 16384;

struct Stamp_Hash {
  std::size_t operator()(const File_Stamp& stamp) const {
    // The fields are copied into an array without gaps: hashing the struct itself would take in
    // any padding, and equal stamps could then hash apart.
    const std::uint64_t words[] = {stamp.file.device, stamp.file.inode, stamp.size,
                                   static_cast<std::uint64_t>(stamp.changed_seconds),
                                   static_cast<std::uint64_t>(stamp.changed_nanoseconds)};
    return static_cast<std::size_t>(XXH3_64bits(words, sizeof words));
  }
};

// The contents remembered, and their stamps oldest first.
class Remembered {
 public:
  void Put(const File_Stamp& stamp, const File_Content& content) {
    const std::lock_guard lock(mutex_);
    // A stamp already known gets the new content but keeps its place in the queue, so order_ holds
    // each stamp once and matches the map's keys.
    if (contents_.insert_or_assign(stamp, content).second) order_.push_back(stamp);
    while (order_.size() > kRemembered) {
      contents_.erase(order_.front());
      order_.pop_front();
    }
  }
  std::optional<File_Content> Get(const File_Stamp& stamp) const {
    const std::lock_guard lock(mutex_);
    const auto found = contents_.find(stamp);
    if (found == contents_.end()) return std::nullopt;
    return found->second;
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<File_Stamp, File_Content, Stamp_Hash> contents_;
  std::deque<File_Stamp> order_;
};

Remembered& Remembered_Contents() {
  static Remembered remembered;
  return remembered;
}

// Fills buffer from fd as far as the file goes; the count read, or nothing on a read error.
std::optional<std::size_t> Read_Block(int fd, unsigned char* buffer, std::size_t size) {
  // read may return less than was asked before the end of the file, so it is repeated; a count
  // below size then means the end, which Content_Of_Open relies on.
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got = ::read(fd, buffer + filled, size - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return filled;
}

std::optional<File_Content> Content_Of_Open(int fd) {
  const auto before = File_Stamp_Of_Open(fd);
  const auto buffer = std::make_unique<unsigned char[]>(kBlock);
  Content_Digest digest;
  for (;;) {
    const auto filled = Read_Block(fd, buffer.get(), kBlock);
    if (!filled) return std::nullopt;
    digest.Add({buffer.get(), *filled});
    // A file of exactly 65536 bytes fills the first block, so a second read, of 0 bytes, ends the
    // loop.
    if (*filled < kBlock) break;
  }
  // The bytes read, whatever the size was when the file was opened.
  const File_Content content = digest.Result();
  // A file written to during the read still yields the content read, but it is not remembered,
  // since those bytes may belong to neither stamp.
  if (before && before->size == content.size && File_Stamp_Of_Open(fd) == before) {
    Remember_Content(*before, content);
  }
  return content;
}

}  // namespace

struct Content_Digest::State {
  XXH3_state_t* xxh = XXH3_createState();
  State() {
    if (xxh == nullptr) throw std::bad_alloc();
    XXH3_64bits_reset(xxh);
  }
  ~State() { XXH3_freeState(xxh); }
  State(const State&) = delete;
  State& operator=(const State&) = delete;
};

Content_Digest::Content_Digest() : state_(std::make_unique<State>()) {}
// Defined here because unique_ptr can delete State only where the type is complete.
Content_Digest::~Content_Digest() = default;

void Content_Digest::Add(std::span<const unsigned char> bytes) {
  if (bytes.empty()) return;
  XXH3_64bits_update(state_->xxh, bytes.data(), bytes.size());
  size_ += bytes.size();
}

File_Content Content_Digest::Result() const {
  return {size_, XXH3_64bits_digest(state_->xxh)};
}

std::optional<File_Content> File_Content_Of(std::string_view path) {
  Opened_Regular_File opened;
  if (!open_regular_file(path, opened).empty()) return std::nullopt;
  return Content_Of_Open(opened.file.fd());
}

std::optional<File_Content> Learned_Content_Of(std::string_view path) {
  if (const auto stamp = File_Stamp_Of(path)) {
    if (auto known = Known_Content(*stamp)) return known;
  }
  return File_Content_Of(path);
}

bool Holds_Content(std::string_view path, const File_Content& content) {
  Opened_Regular_File opened;
  // A different size settles the answer without reading; opened.size is looked at only after the
  // open succeeded.
  if (!open_regular_file(path, opened).empty() || opened.size != content.size) return false;
  const auto now = Content_Of_Open(opened.file.fd());
  return now && *now == content;
}

void Remember_Content(const File_Stamp& stamp, const File_Content& content) {
  Remembered_Contents().Put(stamp, content);
}

std::optional<File_Content> Known_Content(const File_Stamp& stamp) {
  return Remembered_Contents().Get(stamp);
}

}  // namespace platform
