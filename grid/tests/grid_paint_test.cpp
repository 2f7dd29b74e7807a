// The grid as it paints itself on its backing image (offscreen, 96 dpi, the fixed system
// colours): frame, header band and row headers with their glyphs, colours resolved through
// cell, column, row and grid, the selection, colour swatches, button glyphs, pictures, grid
// lines and the panel; setter repaints that touch one cell only; nothing drawn while
// AutoPaint is False.
#include <string>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "controls/image_list.h"
#include "grid/grid_glyphs.h"
#include "grid/tests/image_changes.h"
#include "grid/zan_grid.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/resources.h"
#include "platform/gdi/text.h"

namespace korvo {
namespace {

using Long = rt::Long;
using platform::COLORREF;

// A COLORREF holds blue in its high byte and red in its low one, so red is 0x0000FF and blue is
// 0xFF0000, the reverse of the usual RGB notation.
constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0, kFace = 0xC0C0C0, kShadow = 0x808080;
constexpr COLORREF kHighlight = 0x800000;  // system colour 13, RGB 0, 0, 128
constexpr COLORREF kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
// The high bit marks a system colour and the low byte is its index, here the button shadow, which
// resolves to kShadow. The literal is unsigned because it does not fit a signed 32-bit value,
// hence the cast.
constexpr Long kShadowColor = static_cast<Long>(0x80000010u);

class Paint_Form : public platform::Form {
 public:
  Paint_Form() : platform::Form("Paint_Form") {}
  platform::Ctl<zanGrid> List_Grid;
  void create_controls() override {
    // Set before the grid is placed, so that its 400 x 300 are pixels; the probes at x 399 and y
    // 299 count on that.
    set_ScaleMode(platform::vbPixels);
    Move(0, 0, 9000, 6000);
    List_Grid = platform::add_user_control<zanGrid>(*this, *this, "List_Grid", {});
    List_Grid->Move(0, 0, 400, 300);
  }
};

// A rectangle of pixels, right and bottom excluded.
struct Box {
  int left, top, right, bottom;
};

class GridPainting : public platform::test::FormsTest {
 protected:
  // Three columns 80 wide from x 18, ten rows 18 high from y 17: column c spans
  // 18 + 80 (c - 1) .. + 80, position p spans 17 + 18 (p - 1) .. + 18.
  GridPainting() {
    // List_Grid is filled by create_controls, so the pointer to the grid is taken only after the
    // form has loaded.
    form.Load();
    grid = form.List_Grid.get();
    // With AutoPaint off the setters below draw nothing; switching it on again at the end draws
    // the finished grid once.
    grid->set_AutoPaint(false);
    grid->set_Columns(3);
    grid->set_Rows(10);
    // Column -1 stands for all the columns; Left and Cell count on each being 80 wide.
    grid->set_ColumnWidth(-1, 80);
    // Column 1 holds the row's own number, so sorting it in descending order reverses the grid:
    // data row r moves to position 11 - r.
    for (Long r = 1; r <= 10; ++r) grid->set_CellValue(1, r, Long{r});
    grid->set_AutoPaint(true);
  }
  static int Left(Long c) { return 18 + 80 * static_cast<int>(c - 1); }
  static int Top(Long p) { return 17 + 18 * static_cast<int>(p - 1); }
  // The box takes in the grid lines, at its last pixel column and last pixel row; tests that look
  // at the cell alone leave those two out.
  static Box Cell(Long c, Long p) { return {Left(c), Top(p), Left(c) + 80, Top(p) + 18}; }
  COLORREF pixel(int x, int y) { return platform::test::backing_pixel(*grid, x, y); }
  // The cell's background, away from its text and lines.
  COLORREF cell_back(Long c, Long p) { return pixel(Left(c) + 70, Top(p) + 14); }
  // Returned by value, so that a test can keep the state before a change and compare it with the
  // one after.
  QImage image() { return *platform::bitmap_image(grid->backing_image()); }
  // Pixels run row by row from the top left, the same order as in glyph() and text(), so the three
  // results compare directly as vectors.
  std::vector<COLORREF> region(const Box& b) {
    std::vector<COLORREF> out;
    for (int y = b.top; y < b.bottom; ++y) {
      for (int x = b.left; x < b.right; ++x) out.push_back(pixel(x, y));
    }
    return out;
  }
  // The w x h frame at source x of a glyph bitmap, ANDed with the button face when and_face.
  static std::vector<COLORREF> glyph(std::string_view name, int source_x, int w, int h,
                                     bool and_face) {
    const platform::HBITMAP bitmap = Load_Grid_Bitmap(name);
    const platform::HDC dc = platform::CreateCompatibleDC(nullptr);
    const platform::HGDIOBJ old = platform::SelectObject(dc, bitmap);
    std::vector<COLORREF> out;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const COLORREF c = platform::GetPixel(dc, source_x + x, y);
        // ANDing acts as a mask: white becomes the button face, 0xC0C0C0, and black stays black,
        // which is how a glyph looks when it is drawn over a header.
        out.push_back(and_face ? (c & kFace) : c);
      }
    }
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a device context.
    platform::SelectObject(dc, old);
    platform::DeleteDC(dc);
    platform::DeleteObject(bitmap);
    return out;
  }
  // The text as DrawText draws it in the grid's font, black over the ground, in a w x h box.
  std::vector<COLORREF> text(std::string_view s, int w, int h, platform::UINT flags,
                             COLORREF ground = kWhite) {
    const platform::HDC screen = platform::GetDC(nullptr);
    const platform::HDC dc = platform::CreateCompatibleDC(screen);
    // Made compatible with the screen, not with dc: a new memory context holds a monochrome
    // bitmap, and one made to match it would lose the colours.
    const platform::HBITMAP bitmap = platform::CreateCompatibleBitmap(screen, w, h);
    const platform::HGDIOBJ old = platform::SelectObject(dc, bitmap);
    // Taken from the grid at the screen's resolution, so that the reference text has the same
    // glyphs and size as the painted text.
    const platform::LOGFONT lf = grid->Font().logfont(platform::Screen::dpi());
    const platform::HFONT font = platform::CreateFontIndirect(&lf);
    const platform::HGDIOBJ old_font = platform::SelectObject(dc, font);
    platform::RECT all{0, 0, w, h};
    const platform::HBRUSH brush = platform::CreateSolidBrush(ground);
    // The ground is filled before the text is drawn, since smoothed glyph edges blend with what
    // lies under them and must match the grid's pixels exactly.
    platform::FillRect(dc, &all, brush);
    platform::DeleteObject(brush);
    // In the default opaque mode DrawText would fill a white background behind the letters and
    // spoil the comparison on the button face or on green.
    platform::SetBkMode(dc, platform::TRANSPARENT);
    platform::DrawText(dc, s, &all, flags);
    std::vector<COLORREF> out;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) out.push_back(platform::GetPixel(dc, x, y));
    }
    // Font and bitmap are both deselected before they are deleted, and the screen context is given
    // back last.
    platform::SelectObject(dc, old_font);
    platform::SelectObject(dc, old);
    platform::DeleteObject(font);
    platform::DeleteObject(bitmap);
    platform::DeleteDC(dc);
    platform::ReleaseDC(nullptr, screen);
    return out;
  }
  // The form owns the grid; the pointer below only refers to it and is null until the constructor
  // has loaded the form.
  Paint_Form form;
  zanGrid* grid = nullptr;
};

TEST_F(GridPainting, FrameHeaderBandRowHeadersLinesAndPanelInTheirColours) {
  struct Probe {
    const char* what;
    int x, y;
    COLORREF color;
  };
  const Probe probes[] = {
      {"frame top, highlight", 200, 0, kWhite},
      {"frame left, highlight", 0, 150, kWhite},
      {"frame right, black", 399, 150, kBlack},
      {"frame bottom, black", 200, 299, kBlack},
      {"header band, button face", 60, 6, kFace},
      {"header band's shadow line", 60, 15, kShadow},
      {"header band's black line", 60, 16, kBlack},
      {"corner cell closed by its shadow", 16, 6, kShadow},
      {"corner cell closed by black", 17, 6, kBlack},
      {"column 1's header, highlight at its left", 18, 6, kWhite},
      {"column 1's header, shadow at its right", 96, 6, kShadow},
      {"column 1's header, black at its right", 97, 6, kBlack},
      {"row header, button face", 8, Top(2) + 8, kFace},
      {"row header, highlight at its top", 8, Top(2), kWhite},
      {"row header, shadow at its bottom", 8, Top(2) + 16, kShadow},
      {"row header, black at its bottom", 8, Top(2) + 17, kBlack},
      {"a cell, BackColor", Left(2) + 40, Top(3) + 8, kWhite},
      {"a horizontal line", Left(2) + 40, Top(3) + 17, kShadow},
      {"a vertical line", Left(2) + 79, Top(3) + 8, kShadow},
      {"panel right of the columns", 300, 100, kFace},
      {"panel below the rows", 100, 250, kFace},
  };
  // The columns end at 18 + 240 = 258 and the rows at 17 + 180 = 197, so x 300 and y 250 lie on
  // the panel. Header cells put their shadow one pixel inside their black edge: column 1 spans 18
  // to 97, with shadow at 96 and black at 97.
  for (const Probe& p : probes) EXPECT_EQ(pixel(p.x, p.y), p.color) << p.what;
  // The panel takes its own colour, the cells theirs.
  grid->set_PanelColor(0x00FF00);
  grid->set_BackColor(0xFF0000);
  EXPECT_EQ(pixel(300, 100), kGreen);
  EXPECT_EQ(pixel(100, 250), kGreen);
  EXPECT_EQ(cell_back(2, 3), kBlue);
}

TEST_F(GridPainting, RowHeaderIndicatorsShowTheirFramesOverTheButtonFace) {
  struct Case {
    const char* name;
    Long indicator;  // ActiveRowIndicator; 0 shows the current-row glyph
    int frame;       // source x of the frame, -1 for none
  };
  // The frames stand 18 pixels apart in the bitmap, from x 2 for state 2: state 3 is at 20 and
  // state 4 at 38. State 1 has no frame and leaves the plain button face.
  const Case cases[] = {{"current row (state 2)", 0, 2},
                        {"unsaved edit (state 3)", 3, 20},
                        {"third indicator (state 4)", 4, 38},
                        {"plain (state 1)", 1, -1}};
  for (const Case& c : cases) {
    grid->set_ActiveRowIndicator(c.indicator);
    grid->set_ActiveRow(4);
    grid->Paint();
    // 15 x 13 pixels inside the header cell's edges, the size of one frame. The highlight above,
    // the shadow and the black line stay outside the box.
    const std::vector<COLORREF> shown = region({1, Top(4) + 2, 16, Top(4) + 15});
    const std::vector<COLORREF> expected =
        c.frame < 0 ? std::vector<COLORREF>(shown.size(), kFace)
                    : glyph(kRecordSelectBitmap, c.frame, 15, 13, true);
    EXPECT_EQ(shown, expected) << c.name;
    // The row the indicator left is plain again.
    EXPECT_EQ(region({1, Top(5) + 2, 16, Top(5) + 15}), std::vector<COLORREF>(15 * 13, kFace))
        << c.name;
  }
  // Moving the active row repaints both header cells at once.
  grid->set_ActiveRowIndicator(0);
  // No Paint() follows, so the setter itself has to clear the glyph at row 4 and draw it at row 6.
  grid->set_ActiveRow(6);
  EXPECT_EQ(region({1, Top(4) + 2, 16, Top(4) + 15}), std::vector<COLORREF>(15 * 13, kFace));
  EXPECT_EQ(region({1, Top(6) + 2, 16, Top(6) + 15}), glyph(kRecordSelectBitmap, 2, 15, 13, true));
}

TEST_F(GridPainting, TheSortedHeaderShowsItsGlyphAndShiftsItsTextNinePixels) {
  grid->set_ColumnHeaderText(1, "Name");
  // Starts at y 1 because the frame covers row 0, and ends before the shadow at left + 78 and the
  // black line at left + 79.
  const Box header{Left(1) + 1, 1, Left(1) + 77, 14};
  const Box glyph_box{Left(1) + 2, 2, Left(1) + 11, 14};
  grid->Paint();
  // The header without a glyph is the reference for each case below that expects none, so those
  // cases also prove that the text has moved back.
  const std::vector<COLORREF> plain = region(header);
  // The header text at (left + 3 + shift, top 0), 60 pixels of it.
  // (Row 0 is the frame's line, drawn over it.)
  const std::vector<COLORREF> drawn = text("Name", 60, 14, 0x20, kFace);
  // Drops the first 60 pixels, which are row 0 of the 60-wide reference; what remains are the 13
  // rows from y 1 to 13 that text_at reads.
  const std::vector<COLORREF> expected_text(drawn.begin() + 60, drawn.end());
  const auto text_at = [&](int shift) {
    return region({Left(1) + 3 + shift, 1, Left(1) + 63 + shift, 14}) == expected_text;
  };
  EXPECT_TRUE(text_at(0)) << "without the glyph the text starts at left + 3";

  struct Case {
    const char* name;
    bool indicator;
    Long initial_sort;
    Long sort_order;
    int frame;  // -1: no glyph
  };
  // The glyph needs three things at once: the indicator on, this column as the initial sort, and a
  // sort order other than 0. The last three cases break one each. They come after a case that
  // draws the glyph, so the first of them also checks that it is wiped off.
  const Case cases[] = {{"ascending", true, 1, 1, 1},
                        {"descending", true, 1, -1, 12},
                        {"SortOrder 0 shows none", true, 1, 0, -1},
                        {"another column sorted", true, 2, 1, -1},
                        {"indicator off", false, 1, 1, -1}};
  for (const Case& c : cases) {
    grid->set_ColumnSortIndicator(c.indicator);
    grid->set_ColumnSortOrder(1, c.sort_order);
    grid->set_ColumnInitialSort(c.initial_sort);
    grid->Paint();
    if (c.frame < 0) {
      EXPECT_EQ(region(header), plain) << c.name;
      continue;
    }
    EXPECT_EQ(region(glyph_box), glyph(kColumnSortBitmap, c.frame, 9, 12, true)) << c.name;
    EXPECT_TRUE(text_at(9)) << c.name;
  }
}

TEST_F(GridPainting, RowColorModesBandByPositionOrFollowTheData) {
  const Long red = 0x0000FF;
  const auto backs = [&] {
    std::vector<COLORREF> out;
    for (Long p = 1; p <= 7; ++p) out.push_back(cell_back(2, p));
    return out;
  };
  const COLORREF W = kWhite, R = kRed;
  // Banding every second position, before and after a sort that reverses the rows.
  grid->set_RowColorMode(2);
  grid->set_RowColor(red);
  grid->Paint();
  // Positions 2, 4 and 6 are banded; position 1 keeps the grid's BackColor.
  EXPECT_EQ(backs(), (std::vector<COLORREF>{W, R, W, R, W, R, W}));
  grid->SortColumn(1, -1);
  grid->Paint();
  EXPECT_EQ(backs(), (std::vector<COLORREF>{W, R, W, R, W, R, W})) << "banding stays on positions";

  // -2: the colour of data row 3 follows it to its position (8 when reversed).
  grid->set_RowColorMode(-2);
  grid->set_RowBackColor(3, red);
  grid->Paint();
  // The sort is still descending, so data row 3 stands at 11 - 3 = 8, while position 3 shows data
  // row 8, which has no colour of its own.
  EXPECT_EQ(cell_back(2, 8), kRed);
  EXPECT_EQ(cell_back(2, 3), kWhite);

  // -1: the row record's colour only while the rows are in order.
  grid->set_RowColorMode(-1);
  grid->Paint();
  EXPECT_EQ(cell_back(2, 3), kWhite) << "sorted out of order: no row colours";
  // The getter follows the mode too: with row colours suspended it answers with the grid's
  // BackColor, although the red stays stored and comes back below.
  EXPECT_EQ(grid->RowBackColor(3), grid->BackColor());
  grid->InsertRows(11, 1);  // rows inserted: the order is forgotten
  // With the order forgotten, position 3 shows data row 3 again. There is no Paint() in between,
  // so the insertion repaints by itself.
  EXPECT_EQ(cell_back(2, 3), kRed);
  EXPECT_EQ(grid->RowBackColor(3), red);

  // 0: the row record at the position, sorted or not.
  grid->set_RowColorMode(0);
  grid->SortColumn(1, -1);
  grid->Paint();
  // Position 3 now shows data row 8 but takes the colour of row record 3: this mode goes by
  // position and ignores the sort.
  EXPECT_EQ(cell_back(2, 3), kRed);
}

TEST_F(GridPainting, ARowColouredLikeTheLinesHasItsLineInBackColor) {
  grid->set_RowColorMode(2);
  grid->set_RowColor(kShadowColor);
  grid->Paint();
  // The system colour resolves to the same grey as the grid lines, so a line in its usual colour
  // would vanish in this row.
  EXPECT_EQ(cell_back(2, 2), kShadow);
  EXPECT_EQ(pixel(Left(2) + 40, Top(2) + 17), kWhite) << "the banded row's line";
  EXPECT_EQ(pixel(Left(2) + 40, Top(3) + 17), kShadow) << "a plain row's line";
  // Repainting one row keeps that rule.
  grid->set_SelectRow(2);
  // Selecting and deselecting row 2 sends it through the setter's own repaint, with no Paint() to
  // put a wrong line right.
  grid->set_SelectRow(0);
  EXPECT_EQ(pixel(Left(2) + 40, Top(2) + 17), kWhite);
}

TEST_F(GridPainting, AnEmptyGridShowsItsHeaderRowAndThePanelBelow) {
  grid->set_ColumnHeaderText(2, "Size");
  grid->set_PanelColor(0x00FF00);
  grid->set_Rows(0);
  grid->Paint();
  EXPECT_EQ(pixel(Left(2) + 60, 6), kFace);
  EXPECT_EQ(pixel(Left(2) + 60, 16), kBlack);
  // y 17 is the first pixel below the header, where position 1 would start, so not even a single
  // row's edge may show there.
  for (const int y : {17, 40, 200}) {
    EXPECT_EQ(pixel(8, y), kGreen) << "no row headers at y " << y;
    EXPECT_EQ(pixel(Left(2) + 40, y), kGreen) << "no cells at y " << y;
  }
}

// Why a listing is empty, said where its first row would stand; gone once rows come or the
// text is cleared.
TEST_F(GridPainting, AnEmptyGridShowsItsMessageWhereTheFirstRowWouldStand) {
  grid->set_PanelColor(0x00FF00);
  grid->set_Rows(0);
  // Starts 2 pixels below the 17-pixel header, is one row of 18 high, and keeps 4 pixels free at
  // either side of the 400-pixel grid.
  const Box line{4, 19, 396, 37};
  const std::vector<COLORREF> panel(static_cast<std::size_t>((line.right - line.left) * 18), kGreen);
  // Asserted, because the comparisons below mean nothing unless the area starts out as bare panel.
  ASSERT_EQ(region(line), panel);
  const std::string message = "Cannot read the folder /photos/closed: Permission denied.";
  grid->set_EmptyMessage(message);
  EXPECT_EQ(region(line), text(message, line.right - line.left, 18, 0x820, kGreen));
  EXPECT_EQ(pixel(8, 60), kGreen) << "one line only";

  grid->set_Rows(1);
  grid->set_CellValue(1, 1, "a");
  EXPECT_EQ(cell_back(2, 1), kWhite) << "a grid with rows shows them, not the message";
  grid->set_Rows(0);
  // The message is kept while rows are shown and returns without being set again once the grid is
  // empty.
  EXPECT_EQ(region(line), text(message, line.right - line.left, 18, 0x820, kGreen));
  grid->set_EmptyMessage("");
  EXPECT_EQ(region(line), panel);

  // A message wider than the grid goes on over the lines below, so its reason is read whole;
  // a folder name with no blank in it, wider than the grid on its own, is broken inside it.
  const struct {
    std::string message;
    int lines;  // the lines it takes; the last one holds the reason
  } wide[] = {
      {"Cannot read the folder /photos/the summer holidays by the sea up north: Permission "
       "denied.",
       3},
      {"Cannot read the folder /photos/" + std::string(90, 'x') + "/closed: Permission denied.", 4},
  };
  for (const auto& c : wide) {
    grid->set_EmptyMessage(c.message);
    // Each line is 18 high, so three lines reach from y 19 to 73 and four to 91. The comparison
    // takes in the whole text, breaks included.
    const Box lines{4, 19, 396, 19 + c.lines * 18};
    EXPECT_EQ(region(lines),
              text(c.message, lines.right - lines.left, c.lines * 18, 0x2810, kGreen))
        << c.message;
    const Box below_first{4, 37, 396, 19 + (c.lines - 1) * 18};
    EXPECT_NE(region(below_first), panel) << "the reason below the first line: " << c.message;
  }
}

TEST_F(GridPainting, ColourCellsShowASwatchAndTheColoursName) {
  const platform::UINT cell_text = 0x820;
  struct Case {
    const char* name;
    Long value;
    const char* color_name;
  };
  const Case cases[] = {{"no colour", -1, "None"}, {"red", 255, "Red"}};
  for (const Case& c : cases) {
    grid->set_CellAttribute(2, 2, kColorCellBit);
    grid->set_CellValue(2, 2, c.value);
    const Box cell = Cell(2, 2);
    EXPECT_EQ(region({cell.left + 1, cell.top + 1, cell.left + 16, cell.top + 2}),
              std::vector<COLORREF>(15, kBlack))
        << c.name << ": the swatch's frame";
    const std::vector<COLORREF> inside =
        region({cell.left + 2, cell.top + 2, cell.left + 15, cell.bottom - 3});
    if (c.value == -1) {
      int black = 0, white = 0;
      for (COLORREF p : inside) (p == kBlack ? black : p == kWhite ? white : black) += 1;
      EXPECT_GT(black, 10) << "hatched";
      EXPECT_GT(white, 10) << "hatched";
      EXPECT_EQ(black + white, static_cast<int>(inside.size()));
    } else {
      EXPECT_EQ(inside, std::vector<COLORREF>(inside.size(), kRed));
    }
    // The name starts 19 pixels into the cell, clear of the swatch, and stops 3 before its end: 80
    // - 19 - 3 = 58 wide.
    const int w = cell.right - 3 - (cell.left + 19), h = 16;
    EXPECT_EQ(region({cell.left + 19, cell.top + 1, cell.right - 3, cell.top + 1 + h}),
              text(c.color_name, w, h, cell_text))
        << c.name << ": the colour's name";
  }
}

TEST_F(GridPainting, ButtonCellsShowTheirGlyphAtTheRightEnd) {
  struct Case {
    Long attribute;
    int frame;
  };
  for (const Case& c : {Case{1, 20}, Case{2, 2}, Case{3, 2}}) {
    grid->set_CellAttribute(3, 5, c.attribute);
    const Box cell = Cell(3, 5);
    // The button is 15 x 15, from 17 pixels before the cell's end. That leaves one free pixel
    // between it and the vertical line. The glyph is compared unmasked, since it is drawn with its
    // own colours and not over the face.
    EXPECT_EQ(region({cell.right - 17, cell.top + 1, cell.right - 2, cell.top + 16}),
              glyph(kCellButtonBitmap, c.frame, 15, 15, false))
        << "attribute " << c.attribute;
  }
}

TEST_F(GridPainting, APictureCellCentresItsPictureAndANumberOutsideTheListDrawsNothing) {
  platform::resources::DecodedImage blue{6, 4, {}};
  // Bytes go in as blue, green, red, alpha: 24 opaque blue pixels for the 6 x 4 picture.
  for (int i = 0; i < 24; ++i) blue.bgra.insert(blue.bgra.end(), {255, 0, 0, 255});
  ASSERT_TRUE(platform::resources::add_image(platform::resources::Kind::Bitmap,
                                             "IDB_TEST_SWATCH", blue));
  auto images = std::make_shared<zanImage>();
  images->zanImage_Add_Image(0, "IDB_TEST_SWATCH");
  grid->set_ColumnDataImages(2, images);
  // In a column with pictures the value is a picture number. The list holds only number 0, so 5
  // names none, and "text" is no number at all; both cells must stay blank instead of showing
  // their value as text.
  grid->set_CellValue(2, 3, Long{0});
  grid->set_CellValue(2, 4, Long{5});
  grid->set_CellValue(2, 5, "text");
  // (left + 1 + (80 - 2 - 6) \ 2, top + 1 + (18 - 2 - 4) \ 2) = (left + 37, top + 7).
  const Box cell = Cell(2, 3);
  const Box at{cell.left + 37, cell.top + 7, cell.left + 43, cell.top + 11};
  EXPECT_EQ(region(at), std::vector<COLORREF>(24, kBlue));
  // The pixels just outside the picture stay white, which rules out one that is shifted or
  // stretched and still covers the box.
  EXPECT_EQ(pixel(at.left - 1, at.top), kWhite);
  EXPECT_EQ(pixel(at.right, at.bottom - 1), kWhite);
  EXPECT_EQ(pixel(at.left, at.top - 1), kWhite);
  for (const Long p : {4, 5}) {
    const Box other = Cell(2, p);
    // 79 x 17 is the cell without its right and bottom grid lines.
    EXPECT_EQ(region({other.left, other.top, other.right - 1, other.bottom - 1}),
              std::vector<COLORREF>(79 * 17, kWhite))
        << "position " << p;
  }
}

TEST_F(GridPainting, ASelectedRowShowsTheHighlightOverCellsWithTheirOwnColours) {
  grid->set_CellBackColor(2, 4, 0x00FF00);
  grid->set_ColumnBackColor(3, 0x0000FF);
  grid->set_CellValue(2, 4, "selected");
  EXPECT_EQ(cell_back(2, 4), kGreen);
  grid->set_SelectRow(4);
  // Covers the three sources of a background: the grid's colour in column 1, the cell's own in 2
  // and the column's in 3. The highlight wins over each.
  for (Long c = 1; c <= 3; ++c) EXPECT_EQ(cell_back(c, 4), kHighlight) << "column " << c;
  // Its text in the highlight-text colour: white over the highlight.
  bool white_text = false;
  for (int x = Left(2) + 3; x < Left(2) + 60; ++x) {
    for (int y = Top(4) + 2; y < Top(4) + 15; ++y) {
      // The highlight's own blue part is only 0x80, so a value above 0xE0 can come only from the
      // light text. A threshold, and not pure white, allows for smoothed edges.
      white_text = white_text || platform::GetBValue(pixel(x, y)) > 0xE0;
    }
  }
  EXPECT_TRUE(white_text);
  grid->set_SelectRow(0);
  EXPECT_EQ(cell_back(2, 4), kGreen);
  EXPECT_EQ(cell_back(3, 4), kRed);
}

TEST_F(GridPainting, ASetterRepaintsExactlyItsCellAsAFullRepaintWouldDrawIt) {
  struct Case {
    const char* name;
    std::function<void()> set;
  };
  // The cases run in this order on the same cell and build on each other: the last one shortens
  // the value while the colour, swatch and button set before it are still in place.
  const Case cases[] = {
      {"CellValue", [&] { grid->set_CellValue(2, 6, "a longer text than before"); }},
      {"CellBackColor", [&] { grid->set_CellBackColor(2, 6, 0x00FFFF); }},
      {"CellAttribute", [&] { grid->set_CellAttribute(2, 6, kColorCellBit | 1); }},
      {"CellValue back to a short one", [&] { grid->set_CellValue(2, 6, "x"); }},
  };
  grid->set_CellValue(2, 6, "first");
  // Row 6 sorted to another position: the setter paints where the row is shown.
  grid->SortColumn(1, -1);
  grid->Paint();
  const Long p = grid->Return_Domain_Row(6, 1);
  // Data row 6 stands at 11 - 6 = 5 after the sort. Asserted because the box of the cell is worked
  // out from it.
  ASSERT_EQ(p, 5);
  const Box cell = Cell(2, p);
  for (const Case& c : cases) {
    const QImage before = image();
    c.set();
    const QImage after_setter = image();
    // The full repaint follows the setter's copy of the image; a setter that left old text behind
    // or drew too little would differ from it.
    grid->Paint();
    EXPECT_EQ(after_setter, image()) << c.name << ": the setter drew what a full repaint draws";
    // The test for being inside leaves out the cell's right and bottom lines, so a setter that
    // redraws those in another colour fails as well.
    const auto outside = test::Change_Outside(before, after_setter, [&](int x, int y) {
      return x >= cell.left && x < cell.right - 1 && y >= cell.top && y < cell.bottom - 1;
    });
    // The streamed values are evaluated only when the check fails, which is when outside holds a
    // pixel to report.
    EXPECT_FALSE(outside) << c.name << ": pixel " << outside->x() << "," << outside->y()
                          << " outside the cell changed";
  }
}

TEST_F(GridPainting, NothingIsDrawnWhileAutoPaintIsOffNotEvenByPaint) {
  const QImage before = image();
  grid->set_AutoPaint(false);
  grid->set_CellValue(1, 1, "changed");
  grid->set_CellBackColor(2, 2, 0x00FF00);
  grid->set_CellAttribute(3, 3, 1);
  grid->set_BackColor(0xFF0000);
  grid->set_SelectRow(5);
  grid->Paint();
  // Covers the setters above and the explicit Paint() together: not one pixel may differ.
  EXPECT_EQ(image(), before);
  grid->set_AutoPaint(true);
  EXPECT_NE(image(), before);
  // The changes made in the meantime were stored and show as soon as AutoPaint is on. The cell's
  // own green wins over the grid's new blue BackColor.
  EXPECT_EQ(cell_back(2, 2), kGreen);
}

TEST(GridPaintingInDesign, AGridBeingDesignedDrawsWithAutoPaintOff) {
  platform::test::Environment env;
  // Design mode is a setting shared by all user controls, so it is switched before the form
  // creates its grid and put back right after loading, or later tests would run in it. The grid
  // still paints as a designed one afterwards, although the shared setting is back to user mode by
  // then.
  platform::UserControl::set_host_user_mode(false);
  Paint_Form form;
  form.Load();
  platform::UserControl::set_host_user_mode(true);
  zanGrid& grid = *form.List_Grid;
  grid.set_AutoPaint(false);
  grid.set_PanelColor(0x00FF00);
  grid.Paint();
  // Green proves that the new panel colour was drawn with AutoPaint off, where a grid in user mode
  // would have kept its old image.
  EXPECT_EQ(platform::test::backing_pixel(grid, 300, 200), kGreen);
  EXPECT_EQ(platform::test::backing_pixel(grid, 50, 16), kBlack) << "the header band";
}

}  // namespace
}  // namespace korvo
