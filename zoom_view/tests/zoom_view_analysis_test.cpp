// Picture analysis offscreen over a picture of known colours: the histograms of the picture and
// of an area, the component view, the ranges and medians of an outlined area (0.5 % of its
// pixels left out at each end), an outline holding no pixel, and the readouts under the mouse.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "controls/histogram.h"
#include "main_window/testing/bitmap_pixels.h"
#include "picture_ops/color_tables.h"
#include "picture_ops/components.h"
#include "platform/forms/testing/test_support.h"
#include "zoom_view/testing/zoom_view_fixture.h"

namespace korvo {
namespace {

using testing::RGB;

// 20 x 30 pixels. The top 20 rows hold the measured colours: ten rows of A = (100, 50, 20)
// with four outliers of A's hue and saturation (two dark, two bright) in the first row, and
// ten rows of B = (200, 120, 80). The last ten rows are blue, outside the measured square.
constexpr RGB A{100, 50, 20}, B{200, 120, 80}, Dark{10, 5, 2}, Bright{250, 125, 50},
    Blue{0, 0, 255};
RGB Measured_Colours(std::int32_t x, std::int32_t y) {
  if (y >= 20) return Blue;
  if (y >= 10) return B;
  if (y == 0 && x >= 4 && x <= 5) return Dark;
  if (y == 0 && x >= 6 && x <= 7) return Bright;
  return A;
}

const std::vector<Image_Point> Top_Square = {{0, 0}, {19, 0}, {19, 19}, {0, 19}, {0, 0}};

class PictureAnalysis : public testing::Exact_Picture_Window {
 protected:
  PictureAnalysis() : Exact_Picture_Window(20, 30, Measured_Colours) {
    window->Picture_Analysis_Dialog(program.Keys());
  }
  std::string RGB_Text() { return window->Picture_Position_RGB_Label->Caption(); }
  std::string HSV_Text() { return window->Picture_Position_HSV_Label->Caption(); }
  std::array<zanHistogram*, 4> Histograms() {
    return {&*window->Luminance_zanHistogram, &*window->Red_zanHistogram,
            &*window->Green_zanHistogram, &*window->Blue_zanHistogram};
  }
  void Move_To(std::int32_t x, std::int32_t y) { window->Mode_Mouse_Move(0, 0, x, y); }
};

TEST_F(PictureAnalysis, EntryShowsThePictureAndItsFourHistograms) {
  EXPECT_EQ(window->View().BitmapHandle(Image_Layer_ID), window->Picture_Bitmap);
  EXPECT_TRUE(window->Color_Component_Frame->Visible());
  EXPECT_TRUE(window->Picture_Information_Frame->Visible());
  EXPECT_FALSE(window->Wand_Check->Visible());
  EXPECT_EQ(window->View().ZoomViewTool(), 2);
  const std::int32_t components[] = {7, 1, 2, 4};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Histograms()[i]->Total(), 600) << i;
    EXPECT_EQ(Histograms()[i]->Component(), components[i]) << i;
    EXPECT_TRUE(Histograms()[i]->LuminanceScale());
  }
}

TEST_F(PictureAnalysis, AComponentOptionShowsTheGreyComponentAndTheSameChoiceDoesNotReload) {
  platform::test::click(*window->RGB_Components_Option);
  EXPECT_EQ(window->Result_Bitmap, nullptr) << "All components again loads nothing";
  EXPECT_EQ(window->View().BitmapHandle(Image_Layer_ID), window->Picture_Bitmap);

  platform::test::click(*window->Red_Component_Option);
  EXPECT_EQ(window->Component_Code, 1);
  ASSERT_NE(window->Result_Bitmap, nullptr);
  EXPECT_EQ(window->View().BitmapHandle(Image_Layer_ID), window->Result_Bitmap);
  testing::Owned red{Create_Component_Bitmap(window->Picture_Bitmap, 1)};
  EXPECT_EQ(testing::Bitmap_Pixels(window->Result_Bitmap), testing::Bitmap_Pixels(red.handle));
  const platform::HBITMAP shown = window->Result_Bitmap;
  platform::test::click(*window->Red_Component_Option);
  EXPECT_EQ(window->Result_Bitmap, shown) << "the same component again makes no new view";
  // The histograms stay the picture's whatever component shows.
  EXPECT_EQ(window->Red_zanHistogram->Total(), 600);

  platform::test::click(*window->RGB_Components_Option);
  EXPECT_EQ(window->Component_Code, 7);
  EXPECT_EQ(window->Result_Bitmap, nullptr);
  EXPECT_EQ(window->View().BitmapHandle(Image_Layer_ID), window->Picture_Bitmap);
}

TEST_F(PictureAnalysis, AnAreaGivesItsRangesWithoutTheOutliersAndItsMediansAsThePaintColour) {
  std::int32_t ha = 0, sa = 0, va = 0, hb = 0, sb = 0, vb = 0;
  RGB_To_HSV(A.red, A.green, A.blue, ha, sa, va);
  RGB_To_HSV(B.red, B.green, B.blue, hb, sb, vb);
  window->Analyze_Area(Top_Square, false);
  // Four outliers in 400 pixels: two at each end are the 0.5 % left out.
  EXPECT_EQ(RGB_Text(), "R: 100 - 200\r\nG: 50 - 120\r\nB: 20 - 80");
  EXPECT_EQ(HSV_Text(), "H: " + std::to_string(std::min(ha, hb)) + " - " +
                            std::to_string(std::max(ha, hb)) + "\r\nS: " +
                            std::to_string(std::min(sa, sb)) + " - " +
                            std::to_string(std::max(sa, sb)) + "\r\nV: 100 - 200");
  // Each component splits 200 / 200 and the upper half holds the median.
  const std::array<std::int32_t, 6> medians = {200, 120, 80, std::max(ha, hb), std::max(sa, sb),
                                               200};
  EXPECT_EQ(window->Paint_Color, medians);
  EXPECT_TRUE(window->Area_Readout_Shown);
  EXPECT_EQ(window->Luminance_zanHistogram->Total(), 600) << "no area histograms unless asked";
}

TEST_F(PictureAnalysis, TheAreaHistogramsComeWithTheCheckAndGoAtOnceWithout) {
  window->Selection_Histogram_Check->set_Value(platform::vbChecked);
  EXPECT_EQ(window->Red_zanHistogram->Total(), 600) << "checking alone changes nothing";
  window->Analyze_Area(Top_Square, true);
  for (zanHistogram* histogram : Histograms()) EXPECT_EQ(histogram->Total(), 400);
  EXPECT_EQ(window->Blue_zanHistogram->Component(), 4);

  window->Selection_Histogram_Check->set_Value(platform::vbUnchecked);
  for (zanHistogram* histogram : Histograms()) EXPECT_EQ(histogram->Total(), 600);
}

TEST_F(PictureAnalysis, AClickAnalysesThePixelUnderItAndAnEmptyOutlineChangesNothing) {
  // The view's point tool reports a click as a one-point area.
  window->Dispatch_Shape(1, 0, {{15, 25}});
  EXPECT_EQ(RGB_Text(), "R: 0 - 0\r\nG: 0 - 0\r\nB: 255 - 255");
  const std::array<std::int32_t, 6> blue_paint = window->Paint_Color;
  EXPECT_EQ(blue_paint[2], 255);

  window->Selection_Histogram_Check->set_Value(platform::vbChecked);
  window->Analyze_Area({{-9, 1}, {-2, 1}, {-2, 5}, {-9, 5}, {-9, 1}}, true);
  EXPECT_EQ(RGB_Text(), "R: 0 - 0\r\nG: 0 - 0\r\nB: 255 - 255");
  EXPECT_EQ(window->Paint_Color, blue_paint);
  EXPECT_EQ(window->Luminance_zanHistogram->Total(), 600);
  EXPECT_TRUE(window->Area_Readout_Shown);
}

TEST_F(PictureAnalysis, AnAreaStaysOnShowUnderTheRectangleToolUntilThePointToolMoves) {
  platform::test::click(*window->Rectangle_Check);
  EXPECT_EQ(window->View().ZoomViewTool(), 6);
  window->Analyze_Area(Top_Square, false);
  const std::string ranges = RGB_Text();
  Move_To(12, 3);
  EXPECT_EQ(window->Picture_Position_Label->Caption(), "X:    12, Y:     3");
  EXPECT_EQ(RGB_Text(), ranges);

  platform::test::click(*window->Rectangle_Check);  // unchecked: the point tool
  EXPECT_EQ(window->View().ZoomViewTool(), 2);
  Move_To(12, 25);
  EXPECT_EQ(window->Picture_Position_Label->Caption(), "X:    12, Y:    25");
  EXPECT_EQ(RGB_Text(), "R: 0\r\nG: 0\r\nB: 255");
  EXPECT_FALSE(window->Area_Readout_Shown);

  Move_To(20, 3);
  EXPECT_EQ(window->Picture_Position_Label->Caption(), "") << "outside the picture";
  EXPECT_EQ(RGB_Text(), "");
}

TEST_F(PictureAnalysis, AComponentViewShowsBesideTheOriginalUnderTheMouse) {
  platform::test::click(*window->Blue_Component_Option);
  Move_To(2, 25);
  // The component view is the grey picture of the blue component: 255 everywhere.
  EXPECT_EQ(RGB_Text(), "R: 0 / 255\r\nG: 0 / 255\r\nB: 255 / 255");
}

// 6 x 6 pixels, red 10 x, green 10 y, blue 90.
RGB Ramp(std::int32_t x, std::int32_t y) { return {10 * x, 10 * y, 90}; }

class PictureReadouts : public testing::Exact_Picture_Window {
 protected:
  PictureReadouts() : Exact_Picture_Window(6, 6, Ramp) {}
};

TEST_F(PictureReadouts, TheAverageCoversTheChosenSquareCutAtThePicturesEdges) {
  window->Picture_Analysis_Dialog(program.Keys());
  EXPECT_TRUE(window->Average_Range_Option[0]->Value());
  window->Mode_Mouse_Move(0, 0, 0, 0);
  EXPECT_EQ(window->Picture_Position_RGB_Label->Caption(), "R: 0\r\nG: 0\r\nB: 90");
  platform::test::click(*window->Average_Range_Option[2]);
  EXPECT_EQ(window->Selected_Average_Range(), 2);
  // "5 x 5" at the corner: the 3 x 3 pixels inside the picture.
  window->Mode_Mouse_Move(0, 0, 0, 0);
  EXPECT_EQ(window->Picture_Position_RGB_Label->Caption(), "R: 10\r\nG: 10\r\nB: 90");
  window->Mode_Mouse_Move(0, 0, 3, 3);
  EXPECT_EQ(window->Picture_Position_RGB_Label->Caption(), "R: 30\r\nG: 30\r\nB: 90");
}

TEST_F(PictureReadouts, ScaleRotateAndPerspectiveShowThePositionAlone) {
  window->Picture_Rotate_Dialog(program.Keys());
  window->Picture_Position_RGB_Label->set_Caption("left over");
  window->Mode_Mouse_Move(0, 0, 4, 5);
  EXPECT_EQ(window->Picture_Position_Label->Caption(), "X:     4, Y:     5");
  EXPECT_EQ(window->Picture_Position_RGB_Label->Caption(), "");
  EXPECT_EQ(window->Picture_Position_HSV_Label->Caption(), "");
  window->Mode_Mouse_Move(0, 0, 6, 5);
  EXPECT_EQ(window->Picture_Position_Label->Caption(), "");
}

}  // namespace
}  // namespace korvo
