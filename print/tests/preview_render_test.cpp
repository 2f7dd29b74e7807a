/*
 * Renders print-preview pages into a fake zoom view and checks the drawing calls it recorded,
 * their order, coordinates and colours. The fixture puts one page in an album, a test changes the
 * page, options or window state, and Render runs the renderer and then checks that no bitmap was
 * left alive and the printer's font is as before. Results come back by two paths: the view's call
 * list, and the areas, cell sizes and turns the renderer writes into the page itself. Lengths are
 * twips, and the sheet is Letter.
 */
#include "print/preview_render.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/testing/fake_zoom.h"
#include "main_window/testing/bitmap_pixels.h"
#include "main_window/testing/window_test_host.h"
#include "picture_ops/script_items.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/printer.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/printing.h"
#include "print/testing/page_fakes.h"

namespace korvo {
namespace {

using test::Listed_Fonts;

using Calls = std::vector<test::Fake_Call>;
// An invented handle: the view is a fake, so the value only has to differ from null, which stops
// the rendering.
const auto Hdc = reinterpret_cast<platform::HDC>(0x51);

// The fake view, also keeping the pixels of every picture drawn (freed right after drawing).
class Pixel_Keeping_Zoom : public test::Fake_Zoom {
 public:
  // One entry for each DrawPicture call, in drawing order. Clear_Calls does not empty it, so it
  // grows over several renderings until a test clears it.
  std::vector<std::vector<std::int32_t>> drawn;
  void DrawPicture(platform::HDC hdcDraw, platform::HBITMAP hbmpPicture, float Dest_Left,
                   float Dest_Top, float Dest_Width, float Dest_Height, std::int32_t Source_Left,
                   std::int32_t Source_Top, std::int32_t Source_Width,
                   std::int32_t Source_Height, std::int32_t Blt_ROP_Code) override {
    // The pixels are copied before the call is passed on, and the call is still recorded by the
    // base class, so the counts of DrawPicture calls stay right.
    drawn.push_back(testing::Bitmap_Pixels(hbmpPicture));
    test::Fake_Zoom::DrawPicture(hdcDraw, hbmpPicture, Dest_Left, Dest_Top, Dest_Width,
                                 Dest_Height, Source_Left, Source_Top, Source_Width,
                                 Source_Height, Blt_ROP_Code);
  }
};

// Members are built in declaration order: the printer reference has to come before the metrics
// that are made from it, and the program, state, album, options and view are all handed to the
// renderer by Render.
class PreviewRender : public platform::test::FormsTest {
 protected:
  PreviewRender() {
    // Letter portrait is 8.5 x 11 inches, at 1440 twips an inch 12240 x 15840, the sheet size the
    // tests below expect.
    printer.apply(platform::PrinterSettings{std::string(platform::kPdfPrinterName),
                                            platform::vbPRORPortrait, platform::vbPRPSLetter,
                                            {}});
    printer.set_ScaleMode(platform::vbTwips);
    // Arial 8 marks the font the caller had set; Render checks that it is back after each
    // rendering.
    printer.set_FontName("Arial");
    printer.set_FontSize(8);
    // Without this flag the renderer returns before drawing anything, as the guard test shows.
    state.Preview_Ready = true;
    // A colour found nowhere else in the drawing, so that it can be recognised where the binding
    // holes take the view's background.
    view.Answer("BackColor", std::int32_t{0x123456});
  }
  // A page of the C x R grid holding the given keys (missing ones empty).
  void Add_Page(std::int32_t columns, std::int32_t rows, std::vector<std::int32_t> keys,
                std::int32_t orientation = platform::vbPRORPortrait) {
    // The page goes to the end while Page() reads the first one, so a test that loops over cases
    // has to clear the album before adding its next page.
    album.Pages.push_back(test::Grid_Page(columns, rows, keys, orientation));
    album.Current_Page = 1;
  }
  // Pages are numbered from 1. The reference points into the album's page list, so it must not be
  // kept over an Add_Page.
  Album_Page& Page() { return album.Page(1); }
  void Render(platform::HDC hdc = Hdc) {
    // Only the calls of this rendering are left for Of and At to look at.
    view.Clear_Calls();
    const std::int32_t before = Get_Bitmap_Count();
    Render_Preview_Page(hdc, {state, album, options, view, program.form, printer, metrics,
                              0x0F0F0F});
    // A rendering may make turned or corrected copies, but must free them itself, so the count has
    // to come out even.
    EXPECT_EQ(Get_Bitmap_Count(), before) << "a bitmap of the rendering was left alive";
    EXPECT_EQ(printer.FontName(), "Arial");
    EXPECT_EQ(printer.FontSize(), 8);
  }
  Calls Of(const char* member) const { return view.Calls_Of(member); }
  // The fake keeps arguments as text. In the Draw calls argument 0 is the device context, so
  // coordinates start at 1, or at 2 for DrawPicture, whose argument 1 is the bitmap.
  static float At(const test::Fake_Call& call, std::size_t i) {
    return std::stof(call.Arguments[i]);
  }

  platform::test::RecordingPrinter recording;
  platform::Printer& printer = platform::printer();
  Listed_Fonts metrics{printer};
  // Key(1) is wider than tall, Key(2) taller than wide and Key(3) square; the rotation test
  // depends on these shapes.
  testing::Window_Test_Host program{
      env().temp_dir(),
      {{.name = "wide.jpg", .width = 160, .height = 120},
       {.name = "tall.jpg", .width = 90, .height = 160},
       {.name = "square.jpg", .width = 50, .height = 50}}};
  Print_Window_State state;
  Album album;
  test::Fake_Page_Options options;
  Pixel_Keeping_Zoom view;
};

// Each case trips one guard and leaves the other two conditions met, so a missing guard cannot
// hide behind another.
TEST_F(PreviewRender, GuardsDrawAndWriteNothing) {
  struct Case {
    const char* what;
    bool ready, refresh;
    platform::HDC hdc;
  };
  for (const Case& c : {Case{"not ready", false, true, Hdc}, Case{"held off", true, false, Hdc},
                        Case{"no device context", true, true, nullptr}}) {
    SCOPED_TRACE(c.what);
    album.Pages.clear();
    Add_Page(2, 2, {program.Key(1)});
    // 7 is no quarter turn, so it can only be read back if the renderer left the slot alone.
    Page().Slots[0].Optimized_Rotation = 7;
    state.Preview_Ready = c.ready;
    state.Preview_Refresh_Enabled = c.refresh;
    Render(c.hdc);
    EXPECT_TRUE(view.Calls().empty());
    EXPECT_EQ(Page().Area_Width, 0);
    EXPECT_EQ(Page().Slots[0].Optimized_Rotation, 7);
    EXPECT_EQ(Page().Cells[0].Preview_Width, 0);
  }
}

// The surface is sized with automatic painting off, and the white sheet is drawn last. 986895 is
// 0x0F0F0F, the colour Render passes in.
TEST_F(PreviewRender, AnAlbumWithoutPagesShowsTheSheetOnly) {
  Render();
  const Calls& calls = view.Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].Member, "SetAutoPaint");
  EXPECT_EQ(calls[0].Arguments[0], "False");
  EXPECT_EQ(calls[1].Member, "SetDrawingSurface");
  EXPECT_EQ(calls[1].Arguments, (std::vector<std::string>{"12240", "15840", "1", "986895"}));
  EXPECT_EQ(calls[2].Arguments[0], "True");
  EXPECT_EQ(calls[3].Member, "DrawRectangle");
  // Arguments 1 to 6 are the rectangle's edges and two colours. Right and bottom are the last twip
  // covered, so 12240 wide ends at 12239.
  EXPECT_EQ(std::vector<std::string>(calls[3].Arguments.begin() + 1, calls[3].Arguments.begin() + 7),
            (std::vector<std::string>{"0", "0", "12239", "15839", "16777215", "16777215"}));
}

TEST_F(PreviewRender, BindingHolesStandMidwayInTheBindingMargin) {
  // Letter portrait: paper 12240 x 15840, printable 11760 x 15360, so 240 unprintable each side;
  // binding margin 1080, additional margin 180, page-feed offset 180 down the page.
  struct Case {
    std::int32_t side;
    std::array<float, 3> x, y;
  };
  // Side 1: the margin runs from 240 to 1080 + 180 = 1260, and its middle is (240 + 1260) / 2 =
  // 750; side 2 mirrors it, 12240 - 750 = 11490. On sides 3 and 4 the feed offset joins in: (240 +
  // 1260 + 180) / 2 = 840 and 15840 - 840 = 15000. Along the edge the centre hole comes first,
  // then the two outer ones, at 240 + 15840 / 10 = 1824 and its mirror 14016.
  for (const Case& c : {Case{1, {750, 750, 750}, {7920, 1824, 14016}},
                        Case{2, {11490, 11490, 11490}, {7920, 1824, 14016}},
                        Case{3, {6120, 1464, 10776}, {840, 840, 840}},
                        Case{4, {6120, 1464, 10776}, {15000, 15000, 15000}}}) {
    SCOPED_TRACE(c.side);
    album.Pages.clear();
    Add_Page(1, 1, {});
    options.binding_side = c.side;
    Render();
    const Calls circles = Of("DrawCircle");
    ASSERT_EQ(circles.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(At(circles[i], 1), c.x[i]);
      EXPECT_EQ(At(circles[i], 2), c.y[i]);
      EXPECT_EQ(At(circles[i], 3), 144);
      EXPECT_EQ(circles[i].Arguments[4], std::to_string(0xC0C0C0));
      // The hole is filled with the view's own background, so it looks punched through the sheet.
      EXPECT_EQ(circles[i].Arguments[5], std::to_string(0x123456));
    }
  }
}

// Renders the same page bound and unbound: the extra 180 may move only the bound edge.
TEST_F(PreviewRender, TheBindingSideStartsOneAdditionalMarginFurtherInThanOnPaper) {
  state.Page_Feed_Offset_From_Edge = 1;  // the offset along the width: 180
  Add_Page(1, 1, {});
  options.binding_side = 1;
  Render();
  EXPECT_EQ(Page().Area_Left, 1260 + 180);  // paper: 1080 + 180
  // Taken before the second rendering, which writes a new area into the page.
  const float right = Page().Area_Left + Page().Area_Width;
  options.binding_side = 0;
  Render();
  EXPECT_EQ(Page().Area_Left + Page().Area_Width, right) << "the edge away from the binding";
  EXPECT_EQ(Page().Cell_Gap, 180);
}

TEST_F(PreviewRender, HeaderAndFooterBarsCoverTheirTexts) {
  Add_Page(1, 1, {});
  // A first rendering without texts gives the full area, against which the bars and the shrunken
  // area are measured.
  Render();
  const float l = Page().Area_Left, t = Page().Area_Top;
  const float r = l + Page().Area_Width, b = t + Page().Area_Height;
  // Three header texts, then three footer texts. Only the filled ones get a bar, so three of the
  // six do.
  options.texts = {"Left header", "", "Right header", "", "Page 1 of 2", ""};
  struct Case {
    std::int32_t position;
    bool turned;
  };
  // At position 3 the header lies along the top; at position 1 it stands along the left edge and
  // the footer along the right one.
  for (const Case& c : {Case{3, false}, Case{1, true}}) {
    SCOPED_TRACE(c.position);
    options.header_position = c.position;
    Render();
    const Calls bars = Of("DrawRectangle");
    ASSERT_EQ(bars.size(), 1u + 3u + 1u);  // sheet, three bars, the cell's crossed box
    const test::Fake_Call& left = bars[1];
    const test::Fake_Call& right = bars[2];
    const test::Fake_Call& footer = bars[3];
    for (const test::Fake_Call* bar : {&left, &right, &footer}) {
      EXPECT_EQ(bar->Arguments[5], std::to_string(0x808080));
      EXPECT_EQ(bar->Arguments[6], std::to_string(0x808080));
    }
    if (!c.turned) {
      EXPECT_EQ(At(left, 1), l);
      EXPECT_EQ(At(left, 2), t);
      EXPECT_GT(At(left, 3) - At(left, 1), At(left, 4) - At(left, 2)) << "a horizontal bar";
      EXPECT_NEAR(At(right, 3), r - 1, 1);
      EXPECT_NEAR(At(footer, 4), b - 1, 1);
      // The area left for pictures begins below the header and is shorter by both bars.
      EXPECT_GT(Page().Area_Top, t);
      EXPECT_LT(Page().Area_Height, b - t);
    } else {
      EXPECT_EQ(At(left, 1), l);
      // Turned text reads upwards, so what was left is now at the bottom and what was right is at
      // the top.
      EXPECT_NEAR(At(left, 4), b - 1, 1) << "the left text's bar ends at the bottom edge";
      EXPECT_EQ(At(right, 2), t) << "the right text's bar starts at the top edge";
      EXPECT_GT(At(left, 4) - At(left, 2), At(left, 3) - At(left, 1)) << "a vertical bar";
      EXPECT_NEAR(At(footer, 3), r - 1, 1);
      EXPECT_GT(Page().Area_Left, l);
      EXPECT_LT(Page().Area_Width, r - l);
    }
  }
}

// Edit mode 2 draws the template and no pictures, though every slot holds one: two lines a cell
// make 4 x 2 = 8.
TEST_F(PreviewRender, TemplateLayoutCrossesEveryCellAndKeepsTheTurn) {
  Add_Page(2, 2, {program.Key(1), program.Key(2), program.Key(3), program.Key(1)});
  for (Page_Slot& slot : Page().Slots) slot.Rotation = 180;
  Page().Optimize_Rotation = 90;
  options.edit_mode = 2;
  // Binding holes belong to the sheet, so they are drawn in this mode too.
  options.binding_side = 1;
  // Position and formula would give each picture a caption bar in picture layout; here the
  // rectangles are just the sheet and four cells.
  options.caption_position = 4;
  state.File_Data_Formula_Index = 1;
  Render();
  EXPECT_TRUE(Of("DrawPicture").empty());
  EXPECT_EQ(Of("DrawLine").size(), 8u);
  EXPECT_EQ(Of("DrawCircle").size(), 3u);
  EXPECT_EQ(Of("DrawRectangle").size(), 1u + 4u) << "no caption bar";
  // The slots' own 180 comes through alone, without the page's 90 being added for pictures that do
  // not match their cells.
  for (const Page_Slot& slot : Page().Slots) EXPECT_EQ(slot.Optimized_Rotation, 180);
  for (const Template_Cell& cell : Page().Cells) EXPECT_GT(cell.Preview_Width, 0);
}

TEST_F(PreviewRender, SlotsWithoutAPictureAreCrossedBoxes) {
  struct Case {
    const char* what;
    std::int32_t key;
  };
  // 9999 is the key of no picture in the program, as if the picture had gone after the page was
  // made. Both cases must look alike: one box with two lines.
  for (const Case& c : {Case{"empty", Empty_Slot_Key}, Case{"no longer a picture", 9999}}) {
    SCOPED_TRACE(c.what);
    album.Pages.clear();
    Add_Page(2, 1, {program.Key(1), c.key});
    options.caption_position = 4;
    state.File_Data_Formula_Index = 1;
    Render();
    EXPECT_EQ(Of("DrawPicture").size(), 1u);
    EXPECT_EQ(Of("DrawLine").size(), 2u);
    // Sheet, the caption bar of the picture, the empty box.
    EXPECT_EQ(Of("DrawRectangle").size(), 3u);
  }
}

TEST_F(PreviewRender, ACellWithoutRoomIsNotDrawn) {
  state.Picture_Margin = 6;  // wider than half the page
  // One cell has a picture and the other is empty, so neither a picture nor a crossed box may be
  // drawn when the margins leave no room.
  Add_Page(2, 1, {program.Key(1)});
  Render();
  EXPECT_TRUE(Of("DrawPicture").empty());
  EXPECT_TRUE(Of("DrawLine").empty());
}

TEST_F(PreviewRender, OptimizeTurnsOnlyWhenPictureAndCellDifferInShape) {
  // 2 x 1 on portrait paper gives tall cells, 1 x 2 wide ones.
  struct Case {
    const char* what;
    std::int32_t picture, columns, rows, optimize, turn;
    int shape;  // of the picture drawn: 1 wide, -1 tall, 0 square
  };
  // In the first case the wide picture is turned by 90 and drawn tall, so the expected shape is
  // -1. A square picture gains nothing from a turn and keeps 0, and with optimizing off the wide
  // picture stays wide in its tall cell.
  for (const Case& c : {Case{"wide picture, tall cell", 1, 2, 1, 90, 90, -1},
                        Case{"wide picture, tall cell, 270", 1, 2, 1, 270, 270, -1},
                        Case{"wide picture, wide cell", 1, 1, 2, 90, 0, 1},
                        Case{"tall picture, wide cell", 2, 1, 2, 90, 90, 1},
                        Case{"square picture", 3, 2, 1, 90, 0, 0},
                        Case{"not optimizing", 1, 2, 1, 0, 0, 1}}) {
    SCOPED_TRACE(c.what);
    album.Pages.clear();
    Add_Page(c.columns, c.rows, {program.Key(c.picture)});
    Page().Optimize_Rotation = c.optimize;
    Render();
    EXPECT_EQ(Page().Slots[0].Optimized_Rotation, c.turn);
    // The second slot is empty, so there is nothing to turn.
    EXPECT_EQ(Page().Slots[1].Optimized_Rotation, 0);
    const Calls pictures = Of("DrawPicture");
    ASSERT_EQ(pictures.size(), 1u);
    const int source_w = std::stoi(pictures[0].Arguments[8]);
    const int source_h = std::stoi(pictures[0].Arguments[9]);
    // The difference of the two comparisons is the sign of the shape: a source taller than wide
    // gives 0 - 1 = -1.
    EXPECT_EQ((source_w > source_h) - (source_w < source_h), c.shape);
    // Fitted keeping its shape, inside its cell.
    const Template_Cell& cell = Page().Cells[0];
    EXPECT_NEAR(At(pictures[0], 4) / At(pictures[0], 5),
                static_cast<float>(source_w) / source_h, 0.01);
    EXPECT_GE(At(pictures[0], 2), cell.Preview_Left);
    // One twip of slack for rounding the picture's edge.
    EXPECT_LE(At(pictures[0], 2) + At(pictures[0], 4), cell.Preview_Left + cell.Preview_Width + 1);
  }
}

// A page's pictures (turned to fit, with their scripts and a gamma) drawn from working bitmaps
// read again within a budget of one bitmap show what they showed with every bitmap held.
TEST_F(PreviewRender, APageDrawnFromThumbnailsReadAgainShowsTheSamePixels) {
  // The script belongs to the picture, so it shows in both slots holding Key(2), while the gamma
  // below belongs to a single slot.
  program.form.Set_Picture_All_Script_Items(program.Key(2), Build_SatVal_Item(1.5f, 0.8f));
  Add_Page(2, 2, {program.Key(1), program.Key(2), program.Key(3), program.Key(2)});
  Page().Optimize_Rotation = 90;
  Page().Slots[2].Gamma = 1.3f;
  Render();
  const std::vector<std::vector<std::int32_t>> held = view.drawn;
  ASSERT_EQ(held.size(), 4u);
  for (const auto& pixels : held) EXPECT_FALSE(pixels.empty());
  program.Keep_Few_Working_Bitmaps(1);
  // The first rendering's pixels are still in the list and would be counted again.
  view.drawn.clear();
  // Rendered without Render's count: the bitmaps read again stay in the list's cache.
  Render_Preview_Page(Hdc, {state, album, options, view, program.form, printer, metrics,
                            0x0F0F0F});
  EXPECT_EQ(view.drawn, held);
  // Reading the bitmaps again must not leave the cache over its budget once the page is done.
  EXPECT_LE(program.list.Working_Bitmaps.Bytes(), program.list.Working_Bitmaps.Budget());
}

TEST_F(PreviewRender, AGammaSlotCarriesItsNoteInTheCaptionBar) {
  // The same picture stands in both slots, so any difference between the two comes from the gamma.
  Add_Page(2, 1, {program.Key(1), program.Key(1)});
  Page().Slots[1].Gamma = 1.2f;
  options.caption_position = 3;
  state.File_Data_Formula_Index = 1;
  Render();
  const Calls bars = Of("DrawRectangle");
  ASSERT_EQ(bars.size(), 3u);
  // The caption bars are as wide as their text in this font, so the printer has to have it while
  // the expected widths are measured.
  printer.set_FontName("Times New Roman");
  printer.set_FontSize(10);
  const float plain = printer.TextWidth("P" + std::to_string(program.Key(1)));
  const float noted = printer.TextWidth("P" + std::to_string(program.Key(1)) + " {g=1.20}");
  printer.set_FontName("Arial");
  printer.set_FontSize(8);
  // The right edge is the last twip covered, hence the + 1 to get a width.
  EXPECT_NEAR(At(bars[1], 3) - At(bars[1], 1) + 1, plain, 1);
  EXPECT_NEAR(At(bars[2], 3) - At(bars[2], 1) + 1, noted, 1);
  const Calls pictures = Of("DrawPicture");
  ASSERT_EQ(pictures.size(), 2u);
  // Gamma is applied to a copy, so the second slot is drawn from another bitmap handle.
  EXPECT_NE(pictures[0].Arguments[1], pictures[1].Arguments[1]) << "the gamma one is a copy";
}

TEST_F(PreviewRender, ALandscapePageTurnsThePrinterAndTheSheet) {
  Add_Page(1, 1, {}, platform::vbPRORLandscape);
  Render();
  // The fixture set the printer to portrait, so landscape here comes from the page.
  EXPECT_EQ(printer.Orientation(), platform::vbPRORLandscape);
  EXPECT_EQ(view.Last_Arguments("SetDrawingSurface")[0], "15840");
}

}  // namespace
}  // namespace korvo
