#include "platform/core/file_content.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "platform/core/whole_file.h"

namespace platform {
namespace {

// The digest: four lanes of 64-bit multiply-rotate rounds over 32-byte stripes, so the lanes'
// multiplications overlap and the digest keeps up with reads from the page cache; the tail
// and the length are folded in, and a final mix spreads every input bit over the result.
constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87u;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Fu;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9u;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63u;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5u;
constexpr std::size_t kStripe = 32;
// Read at once; a multiple of the stripe, so only the last block leaves a tail.
constexpr std::size_t kBlock = std::size_t{1} << 16;

std::uint64_t Rotate_Left(std::uint64_t value, int bits) {
  return (value << bits) | (value >> (64 - bits));
}

std::uint64_t Word_At(const unsigned char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

std::uint64_t Round(std::uint64_t lane, std::uint64_t word) {
  return Rotate_Left(lane + word * kPrime2, 31) * kPrime1;
}

class Digest {
 public:
  // Whole stripes of bytes, count a multiple of kStripe.
  void Stripes(const unsigned char* bytes, std::size_t count) {
    for (std::size_t at = 0; at < count; at += kStripe) {
      for (int lane = 0; lane < 4; ++lane) {
        lanes_[lane] = Round(lanes_[lane], Word_At(bytes + at + 8 * lane));
      }
    }
    length_ += count;
  }

  // The last bytes, fewer than a stripe, and the result.
  std::uint64_t Finish(const unsigned char* tail, std::size_t count) {
    length_ += count;
    std::uint64_t result = kPrime5;
    if (length_ >= kStripe) {
      result = Rotate_Left(lanes_[0], 1) + Rotate_Left(lanes_[1], 7) + Rotate_Left(lanes_[2], 12) +
               Rotate_Left(lanes_[3], 18);
      for (const std::uint64_t lane : lanes_) {
        result = (result ^ Round(0, lane)) * kPrime1 + kPrime4;
      }
    }
    result += length_;
    std::size_t at = 0;
    for (; at + 8 <= count; at += 8) {
      result = Rotate_Left(result ^ Round(0, Word_At(tail + at)), 27) * kPrime1 + kPrime4;
    }
    for (; at < count; ++at) {
      result = Rotate_Left(result ^ (tail[at] * kPrime5), 11) * kPrime1;
    }
    result ^= result >> 33;
    result *= kPrime2;
    result ^= result >> 29;
    result *= kPrime3;
    result ^= result >> 32;
    return result;
  }

  std::uint64_t Length() const { return length_; }

 private:
  std::uint64_t lanes_[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
  std::uint64_t length_ = 0;
};

// Fills buffer from fd as far as the file goes; the count read, or nothing on a read error.
std::optional<std::size_t> Read_Block(int fd, unsigned char* buffer, std::size_t size) {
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
  const auto buffer = std::make_unique<unsigned char[]>(kBlock);
  Digest digest;
  for (;;) {
    const auto filled = Read_Block(fd, buffer.get(), kBlock);
    if (!filled) return std::nullopt;
    if (*filled < kBlock) {
      const std::size_t whole = *filled - *filled % kStripe;
      digest.Stripes(buffer.get(), whole);
      File_Content content;
      content.digest = digest.Finish(buffer.get() + whole, *filled - whole);
      // The bytes read, whatever the size was when the file was opened.
      content.size = digest.Length();
      return content;
    }
    digest.Stripes(buffer.get(), kBlock);
  }
}

}  // namespace

std::optional<File_Content> File_Content_Of(std::string_view path) {
  Opened_Regular_File opened;
  if (!open_regular_file(path, opened).empty()) return std::nullopt;
  return Content_Of_Open(opened.file.fd());
}

bool Holds_Content(std::string_view path, const File_Content& content) {
  Opened_Regular_File opened;
  if (!open_regular_file(path, opened).empty() || opened.size != content.size) return false;
  const auto now = Content_Of_Open(opened.file.fd());
  return now && *now == content;
}

}  // namespace platform
