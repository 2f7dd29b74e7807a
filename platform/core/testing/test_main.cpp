// The main function of every test program: GoogleTest's own, plus one option.
//
// A folder's test files are compiled together into one program (one compiler run reads the
// test framework's, Qt's and the standard headers once for all of them), and ctest still runs
// each file's cases as a test of their own, named after the file, by starting that program with
//
//   --test_file=<path of the file from the checkout's root>   (imagelib/tests/jpeg_test.cpp)
//
// which runs only the cases written in that file: those whose source file GoogleTest recorded
// ends with the path. A --gtest_filter given as well narrows that set further. A file with no
// case found is a failure, so a test file whose cases went missing cannot pass unnoticed.
// Without --test_file the program runs every case of every file in it, as GoogleTest's own
// main does.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/wildcard.h"

namespace {

constexpr std::string_view kTestFileOption = "--test_file=";

bool Matches_Any(std::string_view patterns, std::string_view name) {
  while (true) {
    const size_t colon = patterns.find(':');
    // GoogleTest's pattern language is the wildcards' over bytes.
    if (platform::wildcard_match(name, patterns.substr(0, colon))) return true;
    if (colon == std::string_view::npos) return false;
    patterns.remove_prefix(colon + 1);
  }
}

// GoogleTest's filter: positive patterns, then optionally '-' and negative ones.
bool Matches_Filter(std::string_view filter, std::string_view name) {
  const size_t dash = filter.find('-');
  const std::string_view positive = filter.substr(0, dash);
  if (!(positive.empty() ? true : Matches_Any(positive, name))) return false;
  return dash == std::string_view::npos || !Matches_Any(filter.substr(dash + 1), name);
}

bool Written_In(const char* recorded, std::string_view path) {
  const std::string_view file = recorded ? recorded : "";
  if (file.size() < path.size() || file.substr(file.size() - path.size()) != path) return false;
  return file.size() == path.size() || file[file.size() - path.size() - 1] == '/';
}

// The filter naming exactly the cases of `path` that the current filter lets through, or
// nothing when the file has no case at all.
std::string Filter_For_File(std::string_view path, bool* file_has_cases) {
  const std::string current = GTEST_FLAG_GET(filter);
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  std::string filter;
  *file_has_cases = false;
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const testing::TestInfo& info = *suite.GetTestInfo(t);
      if (!Written_In(info.file(), path)) continue;
      *file_has_cases = true;
      const std::string name = std::string(info.test_suite_name()) + "." + info.name();
      if (!Matches_Filter(current, name)) continue;
      if (!filter.empty()) filter += ':';
      filter += name;
    }
  }
  return filter;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string path;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kTestFileOption)) {
      path = arg.substr(kTestFileOption.size());
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (rest.size() > 1) {
    std::fprintf(stderr, "Unknown argument: %s\n", rest[1]);
    return 2;
  }
  if (!path.empty()) {
    bool file_has_cases = false;
    std::string filter = Filter_For_File(path, &file_has_cases);
    if (!file_has_cases) {
      std::fprintf(stderr, "This program has no test case written in %s.\n", path.c_str());
      return 1;
    }
    // A filter that lets none of the file's cases through runs nothing, as GoogleTest does.
    GTEST_FLAG_SET(filter, filter.empty() ? "-*" : filter);
  }
  return RUN_ALL_TESTS();
}
