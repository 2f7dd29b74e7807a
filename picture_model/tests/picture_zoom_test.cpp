/*
 * Pins down the zoom arithmetic of zanPicture and the moments at which its setters repaint. The
 * arithmetic tests need neither window nor bitmap: Size gives a picture its dimensions and a view
 * at (10, 20), a setter changes the ratio, the centre or an edge, and getters and conversions are
 * read back. The repaint tests put a picture on a loaded host and count its RefreshCallback calls.
 * There each change runs twice from the same reset view, first with AutoPaint off and then with it
 * on.
 */
#include "picture_model/zan_picture.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_model/testing/picture_host.h"

namespace korvo {
namespace {

// A picture of the size without bitmap, in a view of the size at (Left, Top) = (10, 20).
void Size(zanPicture& picture, std::int32_t image_width, std::int32_t image_height,
          std::int32_t view_width, std::int32_t view_height) {
  picture.set_ImageWidth(image_width);
  picture.set_ImageHeight(image_height);
  picture.Move(10, 20, view_width, view_height);
}

// The limit is one over the shorter side: 1 / 3000 for 4000 x 3000, where the 3000 pixels cover
// one. A minimum setting counts only where it is higher, so 0.01 wins and 0.0001 does not. Without
// a picture there is no side to divide by, and a fixed floor of 0.000001 applies.
TEST(PictureZoomTest, TheLowestZoomShowsTheShorterSideOnOnePixelUnlessRaised) {
  struct Case {
    std::string name;
    std::int32_t width, height;
    float minimum_setting;
    float expected;
  };
  const std::vector<Case> cases = {
      {"4000 x 3000", 4000, 3000, -1.0f, 1.0f / 3000},
      {"4000 x 3000, raised to 0.01", 4000, 3000, 0.01f, 0.01f},
      {"4000 x 3000, a setting below the picture's limit", 4000, 3000, 0.0001f, 1.0f / 3000},
      {"3000 x 4000", 3000, 4000, 0.0f, 1.0f / 3000},
      {"no picture", 0, 0, -1.0f, 0.000001f},
      {"no picture, raised", 0, 0, 0.5f, 0.5f},
      {"a picture one pixel wide", 1, 3000000, -1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanPicture picture;
    Size(picture, c.width, c.height, 800, 600);
    picture.set_MinimumZoomRatio(c.minimum_setting);
    EXPECT_FLOAT_EQ(picture.MinimumZoomRatio(), c.expected);
    EXPECT_FLOAT_EQ(picture.MaximumZoomRatio(), 16.0f);
    // Half the limit is too low, so correction, which a new picture has on, brings the ratio up to
    // exactly the limit.
    picture.set_ZoomRatio(c.expected / 2);
    EXPECT_FLOAT_EQ(picture.ZoomRatio(), c.expected);
  }
  // Setting the minimum back to -1 drops the raised limit.
  zanPicture picture;
  Size(picture, 4000, 3000, 800, 600);
  picture.set_MinimumZoomRatio(0.01f);
  picture.set_MinimumZoomRatio(-1.0f);
  EXPECT_FLOAT_EQ(picture.MinimumZoomRatio(), 1.0f / 3000);
}

// A ratio of 0 and a negative one are dropped and the picture keeps its initial 1. Correction
// holds the others between 1 / 300, from the 300-pixel side, and 16; without it 20 and 1e-9 stand
// as set.
TEST(PictureZoomTest, RatioSettingsAreLimitedOnlyWhileCorrectionIsOn) {
  struct Case {
    std::string name;
    bool correct;
    float set;
    float expected;
  };
  const std::vector<Case> cases = {
      {"20 corrected", true, 20.0f, 16.0f},   {"20 uncorrected", false, 20.0f, 20.0f},
      {"0 ignored", true, 0.0f, 1.0f},        {"negative ignored", false, -2.0f, 1.0f},
      {"16 kept", true, 16.0f, 16.0f},        {"tiny corrected", true, 1e-9f, 1.0f / 300},
      {"tiny uncorrected", false, 1e-9f, 1e-9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanPicture picture;
    Size(picture, 400, 300, 800, 600);
    picture.set_AutoCorrectZoom(c.correct);
    picture.set_ZoomRatio(c.set);
    EXPECT_FLOAT_EQ(picture.ZoomRatio(), c.expected);
  }
  // The maximum setting is kept but sets no limit.
  zanPicture picture;
  Size(picture, 400, 300, 800, 600);
  picture.set_MaximumZoomRatio(2.0f);
  picture.set_ZoomRatio(8.0f);
  EXPECT_FLOAT_EQ(picture.ZoomRatio(), 8.0f);
  EXPECT_FLOAT_EQ(picture.MaximumZoomRatio(), 16.0f);
  // Turning correction back on corrects at once.
  picture.set_AutoCorrectZoom(false);
  picture.set_ZoomRatio(40.0f);
  // No ratio is set after this call: the 40 accepted while correction was off is cut to 16 by the
  // switch itself.
  picture.set_AutoCorrectZoom(true);
  EXPECT_FLOAT_EQ(picture.ZoomRatio(), 16.0f);
}

// At ratio 1 the 800-pixel view spans 800 image units round the centre 200, from -200 to 600. The
// zoom rectangle is that span cut to the picture, and its right edge names the last pixel, hence
// 399 beside a width of 400. The conversions use the uncut span, so points outside the picture
// convert as well.
TEST(PictureZoomTest, APictureSmallerThanTheViewIsCentredAndConversionsStayLinear) {
  zanPicture picture;
  Size(picture, 400, 300, 800, 600);  // ratio 1
  EXPECT_EQ(picture.ZoomCenterX(), 200);
  EXPECT_EQ(picture.ZoomCenterY(), 150);
  EXPECT_FLOAT_EQ(picture.ZoomLeft(), 0);
  EXPECT_FLOAT_EQ(picture.ZoomTop(), 0);
  EXPECT_FLOAT_EQ(picture.ZoomRight(), 399);
  EXPECT_FLOAT_EQ(picture.ZoomBottom(), 299);
  EXPECT_FLOAT_EQ(picture.ZoomWidth(), 400);
  EXPECT_FLOAT_EQ(picture.ZoomHeight(), 300);
  // The unbounded rectangle reaches 200 pixels past the picture on either side.
  EXPECT_FLOAT_EQ(picture.ImageX(10), -200);
  EXPECT_FLOAT_EQ(picture.ImageY(20), -150);
  EXPECT_FLOAT_EQ(picture.ControlX(0), 10 + 200);
  EXPECT_FLOAT_EQ(picture.ControlY(0), 20 + 150);
  EXPECT_FLOAT_EQ(picture.ControlX(400), 10 + 600);
  EXPECT_EQ(picture.ImageRight(), 399);
  EXPECT_EQ(picture.ImageBottom(), 299);
}

// The view's left edge, control x 10, shows the centre less half the visible width: at 2.5 that is
// 500 - 80 / 2 = 460. At 4 the view starts at 475, so image x 500 lies 25 units in, at 10 + 25 * 4
// = 110.
TEST(PictureZoomTest, ConversionsFollowTheRatioBothWays) {
  struct Case {
    float ratio;
    float image_x, control_x;  // a pair that converts into each other
  };
  // A 1000 x 1000 picture, a 200 x 100 view at (10, 20), centre (500, 500).
  const std::vector<Case> cases = {
      {1.0f, 400, 10}, {1.0f, 450.5f, 60.5f}, {0.25f, 100, 10}, {2.5f, 460, 10}, {4.0f, 500, 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    zanPicture picture;
    Size(picture, 1000, 1000, 200, 100);
    picture.set_ZoomRatio(c.ratio);
    picture.set_ZoomCenterX(500);
    picture.set_ZoomCenterY(500);
    EXPECT_FLOAT_EQ(picture.ImageX(c.control_x), c.image_x);
    EXPECT_FLOAT_EQ(picture.ControlX(c.image_x), c.control_x);
    EXPECT_FLOAT_EQ(picture.ImageY(picture.ControlY(c.image_x)), c.image_x);
    EXPECT_FLOAT_EQ(picture.ControlDeltaX(10), 10 * c.ratio);
    EXPECT_FLOAT_EQ(picture.ImageDeltaY(10), 10 / c.ratio);
  }
  // An empty view converts to 0.
  zanPicture picture;
  Size(picture, 1000, 1000, -5, 0);
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_FLOAT_EQ(picture.ImageX(50), 0);
  EXPECT_FLOAT_EQ(picture.ImageY(50), 0);
  EXPECT_FLOAT_EQ(picture.ControlX(50), 0);
}

TEST(PictureZoomTest, CorrectionKeepsTheViewOnThePicture) {
  struct Case {
    std::string name;
    std::int32_t view_width;
    std::int32_t set_center;
    // ZoomCenterX returns a whole number and would hide the half in 100.5.
    float expected_center;  // as a Single, before rounding
  };
  // A 1000-pixel-wide picture at ratio 1.
  const std::vector<Case> cases = {
      {"scrolled beyond the right edge", 200, 2000, 900},
      {"just short of the right edge", 200, 898, 898},
      {"scrolled beyond the left edge", 200, -50, 100},
      {"a left edge of 0.5 snaps to 0", 201, 101, 100.5f},
      {"a left edge of 1.5 stays", 201, 102, 102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanPicture picture;
    Size(picture, 1000, 400, c.view_width, 100);
    picture.set_ZoomCenterX(c.set_center);
    // Read from the zoom rectangle: the conversions follow the drawing, which starts the
    // picture at a whole control pixel.
    EXPECT_FLOAT_EQ(picture.ZoomLeft() + picture.ZoomWidth() / 2, c.expected_center);
  }
}

// Half of 21 is 10.5 and reads 10, half of 23 is 11.5 and reads 12, half of 25 is 12.5 and reads
// 12. Rounding half up would give 11 and 13 for the first and the third.
TEST(PictureZoomTest, TheCentreReadsRoundedHalfToEven) {
  struct Case {
    std::int32_t image_width;
    std::int32_t expected;
  };
  // Pictures narrower than the view are centred on their half width.
  for (const Case& c : std::vector<Case>{{21, 10}, {23, 12}, {25, 12}, {20, 10}}) {
    SCOPED_TRACE(c.image_width);
    zanPicture picture;
    Size(picture, c.image_width, c.image_width, 100, 100);
    EXPECT_EQ(picture.ZoomCenterX(), c.expected);
  }
}

// The smaller quotient wins, since the larger would push the other side out of the rectangle: 4000
// x 2000 gives 800 / 4000 = 0.2 against 600 / 2000 = 0.3. No view is set because the rectangle is
// passed in.
TEST(PictureZoomTest, FittingTakesTheRatioAtWhichTheWholePictureShows) {
  struct Case {
    std::string name;
    std::int32_t image_width, image_height, fit_width, fit_height;
    float expected;
  };
  const std::vector<Case> cases = {
      {"wide picture: the width decides", 4000, 2000, 800, 600, 0.2f},
      {"equal aspect: the height decides", 4000, 3000, 800, 600, 0.2f},
      {"tall picture", 1000, 3000, 800, 600, 0.2f},
      {"no picture", 0, 0, 800, 600, 1.0f},
      {"empty rectangle: the current ratio", 4000, 3000, 0, 600, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanPicture picture;
    picture.set_ImageWidth(c.image_width);
    picture.set_ImageHeight(c.image_height);
    EXPECT_FLOAT_EQ(picture.ZoomToFitRatio(c.fit_width, c.fit_height), c.expected);
  }
}

TEST(PictureZoomTest, ZoomToFitCentresThePictureInTheView) {
  struct Case {
    std::string name;
    std::int32_t width, height;
    float ratio;
    std::int32_t center_x, center_y;
  };
  const std::vector<Case> cases = {
      {"4000 x 3000 in 800 x 600", 4000, 3000, 0.2f, 2000, 1500},
      {"no picture", 0, 0, 1.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zanPicture picture;
    Size(picture, c.width, c.height, 800, 600);
    // A ratio unlike both results shows that ZoomToFit sets it, even without a picture, where 3
    // goes back to 1.
    picture.set_ZoomRatio(3.0f);
    picture.ZoomToFit();
    EXPECT_FLOAT_EQ(picture.ZoomRatio(), c.ratio);
    EXPECT_EQ(picture.ZoomCenterX(), c.center_x);
    EXPECT_EQ(picture.ZoomCenterY(), c.center_y);
    // The picture's corners on the view's edges.
    if (c.width > 0) {
      EXPECT_FLOAT_EQ(picture.ControlX(0), 10);
      EXPECT_FLOAT_EQ(picture.ControlY(static_cast<float>(c.height)), 620);
    }
  }
}

// Edge setters move the centre at an unchanged ratio, size setters change the ratio. A left edge
// of 300.4 asks for the centre 400.4, which is kept as 400, so the edge reads 300. Each step works
// on the view the previous one left.
TEST(PictureZoomTest, ZoomEdgesAndSizesMoveTheCentreOrTheRatio) {
  zanPicture picture;
  Size(picture, 1000, 1000, 200, 100);
  picture.set_ZoomLeft(300.4f);
  EXPECT_EQ(picture.ZoomCenterX(), 400);
  EXPECT_FLOAT_EQ(picture.ZoomLeft(), 300);
  picture.set_ZoomRight(700);
  EXPECT_FLOAT_EQ(picture.ZoomRight(), 700);
  picture.set_ZoomTop(250);
  EXPECT_FLOAT_EQ(picture.ZoomTop(), 250);
  picture.set_ZoomBottom(900);
  EXPECT_FLOAT_EQ(picture.ZoomBottom(), 900);
  picture.set_ZoomWidth(100);
  EXPECT_FLOAT_EQ(picture.ZoomRatio(), 2.0f);
  picture.set_ZoomHeight(400);
  EXPECT_FLOAT_EQ(picture.ZoomRatio(), 0.25f);
  // No usable ratio follows from a size of 0 or less, so both are ignored and 0.25 stays.
  for (const float nothing : {0.0f, -10.0f}) {
    picture.set_ZoomWidth(nothing);
    picture.set_ZoomHeight(nothing);
    EXPECT_FLOAT_EQ(picture.ZoomRatio(), 0.25f);
  }
}

TEST(PictureZoomTest, TheMouseIsOverTheViewOnBothEdges) {
  struct Case {
    float x, y;
    bool over;
  };
  const std::vector<Case> cases = {
      {10, 20, true},    {210, 20, true},    {210, 120, true},   {110, 70, true},
      {9.9f, 20, false}, {210.1f, 20, false}, {10, 120.1f, false}, {10, 19.5f, false},
  };
  zanPicture picture;
  Size(picture, 1000, 1000, 200, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_EQ(picture.MouseOver(c.x, c.y), c.over);
  }
}

TEST(PictureZoomTest, ThePercentageScalesTheRatioByTheImageUnits) {
  zanPicture picture;
  Size(picture, 1000, 1000, 200, 100);
  picture.set_ZoomRatio(0.5f);
  picture.set_ImageUnitsPerPixel(2.0f);
  EXPECT_FLOAT_EQ(picture.GetZoomPercentage(), 100.0f);
}

// Setters that repaint, counted by the repaints a shown picture makes.
class PictureRepaintTest : public platform::test::FormsTest {
 protected:
  PictureRepaintTest() {
    host_.Load();
    shown_ = std::make_unique<test::Shown_Picture>(host_, 1000, 400, 0, 0, 200, 100);
    shown_->picture.RefreshCallback.connect([this](platform::HDC) { ++repaints_; });
  }
  zanPicture& picture() { return shown_->picture; }
  test::Picture_Host host_;
  // Declared after host_, so it is destroyed while the host it was built on still exists.
  std::unique_ptr<test::Shown_Picture> shown_;
  int repaints_ = 0;
};

// The rows share one picture, and what reset does not restore carries over: after the new-picture
// row the image is 900 x 300 instead of 1000 x 400.
TEST_F(PictureRepaintTest, SettersRepaintWhenTheViewChangesAndAutoPaintIsOn) {
  struct Case {
    std::string name;
    std::function<void(zanPicture&)> change;
    int repaints;
  };
  // A centre of -30 is corrected to 100, where reset put it, hence no repaint. Zooming to fit
  // moves both the ratio, to 200 / 1000 = 0.2, and the centre, yet repaints once.
  const std::vector<Case> cases = {
      {"Move", [](zanPicture& p) { p.Move(5, 5, 150, 90); }, 1},
      {"Move to the same place", [](zanPicture& p) { p.Move(0, 0, 200, 100); }, 1},
      {"a new centre", [](zanPicture& p) { p.set_ZoomCenterX(500); }, 1},
      {"a centre pulled back to where it is", [](zanPicture& p) { p.set_ZoomCenterX(-30); }, 0},
      {"the same ratio", [](zanPicture& p) { p.set_ZoomRatio(1.0f); }, 0},
      {"a new ratio", [](zanPicture& p) { p.set_ZoomRatio(2.0f); }, 1},
      {"a zoom width of 0", [](zanPicture& p) { p.set_ZoomWidth(0); }, 0},
      {"the left edge", [](zanPicture& p) { p.set_Left(40); }, 0},
      {"the width", [](zanPicture& p) { p.set_Width(190); }, 1},
      {"zoom to fit", [](zanPicture& p) { p.ZoomToFit(); }, 1},
      {"a system colour", [](zanPicture& p) { p.set_BackColor(platform::vbButtonFace); }, 1},
      {"the back colour it already has", [](zanPicture& p) { p.set_BackColor(0); }, 0},
      {"a colour that does not translate", [](zanPicture& p) { p.set_BackColor(0x7F000000); }, 0},
      {"AutoPaint without repaint", [](zanPicture& p) { p.SetAutoPaint(true); }, 0},
      {"shown again", [](zanPicture& p) { p.set_Visible(true); }, 1},
      {"a lowest zoom", [](zanPicture& p) { p.set_MinimumZoomRatio(0.5f); }, 1},
      {"a highest zoom", [](zanPicture& p) { p.set_MaximumZoomRatio(4.0f); }, 1},
      {"correction turned on", [](zanPicture& p) { p.set_AutoCorrectZoom(true); }, 0},
      {"a new picture", [](zanPicture& p) { p.set_ImageHandle(-2, test::Make_Pattern_Bitmap(900, 300)); }, 1},
      {"a bitmap of another layer", [](zanPicture& p) { p.set_ImageHandle(-3, test::Make_Pattern_Bitmap(9, 3)); }, 0},
      {"the default layer", [](zanPicture& p) { p.set_DefaultLayer(-3); }, 0},
      {"the host window", [](zanPicture& p) { p.set_hWnd(p.hWnd()); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // AutoPaint goes off first so that resetting paints nothing. The ratio comes before the
    // centre: at the 0.2 left by zoom to fit the whole width shows, and a centre of 100 would be
    // pulled to 500.
    const auto reset = [this] {
      picture().SetAutoPaint(false);
      picture().Move(0, 0, 200, 100);
      picture().set_ZoomRatio(1.0f);
      picture().set_ZoomCenterX(100);
      picture().set_ZoomCenterY(50);
      picture().set_BackColor(0);
      picture().set_MinimumZoomRatio(-1);
      picture().set_DefaultLayer(-2);
    };
    reset();
    repaints_ = 0;
    c.change(picture());
    EXPECT_EQ(repaints_, 0) << "painted without AutoPaint";

    // Without a second reset the change would find its value already set by the first run and
    // might not repaint.
    reset();
    picture().SetAutoPaint(true);
    repaints_ = 0;
    c.change(picture());
    EXPECT_EQ(repaints_, c.repaints);
    picture().SetAutoPaint(false);
  }
}

TEST_F(PictureRepaintTest, ASystemBackColourIsStoredAsItsRgbValue) {
  picture().set_BackColor(platform::vbButtonFace);
  EXPECT_EQ(picture().BackColor(), 0xC0C0C0);
  picture().SetAutoPaint(true);
  repaints_ = 0;
  // 192 is 0xC0, so this equals the stored colour and nothing is repainted.
  picture().set_BackColor(static_cast<std::int32_t>(platform::RGB(192, 192, 192)));
  EXPECT_EQ(repaints_, 0);
  picture().set_BackColor(static_cast<std::int32_t>(platform::RGB(1, 2, 3)));
  EXPECT_EQ(repaints_, 1);
  EXPECT_EQ(picture().BackColor(), 0x030201);
}

}  // namespace
}  // namespace korvo
