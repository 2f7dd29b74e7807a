/*
 * These tests hold the font side of the GDI layer to the numbers in the font files. FreeType reads
 * a file's tables directly, the expected pixels are worked out from them by the tests' own
 * rounding, and the results are compared with what a memory DC reports once the font is selected
 * into it. Further tests use sizes worked out beforehand for the running sums, character counting,
 * fallback glyphs, stock fonts and LOGFONT round trips. The last ones walk the family list through
 * a callback and check its order, its early stop and its return value.
 */
#include "platform/gdi/font.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include "platform/core/fonts.h"
#include "platform/core/text.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

namespace platform {
namespace {

// The font file's own tables, read here with FreeType apart from the engine.
struct FileTables {
  // Units per em; it stays 0 when the library or the face could not be opened, which the caller
  // checks before dividing by it.
  int upem = 0;
  int win_ascent = 0;
  // Counted downwards from the baseline as a positive number, so ascent plus descent is the full
  // cell.
  int win_descent = 0;
  int avg_width = 0;
  std::vector<long> advances;  // of the code points asked for, in font units
};

// Gives the advances in the order of the text, one for each code point, repeats included. A failed
// open gives back the zeroed struct instead of raising an error.
FileTables read_tables(const std::string& path, const std::u32string& text) {
  FileTables t;
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return t;
  if (FT_New_Face(lib, path.c_str(), 0, &face) == 0) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    t.upem = face->units_per_EM;
    t.win_ascent = os2->usWinAscent;
    t.win_descent = os2->usWinDescent;
    t.avg_width = os2->xAvgCharWidth;
    for (char32_t c : text) {
      FT_Fixed adv = 0;
      // FT_LOAD_NO_SCALE keeps the advance in font units. No pixel size has been set on this face,
      // and the scaling under test must be done by the caller.
      FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE, &adv);
      t.advances.push_back(static_cast<long>(adv));
    }
    // The face goes before its library: FT_Done_FreeType also destroys the faces still open, so
    // the other order would release this one twice.
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  return t;
}

// n / d to the nearest whole number, halves to even (n >= 0, d > 0).
long round_half_even(long long n, long long d) {
  long long q = n / d, r = n % d;
  // Comparing 2r with d avoids floating point. 5 / 2 has q = 2 and an exact half, and stays 2
  // because q is even; 7 / 2 has q = 3 and goes up to 4.
  if (2 * r > d || (2 * r == d && (q & 1))) ++q;
  return static_cast<long>(q);
}

// 8 points at 96 dpi, as a character (em) height: -MulDiv(8, 96, 72).
constexpr int kEightPoints = -11;

// Owns a memory DC with one font selected into it for the length of a test.
class DcWithFont {
 public:
  DcWithFont(int height, std::string_view face, int width = 0, int weight = FW_NORMAL)
      : dc_(CreateCompatibleDC(nullptr)),
        font_(CreateFont(height, width, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face)),
        old_(SelectObject(dc_, font_)) {}
  ~DcWithFont() {
    // The former font goes back first, so that font_ is no longer in use by the DC when it is
    // deleted.
    SelectObject(dc_, old_);
    DeleteObject(font_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  SIZE extent(std::string_view s) const {
    // Starts at -1 so that a call that leaves the size untouched cannot pass for an empty text.
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32(dc_, s, &size));
    return size;
  }
  TEXTMETRIC metrics() const {
    TEXTMETRIC tm{};
    EXPECT_TRUE(GetTextMetrics(dc_, &tm));
    return tm;
  }

 private:
  // The declaration order matters: members are initialised in it, and old_ comes from selecting
  // font_ into dc_.
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

struct ExtentCase {
  // Also becomes the end of the gtest name, so it must be unique in its suite and hold only
  // letters, digits or underscores.
  const char* name;
  const char* face;
  const char* file;  // the fonts-liberation2 file that must draw the face
  int height;
  SIZE pinned;  // what the rule gives for the Debian 12 files
};

// gtest finds this by the argument's type and prints the name in failures in place of the struct's
// raw bytes.
void PrintTo(const ExtentCase& c, std::ostream* os) { *os << c.name; }

class KorvoExtent : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(KorvoExtent, FollowsTheMetricRuleOfTheFontFile) {
  const ExtentCase& c = GetParam();
  const std::optional<FontFile> file = font_file(c.face, false, false);
  ASSERT_TRUE(file);
  // The expected size is computed from whichever file was found, so a wrong substitute could still
  // satisfy the rule; this check ties the face to its file.
  ASSERT_NE(file->path.find(c.file), std::string::npos) << file->path;
  const std::u32string korvo = U"Korvo";
  const FileTables t = read_tables(file->path, korvo);
  ASSERT_GT(t.upem, 0);

  // Pixels per font unit: a positive height spans winAscent + winDescent, a negative one the em.
  const long long num = c.height > 0 ? c.height : -c.height;
  // For height -11 in Liberation Sans the divisor is the em, 2048; for a positive height it would
  // be 1854 + 434 = 2288, which makes the glyphs smaller for the same number.
  const long long den = c.height > 0 ? t.win_ascent + t.win_descent : t.upem;
  long width = 0;
  // Each advance is rounded before it is added, as whole pixels per character: an "o" at em 11 is
  // 11 * 1139 / 2048 = 6.12, so 6. Rounding only the total could give another width.
  for (long adv : t.advances) width += round_half_even(adv * num, den);
  const long ascent = round_half_even(num * t.win_ascent, den);
  // At em 11 the ascent is 9.96 and the descent 2.33, rounded apart to 10 + 2 = 12. A positive
  // height is the cell itself and needs no sum.
  const long height = c.height > 0 ? c.height
                                   : ascent + round_half_even(num * t.win_descent, den);

  DcWithFont f(c.height, c.face);
  const SIZE got = f.extent("Korvo");
  EXPECT_EQ(got.cx, width);
  EXPECT_EQ(got.cy, height);
  EXPECT_EQ(f.metrics().tmAscent, ascent);
  // The pinned size catches a changed font file, which would shift the engine's result and the
  // computed one together.
  EXPECT_EQ(got, c.pinned);
}

// The last two cases repeat the first two under the Windows face names and must give the same
// files and sizes.
INSTANTIATE_TEST_SUITE_P(
    Liberation, KorvoExtent,
    ::testing::Values(
        ExtentCase{"Sans8Points", "Liberation Sans", "liberation2/LiberationSans-Regular.ttf",
                   kEightPoints, SIZE{29, 12}},
        ExtentCase{"Serif24PixelCell", "Liberation Serif",
                   "liberation2/LiberationSerif-Regular.ttf", 24, SIZE{56, 24}},
        ExtentCase{"ArialIsLiberationSans", "Arial", "liberation2/LiberationSans-Regular.ttf",
                   kEightPoints, SIZE{29, 12}},
        ExtentCase{"TimesNewRomanIsLiberationSerif", "Times New Roman",
                   "liberation2/LiberationSerif-Regular.ttf", 24, SIZE{56, 24}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MetricCase {
  const char* name;
  const char* face;
  int height;
  // 0 leaves the width to follow from the height; another value sets the average character width
  // in pixels.
  int width;
  int weight;
  LONG tm_height, ascent, descent, internal_leading, ave_char_width;
};

void PrintTo(const MetricCase& c, std::ostream* os) { *os << c.name; }

class Metrics : public ::testing::TestWithParam<MetricCase> {};

TEST_P(Metrics, ComeFromTheOs2Table) {
  const MetricCase& c = GetParam();
  DcWithFont f(c.height, c.face, c.width, c.weight);
  const TEXTMETRIC tm = f.metrics();
  EXPECT_EQ(tm.tmHeight, c.tm_height);
  EXPECT_EQ(tm.tmAscent, c.ascent);
  EXPECT_EQ(tm.tmDescent, c.descent);
  // For a cell of 24 the em is 24 * 2048 / 2288 = 21.48, so 21, which leaves 3.
  EXPECT_EQ(tm.tmInternalLeading, c.internal_leading);
  // With no width given this scales like the advances: 24 * 1187 / 2288 = 12.45 for the cell of
  // 24, but 24 * 1187 / 2048 = 13.91, so 14, for the em of 24.
  EXPECT_EQ(tm.tmAveCharWidth, c.ave_char_width);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
}

// Liberation Sans: upem 2048, winAscent 1854, winDescent 434, xAvgCharWidth 1187.
// Liberation Mono: winAscent 1705, winDescent 615, xAvgCharWidth 1229.
INSTANTIATE_TEST_SUITE_P(
    Liberation, Metrics,
    ::testing::Values(
        // 24 * 1854 / 2288 = 19.45: the cell is the height asked for.
        MetricCase{"PositiveHeightIsTheCell", "Liberation Sans", 24, 0, FW_NORMAL, 24, 19, 5, 3, 12},
        // em 24: ascent 21.73, descent 5.09; internal leading = cell less em.
        MetricCase{"NegativeHeightIsTheEm", "Liberation Sans", -24, 0, FW_NORMAL, 27, 22, 5, 3, 14},
        // A width is the average character width, whatever the height.
        MetricCase{"WidthSetsTheAverageCharacter", "Liberation Sans", -24, 30, FW_NORMAL, 27, 22, 5, 3, 30},
        MetricCase{"MonoCell", "Liberation Mono", -13, 0, FW_NORMAL, 15, 11, 4, 2, 8},
        MetricCase{"BoldKeepsTheRule", "Liberation Sans", -11, 0, FW_BOLD, 12, 10, 2, 1, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FontWidth, ScalesEveryAdvanceByWidthOverAverageCharacter) {
  // "o" is 1139 units in Liberation Sans; xAvgCharWidth is 1187.
  DcWithFont natural(-24, "Liberation Sans");
  // The natural average at this height is 13.91 pixels, so asking for 24 stretches the glyphs
  // sideways by about 1.73 and leaves the vertical scale alone.
  DcWithFont wide(-24, "Liberation Sans", 24);
  EXPECT_EQ(natural.extent("o").cx, 13);  // 24 * 1139 / 2048 = 13.35
  EXPECT_EQ(wide.extent("o").cx, 23);     // 24 * 1139 / 1187 = 23.03
  EXPECT_EQ(wide.extent("o").cy, 27);     // the height stays
}

TEST(TextExtentEx, GivesRunningSumsAndTheCountThatFits) {
  DcWithFont f(kEightPoints, "Liberation Sans");
  std::vector<int> dx(5, -1);
  int fit = -1;
  SIZE size{};
  ASSERT_TRUE(GetTextExtentExPoint(f.dc(), "Korvo", 1000, nullptr, dx, &size));
  // The steps between the sums are the rounded advances 7, 6, 4, 6 and 6; the last sum equals the
  // width of the whole text.
  EXPECT_EQ(dx, (std::vector<int>{7, 13, 17, 23, 29}));
  EXPECT_EQ(size, (SIZE{29, 12}));

  std::vector<int> partial(5, -1);
  // The limit equals the third running sum, so this also shows that a character ending exactly on
  // the limit fits. Entries past the count keep their -1.
  ASSERT_TRUE(GetTextExtentExPoint(f.dc(), "Korvo", 17, &fit, partial, &size));
  EXPECT_EQ(fit, 3);
  EXPECT_EQ(partial, (std::vector<int>{7, 13, 17, -1, -1}));
  EXPECT_EQ(size.cx, 29);  // the whole text still

  // A short array takes what it has room for.
  std::vector<int> two(2, -1);
  // The limit of 0 has no effect here because no count is asked for; only the array's length stops
  // the sums.
  ASSERT_TRUE(GetTextExtentExPoint(f.dc(), "Korvo", 0, nullptr, two, nullptr));
  EXPECT_EQ(two, (std::vector<int>{7, 13}));
}

TEST(TextExtent, CountsCodePointsAndTheCharacterExtra) {
  DcWithFont f(kEightPoints, "Liberation Sans");
  // U+00E9 is two bytes of UTF-8 but one character; invalid UTF-8 reads as Windows-1252.
  EXPECT_EQ(f.extent("\xC3\xA9").cx, f.extent("\xE9").cx);
  // Three entries for four bytes: the array is indexed by character, so the last entry belongs to
  // "z".
  std::vector<int> dx(3, -1);
  ASSERT_TRUE(GetTextExtentExPoint(f.dc(), "a\xC3\xA9z", 0, nullptr, dx, nullptr));
  EXPECT_EQ(dx[2], f.extent("a\xC3\xA9z").cx);
  // An empty text has no width but still has the height of the font's cell.
  EXPECT_EQ(f.extent("").cx, 0);
  EXPECT_EQ(f.extent("").cy, 12);
}

TEST(TextExtent, TakesMissingCharactersFromTheFallbackFace) {
  // U+2603 is not in Liberation Sans; DejaVu Sans draws it at the same em (1836 of 2048 units).
  DcWithFont f(-24, "Liberation Sans");
  EXPECT_EQ(f.extent("\xE2\x98\x83").cx, 22);  // 24 * 1836 / 2048 = 21.52
}

TEST(TextMetrics, FailWithoutADc) {
  TEXTMETRIC tm{};
  SIZE size{};
  EXPECT_FALSE(GetTextMetrics(nullptr, &tm));
  EXPECT_FALSE(GetTextExtentPoint32(nullptr, "x", &size));
  HDC dc = CreateCompatibleDC(nullptr);
  DeleteDC(dc);
  // The variable still holds the old handle value, which must be refused after the delete just as
  // null is.
  EXPECT_FALSE(GetTextExtentPoint32(dc, "x", &size));
}

TEST(FontObject, DescribesItselfAsItsLogfont) {
  HFONT font = CreateFont(-13, 5, 900, 900, FW_BOLD, 1, 1, 0, ANSI_CHARSET, OUT_TT_ONLY_PRECIS,
                          CLIP_LH_ANGLES, PROOF_QUALITY, 0, "Times New Roman");
  ASSERT_TRUE(font);
  EXPECT_EQ(GetObjectType(font), OBJ_FONT);
  LOGFONT lf{};
  // Success returns the number of bytes written, not just a non-zero value.
  ASSERT_EQ(GetObject(font, sizeof lf, &lf), int(sizeof lf));
  EXPECT_EQ(lf.lfHeight, -13);
  EXPECT_EQ(lf.lfWidth, 5);
  EXPECT_EQ(lf.lfEscapement, 900);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfClipPrecision, CLIP_LH_ANGLES);
  EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
  // A buffer too small for the whole LOGFONT gets 0 back, not a partial count.
  EXPECT_EQ(GetObject(font, 4, &lf), 0);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(DeleteObject(font));
}

TEST(FontObject, CutsLongFaceNamesAtACharacter) {
  // 30 ASCII bytes and then a two-byte character: 32 bytes do not fit in 31.
  const std::string face = std::string(30, 'a') + "\xC3\xA9";
  HFONT font = CreateFont(10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, face);
  LOGFONT lf{};
  GetObject(font, sizeof lf, &lf);
  // A cut at byte 31 would keep the lone lead byte 0xC3 and leave broken UTF-8, so the whole last
  // character is dropped and 30 bytes remain.
  EXPECT_EQ(std::string(lf.lfFaceName), std::string(30, 'a'));
  DeleteObject(font);
}

struct StockCase {
  const char* name;
  int index;
  const char* face;
  LONG height;
  LONG weight;
};

void PrintTo(const StockCase& c, std::ostream* os) { *os << c.name; }

class StockFonts : public ::testing::TestWithParam<StockCase> {};

TEST_P(StockFonts, AreTheLiberationFaces) {
  const StockCase& c = GetParam();
  HGDIOBJ font = GetStockObject(c.index);
  ASSERT_TRUE(font);
  EXPECT_EQ(GetStockObject(c.index), font);  // made once
  LOGFONT lf{};
  ASSERT_EQ(GetObject(font, sizeof lf, &lf), int(sizeof lf));
  EXPECT_STREQ(lf.lfFaceName, c.face);
  EXPECT_EQ(lf.lfHeight, c.height);
  EXPECT_EQ(lf.lfWeight, c.weight);
  // The same handle is given out on each request, so deleting it must fail or later users would
  // lose their font.
  EXPECT_FALSE(DeleteObject(font));
}

INSTANTIATE_TEST_SUITE_P(
    All, StockFonts,
    ::testing::Values(StockCase{"OemFixed", OEM_FIXED_FONT, "Liberation Mono", -13, FW_NORMAL},
                      StockCase{"AnsiFixed", ANSI_FIXED_FONT, "Liberation Mono", -13, FW_NORMAL},
                      StockCase{"SystemFixed", SYSTEM_FIXED_FONT, "Liberation Mono", -13, FW_NORMAL},
                      StockCase{"AnsiVar", ANSI_VAR_FONT, "Liberation Sans", -11, FW_NORMAL},
                      StockCase{"DefaultGui", DEFAULT_GUI_FONT, "Liberation Sans", -11, FW_NORMAL},
                      StockCase{"System", SYSTEM_FONT, "Liberation Sans", -13, FW_BOLD},
                      StockCase{"DeviceDefault", DEVICE_DEFAULT_FONT, "Liberation Sans", -13, FW_BOLD}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST, so it runs under the suite StockFonts, while the parameterised cases above run
// under All/StockFonts.
TEST(StockFonts, ANewDcMeasuresWithTheSystemFont) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  // The two parts are rounded separately, to 12 and 3.
  EXPECT_EQ(tm.tmHeight, 15);  // em 13: 11.77 + 2.75
  DeleteDC(dc);
}

TEST(FaceCharset, IsAnsiForTextFaces) {
  EXPECT_EQ(face_charset("Arial"), ANSI_CHARSET);
  EXPECT_EQ(face_charset("Liberation Serif"), ANSI_CHARSET);
  EXPECT_EQ(face_charset("DejaVu Sans"), ANSI_CHARSET);
}

// Collects the family names and checks each callback's arguments on the way. The default of -1 can
// never equal a count, so the list then runs to its end.
std::vector<std::string> enumerate(HDC dc, const LOGFONT& lf, int stop_after = -1) {
  std::vector<std::string> names;
  const int result = EnumFontFamiliesEx(
      dc, &lf,
      [&](const ENUMLOGFONTEX* elf, const NEWTEXTMETRICEX* ntm, DWORD type, LPARAM param) {
        // The caller's value must reach the callback unchanged.
        EXPECT_EQ(param, 42);
        EXPECT_EQ(type, TRUETYPE_FONTTYPE);
        EXPECT_STREQ(elf->elfFullName, elf->elfLogFont.lfFaceName);
        EXPECT_EQ(ntm->ntmTm.tm.tmCharSet, elf->elfLogFont.lfCharSet);
        names.push_back(elf->elfFullName);
        // The name is stored before the test, so a stop after 2 still returns two names.
        return int(names.size()) == stop_after ? 0 : 1;
      },
      42, 0);
  // The enumeration hands back the callback's last result: 0 if it was stopped, otherwise 1.
  EXPECT_EQ(result, int(names.size()) == stop_after ? 0 : 1);
  return names;
}

TEST(EnumFontFamilies, ListsEachFamilyOnceInOrder) {
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONT lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  const std::vector<std::string> names = enumerate(dc, lf);
  EXPECT_EQ(names, font_families());
  for (const char* face : {"Arial", "Courier New", "Liberation Sans", "Times New Roman"})
    EXPECT_NE(std::find(names.begin(), names.end(), face), names.end()) << face;
  // Strictly less, ignoring case, proves both the order and that no family comes twice, even in
  // another spelling.
  for (std::size_t i = 1; i < names.size(); ++i)
    EXPECT_LT(text::compare_case_blind(names[i - 1], names[i]), 0);

  EXPECT_EQ(enumerate(dc, lf, 2).size(), 2u);  // a callback result of 0 ends the list

  gdi::set_face_name(lf, "times new roman");
  // The face name is matched without regard to case, and the name comes back in the list's own
  // spelling.
  EXPECT_EQ(enumerate(dc, lf), std::vector<std::string>{"Times New Roman"});
  DeleteDC(dc);
}

TEST(EnumFontFamilies, FailsWithoutADc) {
  LOGFONT lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  int calls = 0;
  EXPECT_EQ(EnumFontFamiliesEx(nullptr, &lf,
                               [&](const ENUMLOGFONTEX*, const NEWTEXTMETRICEX*, DWORD, LPARAM) {
                                 ++calls;
                                 return 1;
                               },
                               0, 0),
            0);
  // A result of 0 could also mean that the callback stopped the list, so the counter shows that it
  // was not called at all.
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace platform
