// The bars and sliders as a user meets them on a real X server: holding an arrow scrolls on
// real time, a dragged pointer moves the legend, keys move a focused slider. Screenshots of the
// form go to the screenshot folder for a person to look at.
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "controls/scroll_bar.h"
#include "controls/slider.h"
#include "platform/forms/form.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/timer.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

// A form with a horizontal and a vertical scroll bar drawn into its own client area, and two
// sliders, one with its legend above the groove and one with it below.
class Bars_Demo_Form : public platform::Form {
 public:
  Bars_Demo_Form() : platform::Form("Bars_Demo_Form") {}

  platform::Timer Bar_Timer;  // before the bars: it outlives them
  zanScrollBar Horizontal_Bar;
  zanScrollBar Vertical_Bar;
  platform::Ctl<zanSlider> Opacity_Slider;
  platform::Ctl<zanSlider> Gamma_Slider;

  void create_controls() override {
    set_Caption("Bars");
    set_ScaleMode(platform::vbPixels);
    set_Width(static_cast<float>((340 + 8) * 15));
    set_Height(static_cast<float>((260 + 26) * 15));
    Set_Up(Horizontal_Bar, 10, 10, 260, 16);
    Set_Up(Vertical_Bar, 290, 10, 16, 200);
    Opacity_Slider = platform::add_user_control<zanSlider>(
        *this, *this, "Opacity_Slider",
        platform::PropertyBag{{"Max", platform::rt::Long{100}},
                              {"Value", platform::rt::Long{40}},
                              {"LargeChange", platform::rt::Long{10}},
                              {"TickFrequency", platform::rt::Long{10}},
                              {"LegendText", std::string("Opacity ")}});
    Opacity_Slider->Move(10, 50, 260, 44);
    Gamma_Slider = platform::add_user_control<zanSlider>(
        *this, *this, "Gamma_Slider",
        platform::PropertyBag{{"Max", platform::rt::Long{30}},
                              {"Value", platform::rt::Long{10}},
                              {"TickStyle", platform::rt::Long{3}},
                              {"TickFrequency", platform::rt::Long{5}},
                              {"LegendPosition", platform::rt::Long{1}},
                              {"LegendFormatString", std::string("0.0")},
                              {"LegendText", std::string("Gamma ")}});
    Gamma_Slider->Move(10, 120, 260, 50);
  }

  void Form_Paint() override {
    Horizontal_Bar.Refresh();
    Vertical_Bar.Refresh();
  }
  void Form_MouseDown(int b, int s, float x, float y) override {
    for (zanScrollBar* bar : {&Horizontal_Bar, &Vertical_Bar}) bar->MouseDown(b, s, x, y);
  }
  void Form_MouseMove(int b, int s, float x, float y) override {
    for (zanScrollBar* bar : {&Horizontal_Bar, &Vertical_Bar}) bar->MouseMove(b, s, x, y);
  }
  void Form_MouseUp(int b, int s, float x, float y) override {
    for (zanScrollBar* bar : {&Horizontal_Bar, &Vertical_Bar}) bar->MouseUp(b, s, x, y);
  }

 private:
  void Set_Up(zanScrollBar& bar, int left, int top, int width, int height) {
    bar.SetAutoPaint(false);
    bar.Move(left, top, width, height);
    bar.set_Max(1000);
    bar.set_Min(0);
    bar.set_Value(300);
    bar.set_LargeChange(100);
    bar.set_SmallChange(1);
    bar.set_Enabled(true);
    bar.set_Visible(true);
    bar.set_hWnd(surface_hwnd());
    bar.set_ScrollTimer(&Bar_Timer);
    bar.set_AutoPaint(true);
  }
};

class SliderOnX : public ::testing::Test {
 protected:
  // Real time: the repeat runs on the system clock here.
  platform::test::Environment env{platform::test::EnvironmentOptions{.fake_clock = false}};
};

TEST_F(SliderOnX, BarsAndSlidersAnswerRealPointerAndKeys) {
  KORVO_REQUIRE_X();
  Bars_Demo_Form form;
  form.Show();
  XDriver x;
  ASSERT_TRUE(x.bring_to_front(form.window_widget()));
  QWidget* client = form.surface();
  XDriver::screenshot("bars_demo_shown", form.window_widget());

  // Holding the right arrow: a step at once, then after half a second one every 50 ms.
  // The button stays down until the repeat has run; a loaded machine may take a while to
  // deliver the release, so the ceiling follows how long the button was really down.
  x.move(client, {10 + 252, 18});
  const auto down = std::chrono::steady_clock::now();
  x.press();
  EXPECT_TRUE(eventually("the held arrow's repeat to step eight times",
                         [&] { return form.Horizontal_Bar.Value() >= 300 + 8; }));
  x.release();
  const auto held_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - down)
                           .count();
  const std::int32_t held = form.Horizontal_Bar.Value();
  EXPECT_GE(held, 300 + 8) << "the repeat ran";
  EXPECT_LE(held, 300 + 1 + (held_ms - 500) / 50 + 1)
      << "and not faster than every 50 ms, held " << held_ms << " ms";
  // Six beats of the repeat's timer later, the value still stands.
  XDriver::let_timers_run(300);
  EXPECT_EQ(form.Horizontal_Bar.Value(), held) << "the release stopped it";

  // The vertical bar's thumb dragged down: the value follows at the drop.
  const platform::RECT thumb = form.Vertical_Bar.Area_Rectangle(Thumb_Area);
  x.drag(client, {298, (thumb.top + thumb.bottom) / 2}, {298, (thumb.top + thumb.bottom) / 2 + 60});
  EXPECT_TRUE(eventually("the vertical bar's value after the thumb's drag",
                         [&] { return form.Vertical_Bar.Value() > 300 + 300; }))
      << form.Vertical_Bar.Value();

  // The opacity slider's pointer dragged right: its legend follows the value.
  const zanSlider& opacity = *form.Opacity_Slider;
  std::string last_drag_legend;
  int drag_changes = 0, final_changes = 0;
  form.Opacity_Slider->Change.connect([&](bool final_answer) {
    (final_answer ? final_changes : drag_changes) += 1;
    last_drag_legend = opacity.Legend().Caption();
  });
  const platform::RECT pointer = opacity.ScrollBar().Area_Rectangle(Thumb_Area);
  const int pointer_x = (pointer.left + pointer.right) / 2;
  const int pointer_y = (pointer.top + pointer.bottom) / 2;
  x.drag(form.Opacity_Slider->surface(), {pointer_x, pointer_y}, {pointer_x + 100, pointer_y}, 1,
         10);
  EXPECT_TRUE(eventually("the slider's final change", [&] { return final_changes == 1; }));
  EXPECT_GT(opacity.Value(), 70);
  EXPECT_GE(drag_changes, 5) << "the legend followed the drag value by value";
  EXPECT_EQ(opacity.Legend().Caption(), "Opacity " + std::to_string(opacity.Value()));
  XDriver::screenshot("bars_demo_dragged", form.window_widget());

  // Keys go to the slider that has the focus.
  zanSlider& gamma = *form.Gamma_Slider;
  x.click(gamma.surface(), {0, 17});  // its first column: one small step down
  EXPECT_TRUE(eventually("gamma 9 after the click", [&] { return gamma.Value() == 9; })) << gamma.Value();
  x.key("End");
  EXPECT_TRUE(eventually("gamma 30 after End", [&] { return gamma.Value() == 30; })) << gamma.Value();
  x.key("Left");
  x.key("Page_Up");
  EXPECT_TRUE(eventually("gamma 28 after Left and Page Up", [&] { return gamma.Value() == 28; }))
      << gamma.Value();
  EXPECT_EQ(gamma.Legend().Caption(), "Gamma 28.0");
  x.key("Home");
  EXPECT_TRUE(eventually("gamma 0 after Home", [&] { return gamma.Value() == 0; }));
  XDriver::screenshot("bars_demo_keys", form.window_widget());
  form.Unload();
}

}  // namespace
}  // namespace korvo
