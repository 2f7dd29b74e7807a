// Graphical buttons on a real X server: a real click toggles check boxes and option buttons
// and the screen follows, pressed in while on and raised while off; a command button is pressed
// in only while the mouse holds it; the picture shows throughout.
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
// QRgb is laid out as alpha, red, green, blue, so this is opaque blue. The alpha has to be FF
// because pixels are compared with it as whole values.
constexpr QRgb kBlue = 0xFF0000FFu;

// COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the colour is carried over
// channel by channel. The final true hands the bitmap to the picture, which then frees it.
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
  Ctl<CommandButton> Help_Command;
  int help_clicks = 0;

  void create_controls() override {
    set_Caption("Graphical buttons");
    Move(0, 0, 3600, 1800);
    Wand_Check = add<CheckBox>(*this, "Wand_Check");
    Add_Option = add<OptionButton>(*this, "Add_Option");
    Subtract_Option = add<OptionButton>(*this, "Subtract_Option");
    Help_Command = add<CommandButton>(*this, "Help_Command");
    Help_Command->Click.connect([this] { ++help_clicks; });
    int left = 150;
    // The casts give the braced list one element type, without which the loop would not compile.
    for (ButtonControl* b :
         {static_cast<ButtonControl*>(Wand_Check.get()), static_cast<ButtonControl*>(Add_Option.get()),
          static_cast<ButtonControl*>(Subtract_Option.get()),
          static_cast<ButtonControl*>(Help_Command.get())}) {
      // Style 1 is the graphical style, the one that draws a picture on the face.
      b->set_Style(1);
      // An empty caption keeps text away from the middle of the face, where shows_picture samples.
      b->set_Caption("");
      b->set_Picture(solid_picture(16, kBlue));
      // Positions are in twips, 15 to a pixel here: each face is 600 twips (40 pixels) wide and
      // each step is 750 (50 pixels), leaving gaps of 10 pixels. The lefts are 150, 900, 1650 and
      // 2400, so the last button ends at 3000, within the form's 3600.
      b->Move(static_cast<float>(left), 150, kFace * 15, kFace * 15);
      left += 750;
    }
  }
};

// What the X server shows of a control now.
QImage on_screen(const Control& control) {
  // Pending painting has to reach the server first, or the grab could show the face as it was
  // before.
  xtest::XDriver::catch_up();
  const QWidget* w = control.widget();
  const QPoint at = w->mapToGlobal(QPoint(0, 0));
  // Window 0 is the whole screen, so this reads what is really displayed at the control's place,
  // including anything that covers it. RGB32 makes each pixel read back with alpha FF, as the
  // comparisons expect.
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, at.x(), at.y(), w->width(), w->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

QRgb sys_rgb(int index) {
  const COLORREF c = GetSysColor(index);
  return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The corner pixel belongs to the bevel: shadow colour there means pressed in, highlight colour
// means raised. With any other colour both tests are false.
bool looks_in(const QImage& face) { return face.pixel(0, 0) == sys_rgb(COLOR_3DSHADOW); }
bool looks_out(const QImage& face) { return face.pixel(0, 0) == sys_rgb(COLOR_3DHIGHLIGHT); }
// Samples pixel (20, 20). A centred 16-pixel picture covers 12 to 27, so a small shift while
// pressed still leaves blue there.
bool shows_picture(const QImage& face) { return face.pixel(kFace / 2, kFace / 2) == kBlue; }
// The button's look on the screen, its picture showing whether it is in or out.
bool shows(const Control& button, bool (*look)(const QImage&)) {
  const QImage face = on_screen(button);
  return look(face) && shows_picture(face);
}

class RealGraphicalButtons : public test::FormsTest {
 protected:
  // Shows the probe and brings it to the front for the real pointer.
  bool Show_Probe() {
    probe.Show();
    // Real clicks go to whatever window is on top at that point, so the tests stop if this fails.
    return x.bring_to_front(probe.window_widget());
  }

  ToolProbe probe;
  xtest::XDriver x;
};

TEST_F(RealGraphicalButtons, ARealClickTogglesThemAndTheScreenFollows) {
  KORVO_REQUIRE_X();
  ASSERT_TRUE(Show_Probe());

  EXPECT_TRUE(shows(*probe.Wand_Check, looks_out)) << "raised with its picture at first";
  xtest::XDriver::screenshot("graphical_buttons_off", probe.window_widget());

  x.click(probe.Wand_Check->widget(), {kFace / 2, kFace / 2});
  // The value and the repaint are waited for separately, so a failure tells whether the click or
  // the drawing went wrong.
  ASSERT_TRUE(xtest::eventually("the check box checked",
                                [&] { return probe.Wand_Check->Value() == vbChecked; }));
  EXPECT_TRUE(xtest::eventually("the check box pressed in on the screen",
                                [&] { return shows(*probe.Wand_Check, looks_in); }));

  // Clicks near the corner, away from the picture, to show that the face takes clicks there too.
  x.click(probe.Add_Option->widget(), {5, 5});
  ASSERT_TRUE(xtest::eventually("the option chosen", [&] { return probe.Add_Option->Value(); }));
  EXPECT_TRUE(xtest::eventually("the option pressed in on the screen",
                                [&] { return looks_in(on_screen(*probe.Add_Option)); }));
  xtest::XDriver::screenshot("graphical_buttons_on", probe.window_widget());

  x.click(probe.Subtract_Option->widget(), {kFace / 2, kFace / 2});
  ASSERT_TRUE(xtest::eventually("the other option chosen",
                                [&] { return probe.Subtract_Option->Value(); }));
  // Both options share the form as their container, so choosing one clears the other. Both looks
  // must hold in the same try.
  EXPECT_TRUE(xtest::eventually("the first option raised again, the second one in", [&] {
    return looks_out(on_screen(*probe.Add_Option)) && looks_in(on_screen(*probe.Subtract_Option));
  }));

  x.click(probe.Wand_Check->widget(), {kFace / 2, kFace / 2});
  ASSERT_TRUE(xtest::eventually("the check box unchecked",
                                [&] { return probe.Wand_Check->Value() == vbUnchecked; }));
  EXPECT_TRUE(xtest::eventually("the check box raised again on the screen",
                                [&] { return shows(*probe.Wand_Check, looks_out); }));
  xtest::XDriver::screenshot("graphical_buttons_switched", probe.window_widget());
}

TEST_F(RealGraphicalButtons, ACommandButtonIsPressedInOnlyWhileTheMouseHoldsIt) {
  KORVO_REQUIRE_X();
  ASSERT_TRUE(Show_Probe());
  EXPECT_TRUE(shows(*probe.Help_Command, looks_out)) << "raised with its picture at first";

  // Pressing and releasing are separate steps here, because a whole click would leave no moment to
  // see the button held.
  x.move(probe.Help_Command->widget(), {kFace / 2, kFace / 2});
  x.press();
  EXPECT_TRUE(xtest::eventually("the button pressed in on the screen while held",
                                [&] { return shows(*probe.Help_Command, looks_in); }));
  xtest::XDriver::screenshot("graphical_command_held", probe.window_widget());
  // The pressed look has been seen by now, so the press was handled, and it must not have raised
  // Click by itself. Only the release does.
  EXPECT_EQ(probe.help_clicks, 0);
  x.release();
  ASSERT_TRUE(xtest::eventually("the click once let go", [&] { return probe.help_clicks == 1; }));
  EXPECT_TRUE(xtest::eventually("the button raised again on the screen",
                                [&] { return shows(*probe.Help_Command, looks_out); }));
}

}  // namespace
}  // namespace platform
