// The print window's face on a real X server with six held pictures: real clicks switch the
// Edit toolbar between template and picture layout (the film strip off and on again), and a
// real drag in the film strip rearranges the held pictures without touching the pages.
// Screenshots with a portrait and with a landscape page go to the screenshot folder for a
// person to look at.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/windows/form_scaling.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/printer.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"
#include "print/print_preview_form.h"
#include "print/testing/page_fakes.h"
#include "print/testing/print_fakes.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

// The form holds references to the state and the program's form, so both are declared before it
// and outlive it.
class PrintPreviewFaceOnX : public platform::test::FormsTest {
 protected:
  PrintPreviewFaceOnX() {
    Set_Design_Size(800, 600, 12);
    platform::printer().apply(platform::PrinterSettings{std::string(platform::kPdfPrinterName),
                                                        platform::vbPRORPortrait,
                                                        platform::vbPRPSLetter, {}});
    // The strip and page 1 start from the same keys, so a change to one without the other can be
    // seen.
    state.Held_Picture_Keys = program.Keys();
    state.Held_Picture_Count = static_cast<std::int32_t>(state.Held_Picture_Keys.size());
    state.Current_Album.Pages.push_back(test::Grid_Page(2, 2, program.Keys()));
    state.Current_Album.Pages.push_back(
        test::Grid_Page(1, 1, {program.Key(1)}, platform::vbPRORLandscape));
    state.Current_Album.Current_Page = 1;
  }
  // The form is unloaded here, while its state and the program still exist, even if an assertion
  // ended the test early.
  ~PrintPreviewFaceOnX() override {
    if (form.Loaded()) form.Unload();
  }
  // The controls exist only after Load, so the lists are filled after it; placing comes last, when
  // the window is shown.
  void Open() {
    form.Load();
    form.Fill_Option_Combos();
    form.Fill_Film_Strip();
    form.Update_Page_Label(false);
    form.Show_Modeless();
    form.Place_Preview_Controls();
  }
  // The panel reports rectangles relative to its own surface, which is what click and to_screen
  // take along with it.
  QPoint Button_Centre(zanButtonPanel& panel, std::int32_t id) {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    panel.Get_Button_Rectangle(id, left, top, right, bottom);
    return {(left + right) / 2, (top + bottom) / 2};
  }

  // Six pictures of differing shapes, so that the screenshots show how each is fitted.
  testing::Window_Test_Host program{
      env().temp_dir(),
      {{.name = "a.jpg", .width = 160, .height = 120}, {.name = "b.jpg", .width = 90, .height = 160},
       {.name = "c.jpg", .width = 120, .height = 120}, {.name = "d.jpg", .width = 200, .height = 100},
       {.name = "e.jpg", .width = 100, .height = 150}, {.name = "f.jpg", .width = 140, .height = 90}}};
  Print_Window_State state;
  Print_Preview_Form form{state, program.form};
  XDriver x;
};

TEST_F(PrintPreviewFaceOnX, EditModesSwitchTheFilmStripAndADragRearrangesIt) {
  KORVO_REQUIRE_X();
  Open();
  ASSERT_TRUE(x.bring_to_front(form.window_widget()));
  XDriver::screenshot("print_window_portrait", form.window_widget());

  zanButtonPanel& edit = *form.Edit_zanButtonPanel;
  zanButtonPanel& strip = *form.FilmStrip_zanButtonPanel;
  // Button 2 is template layout and button 1 picture layout, the same numbers Return_Edit_Mode
  // gives.
  x.click(edit.surface(), Button_Centre(edit, 2));
  // Clicks arrive through the X server some time after they are sent, so the result is waited for
  // and not read at once.
  ASSERT_TRUE(eventually("template layout", [&] { return form.Return_Edit_Mode() == 2; }));
  EXPECT_FALSE(strip.Enabled(program.Key(1)));
  x.click(edit.surface(), Button_Centre(edit, 1));
  ASSERT_TRUE(eventually("picture layout", [&] { return form.Return_Edit_Mode() == 1; }));
  EXPECT_TRUE(strip.Enabled(program.Key(1)));

  // The first picture dragged below the third.
  const std::vector<std::int32_t> pages_before = test::Slot_Keys(state.Current_Album.Page(1));
  QWidget* surface = strip.surface();
  const QPoint first = Button_Centre(strip, program.Key(1));
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  strip.Get_Button_Rectangle(program.Key(3), left, top, right, bottom);
  // Five pixels above the third button's lower edge, in its lower half, so that the drop lands
  // behind that picture and not before it.
  const QPoint below_third((left + right) / 2, bottom - 5);
  // The pointer goes in several steps, so the strip sees it moving before the button is let go.
  ASSERT_TRUE(x.drag_through({XDriver::to_screen(surface, first),
                              XDriver::to_screen(surface, first + QPoint(0, 20)),
                              XDriver::to_screen(surface, first + QPoint(0, 50)),
                              XDriver::to_screen(surface, below_third - QPoint(0, 5)),
                              XDriver::to_screen(surface, below_third)}));
  // It is enough that the first picture has left the front; its exact new place is not checked
  // here.
  ASSERT_TRUE(eventually("the held order changed",
                         [&] { return state.Held_Picture_Keys.front() != program.Key(1); }));
  EXPECT_EQ(test::Slot_Keys(state.Current_Album.Page(1)), pages_before) << "the pages stay";

  // The page is changed directly in the state, which tells the form nothing, so the controls and
  // the label are brought up to date by hand.
  state.Current_Album.Current_Page = 2;
  form.Place_Preview_Controls();
  form.Update_Page_Label(false);
  // Lets the window finish drawing before the picture of it is taken.
  XDriver::catch_up();
  XDriver::screenshot("print_window_landscape", form.window_widget());
}

}  // namespace
}  // namespace korvo
