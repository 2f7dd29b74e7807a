/*
 * Tests device contexts from the outside: calls in the Win32 GDI style change a DC, and getters,
 * pixels read back or a recorder show the result. Memory, screen, window and recording DCs are
 * built in turn, each with its own rules on which bitmap it draws to and where drawing lands. Much
 * of the code turns on who holds an object: a selected pen or bitmap refuses deletion, so the old
 * object has to be put back before the new one is deleted. Stock objects and the default bitmap
 * are shared between DCs and outlive the single test.
 */
#include "platform/gdi/dc.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/blit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/path.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/tests/gdi_test_support.h"

namespace platform {
namespace {

using gdi::test::Surface;
using gdi::test::Use;

using gdi::test::kBlack;
using gdi::test::kRed;
using gdi::test::kWhite;

// The negative height makes the section top-down, with row 0 first in memory, which the window DC
// tests below depend on. The pointer to the bits is dropped, so pixels are reached through the
// bitmap or a DC. The caller deletes the bitmap.
HBITMAP section32(int w, int h) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
}

TEST(Dc, NewMemoryDcsHoldTheDefaultObjects) {
  const HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), reinterpret_cast<HGDIOBJ>(gdi::default_bitmap()));
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetBkColor(dc), kWhite);
  EXPECT_EQ(GetTextColor(dc), kBlack);
  EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
  EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
  // A new memory DC is monochrome, so its compatible bitmaps are too.
  const HBITMAP mono = CreateCompatibleBitmap(dc, 4, 4);
  BITMAP bm{};
  // GetObject returns the number of bytes it wrote, so this also proves that the handle is a live
  // bitmap before its fields are read.
  ASSERT_EQ(GetObject(mono, sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_TRUE(gdi::is_mono_device_bitmap(mono));
  DeleteObject(mono);
  EXPECT_TRUE(DeleteDC(dc));
  // The first call ended the handle, so a second delete must report failure rather than act on a
  // dead DC.
  EXPECT_FALSE(DeleteDC(dc));
}

TEST(Dc, ScreenDcsMakeColourBitmaps) {
  const HDC screen = gdi::create_screen_dc();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  // Only the depth comes from the DC; the size is that of the arguments. The DC reports a width of
  // 1, yet the bitmap comes out 3 x 2.
  const HBITMAP colour = CreateCompatibleBitmap(screen, 3, 2);
  BITMAP bm{};
  GetObject(colour, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmHeight, 2);
  const HDC memory = CreateCompatibleDC(screen);
  EXPECT_NE(memory, nullptr);
  DeleteDC(memory);
  DeleteObject(colour);
  DeleteDC(screen);
}

TEST(Dc, DeviceBitmapsDescribeThemselvesOnlyAsPlainBitmaps) {
  const HBITMAP mono = CreateBitmap(4, 3, 1, 1, nullptr);
  const HDC screen = gdi::create_screen_dc();
  const HBITMAP colour = CreateCompatibleBitmap(screen, 5, 2);
  // The bitmap has to outlive the DC it was modelled on: it is queried and deleted after that DC
  // is gone.
  DeleteDC(screen);
  struct Case {
    const char* name;
    HBITMAP bitmap;
    LONG width;
    WORD bits;
  };
  for (const Case& c : {Case{"monochrome", mono, 4, 1}, Case{"compatible", colour, 5, 32}}) {
    DIBSECTION ds{};
    // The buffer has room for a whole DIBSECTION, but a device bitmap fills in just the leading
    // BITMAP and returns its size. Callers can therefore tell the two kinds apart by the return
    // value, and the null bmBits below says that there are no bits to point at.
    EXPECT_EQ(GetObject(c.bitmap, sizeof ds, &ds), int(sizeof(BITMAP))) << c.name;
    EXPECT_EQ(ds.dsBm.bmWidth, c.width) << c.name;
    EXPECT_EQ(ds.dsBm.bmBitsPixel, c.bits) << c.name;
    EXPECT_EQ(ds.dsBm.bmBits, nullptr) << c.name;
    EXPECT_TRUE(DeleteObject(c.bitmap)) << c.name;
  }
}

TEST(Dc, ABitmapIsSelectedIntoOneDcOnly) {
  const HBITMAP bitmap = section32(2, 2);
  // Both DCs start out holding the same default bitmap, so the rule of one DC to a bitmap does not
  // apply to that one.
  const HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  const HGDIOBJ old_a = SelectObject(a, bitmap);
  EXPECT_EQ(old_a, reinterpret_cast<HGDIOBJ>(gdi::default_bitmap()));
  // A refused selection returns null and must leave DC b as it was, still holding the default
  // bitmap.
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);
  // Selected bitmaps cannot be deleted; once deselected they can be selected elsewhere.
  EXPECT_FALSE(DeleteObject(bitmap));
  SelectObject(a, old_a);
  EXPECT_NE(SelectObject(b, bitmap), nullptr);
  // Frees the bitmap from b; without this step a could not select it again below, and the release
  // on DeleteDC would go untested.
  SelectObject(b, gdi::default_bitmap());
  // Deleting a DC releases what it holds.
  SelectObject(a, bitmap);
  DeleteDC(a);
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteDC(b);
}

TEST(Dc, SelectedAndStockObjectsAreNotDeleted) {
  const HDC dc = CreateCompatibleDC(nullptr);
  const HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  const HGDIOBJ old = SelectObject(dc, pen);
  EXPECT_EQ(old, GetStockObject(BLACK_PEN));
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_PEN)));
  // SelectObject returns the object it replaces, so getting the pen back shows that the refused
  // delete above neither destroyed nor deselected it.
  EXPECT_EQ(SelectObject(dc, old), pen);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(SelectObject(dc, pen), nullptr);  // dead handle
  DeleteDC(dc);
}

// Saves form a stack numbered from 1. State is changed after each save, so each restore has
// something to undo: level 1 holds the red pen, exclusive-or and the clip, level 2 the white pen,
// copy mode and no clip.
TEST(Dc, SaveAndRestoreBringBackTheWholeState) {
  Surface s(6, 6);
  const HPEN red = CreatePen(PS_SOLID, 1, kRed);
  SelectObject(s.dc, red);
  SetROP2(s.dc, R2_XORPEN);
  SetBkColor(s.dc, kRed);
  IntersectClipRect(s.dc, 1, 1, 3, 3);
  EXPECT_EQ(SaveDC(s.dc), 1);

  SelectObject(s.dc, GetStockObject(WHITE_PEN));
  SetROP2(s.dc, R2_COPYPEN);
  SetBkColor(s.dc, kBlack);
  SelectClipRgn(s.dc, nullptr);
  MoveToEx(s.dc, 4, 4, nullptr);
  EXPECT_EQ(SaveDC(s.dc), 2);
  SetTextColor(s.dc, kRed);

  // A negative argument counts back from the top, so -1 takes level 2. The text colour was changed
  // after that save and returns to black, while the mix mode was already copy when it was saved.
  EXPECT_TRUE(RestoreDC(s.dc, -1));  // the last save
  EXPECT_EQ(GetTextColor(s.dc), kBlack);
  EXPECT_EQ(GetROP2(s.dc), R2_COPYPEN);
  // A positive argument names the level itself. Restoring a level also uses it up, which is why
  // both kinds of call fail further down.
  EXPECT_TRUE(RestoreDC(s.dc, 1));
  EXPECT_EQ(GetCurrentObject(s.dc, OBJ_PEN), reinterpret_cast<HGDIOBJ>(red));
  EXPECT_EQ(GetROP2(s.dc), R2_XORPEN);
  EXPECT_EQ(GetBkColor(s.dc), kRed);
  RECT box{};
  // The clip had been removed after the first save, so the box of 1 to 3 can only come from the
  // saved state.
  EXPECT_EQ(GetClipBox(s.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{1, 1, 3, 3}));
  EXPECT_FALSE(RestoreDC(s.dc, 1));   // nothing saved any more
  EXPECT_FALSE(RestoreDC(s.dc, -1));
  // A saved state keeps its pen selected.
  SaveDC(s.dc);
  SelectObject(s.dc, GetStockObject(BLACK_PEN));
  EXPECT_FALSE(DeleteObject(red));
  // The stack was empty before the last save, so that save is level 1 again. Restoring it selects
  // the red pen once more, and another pen must take its place before the delete can succeed.
  RestoreDC(s.dc, 1);
  SelectObject(s.dc, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(red));
}

TEST(Dc, ClipCallsCombineAndDrawingStaysInside) {
  Surface s(6, 4);
  EXPECT_EQ(IntersectClipRect(s.dc, 1, 0, 5, 4), SIMPLEREGION);
  // Cutting 2..4 by 1..3 out of the clip 1..5 by 0..4 leaves a ring, which no single rectangle can
  // describe, hence COMPLEXREGION. The picture below shows the ring as columns 1 and 4 in the
  // middle rows.
  EXPECT_EQ(ExcludeClipRect(s.dc, 2, 1, 4, 3), COMPLEXREGION);
  EXPECT_TRUE(PtVisible(s.dc, 1, 1));
  EXPECT_FALSE(PtVisible(s.dc, 2, 1));
  const RECT hole{2, 1, 4, 3};
  EXPECT_FALSE(RectVisible(s.dc, &hole));
  Use brush(s.dc, CreateSolidBrush(kWhite));
  PatBlt(s.dc, 0, 0, 6, 4, PATCOPY);
  EXPECT_EQ(s.picture(), (std::vector<std::string>{".####.", ".#..#.", ".#..#.", ".####."}));

  // GetClipRgn fills a region that already exists, so an empty one is made first. It returns 1
  // when there is a clip to copy and 0 when the DC has none.
  const HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(s.dc, copy), 1);
  EXPECT_FALSE(PtInRegion(copy, 2, 1));
  EXPECT_TRUE(PtInRegion(copy, 1, 1));
  SelectClipRgn(s.dc, nullptr);
  EXPECT_EQ(GetClipRgn(s.dc, copy), 0);
  // The clip is a copy: changing the region afterwards changes nothing.
  const HRGN r = CreateRectRgn(0, 0, 2, 2);
  SelectClipRgn(s.dc, r);
  OffsetRgn(r, 3, 0);
  RECT box{};
  GetClipBox(s.dc, &box);
  EXPECT_EQ(box, (RECT{0, 0, 2, 2}));
  // By now r lies at 3..5 by 0..2, apart from the clip's 0..2 by 0..2, so the union has two
  // pieces. Moved down by one, their common box is {0, 1, 5, 3}.
  EXPECT_EQ(ExtSelectClipRgn(s.dc, r, RGN_OR), COMPLEXREGION);
  EXPECT_EQ(OffsetClipRgn(s.dc, 0, 1), COMPLEXREGION);
  GetClipBox(s.dc, &box);
  EXPECT_EQ(box, (RECT{0, 1, 5, 3}));
  // A null region means "no clip" for a plain copy alone; combined with any other mode there is
  // nothing to work on, and the call fails.
  EXPECT_EQ(ExtSelectClipRgn(s.dc, nullptr, RGN_AND), ERROR);
  DeleteObject(r);
  DeleteObject(copy);
}

TEST(Dc, WindowDcsDrawInTheirAreaOfTheBackingImage) {
  const HBITMAP backing = section32(8, 6);
  // The DC reports the full size asked for, 4 x 8, although the image ends after row 5. Drawing
  // has to be cut to both the area and the image.
  const HDC dc = gdi::create_window_dc(backing, RECT{2, 1, 6, 9});  // runs past the bottom
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetObjectType(dc), OBJ_DC);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 8);
  const HBITMAP other = section32(1, 1);
  EXPECT_EQ(SelectObject(dc, other), nullptr);  // its bitmap stays
  DeleteObject(other);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  // Starts above and left of the area and runs past it on the far sides, so paint that leaks into
  // neighbouring pixels shows up in the loop below.
  PatBlt(dc, -1, -1, 10, 10, PATCOPY);
  const auto bitmap = find_object<Bitmap>(backing);
  int lit = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 1;
      EXPECT_EQ(gdi::read_raw(*bitmap, x, y) != 0, inside) << x << "," << y;
      lit += inside;
    }
  // Columns 2 to 5 and rows 1 to 5 of the backing are inside: 4 x 5 = 20 pixels.
  EXPECT_EQ(lit, 20);
  // The dirty box is in the coordinates of the backing image and cut to it, so its bottom is 6 and
  // not 9. Taking it clears it, and the second call finds nothing.
  const std::optional<RECT> dirty = gdi::find_dc(dc)->take_dirty();
  ASSERT_TRUE(dirty.has_value());
  EXPECT_EQ(*dirty, (RECT{2, 1, 6, 6}));
  EXPECT_FALSE(gdi::find_dc(dc)->take_dirty().has_value());
  // Takes DC coordinates: (0, 0) here is (2, 1) in the backing.
  EXPECT_EQ(gdi::target_pixel(dc, 0, 0), kWhite);
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(backing));
  // Only top-down 32-bit sections back windows.
  BITMAPINFO info{};
  // The positive height makes this section bottom-up, the one thing that sets it apart from the
  // bitmaps made by section32.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP bottom_up = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
  EXPECT_EQ(gdi::create_window_dc(bottom_up, RECT{0, 0, 2, 2}), nullptr);
  DeleteObject(bottom_up);
}

// Drawing is limited to the visible box, which is worked out without the visible pixels
// unless the clip has more than one rectangle.
TEST(Dc, TheVisibleBoxIsTheBoxOfTheVisiblePixels) {
  const HBITMAP backing = section32(8, 6);
  const HDC window = gdi::create_window_dc(backing, RECT{2, 1, 6, 9});  // runs past the bottom
  Surface memory(6, 4);
  struct Case {
    const char* name;
    HDC dc;
    std::vector<RECT> clip;  // rectangles joined; none = no clip; {{0,0,0,0}} = an empty clip
    RECT box;
  };
  // Boxes are in DC coordinates. The window starts at row 1 of a 6-row image, so 5 of its rows
  // exist and its box ends at 5. In the case with one piece outside, the clip's own box {0, 0, 9,
  // 9} cut to the surface would give the whole 6 x 4, but the visible pixels fill {0, 0, 1, 1};
  // this is why a clip of several pieces needs the slower way.
  const std::vector<Case> cases = {
      {"memory, no clip", memory.dc, {}, {0, 0, 6, 4}},
      {"memory, a rectangle", memory.dc, {{1, 1, 3, 9}}, {1, 1, 3, 4}},
      {"memory, outside", memory.dc, {{7, 0, 9, 2}}, {0, 0, 0, 0}},
      {"memory, an empty clip", memory.dc, {{0, 0, 0, 0}}, {0, 0, 0, 0}},
      {"memory, two pieces, one outside", memory.dc, {{0, 0, 1, 1}, {8, 8, 9, 9}}, {0, 0, 1, 1}},
      {"window, no clip", window, {}, {0, 0, 4, 5}},
      {"window, a rectangle past the image", window, {{1, 3, 9, 9}}, {1, 3, 4, 5}},
      {"window, two pieces", window, {{0, 0, 1, 1}, {2, 2, 3, 3}}, {0, 0, 3, 3}},
  };
  for (const Case& c : cases) {
    SelectClipRgn(c.dc, nullptr);
    for (std::size_t i = 0; i < c.clip.size(); ++i) {
      const RECT& r = c.clip[i];
      const HRGN piece = CreateRectRgn(r.left, r.top, r.right, r.bottom);
      // The first piece replaces the clip and the later ones join it. The DC keeps a copy, so each
      // piece can be deleted at once.
      ExtSelectClipRgn(c.dc, piece, i == 0 ? RGN_COPY : RGN_OR);
      DeleteObject(piece);
    }
    const gdi::Dc& dc = *gdi::find_dc(c.dc);
    EXPECT_EQ(dc.visible_bounds(), c.box) << c.name;
    // Holds the quick answer against the one worked out from the visible pixels themselves.
    EXPECT_EQ(dc.visible_bounds(), dc.visible().bounds()) << c.name;
  }
  DeleteDC(window);
  EXPECT_TRUE(DeleteObject(backing));
}

TEST(Dc, CoverageBlendsInTheColourInsideTheClip) {
  Surface s(4, 1);
  s.fill(kWhite);
  ExcludeClipRect(s.dc, 3, 0, 4, 1);
  const std::uint8_t coverage[] = {255, 128, 0, 255};
  ASSERT_TRUE(gdi::blend_coverage(s.dc, 0, 0, 4, 1, coverage, 4, kBlack));
  EXPECT_EQ(s.color(0, 0), kBlack);
  EXPECT_EQ(s.color(1, 0), RGB(127, 127, 127));  // (0 * 128 + 255 * 127 + 127) / 255
  EXPECT_EQ(s.color(2, 0), kWhite);
  EXPECT_EQ(s.color(3, 0), kWhite);  // clipped
  // A mask shorter than its rows claim is refused.
  EXPECT_FALSE(gdi::blend_coverage(s.dc, 0, 0, 4, 2, coverage, 4, kBlack));
  EXPECT_TRUE(gdi::fill_solid_rect(s.dc, RECT{0, 0, 4, 1}, kRed));
  EXPECT_EQ(s.color(2, 0), kRed);
  EXPECT_EQ(s.color(3, 0), kWhite);
}

// Keeps a copy of each record in the order of arrival, for the test to read after the drawing
// calls.
class Recorder : public gdi::DcRecorder {
 public:
  void figure(const gdi::FigureRecord& r) override { figures.push_back(r); }
  void picture(const gdi::PictureRecord& r) override { pictures.push_back(r); }
  std::vector<gdi::FigureRecord> figures;
  std::vector<gdi::PictureRecord> pictures;
};

TEST(Dc, RecordingDcsHandOnFiguresAndPictures) {
  auto recorder = std::make_shared<Recorder>();
  const HDC dc = gdi::create_recording_dc(2000, 3000, 300, recorder);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3000);
  Use pen(dc, CreatePen(PS_SOLID, 3, kRed));
  Rectangle(dc, 10, 20, 110, 220);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 50, 60);
  // MoveToEx hands on nothing by itself; its point turns up as the start of the line that follows.
  ASSERT_EQ(recorder->figures.size(), 2u);
  EXPECT_EQ(recorder->figures[0].shape, gdi::FigureRecord::Shape::Rectangle);
  EXPECT_EQ(recorder->figures[0].points, (std::vector<POINT>{{10, 20}, {110, 220}}));
  EXPECT_EQ(recorder->figures[0].pen.lopnWidth.x, 3);
  EXPECT_EQ(recorder->figures[0].brush.lbColor, kWhite);
  EXPECT_EQ(recorder->figures[1].points, (std::vector<POINT>{{0, 0}, {50, 60}}));

  Surface src(2, 1);
  src.set_raw(1, 0, 0xFF0000);
  // The width and height become edges in the record: 100 + 200 = 300 and 100 + 100 = 200. The
  // source keeps its own two pixels unstretched, turned from raw 0xFF0000 into the COLORREF for
  // red.
  StretchBlt(dc, 100, 100, 200, 100, src.dc, 0, 0, 2, 1, SRCAND);
  ASSERT_EQ(recorder->pictures.size(), 1u);
  EXPECT_EQ(recorder->pictures[0].dest, (RECT{100, 100, 300, 200}));
  EXPECT_EQ(recorder->pictures[0].pixels, (std::vector<COLORREF>{kBlack, kRed}));
  EXPECT_EQ(SelectObject(dc, src.bitmap), nullptr);
  DeleteDC(dc);
}

TEST(Dc, StockObjectsAndRectangleHelpers) {
  for (int i : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                WHITE_PEN, BLACK_PEN, NULL_PEN, DC_BRUSH, DC_PEN}) {
    EXPECT_NE(GetStockObject(i), nullptr) << i;
    EXPECT_EQ(GetStockObject(i), GetStockObject(i));
  }
  // Index 9 is a gap in the Windows numbering, between NULL_PEN and the first stock font.
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(DEFAULT_PALETTE), nullptr);
  LOGBRUSH lb{};
  ASSERT_EQ(GetObject(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb), int(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));

  struct Case {
    const char* name;
    RECT a, b, expected;
    bool result;
  };
  // The result must be one rectangle, so b takes something away only where it spans a's full width
  // or height. Otherwise a comes back whole. The call returns false when nothing is left.
  const std::vector<Case> cases = {
      {"covers the top", {0, 0, 10, 10}, {-1, -1, 11, 4}, {0, 4, 10, 10}, true},
      {"covers the right", {0, 0, 10, 10}, {6, -5, 20, 20}, {0, 0, 6, 10}, true},
      {"in the middle leaves the first", {0, 0, 10, 10}, {2, 2, 4, 4}, {0, 0, 10, 10}, true},
      {"covers it all", {0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}, false},
      {"apart", {0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 10, 10}, true},
  };
  for (const Case& c : cases) {
    RECT out{};
    EXPECT_EQ(SubtractRect(&out, &c.a, &c.b), c.result) << c.name;
    EXPECT_EQ(out, c.expected) << c.name;
  }
  RECT r{0, 0, 4, 4}, other{2, 2, 8, 8}, out{};
  EXPECT_TRUE(IntersectRect(&out, &r, &other));
  EXPECT_EQ(out, (RECT{2, 2, 4, 4}));
  EXPECT_TRUE(UnionRect(&out, &r, &other));
  EXPECT_EQ(out, (RECT{0, 0, 8, 8}));
  EXPECT_TRUE(PtInRect(&r, POINT{0, 3}));
  // The right edge is exclusive: x runs from 0 to 3.
  EXPECT_FALSE(PtInRect(&r, POINT{4, 3}));
}

TEST(Dc, DrawingLeavesNoObjectsBehind) {
  GetStockObject(BLACK_PEN);  // stock objects live for the run: make them before counting
  GetStockObject(WHITE_BRUSH);
  gdi::default_bitmap();
  auto counts = [] {
    return std::vector<std::size_t>{live_objects(ObjectKind::DC), live_objects(ObjectKind::Pen),
                                    live_objects(ObjectKind::Brush),
                                    live_objects(ObjectKind::Bitmap),
                                    live_objects(ObjectKind::Region)};
  };
  // The inner block ends before the second count, so the surface and its DC and bitmap are gone by
  // then too.
  const auto before = counts();
  {
    Surface s(8, 8);
    const HPEN pen = CreatePen(PS_DASH, 1, kRed);
    const HBRUSH brush = CreateHatchBrush(HS_CROSS, kRed);
    const HGDIOBJ old_pen = SelectObject(s.dc, pen), old_brush = SelectObject(s.dc, brush);
    SaveDC(s.dc);
    const HRGN clip = CreateEllipticRgn(0, 0, 6, 6);
    SelectClipRgn(s.dc, clip);
    DeleteObject(clip);  // the DC keeps its own copy
    Ellipse(s.dc, 0, 0, 8, 8);
    BeginPath(s.dc);
    Rectangle(s.dc, 1, 1, 5, 5);
    EndPath(s.dc);
    // PathToRegion gives its caller a new region, which would be counted as left behind if it were
    // not deleted.
    DeleteObject(PathToRegion(s.dc));
    // The saved state holds the pen and brush as well, so it has to go before they can be deleted.
    RestoreDC(s.dc, -1);
    SelectObject(s.dc, old_pen);
    SelectObject(s.dc, old_brush);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
  }
  EXPECT_EQ(counts(), before);
}

TEST(Dc, DcPenAndBrushDrawInTheDcsColours) {
  Surface s(4, 4);
  SelectObject(s.dc, GetStockObject(DC_PEN));
  SelectObject(s.dc, GetStockObject(DC_BRUSH));
  // The colours are set after the stock pen and brush are selected and still take effect, so they
  // are looked up when drawing.
  SetDCPenColor(s.dc, kRed);
  SetDCBrushColor(s.dc, RGB(0, 255, 0));
  Rectangle(s.dc, 0, 0, 4, 4);
  EXPECT_EQ(s.color(0, 0), kRed);
  EXPECT_EQ(s.color(1, 1), RGB(0, 255, 0));
  SelectObject(s.dc, GetStockObject(BLACK_PEN));
  SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
}

}  // namespace
}  // namespace platform
