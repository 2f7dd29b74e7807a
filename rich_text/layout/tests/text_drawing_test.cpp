/*
 * Checks what drawing, redrawing and highlighting laid-out text does to the pixels of a view or a
 * layer, and whether the GDI objects used along the way are given back. A test lays text out
 * against the fixture's picture, runs the drawing calls, then compares a snapshot of the view with
 * an earlier snapshot, a fresh drawing or a marker colour. The bounds filled in by a first draw
 * are passed on to the redraw, which replaces them, so tests that need the old ones copy them
 * first. The fixture counts live objects once its picture is up, and that baseline must be retaken
 * when a test makes lasting objects of its own.
 */
#include "rich_text/layout/text_drawing.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/testing/picture_host.h"
#include "platform/gdi/region.h"
#include "rich_text/layout/paragraph_layout.h"
#include "rich_text/text_model.h"

namespace korvo::text_drawing_test {
namespace {

using platform::COLORREF;
using platform::ObjectKind;
using test::Marker;

// The lines are the layout's result for these runs and attributes, so the three travel together.
// Changing the runs calls for another Layout_Paragraph before the lines are used.
struct Text {
  std::vector<Text_Run> runs;
  Paragraph_Attributes attributes;
  std::vector<Text_Line> lines;
};

// A black text of the given pixel size at (orgx, orgy) on the picture, laid out with the
// picture's text scale.
Text Laid_Out(const zanPicture& picture, const std::string& text, float orgx = 20, float orgy = 20,
              float pixels = 22, bool alter_width = false) {
  Text t;
  t.runs.resize(1);
  t.runs[0].Text = text;
  t.runs[0].Style.Font_Name = "Liberation Sans";
  // Size is stored as a fraction of the image diagonal, and the layout below gets the same
  // diagonal to turn it back into pixels. With a diagonal of 250, 22 pixels is stored as 0.088.
  t.runs[0].Style.Size = pixels / picture.ImageDiagonalLength();
  t.runs[0].Style.Weight = 700;
  t.runs[0].Style.Outline_Color = -1;
  t.attributes.width = 150;
  t.attributes.scalex = 1.0f;
  t.attributes.orgx = orgx;
  t.attributes.orgy = orgy;
  t.attributes.AlterWidth = alter_width;
  Layout_Paragraph(t.runs, t.attributes, picture.ImageDiagonalLength(), t.lines, true);
  return t;
}

// Counts are kept per kind, so a leaked pen cannot be hidden by a brush deleted too often, as it
// could be in a single total.
std::array<std::size_t, 6> Live_Objects() {
  return {platform::live_objects(ObjectKind::Pen),    platform::live_objects(ObjectKind::Brush),
          platform::live_objects(ObjectKind::Region), platform::live_objects(ObjectKind::Font),
          platform::live_objects(ObjectKind::DC),     platform::live_objects(ObjectKind::Bitmap)};
}

class TextDrawingTest : public platform::test::FormsTest {
 protected:
  // Load runs inside the initializer list because the host must be loaded and filled before the
  // picture is built on it. This relies on host_ being declared ahead of shown_, since members are
  // initialized in declaration order.
  TextDrawingTest() : shown_(Load(host_), 200, 150, 0, 0, 200, 150) {
    picture().Refresh(Default_Layer_ID);
    // Stock objects and the system font are made on first use and live for the whole run.
    platform::GetStockObject(platform::HOLLOW_BRUSH);
    platform::GetStockObject(platform::NULL_PEN);
    // Taken last, so that what the first repaint and the stock objects created is part of the
    // baseline and does not count as a leak.
    objects_ = Live_Objects();
  }
  // The body runs before the members are destroyed, so the picture and its host can still be used
  // here. Only EXPECT checks fit, as gtest's ASSERT macros cannot be used in a destructor.
  ~TextDrawingTest() override { Expect_Nothing_Held(); }

  static test::Picture_Host& Load(test::Picture_Host& host) {
    host.Load();
    test::Fill_Box(host, Marker);
    return host;
  }
  zanPicture& picture() { return shown_.picture; }
  std::vector<COLORREF> View() { return test::Box_Pixels(host_); }
  COLORREF Pixel(int x, int y) { return platform::test::backing_pixel(*host_.View_Picture, x, y); }
  // The view as the picture alone shows it.
  void Clean() { picture().Refresh(Default_Layer_ID); }
  // Every object made is deleted, and no clipped context is left held: a new one takes its own
  // clip.
  void Expect_Nothing_Held() {
    // Compared before the clipped context below is requested, so nothing made for that request
    // enters the count.
    EXPECT_EQ(Live_Objects(), objects_);
    const platform::HDC dc = picture().GetClippedDC(5, 5, 9, 9);
    platform::RECT clip{};
    platform::GetClipBox(dc, &clip);
    // The requested box is only a few pixels wide. If a context were still held with a clip as
    // wide as the 200 pixel picture, that wider clip would come back and fail the check.
    EXPECT_LT(clip.right - clip.left, 20);
    picture().ReleaseClippedDC();
  }

  test::Picture_Host host_;
  test::Shown_Picture shown_;
  std::array<std::size_t, 6> objects_{};
};

// Highlights are drawn by inverting pixels, so a second identical call must restore the view
// exactly. The text itself is never painted here, which keeps the clean snapshot valid after the
// layout changes further down.
TEST_F(TextDrawingTest, SelectionAndControlBoxDrawnTwiceLeaveTheView) {
  Text t = Laid_Out(picture(), "Two lines\rof text");
  const std::vector<COLORREF> clean = View();
  struct Case {
    std::string name;
    Caret_Position a, b;
  };
  // Positions count from 1 and the line break takes one: "Two lines" fills 1 to 9, the break is
  // 10, and 12 is the "f" on the second line. The second case also passes the later position
  // first, so a reversed selection is covered.
  for (const Case& c : {Case{"a caret", {1, 3, false}, {1, 3, false}},
                        Case{"across the lines", {1, 12, true}, {1, 4, false}}}) {
    SCOPED_TRACE(c.name);
    Draw_Selection(&picture(), t.runs, t.lines, c.a, c.b);
    EXPECT_NE(View(), clean);
    Expect_Nothing_Held();
    Draw_Selection(&picture(), t.runs, t.lines, c.a, c.b);
    EXPECT_EQ(View(), clean);
  }
  t.attributes.orgpx = 0.5f;
  t.attributes.orgpy = 0.5f;
  Layout_Paragraph(t.runs, t.attributes, picture().ImageDiagonalLength(), t.lines, false);
  Draw_Control_Box(&picture(), t.runs, t.lines, t.attributes, {1, 12, true});
  EXPECT_NE(View(), clean);
  Expect_Nothing_Held();
  Draw_Control_Box(&picture(), t.runs, t.lines, t.attributes, {1, 12, true});
  EXPECT_EQ(View(), clean);
}

TEST_F(TextDrawingTest, ChangesInvertOnlyWhatDiffers) {
  Text t = Laid_Out(picture(), "Select me\rand me", 30, 40);
  const Caret_Position caret{1, 3, false}, one{1, 3, false}, to{1, 3, true};
  Draw_Selection(&picture(), t.runs, t.lines, caret, caret);
  // Changing an existing highlight must give the same pixels as drawing the new one on a clean
  // view. The old state passed in has to match what is on the view, because the change works by
  // inverting the difference.
  Change_Selection_Highlight(&picture(), t.runs, t.lines, caret, caret, one, to);
  Expect_Nothing_Held();
  const std::vector<COLORREF> changed = View();
  Clean();
  Draw_Selection(&picture(), t.runs, t.lines, one, to);
  EXPECT_EQ(changed, View());

  // The control box from the first line's caret to the second line's, with the anchor moved.
  Clean();
  Paragraph_Attributes moved = t.attributes;
  moved.orgpx = 0.5f;
  Draw_Control_Box(&picture(), t.runs, t.lines, t.attributes, {1, 2, true});
  // Position 13 is the "d" of "and", past the break at 10, so the caret's part of the box has to
  // move to the other line while the changed orgpx moves the anchor.
  Change_Control_Box(&picture(), t.runs, t.lines, t.attributes, {1, 2, true}, moved, {1, 13, true});
  Expect_Nothing_Held();
  const std::vector<COLORREF> switched = View();
  Clean();
  Draw_Control_Box(&picture(), t.runs, t.lines, moved, {1, 13, true});
  EXPECT_EQ(switched, View());

  // Without a context nothing is inverted.
  Invert_Region_Change(nullptr, nullptr, nullptr);
}

TEST_F(TextDrawingTest, ARedrawOnTheViewRepaintsOnlyWhatTheOldTextLeft) {
  Text before = Laid_Out(picture(), "Hello!", 20, 30, 30);
  Text_Bounds bounds;
  Draw_Text_Object(&picture(), before.runs, before.lines, before.attributes, bounds, Draw_On_View,
                   4, Image_Layer_ID, Image_Layer_ID);
  // Stops the test if nothing was drawn, since the mark below is placed relative to these bounds.
  ASSERT_LT(bounds.Left, bounds.Right);
  Expect_Nothing_Held();
  // A pixel outside the text's bounds that a repaint would change.
  const int mark_x = bounds.Right + 5, mark_y = bounds.Bottom + 5;
  {
    const platform::HDC hdc = platform::GetDC(host_.View_Picture->hWnd());
    // Written straight to the view, behind the picture's back, so the colour survives only as long
    // as nothing repaints that spot.
    platform::SetPixel(hdc, mark_x, mark_y, Marker);
    platform::ReleaseDC(host_.View_Picture->hWnd(), hdc);
  }

  Text after = Laid_Out(picture(), "Hello", 20, 30, 30);
  // The caret stands after the last character: 7 for the six characters of "Hello!", 6 for the
  // five of "Hello" below. The attributes are handed over by pointer and must outlive this object.
  const Painted_Text old_text{before.runs, before.lines, &before.attributes, {1, 7, false}, {1, 7, false}};
  const Painted_Text new_text{after.runs, after.lines, &after.attributes, {1, 6, false}, {1, 6, false}};
  const Text_Bounds old_bounds = bounds;
  Redraw_Text_Object(&picture(), old_text, new_text, bounds, Draw_On_View, 4, Image_Layer_ID,
                     Image_Layer_ID);
  Expect_Nothing_Held();
  EXPECT_EQ(Pixel(mark_x, mark_y), Marker);
  EXPECT_LT(bounds.Right, old_bounds.Right);
  std::vector<COLORREF> redrawn = View();

  Clean();
  Text fresh = Laid_Out(picture(), "Hello", 20, 30, 30);
  Text_Bounds fresh_bounds;
  Draw_Text_Object(&picture(), fresh.runs, fresh.lines, fresh.attributes, fresh_bounds,
                   Draw_On_View, 4, Image_Layer_ID, Image_Layer_ID);
  EXPECT_EQ(fresh_bounds, bounds);
  std::vector<COLORREF> expected = View();
  const std::size_t mark = static_cast<std::size_t>(mark_y) * test::Host_Width + mark_x;
  // The planted pixel is the one intended difference from a fresh drawing, so it is evened out
  // before the whole views are compared. The index is row by row, y times the host width plus x.
  redrawn[mark] = expected[mark];
  EXPECT_EQ(redrawn, expected);
}

TEST_F(TextDrawingTest, WithAlterWidthALongerLineWidensTheWidthAsDrawn) {
  Text before = Laid_Out(picture(), "Short", 20, 30, 20, true);
  Text_Bounds bounds;
  Draw_Text_Object(&picture(), before.runs, before.lines, before.attributes, bounds, Draw_On_View,
                   4, Image_Layer_ID, Image_Layer_ID);
  // Laid_Out starts with a width of 150. With AlterWidth on, the width must end up equal to the
  // line's last position instead.
  EXPECT_EQ(before.attributes.width, before.lines[0].Position_X.back());
  Text after = Laid_Out(picture(), "Short and longer", 20, 30, 20, true);
  const Painted_Text old_text{before.runs, before.lines, &before.attributes, {1, 6, false},
                              {1, 6, false}, true, true};
  const Painted_Text new_text{after.runs, after.lines, &after.attributes, {1, 17, false},
                              {1, 17, false}, true, true};
  Redraw_Text_Object(&picture(), old_text, new_text, bounds, Draw_On_View, 4, Image_Layer_ID,
                     Image_Layer_ID);
  EXPECT_GT(after.attributes.width, before.attributes.width);
  EXPECT_EQ(after.attributes.width, after.lines[0].Position_X.back());
  Expect_Nothing_Held();
}

TEST_F(TextDrawingTest, SmoothedRedrawsRepaintTheUnionFromTheLayer) {
  Text before = Laid_Out(picture(), "Smooth", 10, 20, 24);
  // The destination layer belongs to the picture. A copied layer shares the image's bitmap until
  // it is drawn into; asking for it to draw into gives it its own now, so what the drawing
  // makes is counted alone.
  picture().Copy_Layer(Image_Layer_ID, 1);
  picture().ImageHandle(1);
  // The new layer's bitmap outlives the drawing, so the baseline is retaken to include it. The
  // check in the destructor uses this later count too.
  objects_ = Live_Objects();
  Text_Bounds bounds;
  Draw_Text_Object(&picture(), before.runs, before.lines, before.attributes, bounds, Draw_Smoothed,
                   4, Image_Layer_ID, 1);
  ASSERT_TRUE(picture().Layer_Exists(1));
  ASSERT_LT(bounds.Left, bounds.Right);
  Expect_Nothing_Held();
  const Text_Bounds first = bounds;
  // Covers the view so that a repainted pixel can be told from an untouched one.
  test::Fill_Box(host_, Marker);

  Text after = Laid_Out(picture(), "Smooth", 90, 80, 24);
  const Painted_Text old_text{before.runs, before.lines, &before.attributes, {1, 1, false}, {1, 1, false}};
  const Painted_Text new_text{after.runs, after.lines, &after.attributes, {1, 1, false}, {1, 1, false}};
  Redraw_Text_Object(&picture(), old_text, new_text, bounds, Draw_Smoothed, 4, Image_Layer_ID, 1);
  Expect_Nothing_Held();
  // One rectangle around both places, including corners that neither text touches. The old text
  // starts at (10, 20) and the new one at (90, 80), so the area between them is expected to be
  // repainted as well.
  const Text_Bounds both{std::min(first.Left, bounds.Left), std::min(first.Top, bounds.Top),
                         std::max(first.Right, bounds.Right), std::max(first.Bottom, bounds.Bottom)};
  const platform::HBITMAP layer = picture().ImageHandle(1);
  for (int y = 0; y < test::Host_Height; ++y) {
    for (int x = 0; x < test::Host_Width; ++x) {
      const bool inside = x >= both.Left && x <= both.Right && y >= both.Top && y <= both.Bottom;
      // The picture repaints in whole blocks, which may reach a little past the patch.
      const bool near = x >= both.Left - 2 && x <= both.Right + 2 && y >= both.Top - 2 &&
                        y <= both.Bottom + 2;
      // Pixels in the two-pixel band around the union are left unchecked. If the right edge were
      // 120, column 120 must match the layer, 121 and 122 may be either, and 123 must still be the
      // marker.
      if (inside) {
        ASSERT_EQ(Pixel(x, y), test::Bitmap_Pixel(layer, x, y)) << x << ", " << y;
      } else if (!near) {
        ASSERT_EQ(Pixel(x, y), Marker) << x << ", " << y;
      }
    }
  }
  // The old place shows the picture again, and the new one the text.
  EXPECT_EQ(Pixel(first.Left + 2, first.Top + 2), test::Pattern_Color(first.Left + 2, first.Top + 2));
}

TEST_F(TextDrawingTest, RefreshingTheBoundsRepaintsThemOnce) {
  test::Fill_Box(host_, Marker);
  Text_Bounds none;
  // Empty bounds must repaint nothing, so the whole view keeps the marker colour.
  Refresh_Text_Bounds(&picture(), none);
  EXPECT_EQ(none, Text_Bounds{});
  EXPECT_EQ(test::Pixels_Not(host_, {0, 0, test::Host_Width, test::Host_Height}, Marker), 0);

  Text_Bounds some{10, 20, 40, 30};
  Refresh_Text_Bounds(&picture(), some);
  // The bounds are emptied by the refresh, so a repeated call has nothing left to repaint.
  EXPECT_EQ(some, Text_Bounds{});
  EXPECT_EQ(Pixel(25, 25), test::Pattern_Color(25, 25));
  EXPECT_EQ(Pixel(60, 60), Marker);
  Expect_Nothing_Held();
}

TEST_F(TextDrawingTest, NothingIsDrawnWithoutAPictureOrText) {
  Text t = Laid_Out(picture(), "abc");
  Text_Bounds bounds;
  const std::vector<COLORREF> clean = View();
  Draw_Text_Object(nullptr, t.runs, t.lines, t.attributes, bounds, Draw_On_View, 4, -2, -2);
  // Here the lines are filled but the runs are empty, so the missing text alone has to stop the
  // drawing.
  Draw_Text_Object(&picture(), {}, t.lines, t.attributes, bounds, Draw_On_View, 4, -2, -2);
  Draw_Selection(nullptr, t.runs, t.lines, {1, 1, false}, {1, 2, true});
  Draw_Control_Box(nullptr, t.runs, t.lines, t.attributes, {1, 1, false});
  // The old and new selections differ on purpose: with equal ones there would be nothing to
  // invert, and the null picture would not be what is tested.
  Change_Selection_Highlight(nullptr, t.runs, t.lines, {1, 1, false}, {1, 1, false}, {1, 1, false},
                             {1, 2, true});
  Change_Control_Box(nullptr, t.runs, t.lines, t.attributes, {1, 1, false}, t.attributes,
                     {1, 2, false});
  Refresh_Text_Bounds(nullptr, bounds);
  EXPECT_EQ(bounds, Text_Bounds{});
  EXPECT_EQ(View(), clean);
}

}  // namespace
}  // namespace korvo::text_drawing_test
