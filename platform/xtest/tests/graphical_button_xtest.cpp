// Graphical check boxes and option buttons on a real X server: a real click toggles them and
// the screen follows, pressed in while on and raised while off, the picture showing throughout.
#include <memory>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/core/colors.h"
#include "platform/core/picture.h"
#include "platform/core/testing/test_bitmaps.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"

namespace platform {
namespace {

constexpr int kFace = 40;  // pixels on a side
constexpr QRgb kBlue = 0xFF0000FFu;

std::shared_ptr<Picture> solid_picture(int side, QRgb color) {
  const COLORREF c = RGB(qRed(color), qGreen(color), qBlue(color));
  return OleCreatePictureIndirect(
      {PICTYPE_BITMAP, test::make_bitmap(side, side, [c](int, int) { return c; }), nullptr}, true);
}

class ToolProbe : public Form {
 public:
  ToolProbe() : Form("Tool_Probe") {}
  Ctl<CheckBox> Wand_Check;
  Ctl<OptionButton> Add_Option;
  Ctl<OptionButton> Subtract_Option;

  void create_controls() override {
    set_Caption("Graphical buttons");
    Move(0, 0, 3600, 1800);
    Wand_Check = add<CheckBox>(*this, "Wand_Check");
    Add_Option = add<OptionButton>(*this, "Add_Option");
    Subtract_Option = add<OptionButton>(*this, "Subtract_Option");
    int left = 150;
    for (ButtonControl* b :
         {static_cast<ButtonControl*>(Wand_Check.get()), static_cast<ButtonControl*>(Add_Option.get()),
          static_cast<ButtonControl*>(Subtract_Option.get())}) {
      b->set_Style(1);
      b->set_Caption("");
      b->set_Picture(solid_picture(16, kBlue));
      b->Move(static_cast<float>(left), 150, kFace * 15, kFace * 15);
      left += 750;
    }
  }
};

// What the X server shows of a control now.
QImage on_screen(const Control& control) {
  xtest::XDriver::catch_up();
  const QWidget* w = control.widget();
  const QPoint at = w->mapToGlobal(QPoint(0, 0));
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, at.x(), at.y(), w->width(), w->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

QRgb sys_rgb(int index) {
  const COLORREF c = GetSysColor(index);
  return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

bool looks_in(const QImage& face) { return face.pixel(0, 0) == sys_rgb(COLOR_3DSHADOW); }
bool looks_out(const QImage& face) { return face.pixel(0, 0) == sys_rgb(COLOR_3DHIGHLIGHT); }
bool shows_picture(const QImage& face) { return face.pixel(kFace / 2, kFace / 2) == kBlue; }

class RealGraphicalButtons : public test::FormsTest {};

TEST_F(RealGraphicalButtons, ARealClickTogglesThemAndTheScreenFollows) {
  KORVO_REQUIRE_X();
  ToolProbe probe;
  probe.Show();
  xtest::XDriver x;
  ASSERT_TRUE(x.bring_to_front(probe.window_widget()));

  // The check box's look on the screen, its picture showing whether it is in or out.
  const auto check_shows = [&](bool (*look)(const QImage&)) {
    const QImage face = on_screen(*probe.Wand_Check);
    return look(face) && shows_picture(face);
  };
  EXPECT_TRUE(check_shows(looks_out)) << "raised with its picture at first";
  xtest::XDriver::screenshot("graphical_buttons_off", probe.window_widget());

  x.click(probe.Wand_Check->widget(), {kFace / 2, kFace / 2});
  ASSERT_TRUE(xtest::eventually("the check box checked",
                                [&] { return probe.Wand_Check->Value() == vbChecked; }));
  EXPECT_TRUE(xtest::eventually("the check box pressed in on the screen", [&] {
    return check_shows(looks_in);
  }));

  x.click(probe.Add_Option->widget(), {5, 5});
  ASSERT_TRUE(xtest::eventually("the option chosen", [&] { return probe.Add_Option->Value(); }));
  EXPECT_TRUE(xtest::eventually("the option pressed in on the screen",
                                [&] { return looks_in(on_screen(*probe.Add_Option)); }));
  xtest::XDriver::screenshot("graphical_buttons_on", probe.window_widget());

  x.click(probe.Subtract_Option->widget(), {kFace / 2, kFace / 2});
  ASSERT_TRUE(xtest::eventually("the other option chosen",
                                [&] { return probe.Subtract_Option->Value(); }));
  EXPECT_TRUE(xtest::eventually("the first option raised again, the second one in", [&] {
    return looks_out(on_screen(*probe.Add_Option)) && looks_in(on_screen(*probe.Subtract_Option));
  }));

  x.click(probe.Wand_Check->widget(), {kFace / 2, kFace / 2});
  ASSERT_TRUE(xtest::eventually("the check box unchecked",
                                [&] { return probe.Wand_Check->Value() == vbUnchecked; }));
  EXPECT_TRUE(xtest::eventually("the check box raised again on the screen", [&] {
    return check_shows(looks_out);
  }));
  xtest::XDriver::screenshot("graphical_buttons_switched", probe.window_widget());
}

}  // namespace
}  // namespace platform
