// Feeds arbitrary bytes to the settings-file reader. Whatever it reads must survive a write
// and a second read unchanged, so an escaping or key-path fault shows up as a trap.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes =
      size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
  const platform::SettingsTree tree = platform::parse_settings_file(bytes);
  const std::string written = platform::format_settings_file(tree);
  const platform::SettingsTree again = platform::parse_settings_file(written);
  if (again != tree || platform::format_settings_file(again) != written) __builtin_trap();
  return 0;
}
