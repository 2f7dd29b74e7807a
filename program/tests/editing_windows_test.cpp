// The Adjust, Retouch and Wand windows opened from the real main window's menus on three
// pictures, alike in what they do about the picture shown: the picture information read out
// under the pointer goes when another picture is shown, and once the person has rearranged the
// film strip, Next and Previous step from the shown picture's new place in it. Each steps by
// its own list's rule at either end (Adjust stops, Retouch and the Wand wrap round), and each
// lets go of its pictures when it closes, whichever other window stays open.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adjust/adjust_form.h"
#include "edit_view/zan_zoom.h"
#include "platform/forms/input.h"
#include "platform/forms/testing/test_support.h"
#include "program/tests/registered_windows_fixture.h"
#include "retouch/retouch_form.h"
#include "wand/wand_window_entry.h"

namespace korvo {
namespace {

class EditingWindows : public testing::Registered_Windows_Test {
 protected:
  EditingWindows()
      : Registered_Windows_Test("shown",
                                {{.name = "a.jpg"}, {.name = "b.jpg"}, {.name = "c.jpg"}}) {}

  // What the test reads of a window: the frame, its picture information and how it closes.
  struct Opened {
    Editing_Window_Frame& window;
    platform::Frame& information;
    platform::Label& rgb;
    platform::Label& hsv;
    Closing_Window& entry;
  };
  // All three pictures selected and the first item of the window's menu chosen.
  Opened Open(const std::string& array) { return Open(array, {1, 2, 3}); }
  // The pictures at these indexes selected and the first item of the window's menu chosen.
  Opened Open(const std::string& array, std::initializer_list<std::int32_t> indexes) {
    Select(indexes);
    Menu(array, 101);
    Editing_Windows& windows = commands_.Windows();
    if (array == "Adjust_Menu_Item") {
      auto& adjust = dynamic_cast<Adjust_Form&>(*windows.Adjust);
      return {adjust, *adjust.Picture_Information_Frame, *adjust.Picture_Position_RGB_Label,
              *adjust.Picture_Position_HSV_Label, *windows.Adjust};
    }
    if (array == "Retouch_Menu_Item") {
      auto& retouch = dynamic_cast<Retouch_Form&>(*windows.Retouch);
      return {retouch, *retouch.Picture_Information_Frame, *retouch.Picture_Position_RGB_Label,
              *retouch.Picture_Position_HSV_Label, *windows.Retouch};
    }
    Wand_Form& wand = *dynamic_cast<Wand_Window_Entry&>(*windows.Wand).Window();
    return {wand, wand.Picture_Information_Frame(), wand.Picture_Position_RGB_Label(),
            wand.Picture_Position_HSV_Label(), *windows.Wand};
  }
};

TEST_F(EditingWindows, AnotherPictureClearsThePictureInformationAndStepsFollowTheRearrangedStrip) {
  struct Row {
    const char* array;
    const char* title;
  };
  const Row rows[] = {{"Adjust_Menu_Item", "Korvo Contrast Optimize"},
                      {"Retouch_Menu_Item", "Korvo Retouch"},
                      {"Wand_Menu_Item", "Korvo Masked Paint"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.array);
    const Opened opened = Open(row.array);
    Editing_Window_Frame& window = opened.window;
    ASSERT_TRUE(window.Loaded());
    ASSERT_EQ(window.Current_Key(), Key(1));
    const auto readouts = [&] {
      return opened.information.Caption() + "|" + opened.rgb.Caption() + "|" + opened.hsv.Caption();
    };
    std::int16_t button = 0, shift = 0;
    std::int32_t x = 10, y = 20;
    window.Preview_zanZoom->zanZoom_Interface::MouseMoveImage.raise(button, shift, x, y);
    ASSERT_EQ(opened.information.Caption(), "X:    10, Y:    20");
    ASSERT_NE(opened.rgb.Caption(), "");

    window.Navigate_ButtonPressed(3);
    ASSERT_EQ(window.Current_Key(), Key(2));
    EXPECT_EQ(readouts(), "Picture Information||") << "nothing of the picture shown before";
    window.Navigate_ButtonPressed(2);
    ASSERT_EQ(window.Current_Key(), Key(1));

    // The shown picture moved to the second place: Next goes on to the third, not to the
    // picture that took its former place, nor to itself again.
    zanButtonPanel& strip = *window.FilmStrip_zanButtonPanel;
    strip.Clear_Buttons();
    for (const std::int32_t key : {Key(2), Key(1), Key(3)}) strip.Add_Button(key, "");
    strip.ButtonOrderChanged.raise();
    EXPECT_EQ(window.Keys(), (std::vector<std::int32_t>{Key(2), Key(1), Key(3)}));
    EXPECT_EQ(window.Picture_Index(), 2);
    window.Navigate_ButtonPressed(3);
    EXPECT_EQ(window.Current_Key(), Key(3));
    EXPECT_EQ(window.Caption(), std::string(row.title) + " (3 of 3) - c.jpg");
    window.Navigate_ButtonPressed(2);
    window.Navigate_ButtonPressed(2);
    EXPECT_EQ(window.Current_Key(), Key(2));
    EXPECT_EQ(window.Caption(), std::string(row.title) + " (1 of 3) - b.jpg");
    ASSERT_TRUE(opened.entry.Close_Window());
  }
}

// What tells a window's hold on its pictures apart in the main window.
struct Window_Marks {
  const char* array;
  std::int32_t active_bit;
  std::int32_t lock;
};
constexpr Window_Marks Adjust_Marks{"Adjust_Menu_Item", 2, 0x200};
constexpr Window_Marks Retouch_Marks{"Retouch_Menu_Item", 8, 0x100};
constexpr Window_Marks Wand_Marks{"Wand_Menu_Item", 16, 0x400};

TEST_F(EditingWindows, AWindowClosedWhileAnotherStaysOpenLetsGoOfItsPictures) {
  const Window_Marks windows[] = {Adjust_Marks, Retouch_Marks, Wand_Marks};
  const auto lock_word = [&](std::int32_t index) { return Record(index).Picture_Lock; };
  for (const Window_Marks& first : windows) {
    for (const Window_Marks& second : windows) {
      if (&first == &second) continue;
      SCOPED_TRACE(std::string(first.array) + " closed while " + second.array + " stays open");
      const Opened closing = Open(first.array, {1, 2});
      const Opened staying = Open(second.array, {3});
      ASSERT_TRUE(closing.window.Loaded());
      ASSERT_TRUE(staying.window.Loaded());
      for (const std::int32_t i : {1, 2}) ASSERT_EQ(lock_word(i) & ~0xFF, first.lock) << i;
      ASSERT_EQ(lock_word(3) & ~0xFF, second.lock);

      ASSERT_TRUE(closing.entry.Close_Window());
      EXPECT_EQ(list().Active_Form_Bits, second.active_bit);
      for (const std::int32_t i : {1, 2}) {
        EXPECT_EQ(lock_word(i) & ~0xFF, 0) << i;
        EXPECT_FALSE(list().Test_Picture_Key_Locked(Key(i))) << i;
      }
      EXPECT_EQ(lock_word(3) & ~0xFF, second.lock) << "the window still open keeps its own";

      ASSERT_TRUE(staying.entry.Close_Window());
      EXPECT_EQ(list().Active_Form_Bits, 0);
      for (const std::int32_t i : {1, 2, 3}) EXPECT_FALSE(list().Test_Picture_Key_Locked(Key(i)));
    }
  }
}

TEST_F(EditingWindows, AdjustStopsAtEitherEndWhileRetouchAndTheWandWrapRound) {
  struct Row {
    const char* array;
    std::int32_t before_the_first;  // the place Previous on the first picture shows
    std::int32_t after_the_last;    // the place Next on the last picture shows
  };
  const Row rows[] = {
      {"Adjust_Menu_Item", 1, 3}, {"Retouch_Menu_Item", 3, 1}, {"Wand_Menu_Item", 3, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.array);
    const Opened opened = Open(row.array);
    Editing_Window_Frame& window = opened.window;
    ASSERT_EQ(window.Picture_Index(), 1);
    window.Navigate_ButtonPressed(2);
    EXPECT_EQ(window.Picture_Index(), row.before_the_first);
    EXPECT_EQ(window.Current_Key(), Key(row.before_the_first));

    // From the last picture, by Page Down this time.
    for (int step = 0; step < 2 && window.Picture_Index() != 3; ++step) {
      window.Navigate_ButtonPressed(3);
    }
    ASSERT_EQ(window.Current_Key(), Key(3));
    platform::test::key(window, platform::VK_NEXT);
    EXPECT_EQ(window.Picture_Index(), row.after_the_last);
    EXPECT_EQ(window.Current_Key(), Key(row.after_the_last));
    ASSERT_TRUE(opened.entry.Close_Window());
  }
}

}  // namespace
}  // namespace korvo
