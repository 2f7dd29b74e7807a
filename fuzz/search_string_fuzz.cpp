// The folder tree's search string (file patterns from the settings) is matched inside one
// folder: whatever the patterns, the count never takes in an entry outside it, so it stays
// within the folder's entries (the two dot entries included) once per pattern.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "foldertree/match_count.h"

namespace {

// A folder of 6 entries (3 files, a subfolder, ".", "..") inside one with many more; gone
// when the run ends.
struct Folders {
  std::string outer, inner;
  Folders() {
    char pattern[] = "/tmp/korvo-search-fuzz-XXXXXX";
    outer = ::mkdtemp(pattern);
    for (int i = 0; i < 20; ++i) std::ofstream(outer + "/outside" + std::to_string(i) + ".jpg") << "x";
    inner = outer + "/inner";
    std::filesystem::create_directories(inner + "/sub");
    for (const char* name : {"/a.jpg", "/B.JPG", "/c.tif"}) std::ofstream(inner + name) << "x";
  }
  ~Folders() {
    std::error_code ec;
    std::filesystem::remove_all(outer, ec);
  }
};

const std::string& inner_folder() {
  static const Folders folders;
  return folders.inner;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view patterns(reinterpret_cast<const char*>(data), size);
  std::size_t pattern_count = 1;
  for (char c : patterns) pattern_count += c == ';';
  const ferngate::Match_Count found = ferngate::Count_Matches(inner_folder(), patterns, ';');
  if (found.count < 0 || static_cast<std::size_t>(found.count) > 6 * pattern_count) __builtin_trap();
  return 0;
}
