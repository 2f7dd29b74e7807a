// The colour pick as a new user meets it on a real X server, over a window of the program:
// choosing a reference colour from its list with the mouse (the sample then shows the spread
// of that colour), dragging a hue along the strip, typing a number, asking for help, and
// leaving by OK or by Esc. Screenshots go to the screenshot folder for a person to look at.
#include <filesystem>
#include <memory>
#include <string>

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include "controls/dialogs/color_pick_form.h"
#include "foundation/windows/korvo_help.h"
#include "foundation/windows/testing/dialog_over_window.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/help_window.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"
#include "platform/core/testing/build_tree.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

class ColorPickOnX : public Dialog_Over_Window<Color_Pick_Form> {
 protected:
  // Opens the list with a click and clicks the entry, as a user does.
  void Choose_With_Mouse(platform::ComboBox& list, int index) {
    QComboBox* combo = list.combo();
    QAbstractItemView* view = combo->view();
    {
      // The list opens at the press, and a release that comes more than a double-click
      // interval later ends a press-drag-release choice instead: it picks the entry under the
      // pointer and closes the list. A loaded machine can stall xdotool between the press and
      // the release of its click for that long, so while the list opens a press held up to the
      // driver's patience still counts as a click. (The move to the entry below ends that
      // allowance in the list, as any move away from the press does.)
      QStyleHints* hints = QGuiApplication::styleHints();
      const int usual = hints->mouseDoubleClickInterval();
      hints->setMouseDoubleClickInterval(platform::xtest::kPatience_ms);
      x_.click(combo, {combo->width() / 2, combo->height() / 2});
      hints->setMouseDoubleClickInterval(usual);
    }
    ASSERT_TRUE(eventually("the list dropped down and standing at its place",
                           [&] { return view->isVisible() && XDriver::wait_placed(view, 0); }));
    const QModelIndex entry = view->model()->index(index, 0);
    view->scrollTo(entry);
    x_.click(view->viewport(), view->visualRect(entry).center());
    ASSERT_TRUE(eventually("the entry chosen", [&] { return list.ListIndex() == index; }));
  }
};

TEST_F(ColorPickOnX, AReferenceColourThenADraggedHueThenATypedNumberAreReturnedByOK) {
  KORVO_REQUIRE_X();
  platform::set_help_folder(
      (std::filesystem::path(platform::test::source_path()) / "resources" / "help").string());
  Init_Help(browser_.hWnd());
  script().on_modal<Color_Pick_Form>([this](Color_Pick_Form& f) {
    ASSERT_TRUE(x_.bring_to_front(f.window_widget()));
    XDriver::screenshot("color_pick_opened", nullptr);

    Choose_With_Mouse(*f.Select_Object_Color_Combo, 14);
    EXPECT_EQ(f.Select_Object_Color_Combo->List(14), "Spring Leaves (highlight)");
    EXPECT_EQ(f.Pick_Hue_Text->Text(), "77");
    EXPECT_EQ(f.Pick_Saturation_Text->Text(), "230");
    EXPECT_EQ(f.Pick_Value_Text->Text(), "146");
    XDriver::screenshot("color_pick_reference", f.window_widget());

    // Along the strip from a reddish hue to blue, looking while the button is still down.
    const QRect strip = f.Hue_Pick_Image->pixel_rect();
    // Held, so that a field drawn anew can never be given the old one's address.
    const std::shared_ptr<platform::Picture> field = f.Saturation_Value_Pick_Image->Picture();
    const int y = strip.center().y();
    x_.move(f.surface(), {strip.left() + 20, y});
    x_.press();
    for (int step = 1; step <= 10; ++step) x_.move(f.surface(), {strip.left() + 20 + 19 * step, y});
    EXPECT_EQ(f.Pick_Hue_Text->Text(), "236");  // 210 pixels along
    EXPECT_EQ(f.Saturation_Value_Pick_Image->Picture(), field)
        << "the field waits for the release";
    XDriver::screenshot("color_pick_dragging", f.window_widget());
    x_.release();
    ASSERT_TRUE(eventually("the field redrawn after the release",
                           [&] { return f.Saturation_Value_Pick_Image->Picture() != field; }));
    EXPECT_EQ(f.Pick_Saturation_Text->Text(), "230") << "the reference's saturation stays";

    // A number typed over the red box.
    QLineEdit* red = f.Pick_Red_Text->line_edit();
    x_.click(red, {red->width() / 2, red->height() / 2});
    x_.key("ctrl+a");
    x_.type("300");
    EXPECT_EQ(f.Pick_Red_Text->Text(), "255") << "limited at once";
    XDriver::screenshot("color_pick_typed", f.window_widget());

    Click_Centre(*f.Help_Command);
    ASSERT_TRUE(eventually("the help window", [] { return platform::help_window() != nullptr; }));
    EXPECT_EQ(std::filesystem::path(platform::help_page()).filename(), "8060.html");
    XDriver::screenshot("color_pick_help", nullptr);
    Close_Help();
    ASSERT_TRUE(x_.bring_to_front(f.window_widget()));

    Click_Centre(*f.OK_Command);
    EXPECT_TRUE(eventually("the dialog closed by OK", [&] { return !f.Loaded(); }));
  });
  std::int32_t red = 10, green = 20, blue = 30, index = -1;
  EXPECT_TRUE(form_.Color_Pick_Dialog(red, green, blue, index));
  EXPECT_EQ(red, 255);
  EXPECT_EQ(index, 14) << "the reference chosen, though the colour changed after";
  platform::set_help_folder("");
}

TEST_F(ColorPickOnX, EscLeavesTheCallersColourAfterAFieldClick) {
  KORVO_REQUIRE_X();
  script().on_modal<Color_Pick_Form>([this](Color_Pick_Form& f) {
    ASSERT_TRUE(x_.bring_to_front(f.window_widget()));
    const QRect field = f.Saturation_Value_Pick_Image->pixel_rect();
    x_.click(f.surface(), field.topLeft() + QPoint(field.width() / 2, field.height() / 4));
    EXPECT_EQ(f.Pick_Hue_Text->Text(), "120") << "the field keeps the hue of the green given";
    EXPECT_NE(f.Pick_Saturation_Text->Text(), "255");
    XDriver::screenshot("color_pick_field_click", f.window_widget());
    x_.key("Escape");
    EXPECT_TRUE(eventually("the dialog closed by Esc", [&] { return !f.Loaded(); }));
  });
  std::int32_t red = 0, green = 255, blue = 0, index = 3;
  EXPECT_FALSE(form_.Color_Pick_Dialog(red, green, blue, index));
  EXPECT_EQ(green, 255);
  EXPECT_EQ(red, 0);
  EXPECT_EQ(index, 3);
}

}  // namespace
}  // namespace korvo
