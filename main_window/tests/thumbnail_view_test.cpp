// The thumbnail view: its geometry, hit test and scrolling as tables over the layout, the
// drawing of cells and selection frames into the picture box of a test form at 96 dpi and
// what one drawing shows on the screen, and the mouse wheel over it.
#include <string>
#include <utility>
#include <vector>

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QPoint>
#include <QRect>
#include <gtest/gtest.h>

#include "main_window/testing/picture_folder.h"
#include "main_window/tests/thumbnail_test_form.h"
#include "main_window/thumbnail_layout.h"
#include "platform/core/colors.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/wheel_input.h"

namespace korvo {
namespace {

// 4 per row and 2 rows visible at 15 twips per pixel: pitch 2070.
Thumbnail_Layout Four_By_Two() {
  // The constructor takes the twips per pixel across and down. The extra 100 twips each way are
  // less than a pitch, so they add no column or row: 8380 / 2070 gives 4 and 4240 / 2070 gives 2.
  // They leave a strip to the right of column 4 and one below row 2, which the hit test probes.
  Thumbnail_Layout layout(15, 15);
  layout.Set_Thumbnail_Geometry(4 * 2070 + 100, 2 * 2070 + 100);
  return layout;
}

// Positions count from 1, row by row, and the second argument is the number of pictures. The pitch
// of 2070 less the gap of 150 leaves a cell of 1920 twips, 128 pixels.
TEST(ThumbnailLayout, GapGeometryAndCorners) {
  Thumbnail_Layout layout = Four_By_Two();
  EXPECT_EQ(layout.Thumbnail_Cell_Gap, 150);
  EXPECT_EQ(layout.Thumbnails_Per_Row, 4);
  EXPECT_EQ(layout.Thumbnail_Rows_Visible, 2);
  EXPECT_EQ(layout.Return_Thumbnail_Left(1, 9, false), 90) << "half gap plus one pixel";
  EXPECT_EQ(layout.Return_Thumbnail_Top(1, 9, false), 75) << "half gap, no pixel";
  // Position 6 is the second cell of the second row: (6 - 1) % 4 = 1 and (6 - 1) / 4 = 1, so one
  // pitch is added to both coordinates.
  EXPECT_EQ(layout.Return_Thumbnail_Left(6, 9, false), 2070 + 90);
  EXPECT_EQ(layout.Return_Thumbnail_Top(6, 9, false), 2070 + 75);
  // With 9 pictures position 10 does not exist and gives -1. The last argument admits one position
  // past the end, here in column (10 - 1) % 4 = 1. Position 0 stays invalid even then.
  EXPECT_EQ(layout.Return_Thumbnail_Left(10, 9, false), -1);
  EXPECT_EQ(layout.Return_Thumbnail_Left(10, 9, true), 2070 + 90) << "the extra position";
  EXPECT_EQ(layout.Return_Thumbnail_Top(0, 9, true), -1);

  // The top row counts the rows scrolled off. Two rows of 4 put pictures 1 to 8 above the view and
  // leave 9 to 16 on screen, so both ends are checked from either side. Position_Of counts from
  // the first visible cell: 9 - 8 = 1.
  layout.Thumbnail_Top_Row = 2;
  EXPECT_TRUE(layout.On_Screen(9)) << "picture 9 is the first cell on screen";
  EXPECT_EQ(layout.Position_Of(9), 1);
  EXPECT_FALSE(layout.On_Screen(8));
  EXPECT_TRUE(layout.On_Screen(16));
  EXPECT_FALSE(layout.On_Screen(17));
}

// The expected hits follow from whole pitches. At x = 2075 the column is 2075 / 2070 = 1 counted
// from 0, hence cell 2, although that cell is drawn from 2070 + 90 = 2160. At x = 8290 the column
// is 4, one past the last, so the position runs on to 1 + 4 = 5. The result is a picture index, so
// a scrolled row adds 4 to it.
TEST(ThumbnailLayout, HitTest) {
  Thumbnail_Layout layout = Four_By_Two();
  const struct {
    const char* where;
    std::int32_t x, y, top_row;
    bool extra;
    std::int32_t hit;
    std::int32_t count = 8;
  } rows[] = {
      {"first cell", 100, 100, 0, false, 1},
      {"left half gap", 75, 500, 0, false, -1},
      {"top half gap", 500, 75, 0, false, -1},
      {"gap between columns counts to the right cell", 2075, 500, 0, false, 2},
      {"second row", 100, 75 + 2070, 0, false, 5},
      {"strip right of the last column: next row's first", 4 * 2070 + 10, 100, 0, false, 5},
      {"below the visible rows", 100, 75 + 2 * 2070, 0, false, -1},
      {"scrolled by one row", 100, 100, 1, false, 5},
      {"past the last picture", 2 * 2070 + 100, 2070 + 100, 0, false, -1, 6},
      {"the extra position", 2 * 2070 + 100, 2070 + 100, 0, true, 7, 6},
      {"the extra position after the last picture", 100, 75 + 2070 + 10, 1, true, 9},
      {"strip after the last row's end, with the extra", 4 * 2070 + 10, 2070 + 100, 0, true, 9},
      {"strip after the last row's end, without", 4 * 2070 + 10, 2070 + 100, 0, false, -1},
  };
  // One layout serves the whole table, so the top row is set afresh for each case. Cases that
  // leave out the count use 8 pictures, two full rows, which makes 9 the extra position.
  for (const auto& r : rows) {
    layout.Thumbnail_Top_Row = r.top_row;
    EXPECT_EQ(layout.Return_Thumbnail_Hit(r.x, r.y, r.count, r.extra), r.hit) << r.where;
  }
}

TEST(ThumbnailLayout, ScrollingAndShowingAnIndex) {
  Thumbnail_Layout layout = Four_By_Two();
  // Max is the last top row that still fills the view: 9 pictures need 3 rows, and 3 - 2 = 1. A
  // page is one row less than the view, which keeps a row in common between two pages.
  Scroll_Bar_Setting bar = layout.Fit_Scroll_Bar(9);
  EXPECT_EQ(bar.Max, 1) << "3 rows, 2 visible";
  EXPECT_EQ(bar.Large_Change, 1) << "rows - 1 is below 2";

  // A top row outside the range is clamped, not refused: 5 becomes 1, the Max found above for 9
  // pictures, and -3 becomes 0.
  layout.Set_Thumbnail_Top_Row(5, 9);
  EXPECT_EQ(layout.Thumbnail_Top_Row, 1) << "clamped to the last full screen";
  layout.Set_Thumbnail_Top_Row(-3, 9);
  EXPECT_EQ(layout.Thumbnail_Top_Row, 0);

  // Five rows are visible now, and 40 pictures fill 10 rows, so Max is 10 - 5 = 5 and a page is 5
  // - 1 = 4. The top row of 3 is within range and comes back as the bar's value.
  layout.Set_Thumbnail_Geometry(4 * 2070 + 100, 5 * 2070 + 100);
  layout.Thumbnail_Top_Row = 3;
  bar = layout.Fit_Scroll_Bar(40);
  EXPECT_EQ(bar.Max, 5);
  EXPECT_EQ(bar.Large_Change, 4);
  EXPECT_EQ(bar.Value, 3);

  const struct {
    std::int32_t top_row, index, expected_top;
  } rows[] = {
      {3, 8, 1},    // above the view: its row on top
      {3, 13, 3},   // on screen: no change
      {0, 25, 2},   // below: its row last
      {3, 0, 3},    // outside the list: no change
  };
  // Showing an index scrolls no further than needed. Picture 8 is in row (8 - 1) / 4 = 1, above
  // top row 3, so row 1 becomes the top. Picture 25 is in row 6, below rows 0 to 4, so the top
  // becomes 6 - 5 + 1 = 2. Index 0 is no picture and leaves the view where it was.
  for (const auto& r : rows) {
    layout.Thumbnail_Top_Row = r.top_row;
    layout.Show_Thumbnail_Index(r.index, 40);
    EXPECT_EQ(layout.Thumbnail_Top_Row, r.expected_top) << r.index;
  }

  // A view that was scrolled must come back to the top once it is tall enough. Ten rows are
  // visible and 9 pictures need 3, so a top row of 1 would hide the first row for no reason.
  layout.Thumbnail_Top_Row = 1;
  layout.Set_Thumbnail_Geometry(4 * 2070 + 100, 10 * 2070);
  bar = layout.Fit_Scroll_Bar(9);
  EXPECT_EQ(layout.Thumbnail_Top_Row, 0) << "all rows fit again";
  EXPECT_EQ(bar.Max, 0);
}

// Both counts have a floor of 1, since 600 / 2070 and 0 / 2070 would give 0 columns and 0 rows.
// With one cell per row, 3 pictures make 3 rows and the bar's Max is 3 - 1 = 2.
TEST(ThumbnailLayout, ABoxSmallerThanACellHasOneCellAndOneRow) {
  Thumbnail_Layout layout(15, 15);
  layout.Set_Thumbnail_Geometry(600, 0);
  EXPECT_EQ(layout.Thumbnails_Per_Row, 1);
  EXPECT_EQ(layout.Thumbnail_Rows_Visible, 1);
  EXPECT_EQ(layout.Return_Thumbnail_Hit(100, 100, 3, false), 1);
  EXPECT_EQ(layout.Fit_Scroll_Bar(3).Max, 2);
}

// Joins a folder of test pictures to a form holding the view. The folder is declared before the
// form, so it is built first and destroyed last, and the files' paths outlive the form that reads
// them.
class ThumbnailView : public platform::test::FormsTest {
 protected:
  ThumbnailView() : folder(testing::Make_Picture_Folder(env().temp_dir())) {}

  // The sizes are in pixels. At a pitch of 138 pixels the default box holds 560 / 138 = 4 columns
  // and 290 / 138 = 2 rows, the layout most tests here count on. The size is set before Show, and
  // the events are processed so that a test starts from a settled window.
  void Open(int width = 560, int height = 290) {
    form.box_width = width;
    form.box_height = height;
    form.Show();
    form.view->Set_Form_Displayed(true);
    platform::test::process_events();
  }
  // ASSERT_TRUE leaves this helper on failure but not the test that called it, so the test's own
  // checks still run after a failed pick.
  void Pick(const std::vector<std::string>& paths) {
    std::vector<Pick_Entry> entries;
    for (const auto& p : paths) entries.push_back(Pick_Entry{p, 0, 0, 0, 0});
    ASSERT_TRUE(form.list.Pick_Pictures(entries, false, false));
  }
  // Reads the box's backing image, not the screen, in pixels. What reaches the screen is observed
  // through Shown_Repaints or grab.
  platform::COLORREF At(int x, int y) {
    return platform::test::backing_pixel(*form.Thumbnail_Picture, x, y);
  }

  testing::Picture_Folder folder;
  testing::Thumbnail_Test_Form form;
};

// The three greys tell the parts of the view apart: 179 fills a cell around its picture, 64 is the
// selection frame and 192 is the empty box.
constexpr platform::COLORREF Grey_179 = platform::RGB(179, 179, 179);
constexpr platform::COLORREF Grey_64 = platform::RGB(64, 64, 64);
constexpr platform::COLORREF Back = platform::RGB(192, 192, 192);

// The 6 and 5 are the layout's 90 and 75 twips at 15 per pixel, and cell 2 starts one pitch on, at
// 6 + 138 = 144. The landscape picture is 128 * 120 / 160 = 96 high and leaves (128 - 96) / 2 = 16
// rows of grey above and below, so offsets 8 and 120 are grey and 16 is its first row.
TEST_F(ThumbnailView, LandscapeAndPortraitCellsAreCentredOnGrey) {
  Open();
  EXPECT_EQ(form.view->Layout().Thumbnails_Per_Row, 4);
  EXPECT_EQ(form.view->Layout().Thumbnail_Rows_Visible, 2);
  Pick({folder.camera_jpeg, folder.portrait_tiff});
  // Cell 1 at (6, 5) pixels, 128 square; the 160 x 120 picture is 96 high, 16 from the top.
  const struct {
    const char* where;
    int x, y;
    bool grey;
  } rows[] = {
      {"landscape: above the picture", 6 + 64, 5 + 8, true},
      {"landscape: below the picture", 6 + 64, 5 + 120, true},
      {"landscape: its middle", 6 + 64, 5 + 64, false},
      {"landscape: first picture row", 6 + 64, 5 + 16, false},
      {"portrait: left of the picture", 144 + 10, 5 + 64, true},
      {"portrait: right of the picture", 144 + 120, 5 + 64, true},
      {"portrait: its middle", 144 + 64, 5 + 64, false},
  };
  for (const auto& r : rows) {
    const platform::COLORREF c = At(r.x, r.y);
    if (r.grey) {
      EXPECT_EQ(c, Grey_179) << r.where;
    } else {
      EXPECT_NE(c, Grey_179) << r.where;
      // A cell that was not drawn would also differ from the cell's grey, so a picture point must
      // differ from the box's background too.
      EXPECT_NE(c, Back) << r.where;
    }
  }
  // The square covers x = 6 to 133, so 5 and 134 are the nearest pixels outside it.
  EXPECT_EQ(At(5, 64), Back) << "left of the square";
  EXPECT_EQ(At(6 + 128, 64), Back) << "right of the square";
  EXPECT_TRUE(form.Thumbnail_Picture->Visible());
}

// Cell 2 covers x = 144 to 271. The frame's left line is at 141 and its right one at 274, each
// with two blank pixels between it and the square. The points lie on the four sides and one
// corner.
TEST_F(ThumbnailView, ASelectionFrameIsDrawnTwoPixelsOutAndErased) {
  Open();
  Pick({folder.camera_jpeg, folder.grey_jpeg});
  form.list.Set_Index_Selected(2, true);
  form.view->Draw_Thumbnail_Frame(2, true);
  // Cell 2 at (144, 5): the frame runs from (141, 2) to (144 + 130, 5 + 130).
  const struct {
    int x, y;
  } frame[] = {{141, 60}, {144 + 130, 60}, {200, 2}, {200, 5 + 130}, {141, 2}};
  for (const auto& p : frame) EXPECT_EQ(At(p.x, p.y), Grey_64) << p.x << "," << p.y;
  EXPECT_EQ(At(142, 60), Back) << "one pixel wide";
  EXPECT_EQ(At(140, 60), Back);

  // Nothing is drawn by the test after this call: clearing the selection must itself take the
  // frame off the box, back to the background colour.
  form.list.Clear_Selection();
  for (const auto& p : frame) EXPECT_EQ(At(p.x, p.y), Back) << "erased " << p.x << "," << p.y;

  form.list.Set_Index_Selected(2, true);
  form.view->Refresh_Thumbnails();
  EXPECT_EQ(At(141, 60), Grey_64) << "a redraw draws the frame of a selected picture";
}

// Each repaint of the picture box that reaches the screen, with the backing image's pixels
// at the given points at that moment.
class Shown_Repaints : public QObject {
 public:
  Shown_Repaints(platform::PictureBox& box, std::vector<QPoint> points)
      : box_(box), points_(std::move(points)) {
    // An event filter sees the paint event before the surface handles it, so the backing pixels
    // read there are those the surface is about to show.
    box_.surface()->installEventFilter(this);
  }
  ~Shown_Repaints() override { box_.surface()->removeEventFilter(this); }
  struct Repaint {
    QRect rect;
    std::vector<platform::COLORREF> pixels;
  };
  // In order of arrival. The pixels of each entry are in the order of the points given to the
  // constructor, so a test can use one index for both.
  std::vector<Repaint> repaints;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    Repaint r{static_cast<QPaintEvent*>(event)->rect(), {}};
    for (const QPoint& p : points_) {
      r.pixels.push_back(platform::test::backing_pixel(box_, p.x(), p.y()));
    }
    repaints.push_back(std::move(r));
    // Returning false lets the surface go on to paint; true would swallow the event and change
    // what is being watched.
    return false;
  }

 private:
  platform::PictureBox& box_;
  std::vector<QPoint> points_;
};

TEST_F(ThumbnailView, AThumbnailReachesTheScreenWithItsFrameInOneRepaint) {
  Open();
  Pick({folder.camera_jpeg, folder.grey_jpeg});
  form.list.Set_Index_Selected(2, true);
  // Cell 2 at (144, 5): its frame's corner, a grey border pixel and the picture's middle.
  const std::vector<QPoint> points{{141, 2}, {144 + 64, 5 + 2}, {144 + 64, 5 + 64}};
  // Watching starts after the pick, so its drawing is not counted. The test processes no events
  // between the draw and the count, so the repaint must have happened by the time Draw_Thumbnail
  // returns.
  Shown_Repaints shown(*form.Thumbnail_Picture, points);
  form.view->Draw_Thumbnail(2);
  ASSERT_EQ(shown.repaints.size(), 1u);
  for (const QPoint& p : points) EXPECT_TRUE(shown.repaints[0].rect.contains(p)) << p.x();
  EXPECT_EQ(shown.repaints[0].pixels[0], Grey_64) << "the frame was drawn before the repaint";
  EXPECT_EQ(shown.repaints[0].pixels[1], Grey_179);
  EXPECT_NE(shown.repaints[0].pixels[2], Grey_179) << "the picture was drawn before the repaint";
}

// A pick shows the thumbnails read within a frame together: cells in two rows, on the screen
// in one repaint, each drawn before it.
TEST_F(ThumbnailView, ThumbnailsDrawnTogetherReachTheScreenInOneRepaint) {
  Open();
  Pick({folder.camera_jpeg, folder.grey_jpeg, folder.camera_jpeg, folder.grey_jpeg,
        folder.camera_jpeg, folder.grey_jpeg});
  // This is the colour of Back, 0xC0 being 192. It wipes what the pick drew, so a point that
  // differs from Back later can come only from Draw_Thumbnails.
  form.view->Clear_Box(0xC0C0C0);
  // The middles of cells 3 (first row) and 5 (second row), both of the coloured picture.
  const std::vector<QPoint> points{{6 + 2 * 138 + 64, 5 + 64}, {6 + 64, 5 + 138 + 64}};
  Shown_Repaints shown(*form.Thumbnail_Picture, points);
  form.view->Draw_Thumbnails(3, 5);
  ASSERT_EQ(shown.repaints.size(), 1u);
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_TRUE(shown.repaints[0].rect.contains(points[i])) << i;
    EXPECT_NE(shown.repaints[0].pixels[i], Back) << "drawn before the repaint " << i;
  }
  EXPECT_EQ(At(6 + 64, 5 + 64), Back) << "cell 1 was not asked for";
}

// Equal red, green and blue. The box's background and the cell's grey pass as well, so the tests
// use the coloured picture as the marker: a point that stops being grey shows that this picture
// has moved there.
bool Is_Grey(platform::COLORREF c) {
  return (c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == ((c >> 16) & 0xFF);
}

TEST_F(ThumbnailView, TheScrollBarFollowsTheListAndMovesTheRows) {
  Open();
  std::vector<std::string> paths(9, folder.grey_jpeg);
  // Picture 9 is the one coloured picture and the only one in the third row. Scrolling by one row
  // puts it where picture 5 was.
  paths[8] = folder.camera_jpeg;
  Pick(paths);
  EXPECT_EQ(form.Thumbnail_VScroll->Max(), 1);
  EXPECT_EQ(form.Thumbnail_VScroll->LargeChange(), 1);
  const int second_row = 5 + 138 + 64;
  EXPECT_TRUE(Is_Grey(At(70, second_row))) << "picture 5 in the second row";

  form.Thumbnail_VScroll->set_Value(1);
  EXPECT_EQ(form.view->Layout().Thumbnail_Top_Row, 1);
  EXPECT_FALSE(Is_Grey(At(70, second_row))) << "picture 9 moved up into the second row";

  // 500 / 138 gives 3 rows, enough for 9 pictures, so the layout's top row and the bar's value
  // must both return to 0.
  form.Resize_Box(560, 500);
  EXPECT_EQ(form.view->Layout().Thumbnail_Rows_Visible, 3);
  EXPECT_EQ(form.view->Layout().Thumbnail_Top_Row, 0) << "all rows fit";
  EXPECT_EQ(form.Thumbnail_VScroll->Max(), 0);
  EXPECT_EQ(form.Thumbnail_VScroll->Value(), 0);

  form.Resize_Box(560, 290);
  // Picture 9 is in row 2 counted from 0, and with 2 rows visible the top becomes 2 - 2 + 1 = 1.
  // The bar has to follow although it was not the bar that moved the view.
  form.view->Show_Thumbnail_Index(9);
  EXPECT_EQ(form.view->Layout().Thumbnail_Top_Row, 1);
  EXPECT_EQ(form.Thumbnail_VScroll->Value(), 1);
}

// Within a budget of two bitmaps the cells of a screen are read again when shown: each arrives
// on its own and the screen ends as it looked with every bitmap held, also after scrolling.
TEST_F(ThumbnailView, CellsReadAgainWithinAFewBitmapsShowWhatTheyShowedWithAllHeld) {
  Open();
  form.list.Pick_Threads = 0;
  Pick({folder.camera_jpeg, folder.apostrophe_jpeg, folder.portrait_tiff, folder.grey_jpeg,
        folder.portrait_tiff, folder.camera_jpeg, folder.grey_jpeg, folder.apostrophe_jpeg,
        folder.camera_jpeg, folder.portrait_tiff});
  // Processes events until no read is outstanding, and once more for whatever the last read left
  // in the queue. Grabbing earlier could catch a half-filled screen.
  const auto settle = [&] {
    while (form.list.Reads_Outstanding() > 0) platform::test::process_events();
    platform::test::process_events();
  };
  form.view->Refresh_Thumbnails();
  settle();
  // The two reference images, at the top and scrolled by one row, must be taken before the budget
  // is cut, since the later screens are compared with them.
  const QImage top = platform::test::grab(*form.Thumbnail_Picture);
  form.Thumbnail_VScroll->set_Value(1);
  settle();
  const QImage scrolled = platform::test::grab(*form.Thumbnail_Picture);

  Working_Bitmap_Cache& cache = form.list.Working_Bitmaps;
  // The budget is measured on picture 1's bitmap. The pin is a temporary that ends with this
  // statement, so the test holds no bitmap when the budget drops to 0.
  const std::int64_t two = 2 * Working_Bitmap_Bytes(form.list.Pin_Working_Bitmap(1).get());
  // Going through 0 empties the cache first. Set straight to two bitmaps it could keep some, and a
  // cell might be drawn at once where the test expects it to wait.
  cache.Set_Budget(0);
  cache.Set_Budget(two);
  form.Thumbnail_VScroll->set_Value(0);
  // No events may be processed between the scroll and these two checks, or reads could finish and
  // fill the cells.
  EXPECT_GT(form.list.Reads_Outstanding(), 0u) << "the screen asked for its bitmaps";
  EXPECT_EQ(At(6 + 64, 5 + 64), Back) << "a cell waiting for its bitmap shows nothing yet";
  settle();
  EXPECT_EQ(platform::test::grab(*form.Thumbnail_Picture), top);
  form.Thumbnail_VScroll->set_Value(1);
  settle();
  EXPECT_EQ(platform::test::grab(*form.Thumbnail_Picture), scrolled);
  EXPECT_LE(cache.Bytes(), cache.Budget());
}

// A notch of the wheel over the thumbnails presses the bar's down arrow three times: three
// rows scroll, and the view shows them.
TEST_F(ThumbnailView, TheWheelScrollsThreeRowsANotch) {
  Open();
  std::vector<std::string> paths(40, folder.grey_jpeg);
  paths[12] = folder.camera_jpeg;  // the first picture of the fourth row
  Pick(paths);
  ASSERT_EQ(form.Thumbnail_VScroll->Max(), 8) << "10 rows, 2 visible";
  int changes = 0;
  // Counting the changes separates three single steps from one jump of three rows, which would end
  // at the same value.
  form.Thumbnail_VScroll->Change.connect([&] { ++changes; });
  const int first_row = 5 + 64;
  EXPECT_TRUE(Is_Grey(At(70, first_row)));
  platform::test::wheel(*form.Thumbnail_Picture, -1);
  EXPECT_EQ(form.view->Layout().Thumbnail_Top_Row, 3);
  EXPECT_EQ(form.Thumbnail_VScroll->Value(), 3);
  EXPECT_EQ(changes, 3);
  EXPECT_FALSE(Is_Grey(At(70, first_row))) << "picture 13 now in the first row";
  // Four notches down ask for 12 rows, from 3 to 15, and stop at the Max of 8. One notch up then
  // gives 8 - 3 = 5.
  platform::test::wheel(*form.Thumbnail_Picture, -4);
  EXPECT_EQ(form.view->Layout().Thumbnail_Top_Row, 8) << "stops at the last rows";
  platform::test::wheel(*form.Thumbnail_Picture, 1);
  EXPECT_EQ(form.view->Layout().Thumbnail_Top_Row, 5);
}

TEST_F(ThumbnailView, AnEmptyListHidesTheViewAndShowsTheSplash) {
  Open();
  int splashes = 0;
  form.view->Show_Splash = [&] { ++splashes; };
  Pick({folder.camera_jpeg});
  EXPECT_TRUE(form.Thumbnail_VScroll->Visible());
  form.list.Discard_All_Pictures();
  EXPECT_EQ(splashes, 1);
  EXPECT_FALSE(form.Thumbnail_Picture->Visible());
  EXPECT_FALSE(form.Thumbnail_VScroll->Visible());
  Pick({folder.camera_jpeg});
  EXPECT_TRUE(form.Thumbnail_Picture->Visible()) << "picking the first picture shows it again";
}

TEST_F(ThumbnailView, ABoxNarrowerThanOneCellDrawsOneCell) {
  Open(60, 40);
  Pick({folder.camera_jpeg, folder.portrait_tiff});
  EXPECT_EQ(form.view->Layout().Thumbnails_Per_Row, 1);
  EXPECT_EQ(form.view->Layout().Thumbnail_Rows_Visible, 1);
  // The point is 2 rows into the cell, within the 16 rows of grey above a landscape picture, and
  // it lies inside the 60 x 40 box.
  EXPECT_EQ(At(6 + 10, 5 + 2), Grey_179) << "the first cell, cut by the box";
  EXPECT_EQ(form.Thumbnail_VScroll->Max(), 1);
}

}  // namespace
}  // namespace korvo
