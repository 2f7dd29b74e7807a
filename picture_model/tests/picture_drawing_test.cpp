/*
 * Checks where a picture's drawing calls land, by reading pixels back from a fake host window. The
 * fixture loads the host and fills its box with a marker colour, a test shows a picture at a known
 * zoom, draws through a context, and compares the box or the clip with hand-worked coordinates.
 * Two kinds of context run through the tests: the one from GetClippedDC, on which coordinates are
 * image coordinates scaled by the zoom, and others, on which they are device pixels. The clipped
 * context is held by the picture until ReleaseClippedDC, so a test has to release it before asking
 * for one with another clip. Counts of live platform objects, taken before and after, show that
 * contexts and regions are given back.
 */
#include "picture_model/zan_picture.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/testing/picture_host.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

namespace korvo {
namespace {

using platform::COLORREF;
using platform::HDC;
using platform::RGB;

using test::Marker;
// Has to differ from Marker, since a pixel counts as painted only by not being the marker colour.
constexpr COLORREF Ink = RGB(200, 0, 0);

// Which pixels of the box differ from the marker colour, as rows of '#' and '.', over the
// rectangle given.
std::string Ink_Map(test::Picture_Host& host, int left, int top, int right, int bottom) {
  // Each row ends in a line break, the last one too, so the expected strings must end in one as
  // well. A colour other than Marker gives '#', not just Ink.
  std::string map;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x)
      map += platform::test::backing_pixel(*host.View_Picture, x, y) == Marker ? '.' : '#';
    map += '\n';
  }
  return map;
}

// Pictures are made inside the test bodies and so end before host_, whose box they draw in. With
// the view at (20, 10) and the picture's corner in view, image point (x, y) lies at (20 + x *
// ratio, 10 + y * ratio), which is how the expected numbers below are worked out.
class PictureDrawingTest : public platform::test::FormsTest {
 protected:
  PictureDrawingTest() {
    host_.Load();
    test::Fill_Box(host_, Marker);
  }
  // A 400 x 300 picture in the view (20, 10, 160, 120).
  std::unique_ptr<test::Shown_Picture> Show(float ratio = 1.0f) {
    // The box keeps its marker fill here; the tests count on finding Marker wherever they have not
    // drawn themselves.
    auto shown = std::make_unique<test::Shown_Picture>(host_, 400, 300, 20, 10, 160, 120);
    shown->picture.set_ZoomRatio(ratio);
    shown->picture.set_ZoomCenterX(0);
    shown->picture.set_ZoomCenterY(0);  // the top-left corner of the picture in view
    return shown;
  }
  // Fills everything the context lets through.
  static void Flood(HDC hdc, COLORREF color) {
    const platform::HBRUSH brush = platform::CreateSolidBrush(color);
    // Far larger than the box on every side, so the clip alone decides what gets painted.
    const platform::RECT all{-1000, -1000, 1000, 1000};
    platform::FillRect(hdc, &all, brush);
    platform::DeleteObject(brush);
  }
  test::Picture_Host host_;
};

TEST_F(PictureDrawingTest, TheClippedContextReachesFromTheImagePointToTheViewsEdges) {
  struct Case {
    std::string name;
    std::int32_t left, top, right, bottom;
    platform::RECT expected;
  };
  // The expected boxes are in view pixels with right and bottom exclusive: image (10, 10)-(30, 50)
  // at ratio 1 gives 20 + 10 = 30 to 20 + 30 = 50 across and 10 + 10 = 20 to 10 + 50 = 60 down. A
  // -1 leaves that side at the view's edge, while -50 is an ordinary coordinate that ends up cut
  // to the view.
  const std::vector<Case> cases = {
      {"the whole view", -1, -1, -1, -1, {20, 10, 180, 130}},
      {"from image pixel (10, 10)", 10, 10, -1, -1, {30, 20, 180, 130}},
      {"an image rectangle", 10, 10, 30, 50, {30, 20, 50, 60}},
      {"an image rectangle reaching past the view", -50, 5, 500, 500, {20, 15, 180, 130}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto shown = Show();
    const HDC hdc = shown->picture.GetClippedDC(c.left, c.top, c.right, c.bottom);
    ASSERT_NE(hdc, nullptr);
    platform::RECT box{};
    platform::GetClipBox(hdc, &box);
    EXPECT_EQ(box.left, c.expected.left);
    EXPECT_EQ(box.top, c.expected.top);
    EXPECT_EQ(box.right, c.expected.right);
    EXPECT_EQ(box.bottom, c.expected.bottom);
    shown->picture.ReleaseClippedDC();
  }
}

// The clip of a run of image pixels is the run of view pixels the drawing shows them in: read
// off a full repaint of the pattern picture, at zooms whose blocks give an image pixel one,
// two or three view pixels (two and three in turn at 2.5), or fewer view pixels than image
// pixels, with the picture's origin between view pixels.
TEST_F(PictureDrawingTest, TheClipOfImagePixelsIsTheViewPixelsTheDrawingShowsThemIn) {
  for (const float ratio : {0.86f, 1.0f, 1.5f, 2.5f, 3.0f}) {
    SCOPED_TRACE(testing::Message() << "ratio " << ratio);
    auto shown = Show(ratio);
    zanPicture& picture = shown->picture;
    picture.set_ZoomCenterX(151);
    picture.set_ZoomCenterY(113);
    picture.Refresh(Image_Layer_ID);
    // The image column and row each view column and row shows.
    std::vector<int> column_of, row_of;
    // Columns are read along box row 70 and rows along box column 100, both inside the view. The
    // view is 160 wide but only 120 high, so the row reading stops earlier. Each pixel must decode
    // to a pattern position, which needs the picture to cover the whole view: at 0.86 that takes
    // about 186 of its 400 columns.
    for (int v = 0; v < 160; ++v) {
      int x = 0, y = 0;
      ASSERT_TRUE(test::Pattern_Pixel(platform::test::backing_pixel(*host_.View_Picture, 20 + v, 70),
                                      400, 300, x, y));
      column_of.push_back(x);
      if (v >= 120) continue;
      ASSERT_TRUE(test::Pattern_Pixel(platform::test::backing_pixel(*host_.View_Picture, 100, 10 + v),
                                      400, 300, x, y));
      row_of.push_back(y);
    }
    // The view pixels, [first, last + 1), that show image pixels [from, to); empty as (0, 0).
    const auto shown_in = [](const std::vector<int>& of, int origin, int from, int to) {
      // For example, if the view columns show image columns 7, 7, 8, 8, 8, 9, the run [8, 9) is
      // found at first = 2 and last = 4, and with origin 20 gives (22, 25).
      int first = -1, last = -1;
      for (int v = 0; v < static_cast<int>(of.size()); ++v) {
        if (of[static_cast<std::size_t>(v)] < from || of[static_cast<std::size_t>(v)] >= to) continue;
        if (first < 0) first = v;
        last = v;
      }
      return first < 0 ? std::pair{0, 0} : std::pair{origin + first, origin + last + 1};
    };
    const int first_x = column_of.front(), first_y = row_of.front();
    // Twelve neighbouring starts meet the different block widths a fractional zoom produces.
    // Starting two pixels in keeps the runs off the view's near edges, where a pixel may be cut;
    // the furthest reaches first + 15, still in view at ratio 3, where about 40 rows fit.
    for (int offset = 0; offset < 12; ++offset) {
      for (const int count : {1, 2, 3}) {
        const int x = first_x + 2 + offset, y = first_y + 2 + offset;
        SCOPED_TRACE(testing::Message() << count << " from (" << x << ", " << y << ")");
        const HDC hdc = picture.GetClippedDC(x, y, x + count, y + count);
        ASSERT_NE(hdc, nullptr);
        platform::RECT box{};
        platform::GetClipBox(hdc, &box);
        // Released within each round, because a context still held would be handed out again with
        // its old clip.
        picture.ReleaseClippedDC();
        const auto [left, right] = shown_in(column_of, 20, x, x + count);
        const auto [top, bottom] = shown_in(row_of, 10, y, y + count);
        // Below ratio 1 some image pixels get no view pixel at all, so a run of one can be empty
        // in either direction. The clip must then be empty too, and its exact position does not
        // matter.
        if (left == right || top == bottom) {
          EXPECT_TRUE(box.left == box.right || box.top == box.bottom) << "an empty clip";
          continue;
        }
        EXPECT_EQ(box.left, left);
        EXPECT_EQ(box.right, right);
        EXPECT_EQ(box.top, top);
        EXPECT_EQ(box.bottom, bottom);
      }
    }
  }
}

TEST_F(PictureDrawingTest, ASecondClippedContextIsTheFirstWithItsClip) {
  auto shown = Show();
  zanPicture& picture = shown->picture;
  // Taken once the picture is shown, so that only what the clipped context itself makes is
  // counted.
  const std::size_t dcs = platform::live_objects(platform::ObjectKind::DC);
  const std::size_t regions = platform::live_objects(platform::ObjectKind::Region);
  const HDC first = picture.GetClippedDC(10, 10, -1, -1);
  const HDC second = picture.GetClippedDC(0, 0, 5, 5);
  EXPECT_EQ(second, first);
  // Painted through the second handle, yet the first clip (30, 20)-(180, 130) holds: (30, 20) and
  // (179, 129) are its corner pixels and the others lie one pixel outside. Had the second request
  // replaced the clip, ink would stop at (25, 15).
  Flood(second, Ink);
  EXPECT_EQ(platform::test::backing_pixel(*host_.View_Picture, 29, 20), Marker);
  EXPECT_EQ(platform::test::backing_pixel(*host_.View_Picture, 30, 20), Ink);
  EXPECT_EQ(platform::test::backing_pixel(*host_.View_Picture, 179, 129), Ink);
  EXPECT_EQ(platform::test::backing_pixel(*host_.View_Picture, 180, 129), Marker);
  EXPECT_EQ(platform::test::backing_pixel(*host_.View_Picture, 179, 130), Marker);
  picture.ReleaseClippedDC();
  picture.ReleaseClippedDC();  // nothing held any more
  EXPECT_EQ(platform::live_objects(platform::ObjectKind::DC), dcs);
  EXPECT_EQ(platform::live_objects(platform::ObjectKind::Region), regions);
  // Released with its state as before: a new context is clipped anew.
  const HDC third = picture.GetClippedDC(0, 0, 5, 5);
  platform::RECT box{};
  platform::GetClipBox(third, &box);
  // Image column 5 at ratio 1 is 20 + 5 = 25; a clip left over from the first request would still
  // reach 180.
  EXPECT_EQ(box.right, 25);
  picture.ReleaseClippedDC();
}

TEST_F(PictureDrawingTest, WithoutHostWindowTheContextIsAMemoryContext) {
  const std::size_t dcs = platform::live_objects(platform::ObjectKind::DC);
  // No window handle is set on this picture before its first request.
  zanPicture picture;
  picture.Move(0, 0, 50, 40);
  const HDC hdc = picture.GetClippedDC(-1, -1, -1, -1);
  ASSERT_NE(hdc, nullptr);
  EXPECT_EQ(platform::GetObjectType(hdc), platform::OBJ_MEMDC);
  picture.ReleaseClippedDC();
  EXPECT_EQ(platform::live_objects(platform::ObjectKind::DC), dcs);

  // A window that is gone gives no context, and repaints paint nothing.
  {
    // Ends with this block while the picture keeps the handle, so the handle then names a
    // destroyed window.
    test::Picture_Host gone;
    gone.Load();
    picture.set_hWnd(gone.View_Picture->hWnd());
  }
  EXPECT_EQ(picture.GetClippedDC(-1, -1, -1, -1), nullptr);
  picture.set_Visible(true);
  picture.Refresh(-6);
  // Neither the refused request nor the repaint may leave a context behind.
  EXPECT_EQ(platform::live_objects(platform::ObjectKind::DC), dcs);
}

TEST_F(PictureDrawingTest, RectanglesTakeImageCoordinatesOnlyOnTheClippedContext) {
  const auto ink = static_cast<std::int32_t>(Ink);
  struct Case {
    std::string name;
    bool clipped;
    // Image coordinates when clipped is true, box pixels otherwise.
    float left, top, right, bottom;
    // A colour, or -1 to leave that part out.
    std::int32_t border, fill;
    std::string expected;  // the box's pixels from (20, 10) to (30, 16)
  };
  // Equal corners paint the pixel one left of and above the corner: (24, 13) marks (23, 12), and
  // image (3, 3) at ratio 2 is (26, 16), marking (25, 15). A border from (21, 11) to (27, 16)
  // covers columns 21 to 26 and rows 11 to 15; without a border the fill ends one pixel sooner, at
  // column 25 and row 14.
  const std::vector<Case> cases = {
      {"equal corners: one pixel", false, 24, 13, 24, 13, ink, ink,
       "..........\n"
       "..........\n"
       "...#......\n"
       "..........\n"
       "..........\n"
       "..........\n"},
      {"no fill: the border only", false, 21, 11, 27, 16, ink, -1,
       "..........\n"
       ".######...\n"
       ".#....#...\n"
       ".#....#...\n"
       ".#....#...\n"
       ".######...\n"},
      {"no border: the fill only, one pixel less", false, 21, 11, 27, 16, -1, ink,
       "..........\n"
       ".#####....\n"
       ".#####....\n"
       ".#####....\n"
       ".#####....\n"
       "..........\n"},
      // At ratio 2, image (1, 0.5)-(3, 2) is (22, 11)-(26, 14) on the view.
      {"image coordinates at ratio 2", true, 1, 0.5f, 3, 2, ink, -1,
       "..........\n"
       "..####....\n"
       "..#..#....\n"
       "..####....\n"
       "..........\n"
       "..........\n"},
      {"equal corners inside the clip", true, 3, 3, 3, 3, ink, ink,
       "..........\n"
       "..........\n"
       "..........\n"
       "..........\n"
       "..........\n"
       ".....#....\n"},
      {"equal corners outside the clip", true, -3, -3, -3, -3, ink, ink,
       "..........\n"
       "..........\n"
       "..........\n"
       "..........\n"
       "..........\n"
       "..........\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The host is shared by the cases, so ink from the one before has to go first.
    test::Fill_Box(host_, Marker);
    // Ratio 2 for the unclipped cases too: a coordinate scaled by mistake would then land
    // somewhere else.
    auto shown = Show(2.0f);
    zanPicture& picture = shown->picture;
    const HDC hdc = c.clipped ? picture.GetClippedDC(-1, -1, -1, -1)
                              : platform::GetDC(host_.View_Picture->hWnd());
    picture.Draw_Rectangle(hdc, c.left, c.top, c.right, c.bottom, c.border, c.fill, 13, 1, 0, false);
    if (c.clipped) {
      picture.ReleaseClippedDC();
    } else {
      platform::ReleaseDC(host_.View_Picture->hWnd(), hdc);
    }
    EXPECT_EQ(Ink_Map(host_, 20, 10, 30, 16), c.expected);
    // Two 20 x 10 areas diagonally outside the view are compared. Image (-3, -3) converts to (14,
    // 4), so without the clip its pixel would show up in the first of them.
    EXPECT_EQ(Ink_Map(host_, 0, 0, 20, 10), Ink_Map(host_, 180, 130, 200, 140));  // nothing astray
  }
}

TEST_F(PictureDrawingTest, LinesTakeDeviceCoordinatesOnAnyOtherContext) {
  auto shown = Show(2.0f);
  zanPicture& picture = shown->picture;
  const HDC other = platform::GetDC(host_.View_Picture->hWnd());
  // The context belongs to the caller, so Draw_Line has to put back the raster mode and pen it
  // found.
  const int rop = platform::GetROP2(other);
  const platform::HGDIOBJ pen = platform::GetCurrentObject(other, platform::OBJ_PEN);
  picture.Draw_Line(other, 2, 3, 6, 3, static_cast<std::int32_t>(Ink), 1, 0, 13);
  EXPECT_EQ(platform::GetROP2(other), rop);
  EXPECT_EQ(platform::GetCurrentObject(other, platform::OBJ_PEN), pen);
  platform::ReleaseDC(host_.View_Picture->hWnd(), other);
  // The end point is left out: x from 2 to 6 paints columns 2 to 5, and ratio 2 plays no part.
  EXPECT_EQ(Ink_Map(host_, 0, 2, 8, 5), "........\n..####..\n........\n");

  // On the clipped context image (2, 3)-(6, 3) at ratio 2 is (24, 16)-(32, 16).
  test::Fill_Box(host_, Marker);
  const HDC clipped = picture.GetClippedDC(-1, -1, -1, -1);
  picture.Draw_Line(clipped, 2, 3, 6, 3, static_cast<std::int32_t>(Ink), 1, 0, 13);
  picture.ReleaseClippedDC();
  EXPECT_EQ(Ink_Map(host_, 22, 15, 34, 18), "............\n..########..\n............\n");
}

TEST_F(PictureDrawingTest, RasterCodesPassThroughSoAnExclusiveOrLineDrawnTwiceLeavesNoTrace) {
  auto shown = Show(1.5f);
  zanPicture& picture = shown->picture;
  const std::vector<COLORREF> before = test::Box_Pixels(host_);
  const HDC hdc = picture.GetClippedDC(-1, -1, -1, -1);
  // Exclusive-or undoes itself only if both passes touch exactly the same pixels, so fractional
  // ends and thicker pens must round alike each time. The raster code is the 7 in each call: last
  // for the line and arc, but right after the fill for the rectangle.
  for (int pass = 0; pass < 2; ++pass) {
    picture.Draw_Line(hdc, 3.3f, 4.7f, 60.2f, 33.9f, static_cast<std::int32_t>(Ink), 1, 2, 7);
    picture.Draw_Arc(hdc, 5, 5, 50, 40, 50, 5, 5, 40, static_cast<std::int32_t>(Ink), 3, 0, 7);
    picture.Draw_Rectangle(hdc, 8, 9, 30, 25, static_cast<std::int32_t>(Ink), -1, 7, 1, 0, true);
    if (pass == 0) {
      // Without this the final comparison would also hold if nothing had been drawn.
      EXPECT_NE(test::Box_Pixels(host_), before);
    }
  }
  picture.ReleaseClippedDC();
  EXPECT_EQ(test::Box_Pixels(host_), before);
}

TEST_F(PictureDrawingTest, ArcsAndPicturesLandWhereTheirControlCoordinatesAre) {
  auto shown = Show(2.0f);
  zanPicture& picture = shown->picture;
  // The arc as the platform draws it at the converted coordinates, into a window of its own.
  test::Picture_Host reference;
  reference.Load();
  // The whole boxes are compared later, so this one needs the same background.
  test::Fill_Box(reference, Marker);
  {
    const HDC hdc = platform::GetDC(reference.View_Picture->hWnd());
    const platform::HPEN pen = platform::CreatePen(0, 1, Ink);
    const platform::HGDIOBJ old = platform::SelectObject(hdc, pen);
    // At ratio 2, image 2 and 20 become 24 and 60 across, 14 and 50 down. The two points that
    // bound the arc are converted the same way: (20, 2) to (60, 14) and (2, 20) to (24, 50).
    platform::Arc(hdc, 24, 14, 60, 50, 60, 14, 24, 50);
    // The pen must be out of the context before it is deleted, as GDI does not delete a selected
    // pen.
    platform::SelectObject(hdc, old);
    platform::DeleteObject(pen);
    platform::ReleaseDC(reference.View_Picture->hWnd(), hdc);
  }
  const HDC hdc = picture.GetClippedDC(-1, -1, -1, -1);
  picture.Draw_Arc(hdc, 2, 2, 20, 20, 20, 2, 2, 20, static_cast<std::int32_t>(Ink), 1, 0, 13);
  picture.ReleaseClippedDC();
  EXPECT_EQ(test::Box_Pixels(host_), test::Box_Pixels(reference));

  // A 4 x 2 bitmap stretched over image (1, 1) at 4 x 2 image pixels covers (22, 12)-(30, 16).
  test::Fill_Box(host_, Marker);
  const platform::HBITMAP bitmap = test::Make_Pattern_Bitmap(4, 2);
  const HDC clipped = picture.GetClippedDC(-1, -1, -1, -1);
  // Position and size both scale: 4 x 2 image pixels become 8 x 4 view pixels, so each bitmap
  // pixel fills a 2 x 2 block and (29, 15) is the last one covered.
  picture.Draw_Picture(clipped, bitmap, 1, 1, 4, 2, 0, 0, 4, 2, platform::SRCCOPY);
  picture.ReleaseClippedDC();
  EXPECT_EQ(platform::test::backing_pixel(*host_.View_Picture, 22, 12), test::Pattern_Color(0, 0));
  EXPECT_EQ(platform::test::backing_pixel(*host_.View_Picture, 29, 15), test::Pattern_Color(3, 1));
  EXPECT_EQ(platform::test::backing_pixel(*host_.View_Picture, 30, 15), Marker);
  EXPECT_EQ(platform::test::backing_pixel(*host_.View_Picture, 21, 12), Marker);
  // On another context the same call draws at device pixels, with the raster code given.
  const HDC other = platform::GetDC(host_.View_Picture->hWnd());
  picture.Draw_Picture(other, bitmap, 100, 100, 8, 4, 0, 0, 4, 2, platform::NOTSRCCOPY);
  platform::ReleaseDC(host_.View_Picture->hWnd(), other);
  // The size is taken unscaled here: 8 x 4 from (100, 100) ends at (107, 103), which shows bitmap
  // pixel (3, 1) with its colour bits flipped by NOTSRCCOPY.
  EXPECT_EQ(platform::test::backing_pixel(*host_.View_Picture, 107, 103),
            test::Pattern_Color(3, 1) ^ 0xFFFFFF);
  platform::HBITMAP mine = bitmap;
  // Draw_Picture leaves the bitmap with its caller, which used it for both draws and frees it
  // here.
  Delete_Bitmap(mine);
}

}  // namespace
}  // namespace korvo
