// The Adjust, Retouch and Wand windows on a real X server, each opened from the main window's
// Edit menu with real clicks on three photographs, alike in what they do about the picture
// shown. The real pointer over the picture fills the picture information (and over Adjust's
// gamma histogram its data line); after Next clicked with the real pointer those readouts are
// empty, not the first picture's. The shown first thumbnail dragged in the strip to the second
// place with the real pointer, Next clicked shows the third picture: the step goes on from the
// shown picture's new place. Screenshots of each step go to the screenshot folder for a person
// to look at.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adjust/adjust_form.h"
#include "edit_view/zan_zoom.h"
#include "platform/xtest/xdriver_gtest.h"
#include "program/tests/retouch_x_fixture.h"
#include "retouch/retouch_form.h"
#include "wand/wand_window_entry.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

// The Retouch tests' ground serves all three: the program with its windows registered, and
// panel buttons clicked with the real pointer.
class EditingWindowsOnX : public testing::RetouchOnX {
 protected:
  // One row per window: the Edit menu's item and the window's menu item that open it, and how
  // the test finds the window, its picture information and its name for the screenshots.
  struct Row {
    const char* name;
    int edit_item;
    const char* array;
    int item;
    std::function<Editing_Window_Frame*(Editing_Windows&)> window;
    std::function<std::string(Editing_Window_Frame&)> information;
  };

  void Start_On_Three_Photos() {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
      testing::Write_Picture(Folder() + name, 480, 360, Image_Type_JPEG, "Photo", "");
    }
    Start_And_Pick(3);
    Register_Windows();
  }
  // Every picture selected from the Select menu and the window opened with real clicks.
  Editing_Window_Frame* Open(const Row& row) {
    if (!x_.bring_to_front(form().window_widget()) ||
        !Choose("Select_Menu", "Select_Menu_Item", 102) ||
        !eventually("the pictures selected", [&] { return list().Selected_Count == 3; }) ||
        !Choose("Edit_Menu", "Edit_Menu_Item", row.edit_item, row.array, row.item)) {
      return nullptr;
    }
    Editing_Window_Frame* window = nullptr;
    if (!eventually("the window open",
                    [&] {
                      window = row.window(commands_.Windows());
                      return window != nullptr && window->Loaded() && window->Visible();
                    }) ||
        !x_.bring_to_front(window->window_widget())) {
      return nullptr;
    }
    return window;
  }
};

template <class Form>
std::string Information_Of(Form& form) {
  return form.Picture_Information_Frame->Caption() + "|" +
         form.Picture_Position_RGB_Label->Caption() + "|" +
         form.Picture_Position_HSV_Label->Caption();
}

TEST_F(EditingWindowsOnX, NextEmptiesThePointersReadoutsAndStepsOnFromTheRearrangedStrip) {
  KORVO_REQUIRE_X();
  ASSERT_NO_FATAL_FAILURE(Start_On_Three_Photos());
  const Row rows[] = {
      {"adjust", 102, "Adjust_Menu_Item", 102,
       [](Editing_Windows& w) -> Editing_Window_Frame* {
         return dynamic_cast<Adjust_Form*>(w.Adjust);
       },
       [](Editing_Window_Frame& f) { return Information_Of(dynamic_cast<Adjust_Form&>(f)); }},
      {"retouch", 101, "Retouch_Menu_Item", 101,
       [](Editing_Windows& w) -> Editing_Window_Frame* {
         return dynamic_cast<Retouch_Form*>(w.Retouch);
       },
       [](Editing_Window_Frame& f) { return Information_Of(dynamic_cast<Retouch_Form&>(f)); }},
      {"wand", 103, "Wand_Menu_Item", 101,
       [](Editing_Windows& w) -> Editing_Window_Frame* {
         return dynamic_cast<Wand_Window_Entry&>(*w.Wand).Window();
       },
       [](Editing_Window_Frame& f) {
         auto& wand = dynamic_cast<Wand_Form&>(f);
         return wand.Picture_Information_Frame().Caption() + "|" +
                wand.Picture_Position_RGB_Label().Caption() + "|" +
                wand.Picture_Position_HSV_Label().Caption();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Editing_Window_Frame* opened = Open(row);
    ASSERT_NE(opened, nullptr);
    Editing_Window_Frame& window = *opened;
    ASSERT_EQ(window.Current_Key(), Key(1));
    const std::string name = row.name;

    // The pointer over the picture reads it out; over Adjust's gamma histogram, so does the
    // histogram's data line.
    QWidget* view = window.Preview_zanZoom->surface();
    x_.move(view, {view->width() / 3, view->height() / 3});
    ASSERT_TRUE(eventually("the picture information read out under the pointer",
                           [&] { return row.information(window).rfind("X:", 0) == 0; }));
    auto* adjust = dynamic_cast<Adjust_Form*>(&window);
    if (adjust != nullptr) {
      zanHistogram& histogram = *adjust->Original_zanHistogram;
      x_.move(histogram.surface(),
              {histogram.surface()->width() / 2, histogram.surface()->height() / 2});
      ASSERT_TRUE(eventually("the histogram's data line read out under the pointer",
                             [&] { return !adjust->Histogram_Data_Label->Caption().empty(); }));
    }
    XDriver::screenshot(name + "_readouts_of_the_first", window.window_widget());

    Click_Button(*window.Navigate_zanButtonPanel, 3);
    ASSERT_TRUE(
        eventually("the second picture shown", [&] { return window.Current_Key() == Key(2); }));
    XDriver::catch_up();
    EXPECT_EQ(row.information(window), "Picture Information||") << "nothing of the first picture";
    if (adjust != nullptr) {
      EXPECT_EQ(adjust->Histogram_Data_Label->Caption(), "");
    }
    XDriver::screenshot(name + "_after_next", window.window_widget());
    Click_Button(*window.Navigate_zanButtonPanel, 2);
    ASSERT_TRUE(eventually("the first picture shown again",
                           [&] { return window.Current_Key() == Key(1); }));

    // The shown first thumbnail dragged onto the left half of the third: b a c.
    zanButtonPanel& strip = *window.FilmStrip_zanButtonPanel;
    QWidget* surface = strip.surface();
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    strip.Get_Button_Rectangle(Key(1), left, top, right, bottom);
    const QPoint from((left + right) / 2, (top + bottom) / 2);
    strip.Get_Button_Rectangle(Key(3), left, top, right, bottom);
    const QPoint onto(left + (right - left) / 4, (top + bottom) / 2);
    const XDriver::Stop drop_place(XDriver::to_screen(surface, onto), "the strip's drop place",
                                   [&] { return strip.Engine().Drop_Index != 0; });
    ASSERT_TRUE(x_.drag_through({XDriver::to_screen(surface, from),
                                 XDriver::to_screen(surface, from + QPoint(12, 0)),
                                 XDriver::to_screen(surface, from + QPoint(30, 0)),
                                 XDriver::to_screen(surface, onto + QPoint(-5, 0)), drop_place}));
    ASSERT_TRUE(eventually("the strip's new order", [&] {
      return window.Keys() == std::vector<std::int32_t>{Key(2), Key(1), Key(3)};
    }));
    EXPECT_EQ(window.Current_Key(), Key(1));
    XDriver::screenshot(name + "_strip_rearranged", window.window_widget());

    Click_Button(*window.Navigate_zanButtonPanel, 3);
    ASSERT_TRUE(
        eventually("the third picture shown", [&] { return window.Current_Key() == Key(3); }));
    EXPECT_NE(window.Caption().find("(3 of 3) - c.jpg"), std::string::npos) << window.Caption();
    XDriver::screenshot(name + "_next_after_rearranging", window.window_widget());

    Click_Button(*window.Navigate_zanButtonPanel, 1);
    ASSERT_TRUE(eventually("the window closed", [&] { return !window.Loaded(); }));
  }
}

}  // namespace
}  // namespace korvo
