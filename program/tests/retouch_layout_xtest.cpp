// The Retouch window's layout on a real X server at 96 and at 144 dpi, opened from the main
// window's Edit › Retouch Selected menu under Burn and under Redeye: its controls stand at their
// designed pixels at both; the window sized below its design size springs back, sized larger
// stretches the view and moves the film strip by the anchors, and a click on the design-size
// label brings it back; function buttons clicked with the real pointer switch the frames.
// Screenshots of each step go to the screenshot folder for a person to look at.
#include <string>

#include <gtest/gtest.h>

#include "edit_view/zan_zoom.h"
#include "platform/forms/application.h"
#include "platform/forms/testing/layout_faults.h"
#include "platform/xtest/xdriver_gtest.h"
#include "program/tests/retouch_x_fixture.h"
#include "retouch/retouch_form.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

struct Case {
  int dpi;
  std::int32_t menu_item;  // 101 + the function's place in the Retouch menu
  std::int32_t function;
};

class RetouchLayoutOnX : public testing::RetouchOnX, public ::testing::WithParamInterface<Case> {
 protected:
  ~RetouchLayoutOnX() override { platform::Screen::set_dpi(0); }
  static QRect Pixels(const platform::Control& control) { return control.pixel_rect(); }
  std::string Shot(const std::string& step) const {
    return "retouch_layout_" + std::to_string(GetParam().dpi) + "_dpi_function_" +
           std::to_string(GetParam().function) + "_" + step;
  }
};

TEST_P(RetouchLayoutOnX, TheWindowKeepsItsPixelsFollowsItsAnchorsAndSwitchesFunctions) {
  KORVO_REQUIRE_X();
  const Case c = GetParam();
  platform::Screen::set_dpi(c.dpi);
  Open_From_Menu(c.menu_item);
  if (HasFatalFailure()) return;
  Retouch_Form& retouch = window();
  ASSERT_EQ(retouch.Current_Function(), c.function);
  QWidget* top = retouch.window_widget();

  // The designed pixels, whatever the screen.
  EXPECT_EQ(Pixels(*retouch.Retouch_Tool_Top_Frame).width(), 290);
  EXPECT_EQ(Pixels(*retouch.Dialog_Tool_Bottom_Frame).size(), QSize(290, 166));
  ASSERT_NE(retouch.Current_Frame(), nullptr);
  EXPECT_EQ(Pixels(*retouch.Current_Frame()).size(), QSize(290, 316));
  if (c.function == 11) {
    EXPECT_EQ(Pixels(*retouch.Brush_Opacity_zanSlider).size(), QSize(140, 50));
    EXPECT_EQ(Pixels(*retouch.Effect_Strength_zanSlider).size(), QSize(284, 50));
  } else {
    EXPECT_EQ(Pixels(*retouch.Redeye_Brush_Opacity_zanSlider).size(), QSize(140, 50));
    EXPECT_EQ(Pixels(*retouch.Redeye_Blemish_Noise_Tools_zanButtonPanel).top(), 3);
  }
  // Nothing the function shows lies over a sibling or is cut off, in this screen's font.
  for (const std::string& fault : platform::test::Layout_Faults(*retouch.Current_Frame())) {
    ADD_FAILURE() << fault;
  }
  XDriver::screenshot(Shot("opened"), top);

  // Smaller than the design: the window springs back to it.
  const QSize design = top->size();
  const QRect view = Pixels(*retouch.Preview_zanZoom);
  const QRect strip = Pixels(*retouch.FilmStrip_zanButtonPanel);
  x_.resize_window(top, design.width() - 200, design.height() - 150);
  EXPECT_TRUE(eventually("the design size kept", [&] { return top->size() == design; }));
  EXPECT_EQ(Pixels(*retouch.Preview_zanZoom), view);

  // Larger: the view stretches, the strip rides the bottom edge and widens, the column stays.
  x_.resize_window(top, design.width() + 120, design.height() + 80);
  ASSERT_TRUE(eventually("the window enlarged",
                         [&] { return top->size() == design + QSize(120, 80); }));
  EXPECT_EQ(Pixels(*retouch.Preview_zanZoom), view.adjusted(0, 0, 120, 80));
  EXPECT_EQ(Pixels(*retouch.FilmStrip_zanButtonPanel), strip.adjusted(0, 80, 120, 80));
  EXPECT_EQ(Pixels(*retouch.Retouch_Tool_Top_Frame).topLeft(), QPoint(0, 0));
  EXPECT_EQ(Pixels(*retouch.Dialog_Tool_Bottom_Frame).top(),
            retouch.surface()->height() - 166);
  XDriver::screenshot(Shot("enlarged"), top);

  // The design-size label, in the window's top left corner, brings the design size back.
  x_.click(retouch.Design_Size_Frame->surface(), {0, 0});
  EXPECT_TRUE(eventually("the design size again", [&] { return top->size() == design; }));
  EXPECT_EQ(Pixels(*retouch.Preview_zanZoom), view);

  // Function buttons clicked switch the frames; Retouch opens its paint settings beside the
  // application button.
  Click_Button(*retouch.Retouch_Function_zanButtonPanel, c.function == 11 ? 4 : 11);
  EXPECT_TRUE(eventually("the other function", [&] {
    return retouch.Current_Function() == (c.function == 11 ? 4 : 11);
  }));
  XDriver::screenshot(Shot("switched"), top);
  Click_Button(*retouch.Retouch_Function_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("Retouch chosen", [&] {
    return retouch.Current_Function() == 1 && retouch.Current_Frame() == &*retouch.Retouch_Brush_Frame;
  }));
  Click_Button(*retouch.Brush_Action_Parameters_zanButtonPanel, 1);
  ASSERT_TRUE(eventually("the paint settings shown",
                         [&] { return retouch.Paint_Settings_Frame->Visible(); }));
  EXPECT_FALSE(Pixels(*retouch.Blue_Value_Weight_zanSlider)
                   .translated(Pixels(*retouch.Paint_Settings_Frame).topLeft() +
                               Pixels(*retouch.Paint_Frame).topLeft())
                   .intersects(Pixels(*retouch.Brush_Action_Parameters_Frame)));
  const platform::test::Layout_Allowance allowance{
      {{"Paint_Frame", "Brush_Action_Parameters_Frame"}}};
  for (const std::string& fault :
       platform::test::Layout_Faults(*retouch.Retouch_Brush_Frame, allowance)) {
    ADD_FAILURE() << fault;
  }
  XDriver::screenshot(Shot("paint_settings"), top);
  EXPECT_TRUE(retouch.Close_Window());
}

INSTANTIATE_TEST_SUITE_P(Screens, RetouchLayoutOnX,
                         ::testing::Values(Case{96, 111, 11}, Case{144, 104, 4}, Case{96, 104, 4},
                                           Case{144, 111, 11}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::to_string(info.param.dpi) + "_dpi_function_" +
                                  std::to_string(info.param.function);
                         });

}  // namespace
}  // namespace korvo
