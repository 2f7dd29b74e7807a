// Handles made in one shared library are understood in another: both link the one handle
// table inside the platform library. Built with fake_pelorix (see CMakeLists.txt).
#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/bitmap.h"
#include "platform/core/tests/fake_pelorix/fake_pelorix.h"
#include "platform/core/testing/build_tree.h"

namespace platform {
namespace {

TEST(CrossLibrary, SectionMadeInTheLibraryIsDescribedAndDeletedByTheProgram) {
  const std::size_t before = live_objects(ObjectKind::Bitmap);
  // Five pixels of 8 bits need 5 bytes a row, padded to the stride of 8 checked below.
  const HBITMAP bm = fake_pelorix_create_grey(5, 3);
  ASSERT_NE(bm, nullptr);
  EXPECT_EQ(live_objects(ObjectKind::Bitmap), before + 1) << "one table in the process";

  DIBSECTION ds{};
  ASSERT_EQ(GetObject(bm, sizeof ds, &ds), int(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmWidth, 5);
  EXPECT_EQ(ds.dsBm.bmHeight, 3);
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 8);
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 8);
  EXPECT_NE(ds.dsBm.bmBits, nullptr);
  EXPECT_EQ(ds.dsBmih.biHeight, 3);
  // Nothing on the program's side set this field, so the 1 shows that header data comes across
  // with the handle.
  EXPECT_EQ(ds.dsBmih.biXPelsPerMeter, 1);
  EXPECT_EQ((*dib_color_table(bm))[128], (RGBQUAD{128, 128, 128, 0}));

  EXPECT_TRUE(DeleteObject(bm));
  EXPECT_FALSE(DeleteObject(bm)) << "a second delete fails";
  // -1 is the library's answer for a handle it cannot resolve; a null handle gets the same in the
  // next test.
  EXPECT_EQ(fake_pelorix_bitmap_width(bm), -1) << "the library sees the deletion too";
  EXPECT_EQ(live_objects(ObjectKind::Bitmap), before);
}

TEST(CrossLibrary, LibraryDescribesASectionMadeByTheProgram) {
  BITMAPINFO bmi{};
  // A negative height makes a top-down section. With 24 bits there is no colour table to fill in.
  bmi.bmiHeader = {40, 7, -2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const HBITMAP bm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, nullptr);
  ASSERT_NE(bm, nullptr);
  EXPECT_EQ(fake_pelorix_bitmap_width(bm), 7);
  EXPECT_EQ(fake_pelorix_bitmap_width(nullptr), -1);
  EXPECT_TRUE(DeleteObject(bm));
}

// Names that the toolchain, not our code, may leave in the dynamic symbol table.
bool toolchain_symbol(const std::string& name) {
  static const std::set<std::string> exact = {"_init", "_fini", "__bss_start", "_edata", "_end"};
  // Searching backwards from position 0 can match only at the start, so a name that merely
  // contains a prefix further on is not excused.
  for (const char* prefix : {"__asan", "__ubsan", "__lsan", "__sanitizer", "__odr_asan"})
    if (name.rfind(prefix, 0) == 0) return true;
  return exact.count(name) != 0;
}

TEST(CrossLibrary, LibraryExportsOnlyItsOwnFunctions) {
  // The error output of nm is merged into the normal output, so a failing command shows its reason
  // in the assertion message. The quotes keep a path with spaces in one piece.
  const std::string command =
      std::string(NM_PROGRAM) + " -D --defined-only '" + platform::test::build_path(FAKE_PELORIX_PATH) + "' 2>&1";
  // The pointer owns the pipe, so an assertion that leaves the test early still closes it.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe) << command;
  std::string output;
  std::array<char, 512> buffer;
  while (fgets(buffer.data(), buffer.size(), pipe.get())) output += buffer.data();
  // Ownership is released because pclose must run exactly once and its exit status is wanted here.
  // All output has been read by now.
  ASSERT_EQ(pclose(pipe.release()), 0) << output;

  std::set<std::string> exported;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string address, type, name;
    // A line without an address, a type and a name is not a symbol entry.
    if (!(fields >> address >> type >> name)) continue;
    // Without an '@' find() gives npos and the whole name is kept; a name such as f@@V becomes f.
    name = name.substr(0, name.find('@'));  // drop a version suffix
    // An absolute symbol named after the version node is the node itself.
    if (type == "A" && name == "FAKE_PELORIX_1.0") continue;
    if (toolchain_symbol(name)) continue;
    exported.insert(name);
  }
  // Comparing whole sets catches an extra export as well as a missing one.
  EXPECT_EQ(exported, (std::set<std::string>{"fake_pelorix_bitmap_width",
                                             "fake_pelorix_create_grey"}))
      << output;
}

}  // namespace
}  // namespace platform
