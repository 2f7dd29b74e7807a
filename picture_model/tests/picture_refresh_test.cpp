/*
 * Checks what zanPicture paints, from the arithmetic that maps image patches to control pixels up
 * to the finished pixels in a host window's picture box. The first tests call the block functions
 * directly. The others share a fixture that fills the box with a marker colour, shows a picture in
 * a smaller view, repaints it by one of several routes and reads the pixels back. A marker pixel
 * that survives was not painted, so the same read shows both gaps inside the view and spills
 * outside it. This works only if the marker is laid down before the repaint under test and the
 * picture is built from a pattern whose colours give away the image position.
 */
#include "picture_model/zan_picture.h"

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QImage>

#include <gtest/gtest.h>

#include "picture_model/testing/picture_host.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/region.h"

namespace korvo {
namespace {

using platform::COLORREF;
using platform::HDC;
using platform::RGB;

using test::Marker;
// Has to differ from the marker, from black and from the pattern colours that appear in these
// tests. Otherwise background could not be told from an unpainted pixel or from a piece of the
// picture.
constexpr COLORREF Back = RGB(60, 70, 80);

// Block_Ratio turns a zoom into whole blocks of a pixels on the smaller side for b on the larger,
// where n and m are the full sizes of the two sides. For a zoom-in the picture is the smaller
// side, so 2.5 times is passed as 0.4 with 437 image pixels against 1093 control pixels.
TEST(PatchBlocksTest, BlockRatiosApproximateTheZoomWithinOnePixelOfThePicture) {
  struct Case {
    std::string name;
    float ratio;
    std::int32_t n, m;
    std::int32_t a, b;
  };
  // The error is judged over the whole picture, not over one block: 276/1181 of 6000 is 1402.2015
  // against the wanted 1402.2. Equal sizes give 1 to 1 whatever the ratio says, as the 0.7 case
  // shows. A smaller side of 0 gives 0 and 0, and the extreme zoom ends at a block of 1 << 20, so
  // b stays bounded even when m is the largest 32-bit integer.
  const std::vector<Case> cases = {
      {"a quarter", 0.25f, 250, 1000, 1, 4},
      {"two fifths", 0.4f, 100, 250, 2, 5},
      {"a third", 1.0f / 3, 333, 1000, 1, 3},
      {"one to one", 0.7f, 640, 640, 1, 1},
      {"an uneven ratio on 6000 pixels", 0.2337f, 1402, 6000, 276, 1181},
      {"a sixth of 6000", 1.0f / 6, 1000, 6000, 1, 6},
      {"zoomed in 2.5 times", 0.4f, 437, 1093, 2, 5},
      {"nothing to show", 0.0001f, 0, 1000, 0, 0},
      {"a zoom far past the limits", 1e-9f, 400, 2147483647, 1, 1 << 20},
      // One pixel on one side: the block is the whole picture, so it is the whole picture on
      // the other side too, not one pixel for one.
      {"a picture one pixel wide zoomed in 16 times", 1.0f / 16, 1, 16, 1, 16},
      {"a picture ten pixels wide shown in one control pixel", 0.1f, 1, 10, 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from -1 makes an output that the call leaves unset show up as a mismatch, even in
    // the case that expects 0.
    std::int32_t a = -1, b = -1;
    zanPicture::Block_Ratio(c.ratio, c.n, c.m, a, b);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
  }
}

// Edges are inclusive. Left and top go down to the start of their block; right and bottom go to
// the end of a block.
TEST(PatchBlocksTest, RectanglesAlignToWholeBlocksWithOneBlockToSpare) {
  struct Case {
    std::string name;
    Pixel_Rect rect;
    std::int32_t bx, by;
    Pixel_Rect expected;
  };
  // With blocks of 4, a right edge of 9 becomes 11, the end of its own block, but an edge of 11
  // that already ends a block becomes 15. The spare block thus appears in full just where the edge
  // was aligned. Blocks of 1 are left as they are, and the two axes are independent, as the 3 by 1
  // case shows.
  const std::vector<Case> cases = {
      {"blocks of 1 leave it", {5, 7, 9, 11}, 1, 1, {5, 7, 9, 11}},
      {"blocks of 4", {5, 7, 9, 11}, 4, 4, {4, 4, 11, 15}},
      {"on a boundary already", {8, 0, 11, 3}, 4, 4, {8, 0, 15, 7}},
      {"only across", {5, 7, 9, 11}, 3, 1, {3, 7, 11, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pixel_Rect r = c.rect;
    zanPicture::Align_Rect_To_Blocks(r, c.bx, c.by);
    EXPECT_EQ(r, c.expected);
  }
}

// A picture of the size without bitmap, in a view at (10, 20), centre given.
zanPicture& Mapped(zanPicture& picture, std::int32_t image_width, float ratio, std::int32_t center) {
  picture.set_ImageWidth(image_width);
  picture.set_ImageHeight(image_width);
  picture.Move(10, 20, 200, 150);
  picture.set_ZoomRatio(ratio);
  picture.set_ZoomCenterX(center);
  picture.set_ZoomCenterY(center);
  return picture;
}

TEST(PatchBlocksTest, PatchesMapOntoTheBlockGridOfThePicture) {
  {
    // At this zoom blocks are 1 by 1, so the two rectangles have the same size and differ by the
    // picture's origin rounded down to a whole control pixel.
    SCOPED_TRACE("ratio 1: the source is the destination less the picture's origin");
    zanPicture picture;
    Mapped(picture, 1000, 1.0f, 500);
    const Patch_Mapping m = picture.Map_Patch_Rects(420.5f, 430, 450, 460.9f);
    const std::int32_t ox = static_cast<std::int32_t>(std::floor(picture.ControlX(0)));
    const std::int32_t oy = static_cast<std::int32_t>(std::floor(picture.ControlY(0)));
    // Left and top are rounded down, 420.5 to 420. Right and bottom are rounded down and then gain
    // two pixels, 450 to 452 and 460.9 to 462, which leaves a margin beyond the requested patch.
    EXPECT_EQ(m.Source, (Pixel_Rect{420, 430, 452, 462}));
    EXPECT_EQ(m.Dest, (Pixel_Rect{m.Source.Left + ox, m.Source.Top + oy, m.Source.Right + ox,
                                  m.Source.Bottom + oy}));
  }
  {
    SCOPED_TRACE("ratio 0.25: one control pixel for four image pixels");
    zanPicture picture;
    Mapped(picture, 1000, 0.25f, 0);  // the picture's top-left corner in view
    const Patch_Mapping m = picture.Map_Patch_Rects(5, 5, 9, 9);
    // The patch starts at 5, inside the block of image pixels 4 to 7, so the source has to start
    // at 4. Starting at 5 would stretch a block that a full repaint never draws.
    EXPECT_EQ(m.Source.Left, 4);
    EXPECT_EQ(m.Source.Top, 4);
    EXPECT_EQ((m.Source.Right - m.Source.Left + 1) % 4, 0);
    // Both rectangles have inclusive edges, hence the + 1. Four source pixels have to give exactly
    // one destination pixel, or the stretch would scale by something other than the block ratio.
    EXPECT_EQ((m.Source.Right - m.Source.Left + 1) / 4, m.Dest.Right - m.Dest.Left + 1);
  }
  {
    SCOPED_TRACE("ratio 2.5: two image pixels for five control pixels");
    zanPicture picture;
    Mapped(picture, 1093, 2.5f, 500);
    const Patch_Mapping m = picture.Map_Patch_Rects(461, 470.5f, 475, 480);
    EXPECT_EQ(m.Source.Left, 460);
    EXPECT_EQ(m.Source.Top, 470);
    const std::int32_t source_width = m.Source.Right - m.Source.Left + 1;
    EXPECT_EQ(source_width % 2, 0);
    EXPECT_EQ(m.Dest.Right - m.Dest.Left + 1, source_width / 2 * 5);
    // The destination is found by counting blocks from the picture's start: image pixel 460 begins
    // block 230, and 230 blocks of 5 control pixels put it 1150 past the origin. The division is
    // exact because the source starts on an even pixel.
    EXPECT_FLOAT_EQ(static_cast<float>(m.Dest.Left), std::floor(picture.ControlX(0)) + 460 / 2 * 5);
  }
  {
    SCOPED_TRACE("a ratio too small for any block");
    zanPicture picture;
    // Goes before the ratio is set, since the test needs the tiny zoom to reach the mapping as
    // given. A picture of 1000 pixels would then be 0.1 control pixels wide, which rounds to no
    // block at all, and has_blocks is how callers learn that the rectangles hold nothing to draw.
    picture.set_AutoCorrectZoom(false);
    Mapped(picture, 1000, 0.0001f, 500);
    EXPECT_FALSE(picture.Map_Patch_Rects(0, 0, 999, 999).has_blocks);
  }
}

// Box coordinates are used for reading pixels, image coordinates for patches. The host is a member
// while each test's picture is a local, so the picture is destroyed first and the window outlives
// it.
class PictureRefreshTest : public platform::test::FormsTest {
 protected:
  PictureRefreshTest() {
    host_.Load();
    test::Fill_Box(host_, Marker);
  }
  COLORREF Pixel(int x, int y) { return platform::test::backing_pixel(*host_.View_Picture, x, y); }
  // Repaints a patch through the clipped context of the whole view.
  static void Patch(zanPicture& picture, float left, float top, float right, float bottom,
                    std::int32_t layer = -6) {
    // The four -1 arguments ask for the whole view rather than a part. The context has to be
    // released after the patch, as the picture keeps it between the two calls.
    const HDC hdc = picture.GetClippedDC(-1, -1, -1, -1);
    picture.RefreshPatch(hdc, left, top, right, bottom, layer);
    picture.ReleaseClippedDC();
  }
  // Zooms and centres the picture and repaints the whole view over the marker.
  void Repaint_At(zanPicture& picture, float ratio, std::int32_t center_x, std::int32_t center_y) {
    picture.set_BackColor(static_cast<std::int32_t>(Back));
    picture.set_ZoomRatio(ratio);
    picture.set_ZoomCenterX(center_x);
    picture.set_ZoomCenterY(center_y);
    // Filled after the setters, right before the repaint, so that a marker left in the view can
    // only mean that Refresh missed that pixel.
    test::Fill_Box(host_, Marker);
    picture.Refresh(-6);
  }
  test::Picture_Host host_;
};

TEST_F(PictureRefreshTest, APictureOfOnePixelZoomedInCoversItsWholeZoomedSize) {
  struct Case {
    std::string name;
    int width, height;
  };
  // One pixel across is the case where sizes and ratio can be confused: the block must be 1 image
  // pixel to 16 control pixels, not 1 to 1. The 1 x 5 picture has that edge case in one direction
  // only and becomes 16 x 80, which still fits the view.
  for (const Case& c : std::vector<Case>{{"one pixel", 1, 1}, {"one pixel wide", 1, 5}}) {
    SCOPED_TRACE(c.name);
    test::Fill_Box(host_, Marker);
    test::Shown_Picture shown(host_, c.width, c.height, 10, 5, 180, 140);
    zanPicture& picture = shown.picture;
    picture.set_BackColor(static_cast<std::int32_t>(Back));
    picture.set_ZoomRatio(16);
    picture.Refresh(-6);
    const int ox = static_cast<int>(std::floor(picture.ControlX(0)));
    const int oy = static_cast<int>(std::floor(picture.ControlY(0)));
    // Every image pixel fills 16 x 16 control pixels, the last ones included.
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        EXPECT_EQ(Pixel(ox + 16 * x, oy + 16 * y), test::Pattern_Color(x, y));
        // Offset 15 is the last control pixel of a 16-pixel block. Together with the first one it
        // catches a block that is drawn too small or shifted.
        EXPECT_EQ(Pixel(ox + 16 * x + 15, oy + 16 * y + 15), test::Pattern_Color(x, y));
      }
    }
    // The first pixel past the zoomed picture, at 16 times its width, must already be background,
    // so the stretch may not run over either.
    EXPECT_EQ(Pixel(ox + 16 * c.width, oy), Back);
    EXPECT_EQ(Pixel(ox, oy + 16 * c.height), Back);
  }
}

TEST_F(PictureRefreshTest, AtRatioOneAndAQuarterEachControlPixelShowsItsImagePixel) {
  test::Shown_Picture shown(host_, 400, 300, 10, 5, 180, 140);
  zanPicture& picture = shown.picture;
  picture.set_ZoomCenterX(150);
  picture.set_ZoomCenterY(100);
  picture.Refresh(-6);
  // The view's top-left pixel shows image (60, 30).
  EXPECT_EQ(Pixel(10, 5), test::Pattern_Color(60, 30));
  // The view is 180 x 140 with image (150, 100) in its middle, so it starts at 150 - 90 = 60 and
  // 100 - 70 = 30. Its last pixel, at 10 + 179 and 5 + 139, shows image (239, 169).
  EXPECT_EQ(Pixel(189, 144), test::Pattern_Color(239, 169));
  EXPECT_EQ(Pixel(9, 5), Marker);
  EXPECT_EQ(Pixel(190, 144), Marker);
  // And the box shows what its image holds.
  const QImage shown_box = platform::test::grab(*host_.View_Picture);
  const COLORREF corner = test::Pattern_Color(60, 30);
  // The colour is taken apart and rebuilt because COLORREF keeps red in the lowest byte while QRgb
  // keeps blue there and also carries an opaque alpha. Comparing the raw numbers would fail for a
  // correct picture.
  EXPECT_EQ(shown_box.pixel(10, 5), qRgb(platform::GetRValue(corner), platform::GetGValue(corner),
                                         platform::GetBValue(corner)));

  // A quarter: 100 x 75 control pixels centred in the view, each the third pixel of its block
  // of four.
  picture.set_ZoomRatio(0.25f);
  picture.Refresh(-6);
  const int ox = static_cast<int>(std::floor(picture.ControlX(0)));
  const int oy = static_cast<int>(std::floor(picture.ControlY(0)));
  // The centre set earlier would put the left edge at 10 + 90 - 150 / 4 = 62.5. The picture is now
  // smaller than the view, and what is expected is the centred position: 10 + (180 - 100) / 2 = 50
  // across and 5 + (140 - 75) / 2 = 37.5, rounded down to 37.
  EXPECT_EQ(ox, 50);
  EXPECT_EQ(oy, 37);
  EXPECT_EQ(Pixel(ox, oy), test::Pattern_Color(2, 2));
  // Control pixel 99 covers image pixels 396 to 399 and shows the third, 99 * 4 + 2 = 398. Down
  // the picture it is 74 * 4 + 2 = 298.
  EXPECT_EQ(Pixel(ox + 99, oy + 74), test::Pattern_Color(398, 298));
  EXPECT_EQ(Pixel(ox - 1, oy), RGB(0, 0, 0));  // the back colour
  EXPECT_EQ(Pixel(ox + 100, oy), RGB(0, 0, 0));
}

// Ties the coordinate conversions to the drawing: a click in the middle of a control pixel has to
// land on the image pixel the user sees there. The pattern makes this testable, since a colour can
// be turned back into the image position it came from.
TEST_F(PictureRefreshTest, EachControlPixelsCentreConvertsIntoTheImagePixelDrawnThere) {
  // A view of odd size at an odd place, so the zoom rectangle puts the picture's origin between
  // control pixels at most of these zooms and centres; the drawing starts the picture at a
  // whole control pixel and stretches whole blocks from there.
  struct Case {
    float ratio;
    std::int32_t center_x, center_y;
  };
  const std::vector<Case> cases = {
      {1.0f / 3, 320, 240}, {0.86f, 320, 240}, {0.86f, 101, 77}, {0.8594f, 533, 401},
      {1.0f, 320, 240},     {1.0f, 91, 400},   {1.5f, 320, 240}, {1.5f, 101, 77},
      {1.5f, 600, 455},     {2.0f, 333, 101},  {3.0f, 320, 240}, {3.0f, 57, 431},
      {0.2337f, 320, 240},  {0.5f, 0, 0},      {2.5f, 201, 311}, {16.0f, 123, 45},
  };
  constexpr int Width = 640, Height = 480;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ratio) + " at " + std::to_string(c.center_x) + ", " +
                 std::to_string(c.center_y));
    test::Shown_Picture shown(host_, Width, Height, 7, 3, 181, 137);
    zanPicture& picture = shown.picture;
    Repaint_At(picture, c.ratio, c.center_x, c.center_y);
    int pictured = 0, wrong = 0;
    std::string first;
    for (int y = 3; y < 3 + 137; ++y) {
      for (int x = 7; x < 7 + 181; ++x) {
        // Half a pixel is added because x and y name the pixel's top-left corner. At the corner
        // itself, rounding could fall to either neighbour.
        const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
        const float ix = picture.ImageX(cx), iy = picture.ImageY(cy);
        int px = 0, py = 0;
        bool right = false;
        if (test::Pattern_Pixel(Pixel(x, y), Width, Height, px, py)) {
          ++pictured;
          // The centre converts into the pixel drawn, whose edges lie on either side of it.
          right = std::floor(ix) == static_cast<float>(px) &&
                  std::floor(iy) == static_cast<float>(py) &&
                  picture.ControlX(static_cast<float>(px)) <= cx &&
                  cx < picture.ControlX(static_cast<float>(px + 1)) &&
                  picture.ControlY(static_cast<float>(py)) <= cy &&
                  cy < picture.ControlY(static_cast<float>(py + 1));
        } else {
          // Where no picture is drawn, the centre converts to a point beside the picture.
          right = Pixel(x, y) == Back && (ix < 0 || ix >= Width || iy < 0 || iy >= Height);
        }
        // The count goes up for each wrong pixel, but the text is built only for the first, so a
        // failure gives one example instead of thousands of lines.
        if (!right && wrong++ == 0)
          first = "control " + std::to_string(x) + ", " + std::to_string(y) + " draws " +
                  std::to_string(px) + ", " + std::to_string(py) + ", converts to " +
                  std::to_string(ix) + ", " + std::to_string(iy);
      }
    }
    // Guards against an empty pass: with only background in the view, the loop would never compare
    // a drawn pixel.
    EXPECT_GT(pictured, 0);
    EXPECT_EQ(wrong, 0) << first;
  }
}

// The full repaint is the reference. A patch that rounded its edges on its own, instead of on the
// picture's block grid, would leave shifted pixels or seams next to what is already on screen.
TEST_F(PictureRefreshTest, APatchRepaintEqualsTheSameAreaOfAFullRepaint) {
  struct Case {
    float ratio;
    std::int32_t center_x, center_y;
  };
  const std::vector<Case> cases = {
      {0.13f, 0, 0}, {0.25f, 0, 0}, {0.2337f, 0, 0}, {1.0f, 150, 120},
      {2.5f, 300, 77}, {3.7f, 437, 311}, {1.0f, 0, 0},
  };
  // The fixed seed gives the same patches on each run of a build, so a failure can be repeated.
  // The trace below prints the patch in image coordinates.
  std::mt19937 random(34);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ratio) + " at " + std::to_string(c.center_x));
    test::Shown_Picture shown(host_, 437, 311, 7, 3, 181, 137);
    zanPicture& picture = shown.picture;
    Repaint_At(picture, c.ratio, c.center_x, c.center_y);
    const std::vector<COLORREF> full = test::Box_Pixels(host_);
    // A full repaint leaves nothing of what the view showed before, not even along the
    // picture's last, partly covered row and column.
    int stale = 0;
    for (int y = 3; y < 3 + 137; ++y)
      for (int x = 7; x < 7 + 181; ++x) stale += full[y * test::Host_Width + x] == Marker;
    EXPECT_EQ(stale, 0);

    // The range takes in control positions 0 to 200 by 0 to 150, more than the view covers, plus
    // 20 image pixels on either side. Some patches can therefore cross the picture's edge or miss
    // the view.
    std::uniform_real_distribution<float> across(picture.ImageX(0) - 20, picture.ImageX(200) + 20);
    std::uniform_real_distribution<float> down(picture.ImageY(0) - 20, picture.ImageY(150) + 20);
    for (int round = 0; round < 12; ++round) {
      float left = across(random), right = across(random);
      float top = down(random), bottom = down(random);
      // The two draws come in any order, and the checks below read left and top as the smaller
      // values.
      if (right < left) std::swap(left, right);
      if (bottom < top) std::swap(top, bottom);
      SCOPED_TRACE("patch " + std::to_string(left) + ", " + std::to_string(top) + " - " +
                   std::to_string(right) + ", " + std::to_string(bottom));
      test::Fill_Box(host_, Marker);
      Patch(picture, left, top, right, bottom);
      const std::vector<COLORREF> patch = test::Box_Pixels(host_);
      int differ = 0, uncovered = 0;
      for (int y = 0; y < test::Host_Height; ++y) {
        for (int x = 0; x < test::Host_Width; ++x) {
          const COLORREF p = patch[y * test::Host_Width + x];
          // Only repainted pixels are compared. Outside the view the reference still holds the
          // marker, so a patch that paints there counts as a difference too.
          if (p != Marker && p != full[y * test::Host_Width + x]) ++differ;
          // Every pixel well inside the patch and the view is repainted.
          const bool inside = picture.ImageX(x - 3.0f) >= left &&
                              picture.ImageX(x + 3.0f) <= std::floor(right) &&
                              picture.ImageY(y - 3.0f) >= top &&
                              picture.ImageY(y + 3.0f) <= std::floor(bottom) &&
                              picture.MouseOver(x - 1.0f, y - 1.0f) && picture.MouseOver(x + 1.0f, y + 1.0f);
          if (inside && p == Marker) ++uncovered;
        }
      }
      EXPECT_EQ(differ, 0);
      EXPECT_EQ(uncovered, 0);
    }
  }
}

TEST_F(PictureRefreshTest, TheBorderEventReceivesExactlyThePartOfThePatchOutsideThePicture) {
  // A 60 x 40 picture at ratio 1, centred in the 180 x 140 view at (10, 5): it lies at
  // (70, 55)-(130, 95).
  test::Shown_Picture shown(host_, 60, 40, 10, 5, 180, 140);
  zanPicture& picture = shown.picture;
  picture.set_BackColor(static_cast<std::int32_t>(Back));
  ASSERT_FLOAT_EQ(picture.ControlX(0), 70);
  ASSERT_FLOAT_EQ(picture.ControlY(0), 55);
  std::string events;
  platform::HRGN border = nullptr;
  bool same_region = false;
  picture.RefreshCallback.connect([&](HDC) { events += "picture "; });
  // The region is compared inside the handler because it belongs to the picture and is deleted
  // once the event is over. The handle is kept only to look up afterwards that it is gone.
  picture.RefreshBorderCallback.connect([&](HDC, platform::HRGN region) {
    events += "border ";
    border = region;
    // Image (-10, 30)-(20, 50) is (60, 85)-(90, 105); less the picture, two rectangles.
    const platform::HRGN expected = platform::CreateRectRgn(60, 85, 90, 105);
    const platform::HRGN inside = platform::CreateRectRgn(70, 55, 130, 95);
    // Leaves an L shape: columns 60 to 69 in rows 85 to 94, and columns 60 to 89 in rows 95 to
    // 104. Right and bottom edges of a region are exclusive.
    platform::CombineRgn(expected, expected, inside, platform::RGN_DIFF);
    same_region = platform::EqualRgn(region, expected);
    platform::DeleteObject(expected);
    platform::DeleteObject(inside);
  });
  Patch(picture, -10, 30, 20, 50);
  // The order counts as well: the picture event comes first, then the border event.
  EXPECT_EQ(events, "picture border ");
  EXPECT_TRUE(same_region);
  EXPECT_EQ(platform::gdi::region_set(border), nullptr) << "the region outlives the event";
  EXPECT_EQ(Pixel(60, 85), Back);
  EXPECT_EQ(Pixel(69, 94), Back);
  // Row 94 is the picture's last, 94 - 55 = 39, and column 70 its first, so this pixel sits in the
  // inner corner of the L and must not be overpainted by the background.
  EXPECT_EQ(Pixel(70, 94), test::Pattern_Color(0, 39));
  EXPECT_EQ(Pixel(89, 104), Back);
  EXPECT_EQ(Pixel(90, 104), Marker);
  EXPECT_EQ(Pixel(59, 85), Marker);

  events.clear();
  Patch(picture, 5, 5, 30, 30);
  // This patch lies wholly within the picture, so nothing is left for the border and its event is
  // not raised.
  EXPECT_EQ(events, "picture ");
}

TEST_F(PictureRefreshTest, AWholeRepaintCoversTheViewToItsLastRowAndColumn) {
  // Sizes where the view's far edges, taken through image coordinates in single precision,
  // come back a hair short of a whole pixel: before, the last column (and, in the second, the
  // last row) kept what the view showed before, such as a larger picture's pixels after the
  // window shrank.
  struct Case {
    int image_width, image_height, view_width, view_height;
  };
  for (const Case& c : {Case{1600, 1600, 190, 103}, Case{1600, 1500, 199, 108}}) {
    SCOPED_TRACE(std::to_string(c.image_width) + " x " + std::to_string(c.image_height) +
                 " in " + std::to_string(c.view_width) + " x " + std::to_string(c.view_height));
    test::Shown_Picture shown(host_, c.image_width, c.image_height, 0, 0, c.view_width,
                              c.view_height);
    shown.picture.set_BackColor(static_cast<std::int32_t>(Back));
    shown.picture.ZoomToFit();
    test::Fill_Box(host_, Marker);
    shown.picture.Refresh(Image_Layer_ID);
    EXPECT_EQ(test::Pixels_Not(host_, {0, 0, c.view_width, c.view_height}, Marker),
              c.view_width * c.view_height);
    // Both pictures are limited by the view's height when fitted, the first to about 103 pixels in
    // a view 190 wide, so the bottom right corner lies beside the picture and shows background.
    EXPECT_EQ(Pixel(c.view_width - 1, c.view_height - 1), Back);
    EXPECT_EQ(Pixel(c.view_width, 0), Marker) << "nothing past the view";
  }
}

TEST_F(PictureRefreshTest, WithoutAPictureOnlyTheBackColourIsDrawn) {
  zanPicture picture;
  picture.set_hWnd(host_.View_Picture->hWnd());
  picture.Move(10, 5, 180, 140);
  picture.set_BackColor(static_cast<std::int32_t>(Back));
  picture.set_Visible(true);
  int borders = 0, callbacks = 0;
  picture.RefreshBorderCallback.connect([&](HDC, platform::HRGN) { ++borders; });
  picture.RefreshCallback.connect([&](HDC) { ++callbacks; });
  // The image size was never set here, so fitting has to cope with a picture of no size.
  picture.ZoomToFit();
  picture.Refresh(-6);
  // With no picture there is no border around it either: the whole view is plain background, yet
  // the general refresh event is still raised once.
  EXPECT_EQ(borders, 0);
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(test::Only_Rect_Is(host_, {10, 5, 190, 145}, Back));
}

TEST_F(PictureRefreshTest, ALayerWithoutBitmapShowsTheBackColourWhereThePatchIs) {
  test::Shown_Picture shown(host_, 60, 40, 10, 5, 180, 140);
  zanPicture& picture = shown.picture;
  picture.set_BackColor(static_cast<std::int32_t>(Back));
  // A null bitmap leaves the layer known but with nothing to draw, and the patch must still be
  // cleared rather than left with its old pixels.
  picture.Set_Layer(-4, nullptr, false, 0, 0, -1, -1, 3);
  const HDC other = platform::GetDC(host_.View_Picture->hWnd());
  const platform::HRGN region = platform::CreateRectRgn(75, 60, 95, 70);  // inside the picture
  picture.Refresh_Through_Region(other, region, -4);
  platform::ReleaseDC(host_.View_Picture->hWnd(), other);
  EXPECT_TRUE(platform::gdi::region_set(region) != nullptr) << "the region is the caller's";
  platform::DeleteObject(region);
  EXPECT_TRUE(test::Only_Rect_Is(host_, {75, 60, 95, 70}, Back));
}

TEST_F(PictureRefreshTest, RepaintsThroughARegionOrAPolygonStayInsideIt) {
  test::Shown_Picture shown(host_, 400, 300, 10, 5, 180, 140);
  zanPicture& picture = shown.picture;
  picture.set_ZoomRatio(1.5f);
  picture.set_ZoomCenterX(100);
  picture.set_ZoomCenterY(90);
  picture.Refresh(-6);
  const std::vector<COLORREF> full = test::Box_Pixels(host_);

  // Through a region, into a context of the host's own.
  test::Fill_Box(host_, Marker);
  const HDC other = platform::GetDC(host_.View_Picture->hWnd());
  const platform::HRGN region = platform::CreateRectRgn(40, 30, 90, 60);
  picture.Refresh_Through_Region(other, region, -6);
  platform::DeleteObject(region);
  platform::ReleaseDC(host_.View_Picture->hWnd(), other);
  // The expected box is built from marker everywhere and the full repaint inside the region, so
  // one comparison covers both missing and spilled pixels.
  std::vector<COLORREF> expected(full.size(), Marker);
  for (int y = 30; y < 60; ++y)
    for (int x = 40; x < 90; ++x) expected[y * test::Host_Width + x] = full[y * test::Host_Width + x];
  EXPECT_EQ(test::Box_Pixels(host_), expected);

  // Inside a triangle given in image points.
  test::Fill_Box(host_, Marker);
  // The array holds x and y in turn, so three points need six values. The view's middle, (100,
  // 75), shows image (100, 90), which puts the corners at about (70, 30), (160, 30) and (70, 120)
  // in the box.
  const std::vector<float> triangle{80, 60, 140, 60, 80, 120};
  picture.RefreshPolygonPatch(triangle, 3, -6);
  const std::vector<platform::POINT> corners{
      {static_cast<int>(std::nearbyint(picture.ControlX(80))), static_cast<int>(std::nearbyint(picture.ControlY(60)))},
      {static_cast<int>(std::nearbyint(picture.ControlX(140))), static_cast<int>(std::nearbyint(picture.ControlY(60)))},
      {static_cast<int>(std::nearbyint(picture.ControlX(80))), static_cast<int>(std::nearbyint(picture.ControlY(120)))}};
  // The mask is built from corners rounded to the nearest pixel. Rounding them down instead could
  // move an edge by a pixel and report errors along it.
  const platform::HRGN inside = platform::CreatePolygonRgn(corners, platform::ALTERNATE);
  int wrong = 0;
  for (int y = 0; y < test::Host_Height; ++y) {
    for (int x = 0; x < test::Host_Width; ++x) {
      const COLORREF want = platform::PtInRegion(inside, x, y) ? full[y * test::Host_Width + x] : Marker;
      if (Pixel(x, y) != want) ++wrong;
    }
  }
  platform::DeleteObject(inside);
  EXPECT_EQ(wrong, 0);

  // Two points make no polygon; neither do more points than the array holds.
  test::Fill_Box(host_, Marker);
  picture.RefreshPolygonPatch(std::vector<float>{80, 60, 140, 60}, 2, -6);
  // Three points are announced but only five values are passed, so the last y is absent. The call
  // has to refuse before it reads past the end.
  picture.RefreshPolygonPatch(std::vector<float>{80, 60, 140, 60, 80}, 3, -6);
  EXPECT_EQ(test::Box_Pixels(host_), std::vector<COLORREF>(full.size(), Marker));
}

TEST_F(PictureRefreshTest, ZoomsAndPatchesFarPastTheLimitsPaintOnlyTheView) {
  struct Case {
    std::string name;
    float ratio;
    std::int32_t center_x, center_y;
  };
  const std::vector<Case> cases = {
      {"a billion times", 1e9f, 30, 20},
      {"a millionth", 1e-6f, 30, 20},
      {"a billionth", 1e-9f, 30, 20},
      {"far from the picture", 2.0f, 2000000000, -2000000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Fill_Box(host_, Marker);
    test::Shown_Picture shown(host_, 60, 40, 10, 5, 180, 140);
    zanPicture& picture = shown.picture;
    picture.set_BackColor(static_cast<std::int32_t>(Back));
    // Correction is off so that the extreme zooms and centres reach the painting code unchanged.
    // The last centre is close to the 32-bit limit, and multiplied by the ratio of 2 it goes
    // beyond it.
    picture.set_AutoCorrectZoom(false);
    picture.set_ZoomRatio(c.ratio);
    picture.set_ZoomCenterX(c.center_x);
    picture.set_ZoomCenterY(c.center_y);
    picture.Refresh(-6);
    // Such coordinates fit no 32-bit integer, and C++ leaves that conversion from float undefined,
    // so they have to be limited before they are converted. The next call passes the same patch
    // with its edges swapped, which must not paint outside the view either.
    Patch(picture, -1e30f, -1e30f, 1e30f, 1e30f);
    Patch(picture, 1e30f, 1e30f, -1e30f, -1e30f);
    picture.RefreshPolygonPatch(std::vector<float>{-1e20f, 0, 1e20f, 0, 0, 1e20f}, 3, -6);
    // Everything outside the view keeps the marker; the view shows no marker.
    EXPECT_EQ(test::Pixels_Not(host_, {0, 0, 200, 5}, Marker), 0);
    EXPECT_EQ(test::Pixels_Not(host_, {0, 145, 200, 150}, Marker), 0);
    EXPECT_EQ(test::Pixels_Not(host_, {0, 0, 10, 150}, Marker), 0);
    EXPECT_EQ(test::Pixels_Not(host_, {190, 0, 200, 150}, Marker), 0);
    // Counts the marker pixels left in the 180 x 140 view, as the helper counts those that are not
    // marker.
    EXPECT_EQ(180 * 140 - test::Pixels_Not(host_, {10, 5, 190, 145}, Marker), 0);
  }
}

TEST_F(PictureRefreshTest, NothingIsPaintedWhileHiddenOrWithoutHostWindow) {
  test::Shown_Picture shown(host_, 60, 40, 10, 5, 180, 140);
  zanPicture& picture = shown.picture;
  int events = 0;
  picture.RefreshCallback.connect([&](HDC) { ++events; });
  picture.set_Visible(false);
  picture.Refresh(-6);
  picture.set_Visible(true);
  picture.set_hWnd(nullptr);
  picture.Refresh(-6);
  EXPECT_EQ(events, 0);
  // The marker comes from the fixture, so this also requires that showing, hiding and detaching
  // the picture paint nothing by themselves.
  EXPECT_EQ(test::Box_Pixels(host_), std::vector<COLORREF>(test::Host_Width * test::Host_Height, Marker));
}

TEST_F(PictureRefreshTest, RepaintsGiveBackEveryContextRegionAndBrushTheyMake) {
  test::Shown_Picture shown(host_, 300, 200, 10, 5, 180, 140);
  zanPicture& picture = shown.picture;
  // A connected handler, though empty, brings the region made for the border event into the count.
  picture.RefreshBorderCallback.connect([](HDC, platform::HRGN) {});
  const auto count = [](platform::ObjectKind kind) { return platform::live_objects(kind); };
  // Taken after the picture is set up, so that objects it holds for its lifetime are part of the
  // baseline and only what the repaints leave behind can change the numbers.
  const std::size_t dcs = count(platform::ObjectKind::DC);
  const std::size_t regions = count(platform::ObjectKind::Region);
  const std::size_t brushes = count(platform::ObjectKind::Brush);
  const std::size_t pens = count(platform::ObjectKind::Pen);
  for (const float ratio : {0.1f, 0.5f, 1.0f, 3.0f}) {
    picture.set_ZoomRatio(ratio);
    picture.Refresh(-6);
    picture.Refresh(-9);  // no such layer
    Patch(picture, -20, -20, 40, 40);
    picture.RefreshPolygonPatch(std::vector<float>{0, 0, 50, 0, 0, 50}, 3, -6);
    const platform::HRGN region = platform::CreateRectRgn(0, 0, 50, 50);
    const HDC other = platform::GetDC(host_.View_Picture->hWnd());
    picture.Refresh_Through_Region(other, region, -6);
    platform::ReleaseDC(host_.View_Picture->hWnd(), other);
    platform::DeleteObject(region);
  }
  // A host that held the context finds it given back.
  picture.GetClippedDC(-1, -1, -1, -1);
  picture.Refresh(-6);
  EXPECT_EQ(count(platform::ObjectKind::DC), dcs);
  EXPECT_EQ(count(platform::ObjectKind::Region), regions);
  EXPECT_EQ(count(platform::ObjectKind::Brush), brushes);
  EXPECT_EQ(count(platform::ObjectKind::Pen), pens);
}

}  // namespace
}  // namespace korvo
