// Picture analysis on a real X server, opened by a real click on the main window's toolbar
// button: a component option, the area-histogram check and a rectangle dragged over the photo
// with the real pointer, and the readouts under the moving pointer. Screenshots go to the
// screenshot folder for a person to look at.
#include <string>

#include <gtest/gtest.h>

#include "controls/histogram.h"
#include "program/tests/zoom_view_x_fixture.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

using AnalysisOnX = testing::Zoom_View_On_X;

TEST_F(AnalysisOnX, ToolbarButtonOpensAnalysisAndThePointerMeasuresAnArea) {
  KORVO_REQUIRE_X();
  Open_Three("analysis", "c.jpg", Image_Type_JPEG);
  Register_Windows();

  zanButtonPanel& panel = *form().Korvo_zanButtonPanel;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  panel.Get_Button_Rectangle(16, left, top, right, bottom);
  x_.click(panel.surface(), {(left + right) / 2, (top + bottom) / 2});
  ASSERT_TRUE(eventually("the analysis shown", [&] { return Shown(Zoom()); }));
  ASSERT_TRUE(x_.bring_to_front(Zoom().window_widget()));
  EXPECT_EQ(Zoom().Caption().rfind("Korvo Picture Analysis (1 of 3", 0), 0) << Zoom().Caption();
  EXPECT_EQ(Zoom().Red_zanHistogram->Total(), 160 * 120);
  XDriver::screenshot("analysis_opened", Zoom().window_widget());

  Click(*Zoom().Green_Component_Option);
  ASSERT_TRUE(eventually("the green component shown", [&] {
    return Zoom().Component_Code == 2 && Zoom().Result_Bitmap != nullptr &&
           Zoom().View().BitmapHandle(Image_Layer_ID) == Zoom().Result_Bitmap;
  }));
  Click(*Zoom().RGB_Components_Option);
  ASSERT_TRUE(eventually("all components again", [&] { return Zoom().Component_Code == 7; }));

  Click(*Zoom().Selection_Histogram_Check);
  ASSERT_TRUE(eventually("the area histograms asked for", [&] {
    return Zoom().Selection_Histogram_Check->Value() == platform::vbChecked;
  }));
  Click(*Zoom().Rectangle_Check);
  ASSERT_TRUE(eventually("the rectangle tool", [&] { return Zoom().View().ZoomViewTool() == 6; }));

  // A rectangle from pixel (20, 20) to (99, 79) of the first picture.
  QWidget* surface = Zoom().Zoom_View_zanZoom->surface();
  x_.drag(surface, Surface_Point(20, 20), Surface_Point(99, 79), 1, 8);
  ASSERT_TRUE(eventually("the area measured", [&] { return Zoom().Area_Readout_Shown; }));
  const std::string ranges = Zoom().Picture_Position_RGB_Label->Caption();
  EXPECT_EQ(ranges.rfind("R: ", 0), 0) << ranges;
  EXPECT_NE(ranges.find(" - "), std::string::npos) << ranges;
  const std::int32_t area = Zoom().Luminance_zanHistogram->Total();
  EXPECT_GT(area, 60 * 40);
  EXPECT_LT(area, 100 * 80);
  XDriver::screenshot("analysis_area", Zoom().window_widget());

  // The position follows the pointer while the ranges stay.
  x_.move(surface, Surface_Point(130, 100));
  EXPECT_TRUE(eventually("the position under the pointer", [&] {
    return Zoom().Picture_Position_Label->Caption().find("X:   1") == 0;
  })) << Zoom().Picture_Position_Label->Caption();
  EXPECT_EQ(Zoom().Picture_Position_RGB_Label->Caption(), ranges);

  // With the point tool the colour under the pointer replaces them.
  Click(*Zoom().Rectangle_Check);
  ASSERT_TRUE(eventually("the point tool", [&] { return Zoom().View().ZoomViewTool() == 2; }));
  x_.move(surface, Surface_Point(40, 30));
  EXPECT_TRUE(eventually("the colour under the pointer", [&] {
    const std::string text = Zoom().Picture_Position_RGB_Label->Caption();
    return text.rfind("R: ", 0) == 0 && text.find(" - ") == std::string::npos;
  })) << Zoom().Picture_Position_RGB_Label->Caption();
  EXPECT_FALSE(XDriver::screenshot("analysis_readouts", Zoom().window_widget()).empty());

  Click(*Zoom().Done_PA_Command);
  EXPECT_TRUE(eventually("the window closed by Done", [&] { return !Zoom().Loaded(); }));
}

}  // namespace
}  // namespace korvo
