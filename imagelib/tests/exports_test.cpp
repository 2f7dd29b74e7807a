// The library as the program sees it: its exported names, its version, and the font and
// error exports through the C interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "imagelib/exports/pelorix.h"
#include "platform/core/fonts.h"
#include "platform/core/testing/build_tree.h"
#include "platform/core/testing/std_regex.h"

namespace exports_test {
namespace {

// A file that cannot be opened gives an empty string rather than an error, so the tests below
// check what they read before they rely on it.
std::string Read_File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names pelorix.h declares as exports.
std::set<std::string> Declared_Exports() {
  const std::string header = Read_File(platform::test::source_path("/imagelib/exports/pelorix.h"));
  // With multiline, ^ matches at the start of a line, not just at the start of the text. The lazy
  // part takes the return type, stars and line breaks included, and the capture is the word right
  // before the parenthesis: PELORIX_EXPORT int* Name( gives Name.
  const std::regex declaration(R"(^PELORIX_EXPORT\s+[\w\s\*]*?\b(\w+)\s*\()",
                               std::regex::multiline);
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(header.begin(), header.end(), declaration);
       it != std::sregex_iterator(); ++it) {
    names.insert((*it)[1].str());
  }
  return names;
}

// The library's defined dynamic symbols, without their version suffix.
std::set<std::string> Exported_Symbols() {
  // The single quotes keep a path with spaces in one piece. Messages on standard error join the
  // output, so a failing run of the tool can show up in the comparison.
  const std::string command =
      std::string(NM_PROGRAM) + " -D --defined-only '" + platform::test::build_path(PELORIX_LIBRARY_PATH) + "' 2>&1";
  // A stream from popen has to be closed with pclose, which also waits for the child process. The
  // pointer's deleter does that on return.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return {};
  std::string output;
  char chunk[4096];
  while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe.get())) output.append(chunk, n);
  std::set<std::string> names;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string address, type, name;
    // A line with fewer than three fields is skipped.
    if (!(fields >> address >> type >> name)) continue;
    if (type == "A") continue;  // the version node itself
    // Name@@VERSION becomes Name. Without an @, find returns npos and substr keeps the whole name.
    names.insert(name.substr(0, name.find('@')));
  }
  return names;
}

TEST(ExportSurface, ExactlyTheDeclaredFunctionsAreExported) {
  const std::set<std::string> declared = Declared_Exports();
  // Without these two checks an unreadable header and a failed symbol listing would both give
  // empty sets, which compare as equal.
  ASSERT_TRUE(declared.count("Create_Empty_Bitmap_CPP")) << "the header could not be parsed";
  ASSERT_TRUE(declared.count("Get_Pelorix_Version"));
  EXPECT_EQ(Exported_Symbols(), declared);
}

TEST(ExportSurface, LibraryFileCarriesItsVersionBlock) {
  const std::string library = Read_File(platform::test::build_path(PELORIX_LIBRARY_PATH));
  ASSERT_FALSE(library.empty());
  for (const char* entry :
       {"FileVersion 1.2c.0", "ProductVersion 1.2.3.0", "FileDescription Brasko Pelorix",
        "InternalName Pelorix", "ProductName Pelorix", "CompanyName Brasko", "FILEVERSION 1.2.3.0",
        "PRODUCTVERSION 1.2.3.0", "libpelorix.so.1"}) {
    // The search covers the raw bytes of the library, since std::string::find does not stop at
    // NULs.
    EXPECT_NE(library.find(entry), std::string::npos) << entry;
  }
}

TEST(VersionExport, Is0x01220012) { EXPECT_EQ(Get_Pelorix_Version(), 0x01220012); }

TEST(ErrorExport, NoErrorBeforeAnyFileOperation) {
  // Seven marks and the terminator fill the eight bytes, so the NUL expected at the front must
  // come from the call.
  char buffer[8] = "#######";
  int32_t out = 99;
  EXPECT_EQ(Get_Last_Image_Error_String(buffer, 8, &out), 0);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(buffer[0], '\0');

  // With a capacity of zero not even a terminator may be written, and the out-value becomes -1
  // instead of a length.
  char untouched[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(Get_Last_Image_Error_String(untouched, 0, &out), 0);
  EXPECT_EQ(out, -1);
  EXPECT_EQ(std::string(untouched, 4), "####");
}

TEST(FaceNameExport, DeviceContextZeroLeavesTheBufferAlone) {
  char buffer[16];
  std::fill(std::begin(buffer), std::end(buffer), '#');
  int32_t out = 99;
  EXPECT_EQ(Get_TrueType_Font_FaceNames(nullptr, buffer, 16, &out), 0);
  EXPECT_EQ(out, -1);
  EXPECT_EQ(std::string(buffer, 16), std::string(16, '#'));
}

TEST(FaceNameExport, ListsTheInstalledFamiliesWithTheWindowsFaces) {
  const auto device = platform::handle_from_value<PelorixDC>(1);
  std::string buffer(32000, '#');
  int32_t out = 99;
  const int32_t count = Get_TrueType_Font_FaceNames(device, buffer.data(), 32000, &out);
  ASSERT_GT(out, 0);
  ASSERT_LT(out, 32000);
  // The out-value counts the tab after the last name but not the NUL, so the tab is at out - 1 and
  // the NUL at out.
  EXPECT_EQ(buffer[static_cast<std::size_t>(out) - 1], '\t');
  EXPECT_EQ(buffer[static_cast<std::size_t>(out)], '\0');

  std::vector<std::string> names;
  std::istringstream list(buffer.substr(0, static_cast<std::size_t>(out)));
  // Because the list ends in a tab, getline yields no extra empty name: A, tab, B, tab gives two
  // names.
  for (std::string name; std::getline(list, name, '\t');) names.push_back(name);
  EXPECT_EQ(count, static_cast<int32_t>(names.size()));
  EXPECT_EQ(names.size(), platform::font_families().size());
  for (const char* face : {"Arial", "Courier New", "Times New Roman", "Liberation Sans"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), face), names.end()) << face;
  }
}

}  // namespace
}  // namespace exports_test
