// The Adjust window's layout on a real X server at 96 and at 144 dots per inch, opened from the
// main window's Edit › Adjust Selected › "Gamma..." with real clicks on three photographs and
// its own functions: its controls stand at their designed pixel sizes on both screens; sized
// smaller than its design it springs back, sized larger its view and film strip follow the
// window's edges, and a click on the design-size label brings back the design size; the
// "Color balance" button clicked shows that function at its designed pixels too. Screenshots
// go to the screenshot folder for a person to look at.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <QSize>
#include <QWidget>

#include "adjust/color_balance.h"
#include "adjust/gamma_levels.h"
#include "edit_view/zan_zoom.h"
#include "foundation/windows/form_scaling.h"
#include "platform/forms/application.h"
#include "platform/forms/testing/layout_faults.h"
#include "platform/xtest/xdriver_gtest.h"
#include "program/tests/adjust_x_fixture.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

class AdjustLayoutOnX : public testing::AdjustOnX, public ::testing::WithParamInterface<int> {
 protected:
  AdjustLayoutOnX() { platform::Screen::set_dpi(GetParam()); }
  ~AdjustLayoutOnX() override { platform::Screen::set_dpi(0); }

  std::string Shot(const std::string& what) {
    return "adjust_layout_" + std::to_string(GetParam()) + "dpi_" + what;
  }
  QWidget& Window_Widget() { return *window().window_widget(); }
  // The window's design size as the inside of its X window, in pixels.
  QSize Design_Inside() {
    const float px = static_cast<float>(platform::Screen::TwipsPerPixelX());
    return Window_Widget().size() +
           QSize(static_cast<int>((window().Design_Form_Width() - window().Width()) / px),
                 static_cast<int>((window().Design_Form_Height() - window().Height()) / px));
  }
  bool At_Design_Size() {
    return window().Width() == window().Design_Form_Width() &&
           window().Height() == window().Design_Form_Height();
  }
  // The view, the colour-balance picture and the film strip reach the window's right edge,
  // and the strip and the bottom of the tool column its bottom edge (within the pixels the
  // design twips were held in).
  bool Anchored_To_The_Edges() {
    const QRect client(QPoint(0, 0), window().surface()->size());
    const QRect view = window().Preview_zanZoom->pixel_rect();
    const QRect strip = window().FilmStrip_zanButtonPanel->pixel_rect();
    const QRect bottom = window().Dialog_Tool_Bottom_Frame->pixel_rect();
    return std::abs(view.right() - client.right()) <= 1 &&
           std::abs(strip.right() - client.right()) <= 1 &&
           std::abs(strip.bottom() - client.bottom()) <= 1 &&
           // The design leaves a design pixel under the column's bottom part.
           std::abs(bottom.bottom() - client.bottom()) <= 2 &&
           view.bottom() + 1 == strip.top() &&
           window().ColorBalance_Picture->pixel_rect() == view;
  }
  // What Anchored_To_The_Edges looks at, for a failure's message.
  std::string Edges() {
    const auto text = [](const QRect& r) {
      return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ", " +
             std::to_string(r.width()) + " x " + std::to_string(r.height()) + ")";
    };
    return "client " + text(QRect(QPoint(0, 0), window().surface()->size())) + ", view " +
           text(window().Preview_zanZoom->pixel_rect()) + ", strip " +
           text(window().FilmStrip_zanButtonPanel->pixel_rect()) + ", bottom frame " +
           text(window().Dialog_Tool_Bottom_Frame->pixel_rect()) + ", balance picture " +
           text(window().ColorBalance_Picture->pixel_rect());
  }
  // Pixel sizes as designed, within the pixel the design twips were held in.
  static void Expect_Size(const char* what, const platform::Control& control, int width,
                          int height) {
    const QRect r = control.pixel_rect();
    EXPECT_NEAR(r.width(), width, 1) << what;
    EXPECT_NEAR(r.height(), height, 1) << what;
  }
};

TEST_P(AdjustLayoutOnX, TheWindowKeepsItsPixelsWhenSizedAndSwitched) {
  KORVO_REQUIRE_X();
  Open(102);
  ASSERT_EQ(window().Current_Function(), 2);
  const Gamma_Function& gamma = *dynamic_cast<Gamma_Function*>(window().Functions().Function(2));
  EXPECT_EQ(window().Adjust_Tool_Top_Frame->pixel_rect().width(), 290);
  EXPECT_EQ(window().Dialog_Tool_Bottom_Frame->pixel_rect().width(), 290);
  Expect_Size("hue slider", *gamma.Gamma_Hue_zanSlider, 106, 38);
  Expect_Size("gamma parameters", *gamma.Gamma_Parameter_Frame, 172, 84);
  Expect_Size("original histogram", *window().Original_zanHistogram, 260, 64);
  Expect_Size("picture information", *window().Picture_Information_Frame, 204, 82);
  Expect_Size("design-size label", *window().Design_Size_Label, 10, 10);
  ASSERT_TRUE(eventually("the window placed at its size", [&] { return Anchored_To_The_Edges(); }))
      << Edges();
  // With no stored place it opens at its design size, on this screen as on any other.
  EXPECT_TRUE(At_Design_Size()) << Window_Widget().width() << " x " << Window_Widget().height();
  // The point options, which keep their twips, beside their swatches; the column captions in
  // this screen's font.
  for (const std::string& fault : platform::test::Layout_Faults(*window().Gamma_Frame)) {
    ADD_FAILURE() << fault;
  }
  XDriver::screenshot(Shot("gamma"), &Window_Widget());

  // Dragged smaller than its design, it springs back.
  const QSize design = Design_Inside();
  x_.resize_window(&Window_Widget(), design.width() - 160, design.height() - 120);
  ASSERT_TRUE(eventually("the design size back", [&] {
    return window().Width() >= window().Design_Form_Width() &&
           window().Height() >= window().Design_Form_Height();
  }));
  EXPECT_TRUE(Anchored_To_The_Edges()) << Edges();

  // Dragged larger, the view and the film strip follow the edges; the column keeps its width.
  x_.resize_window(&Window_Widget(), design.width() + 180, design.height() + 140);
  ASSERT_TRUE(eventually("the window larger", [&] {
    return Window_Widget().size() == design + QSize(180, 140) && Anchored_To_The_Edges();
  }));
  EXPECT_EQ(window().Adjust_Tool_Top_Frame->pixel_rect().width(), 290);
  Expect_Size("hue slider", *gamma.Gamma_Hue_zanSlider, 106, 38);
  XDriver::screenshot(Shot("larger"), &Window_Widget());

  x_.click(window().Design_Size_Label->container().surface(),
           window().Design_Size_Label->pixel_rect().center());
  ASSERT_TRUE(eventually("the design size after the label's click", [&] { return At_Design_Size(); }));
  EXPECT_TRUE(Anchored_To_The_Edges()) << Edges();

  // The function button switches to colour balance, laid out at its designed pixels.
  Click_Button(*window().Adjust_Function_zanButtonPanel, 6);
  ASSERT_TRUE(eventually("colour balance shown", [&] {
    return window().Current_Function() == 6 && window().ColorBalance_Frame->Visible();
  }));
  const Color_Balance_Function& balance =
      *dynamic_cast<Color_Balance_Function*>(window().Functions().Function(6));
  EXPECT_EQ(balance.Red_Scale_zanSlider->pixel_rect().size(), QSize(253, 33));
  Expect_Size("reference view", *window().ColorBalance_Reference_zanZoom, 220, 205);
  Expect_Size("balance reset", *balance.Reset_ColorBalance_Command, 40, 32);
  EXPECT_EQ(window().ColorBalance_Frame->pixel_rect().width(), 290);
  for (const std::string& fault : platform::test::Layout_Faults(*window().ColorBalance_Frame)) {
    ADD_FAILURE() << fault;
  }
  XDriver::screenshot(Shot("color_balance"), &Window_Widget());
}

INSTANTIATE_TEST_SUITE_P(Screens, AdjustLayoutOnX, ::testing::Values(96, 144),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "dpi";
                         });

}  // namespace
}  // namespace korvo
