// Brush strokes painted by the view through its mouse: where the dabs land, what each stroke
// reports with ImagePainted, restoring strokes, cloning, strokes that paint nothing, shape
// strokes and a double click. The picture is 40 x 30, fitted into the 200 x 150 view; the
// paint action paints a colour at full weight, so with a single-pixel brush the pixels that
// change are exactly the dabs.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/tests/stroke_host.h"

namespace korvo::test::zan_zoom_strokes_test {
namespace {

// The view's paint action and the expected image both take these values, which is what lets the
// two be compared byte for byte.
constexpr int Paint_R = 250, Paint_G = 10, Paint_B = 120;

using Points = std::vector<std::pair<int, int>>;
using Rect = std::array<std::int32_t, 4>;  // left, top, width, height

// Drives strokes through the view's mouse and judges each one by two results: the bytes of the
// image layer and the rectangles collected in reports. The constructor selects the paint action
// with the freehand tool and a single-pixel brush. A test that needs another action, tool or brush
// sets it on the view itself, and the expected image follows whatever brush is current when it is
// computed.
class ZanZoomStrokes : public Stroke_Test {
 protected:
  ZanZoomStrokes() {
    view->set_ZoomViewAction(6);
    view->set_ZoomViewTool(0);
    view->SetPaintColor(0, 255, Paint_R, 255, Paint_G, 255, Paint_B, 0, 0, 0, 0, 0, 0);
    view->SetPixelBrush(255);
  }

  // The original picture with the paint applied through the current brush at the dabs.
  std::vector<std::uint8_t> Painted_At(const Points& dabs) {
    Reference ref;
    Make_Reference(ref, dabs);
    // One call paints the whole mask, instead of one call for each dab. For the 40 x 30 picture
    // the position and size arguments come to 20, 15, 42 and 32: the picture's middle and its size
    // plus two.
    Paint_Into_Bitmap_CPP(ref.Source, ref.Target, ref.Mask.data(), Stroke_Picture_Width / 2,
                          Stroke_Picture_Height / 2, Stroke_Picture_Width + 2,
                          Stroke_Picture_Height + 2, Paint_R, 255, Paint_G, 255, Paint_B, 255, -1);
    return Bitmap_Bytes(ref.Target);
  }

  // Keeps the order of the reports and drops their bitmaps, so comparing the result with a list
  // also checks how many strokes reported.
  std::vector<Rect> Report_Rects() const {
    std::vector<Rect> out;
    for (const Painted_Report& r : reports) out.push_back({r.Left, r.Top, r.Width, r.Height});
    return out;
  }
};

// One mouse event of a stroke, at a point in picture pixels.
struct Step {
  enum Kind { Press, Drag, Release } kind;
  int x, y;
};

// A stroke with what it must leave behind: dabs lists the distinct pixels the brush is centred on,
// and painted holds the reported rectangles.
struct Stroke_Case {
  std::string name;
  int radius;  // -1 a single-pixel brush
  int hardness;
  bool skip;
  bool build_up;
  std::vector<Step> steps;
  Points dabs;
  std::vector<Rect> painted;
};

TEST_F(ZanZoomStrokes, DabsFillTheGapsAlongTheLeadingAxisAndEachStrokeReportsItsRectangle) {
  using S = Step;
  // The axis with the longer move advances one pixel a dab and the other is floored: from (10, 10)
  // to (14, 11), y runs 10.25, 10.5, 10.75, 11 and gives rows 10, 10, 10, 11. Going back by (-4,
  // -1) from (20, 20), 19.75 already floors to 19. The rectangle is the box of all dabs with one
  // pixel more left and above and two right and below, cut to the picture: radius 3 over x 10 to
  // 13 covers 6 to 18, a width of 13.
  const std::vector<Stroke_Case> cases = {
      {"click paints one dab", -1, 255, false, false,
       {{S::Press, 10, 10}, {S::Release, 10, 10}}, {{10, 10}}, {{9, 9, 4, 4}}},
      {"click with a round brush reports its box and one pixel more, two right and below", 2,
       255, false, false, {{S::Press, 10, 10}, {S::Release, 10, 10}}, {{10, 10}},
       {{7, 7, 8, 8}}},
      {"a dab at the top-left corner reports nothing outside the picture", 2, 255, false, false,
       {{S::Press, 0, 0}, {S::Release, 0, 0}}, {{0, 0}}, {{0, 0, 5, 5}}},
      {"a dab at the bottom-right corner reports nothing outside the picture", 2, 255, false,
       false, {{S::Press, 39, 29}, {S::Release, 39, 29}}, {{39, 29}}, {{36, 26, 4, 4}}},
      {"a move of (3, 3) is led by y", -1, 255, false, false,
       {{S::Press, 10, 10}, {S::Drag, 13, 13}, {S::Release, 13, 13}},
       {{10, 10}, {11, 11}, {12, 12}, {13, 13}}, {{9, 9, 7, 7}}},
      {"a move of (4, 1) floors y stepping by a quarter", -1, 255, false, false,
       {{S::Press, 10, 10}, {S::Drag, 14, 11}, {S::Release, 14, 11}},
       {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 11}}, {{9, 9, 8, 5}}},
      {"a move of (1, 4) floors x stepping by a quarter", -1, 255, false, false,
       {{S::Press, 10, 10}, {S::Drag, 11, 14}, {S::Release, 11, 14}},
       {{10, 10}, {10, 11}, {10, 12}, {10, 13}, {11, 14}}, {{9, 9, 5, 8}}},
      {"a move of (-4, -1) steps back along x", -1, 255, false, false,
       {{S::Press, 20, 20}, {S::Drag, 16, 19}, {S::Release, 16, 19}},
       {{20, 20}, {19, 19}, {18, 19}, {17, 19}, {16, 19}}, {{15, 18, 8, 5}}},
      {"with Skip only the reported points get dabs", -1, 255, true, false,
       {{S::Press, 10, 10}, {S::Drag, 15, 12}, {S::Drag, 20, 14}, {S::Release, 20, 14}},
       {{10, 10}, {15, 12}, {20, 14}}, {{9, 9, 14, 8}}},
      {"painting twice over the same pixels equals once at the higher weight", 3, 0, false,
       false,
       {{S::Press, 10, 10}, {S::Drag, 13, 10}, {S::Drag, 10, 10}, {S::Drag, 12, 11},
        {S::Release, 12, 11}},
       {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {12, 11}}, {{6, 6, 13, 11}}},
      {"BuildUpPaint changes nothing", 3, 0, false, true,
       {{S::Press, 10, 10}, {S::Drag, 13, 10}, {S::Drag, 10, 10}, {S::Drag, 12, 11},
        {S::Release, 12, 11}},
       {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {12, 11}}, {{6, 6, 13, 11}}},
  };
  for (const Stroke_Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the unpainted picture; otherwise the dabs of the case before would
    // remain in the comparison.
    Picture().Copy_Layer(Original_Layer_ID, Image_Layer_ID);
    if (c.radius < 0) {
      view->SetPixelBrush(255);
    } else {
      view->SetRoundBrush(c.radius, 255, 2, static_cast<std::uint8_t>(c.hardness));
    }
    // Both settings stay on the view from case to case, so they are set each time, also when
    // false.
    view->set_Skip(c.skip);
    view->set_BuildUpPaint(c.build_up);
    reports.clear();
    for (const Step& s : c.steps) {
      if (s.kind == Step::Press) Press(s.x, s.y);
      if (s.kind == Step::Drag) Drag_To(s.x, s.y);
      if (s.kind == Step::Release) Release(s.x, s.y);
    }
    // Painted_At reads the view's current brush, so this comparison has to come before the next
    // case changes it.
    EXPECT_EQ(Layer_Bytes(Image_Layer_ID), Painted_At(c.dabs));
    EXPECT_EQ(Report_Rects(), c.painted);
    // Fatal, because the next check indexes the first report.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Before, original) << "the report carries the picture before the stroke";
    EXPECT_FALSE(Picture().Layer_Exists(Action_Start_Layer_ID)) << "the stroke's copy is gone";
  }
}

TEST_F(ZanZoomStrokes, AMoveBackOntoThePaintedPointRepaintsNothing) {
  int repaints = 0;
  view->RefreshCallback.connect([&](platform::HDC) { ++repaints; });
  Press(10, 10);
  Drag_To(12, 10);
  EXPECT_GT(repaints, 0) << "a move to a new point repaints its patch";
  // Starting again from zero leaves only the repeated move to (12, 10) in the count; the check
  // before it proves that the counter works at all.
  repaints = 0;
  Drag_To(12, 10);
  EXPECT_EQ(repaints, 0);
  Release(12, 10);
}

TEST_F(ZanZoomStrokes, ARightButtonStrokeRestoresTheUndoCopyAndWithoutOneOnlyReports) {
  // The picture's own undo copy is dropped: a restoring stroke then has nothing to read.
  Picture().Delete_Layer(Undo_Layer_ID);
  Click(10, 10, 2);
  EXPECT_EQ(Layer_Bytes(Image_Layer_ID), original);
  // A click that paints gets a margin and would report {9, 9, 4, 4} here.
  EXPECT_EQ(Report_Rects(), (std::vector<Rect>{{10, 10, 1, 1}})) << "the brush box alone";

  // The image still equals the original at this point, so the undo copy holds the original too,
  // and a full restore can be checked against it.
  view->Copy_Image_To_Undo_Layer();
  view->SetRoundBrush(2, 255, 2, 255);
  Press(10, 10);
  Drag_To(14, 10);
  Release(14, 10);
  // Without visible paint the restoring stroke below would pass by doing nothing.
  ASSERT_NE(Layer_Bytes(Image_Layer_ID), original);
  reports.clear();
  Press(10, 10, 2);
  Drag_To(14, 10, 2);
  Release(14, 10, 2);
  EXPECT_EQ(Layer_Bytes(Image_Layer_ID), original);
  // Radius 2 around x 10 to 14 spans 8 to 16; with the margin that is 7 to 18, so 12 wide. The
  // single row 10 gives 7 to 14, so 8 high.
  EXPECT_EQ(Report_Rects(), (std::vector<Rect>{{7, 7, 12, 8}}));
  EXPECT_FALSE(view->Right_Button_Stroke) << "the next stroke applies the action again";
}

TEST_F(ZanZoomStrokes, CloningCopiesFromTheSourcePointCutWhereTheSourceLeavesThePicture) {
  view->set_ZoomViewAction(5);
  Click(10, 10);
  EXPECT_EQ(Layer_Bytes(Image_Layer_ID), original) << "no source, nothing painted";

  view->SetRoundBrush(2, 255, 2, 255);
  struct Clone_Case {
    const char* name;
    int source_x, source_y, x, y;
  };
  for (const Clone_Case& c : {Clone_Case{"inside", 30, 20, 10, 10},
                              Clone_Case{"source at the corner", 1, 0, 20, 15},
                              Clone_Case{"target at the corner", 25, 15, 0, 29}}) {
    SCOPED_TRACE(c.name);
    Picture().Copy_Layer(Original_Layer_ID, Image_Layer_ID);
    // An Alt click picks the source; the next stroke fixes the offset at its press.
    Hover(c.source_x, c.source_y);
    // The last two arguments are the button, 1 for left, and the modifier, 4 for Alt.
    platform::test::mouse(*view, QEvent::MouseButtonPress, At(c.source_x, c.source_y), 1, 4);
    platform::test::mouse(*view, QEvent::MouseButtonRelease, At(c.source_x, c.source_y), 1, 4);
    ASSERT_TRUE(view->Clone_Source_Set);
    Click(c.x, c.y);
    // The brush's full weights copy the source pixel; a pixel whose source lies outside the
    // picture keeps its own.
    const std::vector<std::uint8_t> painted = Layer_Bytes(Image_Layer_ID);
    const Brush_Record& brush = view->Current_Brush;
    for (int y = 0; y < Stroke_Picture_Height; ++y) {
      for (int x = 0; x < Stroke_Picture_Width; ++x) {
        // The pixel's place in the brush mask: the clicked pixel itself falls on (Left_Extent,
        // Top_Extent), and values outside the mask's width or height mean the brush does not reach
        // it.
        const int bx = x - c.x + brush.Left_Extent, by = y - c.y + brush.Top_Extent;
        // The pixel it copies from, at the same distance from the source point as this one is from
        // the click. With the source at (1, 0) and a click at (20, 15), pixel (18, 15) would read
        // x = -1, so it keeps its own colour.
        const int sx = x - c.x + c.source_x, sy = y - c.y + c.source_y;
        const bool in_brush = bx >= 0 && by >= 0 && bx < brush.Brush_Width() &&
                              by < brush.Brush_Height() &&
                              brush.Brush_Mask[static_cast<std::size_t>(by * brush.Brush_Width() + bx)] != 0;
        const bool source_inside =
            sx >= 0 && sy >= 0 && sx < Stroke_Picture_Width && sy < Stroke_Picture_Height;
        // Expected colours come from the original layer, so pixels already painted by the clone
        // cannot slip into them.
        const platform::COLORREF expected = Bitmap_Pixel(
            Layer(Original_Layer_ID), in_brush && source_inside ? sx : x,
            in_brush && source_inside ? sy : y);
        ASSERT_EQ(Bitmap_Pixel(Layer(Image_Layer_ID), x, y), expected) << x << "," << y;
      }
    }
    // Guards the loop above, which would also accept an unchanged picture if the brush mask were
    // empty.
    EXPECT_NE(painted, original);
  }
}

TEST_F(ZanZoomStrokes, StrokesWhoseEffectCannotPaintChangeNothingButStillReport) {
  // The short table misses one entry of the 256; one such table out of the two is enough to stop
  // the effect.
  std::vector<std::int32_t> short_table(255, 128), full_table(256, 128);
  struct Case {
    const char* name;
    std::function<void()> set_up;
  };
  const std::vector<Case> cases = {
      {"paint channels 2",
       [&] { view->SetPaintColor(2, 255, Paint_R, 255, Paint_G, 255, Paint_B, 255, 10, 255, 10, 255, 10); }},
      {"tone tables of 255 entries",
       [&] {
         view->set_ZoomViewAction(12);
         view->SetMappingTables(short_table, full_table);
       }},
  };
  // The image layer is not reset between the cases, since each has to leave it equal to the
  // original.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set_up();
    reports.clear();
    Press(10, 10);
    Drag_To(14, 12);
    Release(14, 12);
    EXPECT_EQ(Layer_Bytes(Image_Layer_ID), original);
    // The drag goes on to (14, 12), yet the rectangle stays at the press point, because no dab
    // widened it.
    EXPECT_EQ(Report_Rects(), (std::vector<Rect>{{10, 10, 1, 1}}))
        << "the brush box around the press point, no margin";
  }
  // The full tables do paint.
  view->set_ZoomViewAction(12);
  // The counterpart of the second case: the same action with two complete tables must paint, so
  // the short table is what stopped it.
  view->SetMappingTables(full_table, full_table);
  Click(10, 10);
  EXPECT_NE(Layer_Bytes(Image_Layer_ID), original);
}

TEST_F(ZanZoomStrokes, AShapeUnderABrushActionPaintsOneDabThroughItAndLeavesToolBrushAndCursor) {
  view->SetRoundBrush(1, 255, 2, 255);
  view->set_ZoomViewTool(6);
  // A copy, not a reference, so that it still holds the brush from before the stroke when the two
  // are compared at the end.
  const Brush_Record brush = view->Current_Brush;
  platform::test::mouse(*view, QEvent::MouseButtonPress, At(5, 5), 1);
  platform::test::mouse(*view, QEvent::MouseMove, At(10, 8), 1);
  platform::test::mouse(*view, QEvent::MouseMove, At(15, 12), 1);
  // Read before the release, because the shape is painted then and the cursor must come out of it
  // where the last move left it.
  const std::int32_t cursor_x = view->Brush_Cursor_X, cursor_y = view->Brush_Cursor_Y;
  platform::test::mouse(*view, QEvent::MouseButtonRelease, At(15, 12), 1);

  ASSERT_EQ(reports.size(), 1u);
  // Pixels changed only inside the dragged rectangle, and most of it.
  int inside = 0;
  for (int y = 0; y < Stroke_Picture_Height; ++y) {
    for (int x = 0; x < Stroke_Picture_Width; ++x) {
      const bool changed =
          Bitmap_Pixel(Layer(Image_Layer_ID), x, y) != Bitmap_Pixel(Layer(Original_Layer_ID), x, y);
      // The drag runs from (5, 5) to (15, 12); one further column and row, 16 and 13, are allowed
      // to change.
      if (x < 5 || x > 16 || y < 5 || y > 13) {
        EXPECT_FALSE(changed) << x << "," << y;
      } else if (changed) {
        ++inside;
      }
    }
  }
  EXPECT_GT(inside, 6 * 4);
  const Painted_Report& r = reports[0];
  EXPECT_LE(r.Left, 5);
  EXPECT_LE(r.Top, 5);
  // Right and bottom edges are exclusive: 16 and 13 just cover the release point (15, 12). The
  // checks are inequalities, so a margin around the shape is accepted.
  EXPECT_GE(r.Left + r.Width, 16);
  EXPECT_GE(r.Top + r.Height, 13);
  EXPECT_EQ(view->ZoomViewTool(), 6);
  EXPECT_EQ(view->Current_Brush.Brush_Mask, brush.Brush_Mask);
  EXPECT_EQ(view->Current_Brush.Brush_Type, brush.Brush_Type);
  EXPECT_EQ(view->Brush_Cursor_X, cursor_x);
  EXPECT_EQ(view->Brush_Cursor_Y, cursor_y);
}

TEST_F(ZanZoomStrokes, ADoubleClickStartsASecondStrokeAtThePressPoint) {
  Hover(10, 10);
  platform::test::double_click(*view, At(10, 10));
  // Both strokes report the full rectangle of a one-pixel dab. The second finds the pixel already
  // in the paint colour, so the image equals that of a single dab.
  EXPECT_EQ(Report_Rects(), (std::vector<Rect>{{9, 9, 4, 4}, {9, 9, 4, 4}}));
  EXPECT_EQ(Layer_Bytes(Image_Layer_ID), Painted_At({{10, 10}}));
}

TEST_F(ZanZoomStrokes, ABrushPropertyChangedBetweenStrokesTakesEffectAtTheNextStroke) {
  view->SetRoundBrush(2, 255, 2, 255);
  // Set after the brush was made and before any press, so the click has to bring the new opacity
  // into the mask.
  view->set_BrushOpacity(100);
  Click(10, 10);
  const Brush_Record& brush = view->Current_Brush;
  EXPECT_EQ(brush.Opacity, 100);
  // Radius 2 gives a mask five pixels wide, so this is index 12, row 2 and column 2: the centre,
  // where the weight equals the opacity.
  EXPECT_EQ(brush.Brush_Mask[static_cast<std::size_t>(2 * brush.Brush_Width() + 2)], 100);
  EXPECT_EQ(Layer_Bytes(Image_Layer_ID), Painted_At({{10, 10}}));
}

TEST_F(ZanZoomStrokes, APictureSwitchedInTheMiddleOfAStrokeIsNeverPaintedThroughTheOldMask) {
  // Picture 2 is larger and keeps the base copy the mask action made on it.
  view->Set_Picture(2, Make_Textured_Bitmap(2 * Stroke_Picture_Width, 2 * Stroke_Picture_Height));
  view->Switch_To_Picture(2);
  view->set_ZoomViewAction(4);
  view->set_ZoomViewAction(6);
  // The stroke must begin in picture 1, with the paint action chosen again after the mask action.
  view->Switch_To_Picture(1);
  view->SetRoundBrush(2, 255, 2, 255);
  Press(10, 10);
  // The host switches at the first move of the stroke.
  view->MouseMoveImage.connect(
      [&](std::int16_t&, std::int16_t&, std::int32_t&, std::int32_t&) { view->Switch_To_Picture(2); });
  Drag_To(12, 10);
  // Makes sure the switch really happened during the stroke; without it the comparison at the end
  // would prove nothing.
  ASSERT_EQ(view->PictureID(), 2);
  // The stroke carries on in the 80 x 60 picture, where both this move and the release could still
  // paint with what was set up for the 40 x 30 one.
  Drag_To(20, 15);
  Release(20, 15);
  zanPicture& second = *view->Picture_Entry(2);
  // Compared with the second picture's own original layer, so a single changed pixel fails the
  // test.
  EXPECT_EQ(Bitmap_Bytes(second.ImageHandle(Image_Layer_ID)),
            Bitmap_Bytes(second.ImageHandle(Original_Layer_ID)));
}

}  // namespace
}  // namespace korvo::test::zan_zoom_strokes_test
