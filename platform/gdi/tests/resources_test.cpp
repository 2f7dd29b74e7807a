/*
 * Checks the path from a resource list to a loaded handle: lines are parsed into entries, entries
 * are registered by kind and name, and a load decodes the file and builds an icon, cursor or
 * bitmap. The registry and the decoder are shared by the whole process, so the fixture resets both
 * around each test. Its decoder serves images from a map and counts the requests for each path, so
 * no real file is read. Images are written as rows of letters, and results are checked through GDI
 * calls and drawn pixels.
 */
#include "platform/gdi/resources.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/bitmap.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/tests/text_surface.h"

namespace platform {
namespace {

using gdi::test::TextSurface;
using resources::DecodedImage;
using resources::Kind;

using gdi::test::kGround;

// Pixels from rows of letters: k black, w white, m magenta, . transparent, g grey, h half
// transparent red.
DecodedImage art(const std::vector<std::string>& rows) {
  // The width comes from the first row, so there must be at least one row and they must be equally
  // long; otherwise the size and the pixel count disagree.
  DecodedImage image;
  image.width = int(rows[0].size());
  image.height = int(rows.size());
  for (const std::string& row : rows)
    for (char c : row) {
      std::uint8_t b = 0, g = 0, r = 0, a = 255;
      switch (c) {
        case 'w': b = g = r = 255; break;
        case 'm': b = r = 255; break;
        case '.': a = 0; break;
        case 'g': b = g = r = 128; break;
        case 'h': r = 255; a = 128; break;
        // A letter without a case, k among them, gives opaque black.
        default: break;
      }
      // Stored as blue, green, red, alpha. Colour is not multiplied by alpha, so h keeps its full
      // red of 255.
      image.bgra.insert(image.bgra.end(), {b, g, r, a});
    }
  return image;
}

class Resources : public ::testing::Test {
 protected:
  void SetUp() override {
    resources::clear();
    // The decoder captures the fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    resources::set_decoder([this](const std::string& path) -> std::optional<DecodedImage> {
      // Counted before the lookup, so requests for missing files show up too.
      ++decodes[path];
      auto it = files.find(path);
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
  }
  void TearDown() override {
    resources::set_decoder(nullptr);
    resources::clear();
  }
  std::map<std::string, DecodedImage> files;
  std::map<std::string, int> decodes;
};

struct ListCase {
  const char* name;
  const char* text;
  std::size_t entries;
  // Numbers of the refused lines, counted from 1 and in the order of the text.
  std::vector<int> error_lines;
};
// Found by GoogleTest, which then prints a case by name instead of as raw bytes.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ResourceList : public ::testing::TestWithParam<ListCase> {};

TEST_P(ResourceList, ReadsWellFormedLinesAndReportsTheOthers) {
  const ListCase& c = GetParam();
  std::vector<resources::ListError> errors;
  const std::vector<resources::Entry> entries = resources::parse_list(c.text, &errors);
  EXPECT_EQ(entries.size(), c.entries);
  std::vector<int> lines;
  for (const auto& e : errors) lines.push_back(e.line);
  EXPECT_EQ(lines, c.error_lines);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ResourceList,
    ::testing::Values(
        ListCase{"ThreeKinds", "ICON IDI_A a.png\nCURSOR IDC_B b.png 3 4\nBITMAP IDB_C c.png\n", 3, {}},
        ListCase{"CommentsBlanksAndCrLf", "# art\r\n\r\n   \ncursor IDC_B b.png\t1 2\r\n", 1, {}},
        ListCase{"UnknownKind", "ICON A a.png\nSOUND B b.wav\n", 1, {2}},
        ListCase{"WrongWordCount", "ICON A\nCURSOR B b.png 1\nICON C c.png 1 2 3\n", 0, {1, 2, 3}},
        ListCase{"BadHotspots", "CURSOR A a.png -1 2\nCURSOR B b.png 1 x\nCURSOR C c.png 70000 1\n",
                 0, {1, 2, 3}},
        ListCase{"NoFinalNewline", "ICON A a.png", 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResourceListEntry, KeepsNameFileAndHotspot) {
  const auto entries = resources::parse_list("CURSOR IDC_DRAG_PICTURE cursors/drag.png 16 9\n");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, Kind::Cursor);
  EXPECT_EQ(entries[0].name, "IDC_DRAG_PICTURE");
  EXPECT_EQ(entries[0].file, "cursors/drag.png");
  EXPECT_EQ(entries[0].hotspot, (POINT{16, 9}));
}

TEST_F(Resources, DecodesOnceAndGivesANewHandleEachLoad) {
  files["/res/icons/zoom.png"] = art({"kw", "wk"});
  // The file name is joined to the directory given, which makes the path that the decoder is asked
  // for.
  ASSERT_EQ(resources::add_list("ICON IDI_ZOOM_IN icons/zoom.png\n", "/res"), 1u);
  const HICON a = LoadIcon(nullptr, "IDI_ZOOM_IN");
  const HICON b = LoadIcon(nullptr, "idi_zoom_in");  // names compare case-blind
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_NE(a, b);
  EXPECT_EQ(decodes["/res/icons/zoom.png"], 1);
  EXPECT_TRUE(DestroyIcon(a));
  TextSurface s(2, 2, kGround);
  EXPECT_TRUE(DrawIcon(s.dc(), 0, 0, b));  // the other handle lives on
  EXPECT_EQ(s.at(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(s.at(1, 0), RGB(255, 255, 255));
  EXPECT_TRUE(DestroyIcon(b));
}

TEST_F(Resources, LoadOnlyWhatIsRegisteredAsThatKind) {
  files["a.png"] = art({"k"});
  resources::add(Kind::Icon, "IDI_A", "a.png");
  // Registering a name says nothing about its file; the missing file shows only when the load
  // returns null.
  resources::add(Kind::Icon, "IDI_MISSING_FILE", "missing.png");
  EXPECT_EQ(LoadCursor(nullptr, "IDI_A"), nullptr);
  EXPECT_EQ(LoadBitmap(nullptr, "IDI_A"), nullptr);
  EXPECT_EQ(LoadIcon(nullptr, "IDI_B"), nullptr);
  EXPECT_EQ(LoadIcon(nullptr, "IDI_MISSING_FILE"), nullptr);
  // Image types are 0 to 2 (bitmap, icon, cursor), so 7 is refused even though the name exists.
  EXPECT_EQ(LoadImage(nullptr, "IDI_A", 7, 0, 0, 0), nullptr);
  EXPECT_EQ(decodes["missing.png"], 1);
}

TEST_F(Resources, RefuseImagesWhoseSizesDisagree) {
  DecodedImage short_pixels = art({"kk"});
  // Two pixels need 2 x 1 x 4 = 8 bytes; this leaves 7.
  short_pixels.bgra.pop_back();
  EXPECT_FALSE(resources::add_image(Kind::Icon, "IDI_X", short_pixels));
  DecodedImage empty;
  EXPECT_FALSE(resources::add_image(Kind::Icon, "IDI_X", empty));
  // A decoder's wrong answer loads nothing either.
  DecodedImage wrong = art({"kk"});
  // A width of 3 would need 12 bytes, but the art holds 8.
  wrong.width = 3;
  files["wrong.png"] = wrong;
  resources::add(Kind::Icon, "IDI_WRONG", "wrong.png");
  EXPECT_EQ(LoadIcon(nullptr, "IDI_WRONG"), nullptr);
}

struct CursorArt {
  const char* name;
  std::vector<std::string> rows;
  bool monochrome;
};
void PrintTo(const CursorArt& c, std::ostream* os) { *os << c.name; }

class CursorFromArt : public Resources, public ::testing::WithParamInterface<CursorArt> {};

// Black, white, transparent and inverted are the four results that an AND bit and an XOR bit can
// express. Such a cursor has no colour bitmap, and its mask stacks both halves: 2 rows of art give
// a mask 4 high. Grey or partial alpha needs a colour bitmap, and then the mask is as high as the
// art.
TEST_P(CursorFromArt, IsMonochromeOnlyForBlackWhiteTransparentAndMagenta) {
  const CursorArt& c = GetParam();
  ASSERT_TRUE(resources::add_image(Kind::Cursor, "IDC_T", art(c.rows), POINT{1, 0}));
  const HICON cursor = LoadCursor(nullptr, "IDC_T");
  ASSERT_TRUE(cursor);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 1u);
  EXPECT_EQ(info.hbmColor == nullptr, c.monochrome);
  BITMAP bm{};
  GetObject(info.hbmMask, sizeof bm, &bm);
  EXPECT_EQ(bm.bmHeight, c.monochrome ? 2 * int(c.rows.size()) : int(c.rows.size()));
  // GetIconInfo hands out copies of the bitmaps, which belong to the caller.
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DestroyCursor(cursor);
}

INSTANTIATE_TEST_SUITE_P(
    Art, CursorFromArt,
    ::testing::Values(CursorArt{"FourColours", {"kw", ".m"}, true},
                      CursorArt{"AllTransparent", {"..", ".."}, true},
                      CursorArt{"Grey", {"kw", ".g"}, false},
                      CursorArt{"HalfTransparent", {"kw", ".h"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Resources, MagentaInvertsAndTransparentShowsThrough) {
  resources::add_image(Kind::Cursor, "IDC_T", art({"kw.m"}));
  const HICON cursor = LoadCursor(nullptr, "IDC_T");
  TextSurface s(4, 1, kGround);
  DrawIcon(s.dc(), 0, 0, cursor);
  EXPECT_EQ(s.at(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(s.at(1, 0), RGB(255, 255, 255));
  EXPECT_EQ(s.at(2, 0), kGround);
  // Each channel of the ground is inverted: 255 - 10, 255 - 200 and 255 - 30.
  EXPECT_EQ(s.at(3, 0), RGB(245, 55, 225));
  DestroyCursor(cursor);
}

TEST_F(Resources, IconsKeepTheirColoursAndAlpha) {
  // Only black and white, but an icon: the monochrome rule is for cursors.
  resources::add_image(Kind::Icon, "IDI_T", art({"kw.h"}));
  const HICON icon = LoadIcon(nullptr, "IDI_T");
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_TRUE(info.fIcon);
  EXPECT_NE(info.hbmColor, nullptr);
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  TextSurface s(4, 1, kGround);
  DrawIcon(s.dc(), 0, 0, icon);
  EXPECT_EQ(s.at(2, 0), kGround);
  // Alpha 128 blends red over the ground with weights 128 and 127. Adding 127 before dividing
  // rounds to the nearest value, giving RGB(133, 100, 15).
  EXPECT_EQ(s.at(3, 0), RGB((255 * 128 + 10 * 127 + 127) / 255, (200 * 127 + 127) / 255,
                            (30 * 127 + 127) / 255));
  DestroyIcon(icon);
}

TEST_F(Resources, LoadAtTheSizeAskedWithTheHotspotScaled) {
  resources::add_image(Kind::Cursor, "IDC_T", art({"kw", "wk"}), POINT{1, 1});
  // With both sizes 0, LR_DEFAULTSIZE asks for the system cursor size, here 32 x 32. The hotspot
  // grows with the picture: 1 x 32 / 2 = 16.
  const HANDLE h = LoadImage(nullptr, "IDC_T", IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE);
  const HICON big = reinterpret_cast<HICON>(h);
  const std::shared_ptr<const gdi::Icon> icon = gdi::find_icon(big);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->image().width, 32);
  EXPECT_EQ(icon->image().height, 32);
  EXPECT_EQ(icon->image().hotspot, (POINT{16, 16}));
  // Doubles the width and keeps the height, so the top row becomes black, black, white, white and
  // the bottom row the reverse.
  const HICON four = reinterpret_cast<HICON>(LoadImage(nullptr, "IDC_T", IMAGE_CURSOR, 4, 2, 0));
  TextSurface s(4, 2, kGround);
  DrawIcon(s.dc(), 0, 0, four);
  EXPECT_EQ(s.at(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(s.at(2, 0), RGB(255, 255, 255));
  EXPECT_EQ(s.at(0, 1), RGB(255, 255, 255));
  DestroyCursor(big);
  DestroyCursor(four);
}

TEST_F(Resources, BitmapsAre24BitSectionsOnWhite) {
  resources::add_image(Kind::Bitmap, "IDB_T", art({"k.", "hg"}));
  const HBITMAP b = LoadBitmap(nullptr, "IDB_T");
  ASSERT_TRUE(b);
  DIBSECTION ds{};
  // GetObject fills a whole DIBSECTION for a section bitmap; a plain bitmap would return the
  // smaller BITMAP size.
  ASSERT_EQ(GetObject(b, sizeof ds, &ds), int(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 24);
  EXPECT_EQ(ds.dsBm.bmWidth, 2);
  const std::shared_ptr<Bitmap> bitmap = find_object<Bitmap>(b);
  auto at = [&](int x, int y) {
    // Three bytes a pixel in the order blue, green, red, hence the reversed indices below.
    const std::uint8_t* p = bitmap->row(y) + 3 * x;
    return RGB(p[2], p[1], p[0]);
  };
  EXPECT_EQ(at(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(at(1, 0), RGB(255, 255, 255));
  EXPECT_EQ(at(0, 1), RGB(255, 127, 127));  // half red on white
  EXPECT_EQ(at(1, 1), RGB(128, 128, 128));
  // Loading again makes a separate bitmap, so both handles have to be deleted.
  const HBITMAP again = LoadBitmap(nullptr, "IDB_T");
  EXPECT_NE(again, b);
  DeleteObject(again);
  DeleteObject(b);
}

}  // namespace
}  // namespace platform
