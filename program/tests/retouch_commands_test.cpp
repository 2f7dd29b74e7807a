// The Retouch window opened from the real main window's menus over a generated folder, with
// the program's windows registered as main.cpp registers them: every Retouch Selected item and
// the thumbnails' "Retouch..." open it with their function, a second opening is refused, and
// closing the program asks the window first, which keeps both open on No.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "edit_view/zan_zoom.h"
#include "main_window/commands/korvo_commands.h"
#include "main_window/saving/saving_commands.h"
#include "main_window/slides/slide_show.h"
#include "picture_model/geometric_selection.h"
#include "platform/forms/menu.h"
#include "program/program_windows.h"
#include "program/tests/registered_windows_fixture.h"
#include "retouch/retouch_form.h"

namespace korvo {
namespace {

class RetouchCommands : public testing::Registered_Windows_Test {
 protected:
  RetouchCommands() : Registered_Windows_Test("retouched") {}
  Retouch_Form& window() { return dynamic_cast<Retouch_Form&>(*commands_.Windows().Retouch); }
};

TEST_F(RetouchCommands, EveryRetouchItemOpensTheWindowWithItsFunctionOnce) {
  struct Row {
    const char* array;
    std::int32_t index;
    std::int32_t function;
  };
  std::vector<Row> rows;
  for (std::int32_t i = 101; i <= 112; ++i) rows.push_back({"Retouch_Menu_Item", i, i - 100});
  rows.push_back({"Retouch_Menu_Item", 113, 14});
  rows.push_back({"Retouch_Menu_Item", 114, 13});
  rows.push_back({"ThumbnailPopup_Menu_Item", 201, 1});
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.array) + " " + std::to_string(row.index));
    const std::size_t shown = script().prompts().size();
    Choose(row.array, row.index);
    ASSERT_TRUE(window().Loaded());
    EXPECT_EQ(window().Current_Function(), row.function);
    EXPECT_EQ(script().prompts().size(), shown) << "no Feature Not Implemented";
    // A picture the window does not hold, so that it is no lock that refuses.
    script().expect_msgbox("Retouch already active.", platform::vbOK);
    Choose(row.array, row.index, 2);
    ASSERT_TRUE(window().Close_Window());
  }
}

TEST_F(RetouchCommands, ClosingTheProgramAsksTheWindowAboutItsEditsFirst) {
  Choose("Retouch_Menu_Item", 103);
  ASSERT_TRUE(window().Loaded());
  zanZoom& view = *window().Preview_zanZoom;
  view.SetRectangle(2, 2, 12, 12);
  window().Stamp_Operation_ButtonPressed(1);
  view.zanZoomView_Selection()->Displace_Selection(20, 10);
  window().Stamp_Operation_ButtonPressed(2);
  ASSERT_EQ(window().Patches().Return_PatchCount(), 1);

  script().expect_msgbox("Picture been edited, do you wish to abandon edits?", platform::vbNo);
  EXPECT_FALSE(Close());
  EXPECT_TRUE(form().Loaded());
  EXPECT_TRUE(window().Loaded());
  EXPECT_EQ(window().Patches().Return_PatchCount(), 1);

  script().expect_msgbox("Picture been edited, do you wish to abandon edits?", platform::vbYes);
  EXPECT_TRUE(Close());
  EXPECT_FALSE(window().Loaded());
  EXPECT_FALSE(form().Loaded());
}

}  // namespace
}  // namespace korvo
