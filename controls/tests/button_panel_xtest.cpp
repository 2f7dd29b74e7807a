// The button panels as a user meets them on a real X server: a raised toolbar with a spacer and
// a disabled button, a hot-tracking toolbar, an option group in a framed caption, a film strip
// of thumbnails with its scroll arrows and a wrapping panel with its scroll bar. The pointer
// moved over the hot-tracking toolbar raises the button under it. Screenshots go to the
// screenshot folder for a person to look at.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "controls/button_panel.h"
#include "controls/tests/panel_host.h"
#include "platform/forms/form.h"
#include "platform/forms/surface.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::PropertyBag;
using platform::xtest::XDriver;
namespace rt = platform::rt;

// A small drawing: a disc of one colour on another.
std::shared_ptr<platform::Picture> Disc(int size, platform::COLORREF disc,
                                        platform::COLORREF back) {
  const double r = size / 2.0 - 1;
  return test::Make_Picture(size, size, [=](int x, int y) {
    const double dx = x - size / 2.0 + 0.5, dy = y - size / 2.0 + 0.5;
    return std::sqrt(dx * dx + dy * dy) <= r ? disc : back;
  });
}

// A landscape thumbnail: sky above, a field below, a sun whose place follows n.
std::shared_ptr<platform::Picture> Thumbnail(int n) {
  return test::Make_Picture(64, 48, [n](int x, int y) {
    const int sx = 8 + (n * 11) % 48, sy = 12;
    if ((x - sx) * (x - sx) + (y - sy) * (y - sy) < 36) return platform::RGB(255, 220, 40);
    return y < 30 ? platform::RGB(110, 170, 230) : platform::RGB(60, 150 - (n * 9) % 60, 50);
  });
}

class Panels_Demo_Form : public platform::Form {
 public:
  Panels_Demo_Form() : platform::Form("Panels_Demo_Form") {}

  platform::Ctl<zanButtonPanel> Tool_Panel, Hot_Panel, Option_Panel, Film_Strip, Wrap_Panel;

  void create_controls() override {
    set_Caption("Button panels");
    set_ScaleMode(platform::vbPixels);
    set_Width(static_cast<float>((520 + 8) * 15));
    set_Height(static_cast<float>((330 + 26) * 15));

    Tool_Panel = platform::add_user_control<zanButtonPanel>(*this, *this, "Tool_Panel", {});
    Tool_Panel->Move(10, 10, 240, 27);
    const platform::COLORREF face = platform::RGB(192, 192, 192);
    Tool_Panel->Add_Button(1, "Red", Disc(18, platform::RGB(220, 40, 40), face));
    Tool_Panel->Add_Button(2, "Green", Disc(18, platform::RGB(40, 180, 60), face));
    Tool_Panel->Add_Button(3, "", {}, {}, {}, {}, Spacer_Horizontal);
    Tool_Panel->Add_Button(4, "Blue (disabled)", Disc(18, platform::RGB(30, 60, 200), face), {}, {},
                           {}, 0, false);
    Tool_Panel->Add_Button(5, "Black", Disc(12, platform::RGB(0, 0, 0), face));

    Hot_Panel = platform::add_user_control<zanButtonPanel>(
        *this, *this, "Hot_Panel", PropertyBag{{"DisplayStyle", rt::Long{2}}});
    Hot_Panel->Move(270, 10, 240, 27);
    for (std::int32_t id = 1; id <= 5; ++id) {
      Hot_Panel->Add_Button(id, "Hot " + std::to_string(id),
                            Disc(10 + 2 * id, platform::RGB(40 * id, 90, 160), face));
    }

    Option_Panel = platform::add_user_control<zanButtonPanel>(
        *this, *this, "Option_Panel",
        PropertyBag{{"DisplayStyle", rt::Long{1}},
                    {"ButtonMode", rt::Long{3}},
                    {"BorderStyle", rt::Long{1}},
                    {"FrameCaption", std::string("Options")},
                    {"HorizontalOffset", rt::Long{4}},
                    {"VerticalOffset", rt::Long{3}},
                    {"HorizontalSpacing", rt::Long{3}}});
    Option_Panel->Move(10, 50, 180, 50);
    for (std::int32_t id = 1; id <= 4; ++id) {
      Option_Panel->Add_Button(id, "Option " + std::to_string(id),
                               Disc(16, platform::RGB(60 * id, 60, 255 - 50 * id), face));
    }
    Option_Panel->set_ButtonState(2, Button_Down);

    Film_Strip = platform::add_user_control<zanButtonPanel>(
        *this, *this, "Film_Strip",
        PropertyBag{{"ScrollState", rt::Long{1}},
                    {"ButtonWidth", rt::Long{69}},
                    {"ButtonHeight", rt::Long{53}},
                    {"BorderStyle", rt::Long{2}}});
    Film_Strip->Move(10, 115, 500, 60);
    for (std::int32_t id = 1; id <= 12; ++id) {
      Film_Strip->Add_Button(id, "Picture " + std::to_string(id), Thumbnail(id));
    }
    Film_Strip->set_ButtonMode(6);
    Film_Strip->set_ButtonState(3, Button_Down);
    Film_Strip->Refresh();

    Wrap_Panel = platform::add_user_control<zanButtonPanel>(
        *this, *this, "Wrap_Panel",
        PropertyBag{{"ScrollState", rt::Long{3}}, {"StretchPictures", true}});
    Wrap_Panel->Move(10, 190, 250, 130);
    for (std::int32_t id = 1; id <= 40; ++id) {
      Wrap_Panel->Add_Button(id, "Thumbnail " + std::to_string(id), Thumbnail(id));
    }
    Wrap_Panel->Refresh();
  }
};

class ButtonPanelOnX : public ::testing::Test {
 protected:
  platform::test::Environment env{platform::test::EnvironmentOptions{.fake_clock = false}};
};

TEST_F(ButtonPanelOnX, PanelsShowTheirButtonsAndHotTrackingFollowsThePointer) {
  KORVO_REQUIRE_X();
  Panels_Demo_Form form;
  form.Show();
  XDriver x;
  ASSERT_TRUE(x.bring_to_front(form.window_widget()));
  XDriver::settle(300);
  XDriver::screenshot("button_panels_shown", form.window_widget());

  EXPECT_TRUE(form.Film_Strip->Engine().Button(Arrow_Page_Forward).Enabled)
      << "twelve thumbnails do not fit the strip";
  ASSERT_NE(form.Wrap_Panel->Scroll_Bar(), nullptr);
  EXPECT_GT(form.Wrap_Panel->Scroll_Bar()->Max(), 1) << "forty thumbnails need several pages";

  // The pointer over the third hot button raises it; moving on lowers it again.
  QWidget* hot = form.Hot_Panel->surface();
  x.move(hot, {53 + 12, 12});
  EXPECT_TRUE(XDriver::wait_until([&] { return form.Hot_Panel->Engine().Hover_Index == 3; }));
  EXPECT_EQ(platform::test::backing_pixel(*form.Hot_Panel, 53, 1), test::kHighlight);
  EXPECT_EQ(form.Hot_Panel->Tooltip_Overlay().ToolTipText(), "Hot 3");
  XDriver::screenshot("button_panels_hot", form.window_widget());
  x.move(hot, {27 + 12, 12});
  EXPECT_TRUE(XDriver::wait_until([&] { return form.Hot_Panel->Engine().Hover_Index == 2; }));
  EXPECT_EQ(platform::test::backing_pixel(*form.Hot_Panel, 53, 1), test::kFace);
  form.Unload();
}

}  // namespace
}  // namespace korvo
