// The main function of every test program: GoogleTest's own, plus one option.
//
// A folder's test files are compiled together into one program (one compiler run reads the
// test framework's, Qt's and the standard headers once for all of them), and ctest still runs
// each file's cases as a test of their own, named after the file, by starting that program with
//
//   --test_file=<path of the file from the checkout's root>   (imagelib/tests/jpeg_test.cpp)
//
// which runs only the cases written in that file: those whose source file GoogleTest recorded
// ends with the path. A file with no case found is a failure, so a test file whose cases went
// missing cannot pass unnoticed. A --gtest_filter given as well narrows that set further and
// must pick something: a filter on the command line that lets none of the file's cases run, or
// that has a pattern letting none of them run, is a failure that names it, so that a test that
// picks its cases by name (the image library's runs under each copy of its vector loops) cannot
// pass with nothing run after a case or suite is renamed. A filter from the environment
// (GTEST_FILTER) reaches every file a ctest run starts, so it is held to nothing: a file with
// none of its cases runs nothing and passes, as GoogleTest does.
// Without --test_file the program runs every case of every file in it, as GoogleTest's own
// main does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/wildcard.h"

namespace {

constexpr std::string_view kTestFileOption = "--test_file=";
constexpr std::string_view kFilterOption = "--gtest_filter=";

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

// The names (Suite.Case) of the cases written in `path`.
std::vector<std::string> Cases_Of_File(std::string_view path) {
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  std::vector<std::string> names;
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const testing::TestInfo& info = *suite.GetTestInfo(t);
      if (Written_In(info.file(), path))
        names.push_back(std::string(info.test_suite_name()) + "." + info.name());
    }
  }
  return names;
}

// Why `filter` picks too little of `cases` (the cases of `path`): empty when every positive
// pattern of it lets one of them through (a filter of negative patterns alone lets everything
// through but those).
std::string Why_Too_Little(const std::string& filter, const std::vector<std::string>& cases,
                           std::string_view path) {
  const auto lets_through = [&](std::string_view pattern) {
    for (const std::string& name : cases)
      if (Matches_Filter(filter, name) && (pattern.empty() || Matches_Any(pattern, name)))
        return true;
    return false;
  };
  const std::string where = "the cases written in " + std::string(path);
  if (!lets_through({})) return "The filter \"" + filter + "\" lets none of " + where + " run.";
  std::string_view positive = std::string_view(filter).substr(0, filter.find('-'));
  while (!positive.empty()) {
    const std::string_view pattern = positive.substr(0, positive.find(':'));
    if (!pattern.empty() && !lets_through(pattern)) {
      return "The pattern \"" + std::string(pattern) + "\" of the filter \"" + filter +
             "\" lets none of " + where + " run.";
    }
    positive.remove_prefix(std::min(positive.size(), pattern.size() + 1));
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  bool filter_given = false;
  for (int i = 1; i < argc; ++i)
    filter_given = filter_given || std::string_view(argv[i]).starts_with(kFilterOption);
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
    const std::vector<std::string> cases = Cases_Of_File(path);
    if (cases.empty()) {
      std::fprintf(stderr, "This program has no test case written in %s.\n", path.c_str());
      return 1;
    }
    const std::string current = GTEST_FLAG_GET(filter);
    if (filter_given) {
      const std::string why = Why_Too_Little(current, cases, path);
      if (!why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
      }
    }
    std::string filter;
    for (const std::string& name : cases) {
      if (!Matches_Filter(current, name)) continue;
      if (!filter.empty()) filter += ':';
      filter += name;
    }
    // A filter from the environment that lets none of the file's cases through runs nothing.
    GTEST_FLAG_SET(filter, filter.empty() ? "-*" : filter);
  }
  return RUN_ALL_TESTS();
}
