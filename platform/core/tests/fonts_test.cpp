/*
 * Checks how Windows font names lead to installed fonts: the list of families, the mapping of a
 * face name to a family, and the choice of a font file by bold and italic. The expected names need
 * the Liberation and DejaVu fonts on the machine; without them the tests fail. A shared fixture
 * redirects the user's font folders before the lookups of a suite begin.
 */
#include "platform/core/fonts.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/text.h"

namespace platform {
namespace {

// fontconfig reads the user's own configuration and fonts from HOME and the XDG folders;
// point them at an empty folder so only the installed fonts count.
class FontTest : public testing::Test {
 protected:
  // The three aliases below turn this fixture into three suites, so this runs once for each of
  // them, with a new folder every time.
  static void SetUpTestSuite() {
    // mkdtemp writes the final name over the X letters, so the template has to be a writable array
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/korvo-fonts-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    home_ = tmpl;
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home_ + "/cache").c_str(), 1);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(home_); }

  // Compares exactly, case included, so a family has to appear in the spelling the test gives.
  static bool listed(std::string_view family) {
    const auto& all = font_families();
    return std::find(all.begin(), all.end(), family) != all.end();
  }

  // Static because the suite functions run without a fixture object that could hold it.
  static inline std::string home_;
};

using FontFamilies = FontTest;
using FontResolve = FontTest;
using FontFiles = FontTest;

TEST_F(FontFamilies, ListWindowsNamesForTheInstalledLiberationFaces) {
  for (const char* family : {"Liberation Sans", "Liberation Serif", "Liberation Mono", "Arial",
                             "Times New Roman", "Courier New", "DejaVu Sans"}) {
    EXPECT_TRUE(listed(family)) << family;
  }
  for (const char* alias_only : {"MS Sans Serif", "Tahoma", "System", "MS Shell Dlg"}) {
    EXPECT_FALSE(listed(alias_only)) << alias_only << " resolves but is not offered";
  }
}

TEST_F(FontFamilies, ListEachFamilyOnceSortedCaseBlind) {
  const auto& all = font_families();
  ASSERT_FALSE(all.empty());
  // Strictly less proves order and uniqueness in one pass: a repeated family, even in other case,
  // would compare as 0.
  for (std::size_t i = 1; i < all.size(); ++i) {
    EXPECT_LT(text::compare_case_blind(all[i - 1], all[i]), 0)
        << "\"" << all[i - 1] << "\" then \"" << all[i] << "\"";
  }
  // DejaVu Sans comes in several files (one per weight and slant); it is listed once.
  EXPECT_EQ(std::count(all.begin(), all.end(), "DejaVu Sans"), 1);
}

struct ResolveCase {
  const char* face;
  const char* family;
};

TEST_F(FontResolve, MapsWindowsFacesToTheirInstalledStandIns) {
  // The answer carries the family's own spelling, whatever case was asked for: dejavu sans mono
  // gives DejaVu Sans Mono. Names that are themselves installed families map to themselves.
  const ResolveCase cases[] = {
      {"Arial", "Liberation Sans"},
      {"ARIAL", "Liberation Sans"},
      {"MS Sans Serif", "Liberation Sans"},
      {"MS Shell Dlg", "Liberation Sans"},
      {"System", "Liberation Sans"},
      {"Tahoma", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"courier new", "Liberation Mono"},
      {"Liberation Serif", "Liberation Serif"},
      {"DejaVu Serif", "DejaVu Serif"},
      {"dejavu sans mono", "DejaVu Sans Mono"},
      {"DEJAVU SERIF", "DejaVu Serif"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve_face(c.face), c.family) << c.face;
}

TEST_F(FontResolve, UnknownFacesFallToAnInstalledFamily) {
  // The last two names are not valid UTF-8, so the lookup has to cope with arbitrary bytes. Which
  // family is chosen is left open; it only has to be one that font_families lists.
  for (const char* face : {"No Such Face 4711", "", "Caf\xE9 Bold", "\xFF\xFE"}) {
    const std::string family = resolve_face(face);
    EXPECT_TRUE(listed(family)) << "\"" << face << "\" -> \"" << family << "\"";
  }
}

struct FileCase {
  const char* face;
  bool bold;
  bool italic;
  const char* file_name;
};

TEST_F(FontFiles, PickTheFileOfTheStyle) {
  // The face is mapped to its family and the style picks the file within it: MS Sans Serif in
  // italic leads to Liberation Sans and so to LiberationSans-Italic.ttf.
  const FileCase cases[] = {
      {"Arial", false, false, "LiberationSans-Regular.ttf"},
      {"Arial", true, false, "LiberationSans-Bold.ttf"},
      {"MS Sans Serif", false, true, "LiberationSans-Italic.ttf"},
      {"Times New Roman", true, true, "LiberationSerif-BoldItalic.ttf"},
      {"Courier New", false, true, "LiberationMono-Italic.ttf"},
      {"DejaVu Sans", true, false, "DejaVuSans-Bold.ttf"},
  };
  for (const auto& c : cases) {
    const auto file = font_file(c.face, c.bold, c.italic);
    ASSERT_TRUE(file.has_value()) << c.face;
    // Only the last path component is compared, because the folder fonts are installed in differs
    // between systems.
    EXPECT_EQ(std::filesystem::path(file->path).filename(), c.file_name) << c.face;
    EXPECT_TRUE(std::filesystem::exists(file->path)) << file->path;
    EXPECT_EQ(file->index, 0) << c.face;
  }
}

TEST_F(FontFiles, UnknownFacesStillGetAFile) {
  // An unknown face must not give an empty result; the caller gets the path of a file that exists.
  const auto file = font_file("No Such Face 4711", false, false);
  ASSERT_TRUE(file.has_value());
  EXPECT_TRUE(std::filesystem::exists(file->path)) << file->path;
}

}  // namespace
}  // namespace platform
