// The main window's three views over its pictures, in the window the program starts: the
// enlarged view (fitting, turning, centring, the full-window state and the cases that draw
// nothing), the status lines, title and current picture, and the details grid.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/blowup_geometry.h"
#include "main_window/main_icons.h"
#include "main_window/testing/bitmap_pixels.h"
#include "main_window/testing/korvo_start.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/cursors.h"
#include "platform/forms/testing/test_support.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using testing::KorvoTest;
using testing::Write_Picture;

// The background colour that Drawn_Extent compares against. A picture pixel of exactly this grey
// on a scanned line counts as background, so the test pictures must differ from it at their edges.
constexpr platform::COLORREF Grey_192 = platform::RGB(192, 192, 192);

// The columns and rows of the view's image that differ from its grey background, through the
// middle of the view: the extent of the drawn picture in pixels.
struct Extent {
  // The value -1 means that no drawn pixel was found on that line. An empty extent still gives
  // width() = -1 - (-1) + 1 = 1, so emptiness has to be tested with left < 0 or top < 0, not with
  // a width of zero.
  int left = -1, right = -1, top = -1, bottom = -1;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// Scans one row and one column through the middle of the view and keeps the first and last pixel
// that differ from the background. Background-coloured gaps between those two do not shorten the
// extent. The two scans are independent, and a view with no pixels leaves the fields at -1. Adding
// 0.5 before the cast rounds the converted size to the nearest whole pixel.
Extent Drawn_Extent(platform::PictureBox& view) {
  const int width = static_cast<int>(view.width_to_px(view.ScaleWidth()) + 0.5);
  const int height = static_cast<int>(view.height_to_px(view.ScaleHeight()) + 0.5);
  Extent e;
  for (int x = 0; x < width; ++x) {
    if (platform::test::backing_pixel(view, x, height / 2) != Grey_192) {
      if (e.left < 0) e.left = x;
      e.right = x;
    }
  }
  for (int y = 0; y < height; ++y) {
    if (platform::test::backing_pixel(view, width / 2, y) != Grey_192) {
      if (e.top < 0) e.top = y;
      e.bottom = y;
    }
  }
  return e;
}

// Compares the images themselves, so two separately loaded copies of one icon are equal. A null on
// either side gives false, even when both are null, so a missing icon cannot pass as a match.
bool Same_Picture(const std::shared_ptr<platform::Picture>& a,
                  const std::shared_ptr<platform::Picture>& b) {
  if (!a || !b) return false;
  return platform::picture_image(*a) == platform::picture_image(*b);
}

class KorvoViews : public KorvoTest {
 protected:
  // Pictures named in list order: the grid lists them by name.
  void Pick(const std::vector<std::pair<std::string, std::pair<int, int>>>& pictures) {
    // The pictures are written before the program starts and the folder is picked, so the first
    // listing already finds them. Names must be given in sorted order, because the tests address
    // pictures by their index in the list, counted from 1.
    const fs::path folder = fs::path(env().temp_dir()) / "views";
    fs::create_directories(folder);
    for (const auto& [name, size] : pictures) {
      Write_Picture((folder / name).string(), size.first, size.second, Image_Type_JPEG, "", "");
    }
    Start();
    Pick_Folder(folder.string());
    // A failed ASSERT returns from this helper alone, and the calling test runs on. The failure is
    // still recorded, and later failures in the same test may simply follow from this one.
    ASSERT_EQ(form().List().Picture_Count, static_cast<std::int32_t>(pictures.size()));
  }
  // A left click on a thumbnail, as the user makes it.
  void Click_Thumbnail(std::int32_t index) {
    // Goes from the picture's index to its position in the layout, then to the thumbnail's top
    // left corner. The 900 is added before the conversion to pixels, so it is in the box's scale
    // units, and it moves the click off the corner and into the thumbnail.
    const Thumbnail_Layout& layout = form().View().Layout();
    const std::int32_t pos = layout.Position_Of(index);
    const std::int32_t left = layout.Return_Thumbnail_Left(pos, form().List().Picture_Count, false);
    const std::int32_t top = layout.Return_Thumbnail_Top(pos, form().List().Picture_Count, false);
    platform::PictureBox& box = *form().Thumbnail_Picture;
    platform::test::click(box, QPoint(static_cast<int>(box.x_to_px(left + 900)),
                                      static_cast<int>(box.y_to_px(top + 900))));
  }
};

// ---- The enlarged view ----

TEST(BlowupGeometry, FitsCapsAndCentresAndRefusesEmptySizes) {
  struct Case {
    float view_width, view_height;
    std::int32_t width, height;
    Blowup_Placement expected;
  };
  // First row: 12000 / 20 = 600 and 9000 / 10 = 900, so a plain fit would use 600, which the cap
  // lowers to 375. The picture is then 7500 by 3750, and the rest is halved: (12000 - 7500) / 2 =
  // 2250 and (9000 - 3750) / 2 = 2625. In the second row 3000 / 300 = 10 is below the cap, so the
  // width is filled and (3000 - 1000) / 2 = 1000 is left above.
  const Case cases[] = {
      // Tiny pictures stop at 375 twips a pixel, centred.
      {12000, 9000, 20, 10, {true, 375, 2250, 2625, 7500, 3750}},
      // Wide pictures fill the width, tall ones the height.
      {3000, 3000, 300, 100, {true, 10, 0, 1000, 3000, 1000}},
      {3000, 3000, 100, 300, {true, 10, 1000, 0, 1000, 3000}},
      // No width or height on either side: nothing to draw.
      {0, 3000, 100, 100, {}},
      {3000, 0, 100, 100, {}},
      {3000, 3000, 0, 100, {}},
      {3000, 3000, 100, 0, {}},
  };
  for (const Case& c : cases) {
    const Blowup_Placement p = Place_Blowup(c.view_width, c.view_height, c.width, c.height);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(p.Fits, c.expected.Fits);
    EXPECT_FLOAT_EQ(p.Scale, c.expected.Scale);
    EXPECT_EQ(p.Left, c.expected.Left);
    EXPECT_EQ(p.Top, c.expected.Top);
    EXPECT_FLOAT_EQ(p.Width, c.expected.Width);
    EXPECT_FLOAT_EQ(p.Height, c.expected.Height);
  }
  // A landscape picture turns only for a view tall enough to suit it better.
  EXPECT_TRUE(Blowup_Turn_Fits_Better(2000, 3200, 3000, 2000));
  // In this wide view the plain picture fits at scale 1 (2000 / 2000), while turned to 2000 by
  // 3000 it would fit at 2000 / 3000, about 0.67. In the tall view of the line before, the two
  // scales change places: 0.67 plain and 1 turned.
  EXPECT_FALSE(Blowup_Turn_Fits_Better(3200, 2000, 3000, 2000));
  // A view without width gives no scale to compare, so the answer is not to turn.
  EXPECT_FALSE(Blowup_Turn_Fits_Better(0, 3200, 3000, 2000));
}

TEST_F(KorvoViews, ATinyPictureIsDrawnAt25PixelsAPixelInTheMiddleOfTheWholeWindow) {
  Pick({{"tiny.jpg", {20, 10}}});
  Korvo_Form& window = form();
  Click_Thumbnail(1);
  ASSERT_TRUE(window.Magnify_Picture->Visible());
  ASSERT_EQ(window.Current_Picture_Index(), 1);
  // Passing true spreads the view over the whole window. The view must be larger than 500 by 250
  // pixels here, or the fit rather than the cap would decide the size.
  window.Arrange_Blowup(true);
  platform::PictureBox& view = *window.Magnify_Picture;
  const Extent e = Drawn_Extent(view);
  // 20 by 10 picture pixels at 25 screen pixels each make 500 by 250. This is the 375 twip cap at
  // 15 twips to the screen pixel.
  EXPECT_EQ(e.width(), 500);
  EXPECT_EQ(e.height(), 250);
  const int view_width = static_cast<int>(view.width_to_px(view.ScaleWidth()) + 0.5);
  const int view_height = static_cast<int>(view.height_to_px(view.ScaleHeight()) + 0.5);
  // One pixel of tolerance allows for the rounding when an odd remainder is halved and when twips
  // become pixels.
  EXPECT_NEAR(e.left, (view_width - 500) / 2, 1);
  EXPECT_NEAR(e.top, (view_height - 250) / 2, 1);
}

TEST_F(KorvoViews, ALandscapePictureTurnsWithTheOptionOnlyInATallView) {
  Pick({{"landscape.jpg", {3000, 2000}}});
  Korvo_Form& window = form();
  // Checking item 101 is what makes Return_Blowup_Rotation give 270. It has to be set before the
  // click, which draws the picture with the option as it then stands.
  window.Menu_Item("Options_Menu_Item", 101)->set_Checked(true);
  EXPECT_EQ(window.Return_Blowup_Rotation(), 270);
  window.File_zanSplit->set_SplitRatio(0.25f);  // the view below the tree grows tall
  // The ratio is set from code and not by dragging, so the event that follows a drag is raised by
  // hand to have the form lay itself out before the picture is drawn.
  window.File_zanSplit->AfterSplit.raise();
  Click_Thumbnail(1);
  platform::PictureBox& view = *window.Magnify_Picture;
  // Guards the precondition of the checks below. A 3:2 landscape picture fits better turned as
  // soon as the view is taller than wide, and 1.4 keeps well clear of the square case.
  ASSERT_GT(view.Height(), view.Width() * 1.4f);
  Extent e = Drawn_Extent(view);
  EXPECT_LT(e.width(), e.height()) << "drawn turned in a tall view";
  EXPECT_NE(window.Blowup_Rotated_Bitmap, nullptr);

  window.Arrange_Blowup(true);  // the whole window: wider than tall
  e = Drawn_Extent(view);
  EXPECT_GT(e.width(), e.height()) << "drawn plain in a wide view";
  // The plain picture keeps its proportions, 3000 / 2000 = 1.5. The tolerance covers the rounding
  // of both sides to whole pixels.
  EXPECT_NEAR(static_cast<double>(e.width()) / e.height(), 1.5, 0.02);
}

// The option turns the picture as the person sees it, so a mirrored picture turns the way the
// item names too: the turned bitmap is the shown picture turned, pixel for pixel.
TEST_F(KorvoViews, TheTurnedViewTurnsAFlippedPictureTheWayTheOptionSays) {
  Pick({{"landscape.jpg", {300, 200}}});
  Korvo_Form& window = form();
  window.File_zanSplit->set_SplitRatio(0.25f);
  window.File_zanSplit->AfterSplit.raise();
  for (const std::int32_t flip : {0, 1, 2}) {
    for (const std::int32_t item : {101, 102}) {
      SCOPED_TRACE("flip " + std::to_string(flip) + ", item " + std::to_string(item));
      // Making no picture current drops the bitmap and its turned copy, so the click below has to
      // build both again with this round's flip and option. Otherwise the comparison could look at
      // bitmaps left from the round before.
      window.Set_Current_Picture(0);
      window.List().Picture_Records[1].Picture_Flip = flip;
      // The two items are set together so that exactly one is checked in every round, whatever the
      // previous round left.
      window.Menu_Item("Options_Menu_Item", 101)->set_Checked(item == 101);
      window.Menu_Item("Options_Menu_Item", 102)->set_Checked(item == 102);
      Click_Thumbnail(1);
      ASSERT_NE(window.Blowup_Rotated_Bitmap, nullptr);
      // The expected pixels are made from the current bitmap, not from the file, so the flip is
      // already in them and the turn comes second. The order matters: a mirrored picture turned by
      // 90 degrees differs from a turned picture mirrored along the same axis.
      platform::HBITMAP expected = Create_Rectilinearly_Rotated_Bitmap(
          window.Current_Picture_Bitmap, window.Return_Blowup_Rotation());
      EXPECT_EQ(testing::Bitmap_Pixels(window.Blowup_Rotated_Bitmap),
                testing::Bitmap_Pixels(expected));
      // The expected bitmap belongs to this test, so it is deleted here in every round.
      Delete_Bitmap(expected);
    }
  }
}

TEST_F(KorvoViews, ALeftClickFillsTheWindowAndASecondReturnsTheViewBelowTheTree) {
  Pick({{"a.jpg", {120, 90}}});
  Korvo_Form& window = form();
  Click_Thumbnail(1);
  platform::PictureBox& view = *window.Magnify_Picture;
  // The normal place is noted before the first click, to be compared after the second one.
  const float normal_left = view.Left(), normal_top = view.Top(), normal_width = view.Width();
  // The frames are nested and their offsets are relative to their containers, so the offsets are
  // added up to give the place in the window. The top also adds the splitter's height, because the
  // view starts at its lower edge.
  EXPECT_EQ(normal_left, window.File_Frame->Left() + window.Picture_Frame->Left());
  EXPECT_EQ(normal_top, window.Picture_Frame->Top() + window.File_Frame->Top() +
                            window.File_zanSplit->Top() + window.File_zanSplit->Height());
  EXPECT_TRUE(Same_Picture(view.MouseIcon(), Main_Icon_Picture("IDI_ZOOM_IN")));

  platform::test::click(view);
  EXPECT_TRUE(window.Blowup_Full_Window);
  EXPECT_EQ(view.Left(), 0);
  EXPECT_EQ(view.Top(), 0);
  EXPECT_EQ(view.Width(), window.ScaleWidth());
  EXPECT_EQ(view.Height(), window.ScaleHeight());
  // A control shows its MouseIcon only while MousePointer is vbCustom, so the icon check below
  // would mean little without this one. The icon tells what the next click does: zoom in from the
  // normal view, zoom out from the full window.
  EXPECT_EQ(view.MousePointer(), platform::vbCustom);
  EXPECT_TRUE(Same_Picture(view.MouseIcon(), Main_Icon_Picture("IDI_ZOOM_OUT")));
  EXPECT_TRUE(view.Visible());

  platform::test::click(view);
  EXPECT_FALSE(window.Blowup_Full_Window);
  EXPECT_EQ(view.Left(), normal_left);
  EXPECT_EQ(view.Top(), normal_top);
  EXPECT_EQ(view.Width(), normal_width);
  EXPECT_TRUE(Same_Picture(view.MouseIcon(), Main_Icon_Picture("IDI_ZOOM_IN")));

  // The right button asks for the quick histogram of the current picture.
  platform::test::click(view, std::nullopt, 2);
  // The 1 in the logged command is the index of the picture clicked at the start, still current
  // after the view has gone to the full window and back.
  EXPECT_TRUE(commands.logged("Histogram 1"));
}

TEST_F(KorvoViews, NoPictureAHiddenViewOrAViewWithoutSizeDrawsNothing) {
  Pick({{"a.jpg", {120, 90}}});
  Korvo_Form& window = form();
  platform::PictureBox& view = *window.Magnify_Picture;
  // The view is shown and given the full window first, so that in each case below one single
  // condition is left to stop the drawing.
  window.Show_Blowup(true);
  window.Arrange_Blowup(true);
  // Cls comes first because the view keeps what was drawn before, and an old picture would hide
  // that Draw_Blowup drew nothing. Both lines of the scan must be empty.
  const auto blank = [&] {
    view.Cls();
    window.Draw_Blowup();
    const Extent e = Drawn_Extent(view);
    return e.left < 0 && e.top < 0;
  };
  EXPECT_TRUE(blank()) << "no current picture";
  window.Set_Current_Picture(1);
  // The counter-check: with a picture and a visible view something is found, so the blank results
  // around it are not due to a scan that misses pictures.
  EXPECT_FALSE(blank()) << "the picture itself draws";
  view.set_Visible(false);
  EXPECT_TRUE(blank()) << "a hidden view";
  view.set_Visible(true);
  for (const auto& [width, height] : {std::pair{0.0f, 3000.0f}, std::pair{3000.0f, 0.0f}}) {
    view.Move(0, 0, width, height);
    // A view without width or height has no pixels to scan, so the loop checks just that the call
    // returns.
    window.Draw_Blowup();  // nothing to fit: no division by zero, nothing drawn
  }
  window.Set_Current_Picture(0);
  EXPECT_EQ(window.Current_Picture_Bitmap, nullptr);
}

// ---- Status lines, title and the current picture ----

TEST(StatusTexts, CountFilesFoldersAndPicturesWithTheirSelection) {
  struct Case {
    std::string text, expected;
  };
  // The third argument of File_Status_Text chooses between files (0) and folders (1). The noun is
  // singular for a count of 1 alone, so 0 takes the plural, and it follows the total, not the
  // selected count. The leading space is part of the text.
  const Case cases[] = {
      {File_Status_Text(12, 3, 0), " 12 files, 3 selected"},
      {File_Status_Text(1, 0, 0), " 1 file, 0 selected"},
      {File_Status_Text(0, 0, 0), " 0 files, 0 selected"},
      {File_Status_Text(2, 1, 1), " 2 folders, 1 selected"},
      {File_Status_Text(1, 1, 1), " 1 folder, 1 selected"},
      {Picture_Status_Text(1, 0), " 1 picture, 0 selected"},
      {Picture_Status_Text(2, 2), " 2 pictures, 2 selected"},
      {Picture_Status_Text(0, 0), " 0 pictures, 0 selected"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST_F(KorvoViews, TheStatusBarNamesTheCountsAndTheCurrentPictureWithItsDateAndTime) {
  const fs::path folder = fs::path(env().temp_dir()) / "R&D";
  fs::create_directories(folder);
  Write_Picture((folder / "A&B.jpg").string(), 40, 30, Image_Type_JPEG, "", "");
  Write_Picture((folder / "c.jpg").string(), 40, 30, Image_Type_JPEG, "", "");
  // 12 March 2001, 10:15 in the test's own time zone (UTC).
  const std::chrono::sys_seconds when =
      std::chrono::sys_seconds{std::chrono::sys_days{std::chrono::year{2001} / 3 / 12}} +
                    std::chrono::hours{10} + std::chrono::minutes{15};
  // The time is set before the folder is listed, since the label shows the date of the listed
  // file. from_sys is needed because the file clock may count from another epoch than the system
  // clock.
  fs::last_write_time(folder / "A&B.jpg",
                      fs::file_time_type::clock::from_sys(when));
  Start();
  Pick_Folder(folder.string());
  Korvo_Form& window = form();
  EXPECT_EQ(window.File_Status_Label->Caption(), " 2 files, 0 selected");
  EXPECT_EQ(window.Picture_Status_Label->Caption(), " 2 pictures, 0 selected");
  Click_Thumbnail(1);
  EXPECT_EQ(window.Picture_Status_Label->Caption(), " 2 pictures, 1 selected");
  // In a caption a single & marks the next letter as an access key, so the label needs && to show
  // one. The tool tip has no such rule and takes the name as it is.
  EXPECT_EQ(window.Current_Picture_Label->Caption(), " A&&B.jpg (12-Mar-01 10:15 AM)");
  EXPECT_EQ(window.Current_Picture_Label->ToolTipText(), " A&B.jpg (12-Mar-01 10:15 AM)")
      << "a tip marks no access key";

  // No picture current any more: both working copies go, the label stays.
  window.Arrange_Blowup(true);
  window.Menu_Item("Options_Menu_Item", 102)->set_Checked(true);
  window.Draw_Blowup();
  // Counted after the drawing, when the working copies exist, and before the current picture is
  // dropped.
  const std::int32_t with_copies = Get_Bitmap_Count();
  ASSERT_NE(window.Current_Picture_Bitmap, nullptr);
  window.Set_Current_Picture(0);
  EXPECT_EQ(window.Current_Picture_Bitmap, nullptr);
  EXPECT_EQ(window.Blowup_Rotated_Bitmap, nullptr);
  // The bound is at least one bitmap fewer. The current bitmap was just checked to exist, while a
  // turned copy is there only if the view suited a turned picture, and a 40 by 30 picture in a
  // wide window need not be turned.
  EXPECT_LE(Get_Bitmap_Count(), with_copies - 1);
  EXPECT_EQ(window.Current_Picture_Label->Caption(), " A&&B.jpg (12-Mar-01 10:15 AM)");
}

TEST_F(KorvoViews, TheTitleNamesTheShowAndThePictureOnlyWhileTheViewFillsTheWindow) {
  Pick({{"a.jpg", {40, 30}}, {"b.jpg", {40, 30}}});
  Korvo_Form& window = form();
  const std::string title = "Korvo v3.0c (3.03.0001)";
  // b.jpg is the one picture clicked, and the titles expected below give the number (1) to it and
  // none to a.jpg, which is made current without a click.
  Click_Thumbnail(2);
  window.Update_Window_Title();
  EXPECT_EQ(window.Caption(), title) << "the normal view shows the title alone";
  window.Arrange_Blowup(true);
  struct Case {
    std::string show;
    std::int32_t current;
    std::string expected;
  };
  // The show appears without its folder and extension. An empty show name keeps its separators,
  // which leaves two spaces between the dashes.
  const Case cases[] = {
      {"/shows/Summer Trip.kvs", 2, title + " - Summer Trip - (1) b.jpg"},
      {"/shows/Summer Trip.kvs", 1, title + " - Summer Trip - a.jpg"},
      {"", 1, title + " -  - a.jpg"},
  };
  for (const Case& c : cases) {
    window.List().Slide_Show_File = c.show;
    window.Set_Current_Picture(c.current);
    window.Update_Window_Title();
    EXPECT_EQ(window.Caption(), c.expected);
  }
}

TEST_F(KorvoViews, EnterInThePatternBoxAndLeavingItBothListTheGridAgain) {
  const testing::Picture_Folder pictures = testing::Make_Picture_Folder(env().temp_dir());
  Korvo_Form& window = Start();
  window.f_zanExplorer->set_Path(pictures.folder.substr(0, pictures.folder.size() - 1));
  window.List().Refresh_File_Grid(true);
  ASSERT_EQ(window.Picture_Path_zanGrid->Rows(), 5);
  platform::TextBox& box = *window.Picture_Path_Pattern_Text;
  box.set_Text("*.tif");
  // Key 13 is Enter. Putting the text in the box is not enough by itself; the key makes the grid
  // list again and stores the pattern in the settings.
  platform::test::key(box, 13);
  EXPECT_EQ(window.Picture_Path_zanGrid->Rows(), 1);
  EXPECT_EQ(Program_Settings().File_Pattern, "*.tif");
  EXPECT_EQ(window.File_Status_Label->Caption(), " 1 file, 0 selected");
  box.set_Text("grey.jpg;tower.tif");
  // Leaving the box is raised as an event, with no Enter before it. The semicolon separates two
  // patterns, and the two rows expected differ from the one row listed before, so an unchanged
  // grid would fail.
  box.LostFocus.raise();
  EXPECT_EQ(window.Picture_Path_zanGrid->Rows(), 2);
}

// ---- The details grid ----

class KorvoListGrid : public KorvoViews {
 protected:
  void SetUp() override {
    // The sizes matter to the tests below: p6 has the most pixels, to be the largest file when
    // sorting by size, and p4 has a size of its own, to be recognised in the grid's cells.
    Pick({{"p1.jpg", {40, 30}},
          {"p2.jpg", {80, 60}},
          {"p3.jpg", {40, 30}},
          {"p4.jpg", {160, 120}},
          {"p5.jpg", {40, 30}},
          {"p6.jpg", {320, 240}},
          {"p7.jpg", {40, 30}}});
  }
  // Slot 0 of Selected_Indexes is not used, so the copy starts at slot 1 and takes Selected_Count
  // entries. The result is in the order of selection: selecting 2 and then 5 gives {2, 5}.
  std::vector<std::int32_t> Selection() {
    Picture_List& list = form().List();
    return std::vector<std::int32_t>(list.Selected_Indexes.begin() + 1,
                                     list.Selected_Indexes.begin() + 1 + list.Selected_Count);
  }
  void Release_Mouse() {
    // Row clicks change just the grid's own selection. This release of the left button is what
    // carries it over to the picture list and closes the grid.
    int button = 1, shift = 0;
    float x = 100, y = 100;
    form().Picture_List_zanGrid->MouseUp.raise(button, shift, x, y);
  }
};

TEST_F(KorvoListGrid, OpensOverTheWholeWindowWithTheSelectionAndTwelveColumns) {
  Korvo_Form& window = form();
  Picture_List& list = window.List();
  // The order of these two calls gives the numbers checked in column 1 below: 1 for picture 2 and
  // 2 for picture 5. The selection and the turn are set before the grid opens, so that it is
  // filled with them.
  list.Set_Index_Selected(2, true);
  list.Set_Index_Selected(5, true);
  list.Picture_Records[3].Picture_Rotate = 90;
  window.Current_Picture_Label->Click.raise();
  zanGrid& grid = *window.Picture_List_zanGrid;
  ASSERT_TRUE(grid.Visible());
  EXPECT_EQ(grid.Top(), window.Korvo_zanButtonPanel->Top());
  EXPECT_EQ(grid.Width(), window.Korvo_zanButtonPanel->Width());
  // Together with the equal top, this makes the grid reach from the upper edge of the button panel
  // to the lower edge of the status frame.
  EXPECT_EQ(grid.Top() + grid.Height(),
            window.Status_Frame->Top() + window.Status_Frame->Height());
  std::vector<rt::Long> rows;
  grid.SelectedRowsReturn(rows);
  // The leading 0 fills the unused slot 0; the selected rows start at slot 1.
  EXPECT_EQ(rows, (std::vector<rt::Long>{0, 2, 5}));
  // CellText takes the column first and then the row, so this is column 1 of row 2.
  EXPECT_EQ(grid.CellText(1, 2), "1");
  EXPECT_EQ(grid.CellText(1, 5), "2");
  EXPECT_EQ(grid.CellText(1, 1), "");
  EXPECT_EQ(grid.CellText(2, 3), "*") << "a turned picture";
  EXPECT_EQ(grid.CellText(2, 1), "");
  const std::vector<std::string> headers = {"", "*", "Path", "Name", "Type", "Last Modified",
                                            "Size", "Horz", "Vert", "Bits",
                                            "Speed, f/Stop, Flash", "Description"};
  ASSERT_EQ(grid.Columns(), 12);
  // Row 0 holds the headings. Grid columns count from 1 and the vector from 0, hence c - 1.
  for (rt::Long c = 1; c <= 12; ++c) EXPECT_EQ(grid.CellText(c, 0), headers[c - 1]);
  EXPECT_EQ(grid.CellText(4, 4), "p4");
  EXPECT_EQ(grid.CellText(5, 4), "jpg");
  EXPECT_EQ(grid.CellText(8, 4), "160");
  EXPECT_EQ(grid.CellText(9, 4), "120");
  EXPECT_EQ(grid.CellText(10, 4), "24");
  EXPECT_EQ(grid.CellText(7, 4), std::to_string(list.Picture_Records[4].Picture_File_Size) + "KB");
  // Fixed widths from inches at 96 dots per inch, halves to even.
  EXPECT_EQ(grid.ColumnWidth(1), 24);
  // At 96 dots per inch the 24 pixels of column 1 are a quarter of an inch. Halves to even means
  // that a product of 14.5 would give 14, not 15.
  EXPECT_EQ(grid.ColumnWidth(2), 14);
  EXPECT_EQ(grid.ColumnWidth(7), 60);
  EXPECT_EQ(grid.ColumnTextAlign(7), 1);
  EXPECT_EQ(grid.ColumnTextAlign(2), 2);
}

TEST_F(KorvoListGrid, RowsSelectedAndReleasedBecomeTheSelectionWithTheLastCurrent) {
  Korvo_Form& window = form();
  window.Show_Picture_List_Grid();
  zanGrid& grid = *window.Picture_List_zanGrid;
  // The second argument is the shift state: 0 starts a new selection with row 3, and 2, the Ctrl
  // key, adds rows 4 and 7 to it. Row 7 is clicked last and so becomes the current picture.
  grid.SelectRowClick(1, 0, 3);
  grid.SelectRowClick(1, 2, 4);
  grid.SelectRowClick(1, 2, 7);
  Release_Mouse();
  EXPECT_FALSE(grid.Visible());
  EXPECT_EQ(Selection(), (std::vector<std::int32_t>{3, 4, 7}));
  EXPECT_EQ(window.Current_Picture_Index(), 7);
  EXPECT_EQ(window.Picture_Status_Label->Caption(), " 7 pictures, 3 selected");
}

TEST_F(KorvoListGrid, ReleasingWithoutAChangeKeepsTheSelectionAndTheCurrentPicture) {
  Korvo_Form& window = form();
  Click_Thumbnail(6);
  window.Show_Picture_List_Grid();
  Release_Mouse();
  EXPECT_FALSE(window.Picture_List_zanGrid->Visible());
  // The grid opened with row 6 already selected, so a release without any row click writes the
  // same selection back.
  EXPECT_EQ(Selection(), std::vector<std::int32_t>{6});
  EXPECT_EQ(window.Current_Picture_Index(), 6);
}

TEST_F(KorvoListGrid, SortingBySizeReordersOnlyTheGrid) {
  Korvo_Form& window = form();
  std::vector<std::string> names;
  for (std::int32_t i = 1; i <= 7; ++i) {
    names.push_back(window.List().Picture_Records[i].Picture_File_Name);
  }
  window.Show_Picture_List_Grid();
  zanGrid& grid = *window.Picture_List_zanGrid;
  grid.SortColumn(7, -1);  // the largest file first
  // Maps the first row shown to its row in the list. Picture 6 has to be on top here, or the click
  // below would select another picture.
  ASSERT_EQ(grid.Return_Domain_Row(1, 0), 6);
  grid.SelectRowClick(1, 0, 1);  // the first row shown: p6
  Release_Mouse();
  for (std::int32_t i = 1; i <= 7; ++i) {
    EXPECT_EQ(window.List().Picture_Records[i].Picture_File_Name, names[i - 1]);
  }
  // The click was on shown row 1, so a result of {1} would mean that the sorted position was taken
  // for the list index.
  EXPECT_EQ(Selection(), std::vector<std::int32_t>{6});
  EXPECT_EQ(window.Current_Picture_Index(), 6);
}

TEST_F(KorvoViews, AnEmptyListOpensNoGrid) {
  // Started without picking a folder, so the list has no pictures when the grid is asked for.
  Korvo_Form& window = Start();
  window.Show_Picture_List_Grid();
  EXPECT_FALSE(window.Picture_List_zanGrid->Visible());
}

}  // namespace
}  // namespace korvo
