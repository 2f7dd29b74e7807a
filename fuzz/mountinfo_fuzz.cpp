// The mount table parser on arbitrary bytes, and the topdir lookup over what it found.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/mounts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto mounts = platform::shell::parse_mountinfo(text);
  for (const auto& mount : mounts) {
    if (platform::shell::mount_topdir(mount.mount_point, mounts).empty()) __builtin_trap();
  }
  return 0;
}
