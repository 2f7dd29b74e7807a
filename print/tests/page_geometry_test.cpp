/*
 * Checks where a printed page puts its content area, cells, pictures, captions and header and
 * footer texts. The tests fill in the layout options, build a page, and let
 * Compute_Printed_Page_Geometry measure with a recorded printer. Expected places are fixed numbers
 * in twips, 1440 to the inch, or are worked out from text measured on the same printer. The
 * printer's font is shared state: a layout that finds its font leaves it set, so tests that lay
 * out again put the first font back before they do.
 */
#include "print/page_geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/forms/printer.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/printing.h"

namespace korvo {
namespace {

// The printer with a font list of the test's choosing: every measurement is the printer's.
struct Listed_Fonts : Printer_Page_Metrics {
  // Replaces only the list of installed fonts, so a test can take a font away without touching the
  // machine's own. The list is public and may be changed between layouts.
  Listed_Fonts(platform::Printer& printer, std::vector<std::string> fonts)
      : Printer_Page_Metrics(printer), fonts(std::move(fonts)) {}
  std::int32_t FontCount() override { return static_cast<std::int32_t>(fonts.size()); }
  // The index counts from 0, as the vector does, and must be below FontCount.
  std::string Fonts(std::int32_t index) override {
    return fonts[static_cast<std::size_t>(index)];
  }
  std::vector<std::string> fonts;
};

class PageGeometry : public platform::test::FormsTest {
 protected:
  // Fixes paper, scale and font for every test. Arial at 8 points is the state that Reset_Font
  // returns to and that a layout is expected to report as the saved font.
  PageGeometry() {
    printer.apply(platform::PrinterSettings{std::string(platform::kPdfPrinterName),
                                            platform::vbPRORPortrait, platform::vbPRPSLetter,
                                            {}});
    printer.set_ScaleMode(platform::vbTwips);
    printer.set_FontName("Arial");
    printer.set_FontSize(8);
  }
  // The option is read back from the printer, so that the two cannot disagree about which way the
  // page is turned.
  void Orient(std::int32_t orientation) {
    printer.set_Orientation(orientation);
    options.Orientation = printer.Orientation();
  }
  // A page of the C x R grid; every slot filled.
  static Album_Page Grid_Page(std::int32_t columns, std::int32_t rows) {
    Album_Page page;
    Page_Template grid;
    Build_Grid_Template(grid, columns, rows);
    page.Cells = grid.Cells;
    page.Slots.assign(page.Cells.size(), Page_Slot{});
    for (std::size_t i = 0; i < page.Slots.size(); ++i) {
      // Keys run from 1, as slots do, so no slot counts as empty. Slots and cells have equal
      // counts, 4 each for a 2 x 2 grid.
      page.Slots[i].Picture_Key = static_cast<std::int32_t>(i + 1);
    }
    return page;
  }
  Printed_Page_Geometry Lay_Out(const Album_Page& page,
                                const std::vector<std::string>& captions = {},
                                std::array<float, 2> picture = {4, 3}) {
    // The same picture size is given for every slot, 4 to 3 unless a test asks for another;
    // nothing is loaded from a file.
    return Compute_Printed_Page_Geometry(metrics, page, options, captions,
                                         [picture](std::size_t) { return picture; });
  }
  // Text sizes in the header font, as the printer measures them; the font is reset after.
  float Measured_Height(const std::string& text, float points) {
    // Leaves the printer at Arial 8, so it must not run between a layout and a check of the font
    // that layout left.
    printer.set_FontName("Times New Roman");
    printer.set_FontSize(points);
    const float height = printer.TextHeight(text);
    Reset_Font();
    return height;
  }
  void Reset_Font() {
    printer.set_FontName("Arial");
    printer.set_FontSize(8);
  }

  platform::test::RecordingPrinter recording;
  platform::Printer& printer = platform::printer();
  // Members are set up in the order written, so the printer reference above has to come before
  // this one. The lower-case name in the list makes the header font's lookup prove that it ignores
  // case.
  Listed_Fonts metrics{printer, {"Arial", "times new roman", "Courier New"}};
  // Margins and offset are in inches: 0.125 gives 180 twips, and the binding margin of 0.75 gives
  // 1080.
  Page_Layout_Options options{.Orientation = platform::vbPRORPortrait,
                              .Binding_Side = 1,
                              .Page_Feed_Offset = 0.125f,
                              .Page_Feed_Offset_From_Edge = 1,
                              .Additional_Margin = 0.125f,
                              .Binding_Margin = 0.75f,
                              .Picture_Margin = 0.125f,
                              .Header_Footer_Texts = {},
                              .Sheet_Coordinates = false};
};

TEST_F(PageGeometry, TheWorkedExampleOnLetterPaper) {
  ASSERT_EQ(printer.Width(), 12240);
  // The printable width is 480 less than the paper, 240 on each side. Offsets start from the
  // printable corner, not from the paper's edge.
  ASSERT_EQ(printer.ScaleWidth(), 11760);
  ASSERT_EQ(printer.ScaleHeight(), 15360);
  const Printed_Page_Geometry geometry = Lay_Out(Grid_Page(2, 2));
  EXPECT_EQ(geometry.Offset_X, 180);
  EXPECT_EQ(geometry.Offset_Y, 0);
  EXPECT_EQ(geometry.Additional_Margin, 180);
  EXPECT_EQ(geometry.Picture_Margin, 180);
  // The binding margin counts from the paper's edge, so what is already there comes off: 1080 -
  // 240 unprintable - 180 additional margin = 660.
  EXPECT_FLOAT_EQ(geometry.Binding_Extra_X, 660);
  const Content_Area& area = geometry.Area;
  // Left is 180 offset + 180 margin + 660 binding = 1020. Width is 11760 - 1020 - 180 for the
  // right margin = 10560, and height is 15360 - 2 * 180 = 15000.
  EXPECT_EQ(std::vector<std::int32_t>({area.Left, area.Top, area.Width, area.Height}),
            std::vector<std::int32_t>({1020, 180, 10560, 15000}));
  ASSERT_TRUE(geometry.Cells[0]);
  const Cell_Rectangle& first = *geometry.Cells[0];
  // Each cell gives up one picture margin in each direction, half on each side: 10560 / 2 - 180 =
  // 5100 wide, starting at 1020 + 90 = 1110.
  EXPECT_EQ(std::vector<std::int32_t>({first.X, first.Y, first.Width, first.Height}),
            std::vector<std::int32_t>({1110, 270, 5100, 7320}));
  EXPECT_FALSE(geometry.Font_Found) << "no header, footer or captions: no font looked for";
  EXPECT_EQ(printer.FontName(), "Arial");
}

TEST_F(PageGeometry, MarginsBindingAndPageFeedMoveTheContentArea) {
  struct Case {
    const char* what;
    std::int32_t orientation, side, from_edge;
    float binding_margin;
    Content_Area area;
  };
  // Binding margin 0 gives an extra of 0 - 240 - 180 = -420, so the left moves to 360 - 420 = -60,
  // while the right edge stays at 11580. Binding on the right takes its 660 from the width alone.
  // In the last four rows the offset or the binding moves to the other axis.
  const std::vector<Case> cases = {
      {"no binding side", 1, 0, 1, 0.75f, {360, 180, 11220, 15000}},
      {"binding margin 0 on the left", 1, 1, 1, 0, {-60, 180, 11640, 15000}},
      {"binding on the right", 1, 2, 1, 0.75f, {360, 180, 10560, 15000}},
      {"binding on top, offset from the narrow edge", 1, 3, 0, 0.75f,
       {180, 1020, 11400, 14160}},
      {"binding at the bottom", 1, 4, 0, 0.75f, {180, 360, 11400, 14160}},
      {"landscape offset from the wide edge", 2, 0, 1, 0.75f, {180, 360, 15000, 11220}},
      {"landscape offset from the narrow edge", 2, 0, 0, 0.75f, {360, 180, 14820, 11400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets printer and option together; otherwise a landscape case would be measured on a portrait
    // page.
    Orient(c.orientation);
    options.Binding_Side = c.side;
    options.Page_Feed_Offset_From_Edge = c.from_edge;
    options.Binding_Margin = c.binding_margin;
    const Content_Area area = Lay_Out(Grid_Page(1, 1)).Area;
    EXPECT_EQ(std::vector<std::int32_t>({area.Left, area.Top, area.Width, area.Height}),
              std::vector<std::int32_t>(
                  {c.area.Left, c.area.Top, c.area.Width, c.area.Height}));
  }
}

TEST_F(PageGeometry, HeaderAndFooterTakeTheirBands) {
  options.Binding_Side = 0;
  options.Header_Footer_Position = 3;
  // Kept as the reference for the whole test: each band below is checked as a shift from this
  // area.
  const Content_Area plain = Lay_Out(Grid_Page(1, 1)).Area;  // no texts: no bands

  // The first three texts are the header's left, middle and right parts, the last three the
  // footer's. Empty parts produce no item, so two footer items are expected.
  options.Header_Footer_Texts = {"", "", "", "Left", "", "Page 2 of 5"};
  // Measured before the layout, as measuring resets the font whose name and size are checked next.
  // The two literals join into one string, and only its height matters.
  const float line = Measured_Height("Left" "Page 2 of 5", 12);
  Printed_Page_Geometry footer_only = Lay_Out(Grid_Page(1, 1));
  EXPECT_EQ(printer.FontName(), "times new roman");
  EXPECT_EQ(printer.FontSize(), 10) << "the caption size follows the header's";
  EXPECT_TRUE(footer_only.Font_Found);
  EXPECT_EQ(footer_only.Header_Band, 0);
  // The band is the line height divided by 0.75, so the text fills three quarters of it: a line of
  // 270 takes a band of 360. The area loses the whole band, while the text sits at the very
  // bottom.
  EXPECT_FLOAT_EQ(footer_only.Footer_Band, line / 0.75f);
  EXPECT_EQ(footer_only.Area.Top, plain.Top);
  EXPECT_EQ(footer_only.Area.Height, Round_Even(plain.Height - line / 0.75f));
  ASSERT_EQ(footer_only.Footer_Items.size(), 2u);
  EXPECT_EQ(footer_only.Footer_Items[0].X, plain.Left);
  EXPECT_EQ(footer_only.Footer_Items[0].Y, Round_Even(plain.Top + plain.Height - line));
  EXPECT_EQ(footer_only.Footer_Items[1].Text, "Page 2 of 5");
  EXPECT_EQ(footer_only.Saved_Font_Name, "Arial");
  EXPECT_EQ(footer_only.Saved_Font_Size, 8);

  // The last layout left its own font on the printer, so it is put back to let the next one start
  // as the first did.
  Reset_Font();
  options.Header_Footer_Texts = {"Holiday\r\nalbum", "", "", "", "", "x"};
  const Printed_Page_Geometry both = Lay_Out(Grid_Page(1, 1));
  // Makes sure that the two heights differ; otherwise the next check could not tell which one set
  // the band.
  EXPECT_GT(Measured_Height("Holiday\r\nalbum", 12), Measured_Height("x", 12));
  EXPECT_FLOAT_EQ(both.Header_Band, Measured_Height("x", 12) / 0.75f) << "the smaller";
  EXPECT_FLOAT_EQ(both.Footer_Band, both.Header_Band);

  // Turned along the left and right edges.
  Reset_Font();
  options.Header_Footer_Position = 1;
  options.Header_Footer_Texts = {"L", "", "", "", "", "R"};
  const Printed_Page_Geometry turned = Lay_Out(Grid_Page(1, 1));
  ASSERT_EQ(turned.Header_Items.size(), 1u);
  EXPECT_EQ(turned.Header_Items[0].X, plain.Left);
  // The turned header starts at the bottom of the area and reads upwards, and its band now comes
  // off the left instead of the top.
  EXPECT_EQ(turned.Header_Items[0].Y, plain.Top + plain.Height);
  EXPECT_EQ(turned.Area.Left, Round_Even(turned.Header_Band + plain.Left));
  EXPECT_EQ(turned.Area.Top, plain.Top);

  // Without the font there is no header or footer.
  Reset_Font();
  // With the font gone from the list the texts are dropped, the area keeps its full height, and
  // the printer's font size is not touched.
  metrics.fonts = {"Arial", "Courier New"};
  const Printed_Page_Geometry none = Lay_Out(Grid_Page(1, 1));
  EXPECT_FALSE(none.Font_Found);
  EXPECT_TRUE(none.Header_Items.empty());
  EXPECT_EQ(none.Area.Height, plain.Height);
  EXPECT_EQ(printer.FontSize(), 8);
}

TEST_F(PageGeometry, TheWidestCaptionShrinksTheFontOnce) {
  options.Binding_Side = 0;
  options.Captions_On = true;
  options.Caption_Position = 4;
  const Album_Page page = Grid_Page(6, 6);
  const std::string wide(60, 'W');
  // Two captions for 36 slots: the list may be shorter than the page.
  const Printed_Page_Geometry geometry = Lay_Out(page, {wide, "IMG_0042 {g=1.25}"});
  ASSERT_TRUE(geometry.Font_Found);
  // The width a caption may take is that of its cell: 11220 / 6 - 180 = 1690.
  const std::int32_t cell_width = Round_Even(geometry.Area.Width / 6.0 - geometry.Picture_Margin);
  // Relies on the layout having left its font on the printer; only the size is set here, so the
  // widths are those of the caption font.
  printer.set_FontSize(10);
  const float wide_at_10 = printer.TextWidth(wide);
  // Without this the font would have no reason to shrink and the next check would prove nothing.
  ASSERT_GT(wide_at_10, cell_width);
  // One proportional step from 10 points: a caption twice as wide as its cell would give 5. The
  // same size then serves all the captions.
  EXPECT_FLOAT_EQ(geometry.Caption_Font_Size, 10 * cell_width / wide_at_10);
  printer.set_FontSize(geometry.Caption_Font_Size);
  // The band comes from a sample with brackets and descenders, not from the captions themselves,
  // so it does not depend on what they say.
  EXPECT_FLOAT_EQ(geometry.Caption_Band, printer.TextHeight("{[jqy]}") / 0.75f);
  // Rounded twice, as in the layout: first the cell without its picture margin, 15000 / 6 - 180 =
  // 2320, then that less the band. A single rounding could differ by one.
  const Cell_Rectangle& cell = *geometry.Cells[1];
  EXPECT_EQ(cell.Height, Round_Even(Round_Even(geometry.Area.Height / 6.0 - 180) -
                                    geometry.Caption_Band));
  // Centred under the picture, one thirty-second of the band below it.
  const Picture_Placement& picture = *geometry.Pictures[1];
  const Page_Text_Item& caption = geometry.Caption_Items[1];
  EXPECT_EQ(caption.Text, "IMG_0042 {g=1.25}");
  EXPECT_EQ(caption.Y, Round_Even(picture.Y + picture.Height + geometry.Caption_Band / 32));
  EXPECT_NEAR(caption.X + printer.TextWidth(caption.Text) / 2, picture.X + picture.Width / 2, 1);
}

TEST_F(PageGeometry, CaptionsWithEveryCellEmptyStillTakeTheirBand) {
  options.Binding_Side = 0;
  options.Captions_On = true;
  options.Caption_Position = 1;
  const Album_Page page = Grid_Page(2, 2);
  // No slot has a picture size here. The cells are still laid out and give up their band, but
  // there are no pictures to place captions by.
  const Printed_Page_Geometry geometry = Compute_Printed_Page_Geometry(
      metrics, page, options, {"a", "b", "c", "d"},
      [](std::size_t) { return std::nullopt; });
  ASSERT_EQ(geometry.Caption_Items.size(), 4u);
  EXPECT_EQ(geometry.Caption_Items[2].Text, "c");
  EXPECT_EQ(geometry.Caption_Items[2].X, 0) << "not placed";
  EXPECT_GT(geometry.Caption_Band, 0);
  // A caption at the side takes its band from the cell's width: 11220 / 2 - 180 = 5430, less the
  // band.
  EXPECT_EQ(geometry.Cells[0]->Width,
            Round_Even(Round_Even(geometry.Area.Width / 2.0 - 180) - geometry.Caption_Band));
  EXPECT_FALSE(geometry.Pictures[0]);
}

TEST_F(PageGeometry, PicturesKeepTheirShape) {
  // The cell is 4 to 3 and does not start at 0, so a placement that forgot to add the cell's own
  // corner would fail.
  const Cell_Rectangle cell{100, 200, 4000, 3000};
  struct Case {
    const char* what;
    float width, height, band;
    std::int32_t caption;
    Picture_Placement placement;
  };
  // The smaller of the two scales wins and the rest is split evenly. The 50 x 50 picture could
  // grow 80 times across but only 60 down, so it becomes 3000 x 3000 at 100 + 1000 / 2 = 600. The
  // band only moves the picture and never shrinks it, as the cell passed in has already given it
  // up.
  for (const Case& c : std::vector<Case>{
           {"the cell's own shape fills it", 800, 600, 0, 0, {100, 200, 4000, 3000}},
           {"a square one is centred across", 50, 50, 0, 0, {600, 200, 3000, 3000}},
           {"a tall one is centred across", 300, 600, 0, 0, {1350, 200, 1500, 3000}},
           {"a flat one is centred down", 800, 200, 0, 0, {100, 1200, 4000, 1000}},
           {"a caption on the left shifts it", 50, 50, 160, 1, {760, 200, 3000, 3000}},
           {"a caption on top shifts it", 800, 600, 160, 3, {100, 360, 4000, 3000}}}) {
    SCOPED_TRACE(c.what);
    const std::optional<Picture_Placement> fit =
        Fit_Picture(cell, c.width, c.height, c.band, c.caption);
    ASSERT_TRUE(fit);
    EXPECT_EQ(std::vector<float>({fit->X, fit->Y, fit->Width, fit->Height}),
              std::vector<float>({c.placement.X, c.placement.Y, c.placement.Width,
                                  c.placement.Height}));
  }
  // A cell without width or with a negative height, or a picture without width, gives no
  // placement, which also avoids a division by 0.
  EXPECT_FALSE(Fit_Picture({0, 0, 0, 100}, 4, 3, 0, 0));
  EXPECT_FALSE(Fit_Picture({0, 0, 100, -5}, 4, 3, 0, 0));
  EXPECT_FALSE(Fit_Picture(cell, 0, 3, 0, 0));
}

TEST_F(PageGeometry, CellsWithoutRoomGetNothing) {
  options.Binding_Side = 0;
  options.Captions_On = true;
  options.Caption_Position = 3;
  // The results are listed by slot, not by cell, and this page makes the two differ: slot 1 has a
  // cell without size, slot 2 has none, and slot 3 uses the second cell.
  Album_Page page = Grid_Page(2, 1);
  page.Cells[0].Width = -1;  // as read from an album that had no value
  page.Cells[0].Height = -1;
  page.Cells.push_back(page.Cells[1]);
  // Filling the whole sequence gives the cell the same number under every layout order, so the
  // outcome does not hang on which one the page uses.
  page.Cells[2].Sequence.fill(9);  // no slot flows into it
  page.Slots.push_back(Page_Slot{});
  page.Cells[1].Sequence.fill(3);  // slot 3 flows here; slot 2 has no cell
  const std::string wide(200, 'W');
  const Printed_Page_Geometry geometry = Lay_Out(page, {wide, wide, "fits"});
  ASSERT_EQ(geometry.Cells.size(), 3u);
  EXPECT_FALSE(geometry.Cells[0]);
  EXPECT_FALSE(geometry.Pictures[0]);
  EXPECT_FALSE(geometry.Cells[1]) << "no cell holds slot 2";
  ASSERT_TRUE(geometry.Cells[2]);
  EXPECT_TRUE(geometry.Pictures[2]);
  // Slots 1 and 2 carry captions of 200 letters, yet the size stays at 10, because neither has a
  // cell to fit into.
  EXPECT_FLOAT_EQ(geometry.Caption_Font_Size, 10) << "only usable cells shrink the font";

  // A picture margin as wide as the page leaves no cell at all, and the font stays above 0.
  options.Picture_Margin = 20;
  const Printed_Page_Geometry crowded = Lay_Out(Grid_Page(3, 3), {wide});
  for (const std::optional<Cell_Rectangle>& cell : crowded.Cells) EXPECT_FALSE(cell);
  EXPECT_GT(crowded.Caption_Font_Size, 0);
}

}  // namespace
}  // namespace korvo
