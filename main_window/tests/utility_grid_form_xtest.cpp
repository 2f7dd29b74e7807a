// The list dialogs on a real X server over a window of the program: the script items of two
// pictures, a row deleted with real clicks, the abandon question answered, committed and the
// next picture shown; and the file list left open on top, closed with OK. Screenshots go to
// the screenshot folder for a person to look at.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/windows/testing/dialog_over_window.h"
#include "main_window/picture_interface.h"
#include "main_window/testing/recording_host.h"
#include "main_window/utility_grid_form.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_convert.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

// Drives the program's grid dialog with real mouse clicks and checks the form as well as the
// picture list behind it. The fixture puts two pictures in a list, shows the browser window and
// hands the same list to the dialog through korvo, so what a click commits can be read back from
// the list. A modal dialog is worked from a handler registered before it opens, while one that
// stays open is clicked from the test body. Effects of clicks are polled for with eventually
// instead of being tested straight after the click.
class UtilityGridOnX : public platform::test::FormsTest {
 protected:
  UtilityGridOnX() : list(host), korvo(list, host), form(korvo) {
    Set_Design_Size(800, 600, 12);
    // Three records for two pictures: record 0 stays empty, so picture numbers 1 and 2 serve
    // directly as indexes, here and in the names and scripts arrays.
    list.Picture_Records.assign(3, Picture_Record{});
    const char* scripts[] = {"",
                             "Crop(12,8,12,8);ConOpt(0.005,0.005,LUM);Unsharp(0.75,0.25,1.5,2,5,K)",
                             "SatVal(1.2,1);Blur(1.5,2,K)"};
    const char* names[] = {"", "beach.jpg", "tower.tif"};
    for (std::int32_t i = 1; i <= 2; ++i) {
      Picture_Record& r = list.Picture_Records[i];
      r.Picture_Key = list.Next_Picture_Key++;
      r.Picture_Folder = "/home/photos/2024 Summer/";
      r.Picture_File_Name = names[i];
      r.Script_Items.resize(1);
      Split_Script_Items(scripts[i], r.Script_Items, r.Script_Item_Count);
    }
    list.Picture_Count = 2;
  }
  void SetUp() override {
    browser.Show();
    // This check stands in SetUp and not in the constructor because a fatal gtest assertion
    // returns from its function, which a constructor does not allow.
    ASSERT_TRUE(x.bring_to_front(browser.window_widget()));
  }
  ~UtilityGridOnX() override {
    // The tests close the form with OK, so it is unloaded here just when a failed step left it
    // open.
    if (form.Loaded()) form.Unload();
    browser.Unload();
  }
  void Click_Centre(platform::Control& control) {
    QWidget* w = control.widget();
    x.click(w, {w->width() / 2, w->height() / 2});
  }
  // A real click in the middle of a cell of the grid.
  void Click_Cell(zanGrid& grid, std::int32_t column, std::int32_t row) {
    // The last argument picks the edge: 1 top, 2 bottom, 3 left, 4 right. A cell from 40 to 100
    // across is clicked at 70.
    const int top = grid.CellGeometry(column, row, 1), bottom = grid.CellGeometry(column, row, 2);
    const int left = grid.CellGeometry(column, row, 3), right = grid.CellGeometry(column, row, 4);
    x.click(grid.surface(), {(left + right) / 2, (top + bottom) / 2});
  }

  testing::Recording_Host host;
  Picture_List list;
  Picture_Interface korvo;
  platform::xtest::XDriver x;
  Browser_Form browser;
  Utility_Grid_Form form;
};

TEST_F(UtilityGridOnX, ScriptItemsOfTwoPicturesAreDeletedCommittedAndStepped) {
  KORVO_REQUIRE_X();
  // The handler has to be registered before Script_Item_Dialog is called, as its clicks are made
  // while that call is still running the dialog.
  script().on_modal<Utility_Grid_Form>([this](Utility_Grid_Form& f) {
    ASSERT_TRUE(x.bring_to_front(f.window_widget()));
    XDriver::screenshot("script_items_first_picture", f.window_widget());
    zanGrid& grid = *f.Utility_zanGrid;
    ASSERT_EQ(grid.Rows(), 3);
    // Row 2 holds the ConOpt item of the first script, so deleting it leaves Crop and Unsharp, two
    // rows.
    Click_Cell(grid, 2, 2);
    EXPECT_TRUE(eventually("the clicked row selected", [&] { return grid.SelectedRowTest(2); }));
    Click_Centre(*f.Delete_Command);
    EXPECT_TRUE(eventually("the row deleted", [&] { return grid.Rows() == 2; }));
    XDriver::screenshot("script_items_row_deleted", f.window_widget());
    Click_Centre(*f.Next_Picture_Command);  // asks; the script answers No
    EXPECT_TRUE(eventually("the question about the uncommitted deletions",
                           [&] { return script().unmet().empty(); }));
    // Answering No keeps picture 1 shown with its deletion pending, which the commit below then
    // needs.
    EXPECT_EQ(f.Script_Picture_Index, 1);
    Click_Centre(*f.Commit_Command);
    EXPECT_TRUE(eventually("the deletions committed", [&] { return !f.Uncommitted_Deletions; }));
    Click_Centre(*f.Next_Picture_Command);
    EXPECT_TRUE(eventually("the next picture's items", [&] { return f.Script_Picture_Index == 2; }));
    XDriver::screenshot("script_items_second_picture", f.window_widget());
    EXPECT_EQ(f.Caption(), "Korvo - Script Items For tower.tif (2 of 2)");
    Click_Centre(*f.OK_Command);
    EXPECT_TRUE(eventually("the dialog closed by OK", [&] { return !f.Loaded(); }));
  });
  script().expect_msgbox("uncommitted deletions", platform::vbNo);
  form.Script_Item_Dialog({1, 2});
  // The list itself must have lost the ConOpt item, with the other two in their old order.
  EXPECT_EQ(korvo.Recall_Picture_All_Script_Items(1),
            "Crop(12,8,12,8);Unsharp(0.75,0.25,1.5,2,5,K)");
}

TEST_F(UtilityGridOnX, TheFileListStaysOpenOnTopUntilOK) {
  KORVO_REQUIRE_X();
  const std::vector<std::string> files = {"/home/photos/2024 Summer/beach.jpg",
                                          "/home/photos/2024 Summer/notes.jpg",
                                          "/home/photos/2024 Summer/Bob's pier.jpg"};
  // The call returns with the form still loaded, so the clicks below follow in plain sequence.
  ASSERT_TRUE(form.File_List_Dialog("Korvo was unable to read 3 of the selected pictures.", false,
                                    files, 3));
  ASSERT_TRUE(x.bring_to_front(form.window_widget()));
  XDriver::screenshot("file_list_on_top", nullptr);
  Click_Cell(*form.Utility_zanGrid, 1, 2);
  XDriver::screenshot("file_list_row_clicked", form.window_widget());
  Click_Centre(*form.OK_Command);
  EXPECT_TRUE(eventually("the file list closed by OK", [&] { return !form.Loaded(); }));
}

}  // namespace
}  // namespace korvo
