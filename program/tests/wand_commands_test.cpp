// The Wand window opened from the real main window's menus over a generated folder, with the
// program's windows registered as main.cpp registers them: every Wand Selected item and the
// thumbnails' "Wand..." open it with their function, a second opening is refused, and closing
// the program asks the window first, which keeps both open with nothing saved on No.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/zan_zoom.h"
#include "main_window/commands/korvo_commands.h"
#include "main_window/saving/saving_commands.h"
#include "main_window/slides/slide_show.h"
#include "platform/forms/menu.h"
#include "program/program_windows.h"
#include "program/tests/registered_windows_fixture.h"
#include "wand/wand_window_entry.h"

namespace korvo {
namespace {

class WandCommands : public testing::Registered_Windows_Test {
 protected:
  WandCommands() : Registered_Windows_Test("wanded") {}
  Wand_Form& window() {
    Wand_Form* opened = dynamic_cast<Wand_Window_Entry&>(*commands_.Windows().Wand).Window();
    EXPECT_NE(opened, nullptr);
    return *opened;
  }
};

TEST_F(WandCommands, EveryWandItemOpensTheWindowWithItsFunctionOnce) {
  struct Row {
    const char* array;
    std::int32_t index;
    std::int32_t function;
    const char* caption;
  };
  const std::vector<Row> rows = {
      {"Wand_Menu_Item", 101, 1, "Korvo Masked Paint - a.jpg"},
      {"Wand_Menu_Item", 102, 2, "Korvo Contrast - a.jpg"},
      {"Wand_Menu_Item", 103, 3, "Korvo Saturation - a.jpg"},
      {"Wand_Menu_Item", 104, 4, "Korvo Color Shift - a.jpg"},
      {"Wand_Menu_Item", 105, 5, "Korvo Noise - a.jpg"},
      {"Wand_Menu_Item", 106, 6, "Korvo Color Mix - a.jpg"},
      {"Wand_Menu_Item", 107, 7, "Korvo Burn - a.jpg"},
      {"Wand_Menu_Item", 108, 8, "Korvo Dodge - a.jpg"},
      {"Wand_Menu_Item", 109, 10, "Korvo Blur - a.jpg"},
      {"Wand_Menu_Item", 110, 9, "Korvo Sharpen - a.jpg"},
      {"ThumbnailPopup_Menu_Item", 203, 1, "Korvo Masked Paint - a.jpg"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.array) + " " + std::to_string(row.index));
    const std::size_t shown = script().prompts().size();
    Choose(row.array, row.index);
    ASSERT_TRUE(window().Loaded());
    EXPECT_EQ(window().Current_Function(), row.function);
    EXPECT_EQ(window().Caption(), row.caption);
    EXPECT_EQ(script().prompts().size(), shown) << "no Feature Not Implemented";
    // A picture the window does not hold, so that it is no lock that refuses.
    script().expect_msgbox("Wand already active.", platform::vbOK);
    Choose(row.array, row.index, 2);
    EXPECT_EQ(script().prompts().back().text, "Wand already active.");
    ASSERT_TRUE(commands_.Windows().Wand->Close_Window());
    EXPECT_EQ(list().Active_Form_Bits & 16, 0);
  }
}

TEST_F(WandCommands, ClosingTheProgramAsksTheWindowAboutItsEditsFirst) {
  Choose("Wand_Menu_Item", 102);
  ASSERT_TRUE(window().Loaded());
  window().Preview_zanZoom->SelectAll();
  window().saving.Save_Undo_ButtonPressed(7);
  ASSERT_TRUE(window().saving.Return_Picture_Edited());

  script().expect_msgbox("Picture been edited, do you wish to abandon edits?", platform::vbNo);
  EXPECT_FALSE(Close());
  EXPECT_TRUE(form().Loaded());
  EXPECT_TRUE(window().Loaded());
  EXPECT_NE(list().Active_Form_Bits & 16, 0);
  EXPECT_EQ(Stored("Korvo"), "") << "nothing of the main window is saved";
  EXPECT_EQ(Stored("Korvo-Wand"), "") << "nor of the window that stays";

  script().expect_msgbox("Picture been edited, do you wish to abandon edits?", platform::vbYes);
  EXPECT_TRUE(Close());
  EXPECT_FALSE(window().Loaded());
  EXPECT_FALSE(form().Loaded());
}

}  // namespace
}  // namespace korvo
