// The main window's toolbar buttons of its own (Pick, Pick/Append, Stop) with the pick
// progress over the toolbar, and the menu bar as the window's design holds it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/testing/korvo_start.h"
#include "platform/forms/application.h"

namespace korvo {
namespace {

using testing::KorvoTest;

// Presses toolbar buttons by calling the window's handler with the button number as last argument,
// then reads the picture list, the selection and the toolbar. The fixture writes twelve small JPEG
// files, starts the window and fills the file grid, so its tests begin with twelve rows and no
// pictures picked. Within a test the state builds up: each press works on the list and the row
// selection left by the one before. The menu test at the end needs no pictures and uses KorvoTest
// directly.
class KorvoToolbar : public KorvoTest {
 protected:
  void SetUp() override {
    folder = (std::filesystem::path(env().temp_dir()) / "twelve").string();
    std::filesystem::create_directories(folder);
    // The names run from p101 to p112, all of one length, so sorting by name gives the order of
    // numbers; p1 to p12 would put p10 before p2.
    for (int i = 1; i <= 12; ++i) {
      testing::Write_Picture(folder + "/p" + std::to_string(100 + i) + ".jpg", 40, 30,
                             Image_Type_JPEG, "", "");
    }
    Start();
    form().f_zanExplorer->set_Path(folder);
    // Comes after the path is set, so that the grid rows are those of the new folder.
    form().List().Refresh_File_Grid(true);
  }
  std::vector<std::int32_t> Ids() {
    std::vector<std::int32_t> ids;
    form().Korvo_zanButtonPanel->Get_ID_List(ids);
    return ids;
  }
  std::string folder;
};

TEST_F(KorvoToolbar, PickTakesTheSelectedRowsOrAllAndAppendWithShiftSelectsTheAdded) {
  Korvo_Form& window = form();
  zanGrid& grid = *window.Picture_Path_zanGrid;
  // Row 0 is no row: selecting it clears the selection. Rows 2 and 5 are then added to an empty
  // selection, which gives the two pictures expected below.
  grid.set_SelectRow(0);
  grid.set_SelectRow(2);
  grid.set_SelectRow(5);
  window.Toolbar_ButtonPressed(1, 0, 0, 1);
  EXPECT_EQ(window.List().Picture_Count, 2) << "the selected rows";
  grid.set_SelectRow(0);
  // A plain pick replaces the list: the count becomes 12, not 2 + 12 = 14.
  window.Toolbar_ButtonPressed(1, 0, 0, 1);
  EXPECT_EQ(window.List().Picture_Count, 12) << "no row selected: every row";
  EXPECT_EQ(window.List().Selected_Count, 0);

  grid.set_SelectRow(0);
  grid.set_SelectRow(1);
  // Append adds the one selected row to the twelve pictures. The new picture stands at position 13
  // and is the first and only one selected.
  window.Toolbar_ButtonPressed(1, 1, 0, 2);  // Shift held: the added pictures become selected
  EXPECT_EQ(window.List().Picture_Count, 13);
  EXPECT_EQ(window.List().Selected_Count, 1);
  EXPECT_EQ(window.List().Return_Selected_Position(13), 1);
  // Row 1 is still selected, so the same file is added once more: the list accepts duplicates and
  // grows to 14.
  window.Toolbar_ButtonPressed(1, 0, 0, 2);
  EXPECT_EQ(window.List().Picture_Count, 14);
  EXPECT_EQ(window.List().Selected_Count, 1) << "without Shift the selection stays as it was";
  EXPECT_TRUE(window.Thumbnail_Picture->Visible());
  EXPECT_FALSE(window.Splash_Label->Visible());
  EXPECT_EQ(window.Picture_Status_Label->Caption(), " 14 pictures, 1 selected");

  // The buttons that come with the commands go to them.
  window.Toolbar_ButtonPressed(1, 0, 0, 13);
  EXPECT_TRUE(commands.logged("Button 13"));
}

TEST_F(KorvoToolbar, ALargerPickShowsItsProgressAndStopOverTheToolbarAndStopEndsIt) {
  Korvo_Form& window = form();
  bool progress_seen = false, stop_seen = false;
  std::string label;
  // While the pick lets messages through, look at the toolbar and press Stop.
  platform::post_to_ui([&] {
    // This runs in the middle of the pick, inside the Toolbar_ButtonPressed call below, so it only
    // records what it sees; the checks follow once that call has returned.
    progress_seen = window.Pick_Progress_Frame->Visible();
    const std::vector<std::int32_t> ids = Ids();
    // Stop stands first in the list while the pick runs, in the place where button 1 stands
    // otherwise.
    stop_seen = ids.front() == 19 && window.Korvo_zanButtonPanel->Tooltip(19) == "Stop pick";
    label = window.Pick_Progress_Label->Caption();
    window.Toolbar_ButtonPressed(1, 0, 0, 19);
  });
  // Clears the row selection so that the pick takes all 12 rows, which is the total the progress
  // label names.
  window.Picture_Path_zanGrid->set_SelectRow(0);
  window.Toolbar_ButtonPressed(1, 0, 0, 1);
  EXPECT_TRUE(progress_seen);
  EXPECT_TRUE(stop_seen);
  EXPECT_NE(label.find(" of 12 ("), std::string::npos) << label;
  // Stopping keeps the pictures already read: between 1 and 11 of them are in the list.
  EXPECT_GT(window.List().Picture_Count, 0);
  EXPECT_LT(window.List().Picture_Count, 12) << "Stop ended the pick";
  EXPECT_FALSE(window.Pick_Progress_Frame->Visible());
  EXPECT_EQ(Ids().front(), 1);
  EXPECT_EQ(window.Korvo_zanButtonPanel->Tooltip(1), "Pick selected files");
  const float right = window.Pick_Progress_Frame->Left() + window.Pick_Progress_Frame->Width();
  std::int32_t left2 = 0, top = 0, right5 = 0, bottom = 0, unused = 0;
  // The rectangles come in pixels. Of button 2 only the left edge is needed and of button 5 only
  // the right one; the other side goes into unused.
  window.Korvo_zanButtonPanel->Get_Button_Rectangle(2, left2, top, unused, bottom);
  window.Korvo_zanButtonPanel->Get_Button_Rectangle(5, unused, top, right5, bottom);
  EXPECT_EQ(window.Pick_Progress_Frame->Left(), left2 * 15.0f) << "from button 2";
  // The right edge is the button's last pixel, hence the 1 added before turning pixels into twips:
  // with a right edge of 119 the frame would end at 120 * 15 = 1800.
  EXPECT_EQ(right, (right5 + 1) * 15.0f) << "to button 5";
}

TEST_F(KorvoTest, TheMenuBarHoldsEveryMenuItemOfTheDesign) {
  Korvo_Form& window = Start();
  std::vector<std::string> captions;
  for (const auto& menu : window.menus()) captions.push_back(menu->Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"File", "Edit", "Search", "Rename", "Select",
                                                "Rotate", "Script", "Options", "Slides",
                                                "ThumbnailPopup"}));
  EXPECT_FALSE(window.find_menu("ThumbnailPopup_Menu")->Visible());
  struct Item {
    const char* array;
    int index;
    const char* caption;
  };
  // A sample from the menu arrays, each item found by array name and index; the caption "-" marks
  // a separator line.
  const Item items[] = {
      {"File_Menu_Item", 101, "Pick Selected"},
      {"File_Menu_Item", 200, "-"},
      {"File_Menu_Item", 800, "-"},
      {"File_Menu_Item", 903, "Save Configuration On Exit"},
      {"File_Menu_Item", 999, "Exit"},
      {"Retouch_Menu_Item", 114, "Sharpen..."},
      {"Adjust_Menu_Item", 101, "Contrast Optimize..."},
      {"Wand_Menu_Item", 110, "Sharpen..."},
      {"Rotate_Menu_Item", 101, "Rotate Selected 90\xC2\xB0 Clockwise"},
      {"Script_Menu_Item", 205, "Paste Prepared Script Into All"},
      {"Options_Menu_Item", 102, "Rotate Blowup 90\xC2\xB0 Counterclockwise"},
      {"Options_Menu_Item", 701, "Set Background Color..."},
      {"Slides_Menu_Item", 302, "Display Full Window"},
      {"Slides_Menu_Item", 400, "-"},
      {"ThumbnailPopup_Menu_Item", 303, "Histogram..."},
  };
  for (const Item& item : items) {
    const platform::Menu* menu = window.Menu_Item(item.array, item.index);
    // Asserted, since the next line reads through the pointer.
    ASSERT_NE(menu, nullptr) << item.array << " " << item.index;
    EXPECT_EQ(menu->Caption(), item.caption);
  }
  // With no script prepared or picked yet, items 202 to 205 are disabled, while 201 is available
  // from the start.
  for (int index = 202; index <= 205; ++index) {
    EXPECT_FALSE(window.Menu_Item("Script_Menu_Item", index)->Enabled()) << index;
  }
  EXPECT_TRUE(window.Menu_Item("Script_Menu_Item", 201)->Enabled());
  EXPECT_TRUE(window.Menu_Item("Slides_Menu_Item", 302)->Checked());
  EXPECT_FALSE(window.Menu_Item("Slides_Menu_Item", 303)->Checked());
  EXPECT_EQ(window.Menu_Item("Edit_Menu_Item", 101)->items().size(), 14u) << "Retouch";

  // Full-window slides hide five menus; Search, Rename, Select and Script stay.
  window.Show_Main_Menus(false);
  for (const auto& menu : window.menus()) {
    const std::string& name = menu->Name();
    const bool stays = name == "Search_Menu" || name == "Rename_Menu" ||
                       name == "Select_Menu" || name == "Script_Menu" ||
                       name == "ThumbnailPopup_Menu";
    // The popup menu is left out of the comparison because it is invisible in the menu bar even
    // before the others are hidden.
    if (name != "ThumbnailPopup_Menu") {
      EXPECT_EQ(menu->Visible(), stays) << name;
    }
  }
  // Showing the menus again must bring back one that was hidden; File stands for the five.
  window.Show_Main_Menus(true);
  EXPECT_TRUE(window.find_menu("File_Menu")->Visible());
}

}  // namespace
}  // namespace korvo
