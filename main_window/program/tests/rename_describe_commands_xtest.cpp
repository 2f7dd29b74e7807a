// The rename-and-describe dialogs on a real X server, opened from the main window with the
// real pointer: a description typed into the describe dialog's second row moves on at Enter
// without closing the dialog and reaches the file at "Describe"; a faulty rename formula shows
// its error below the grid as the person leaves its cell. Screenshots of both go to the
// screenshot folder for a person to look at.
#include <memory>
#include <string>

#include <QMenuBar>
#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/commands/tests/korvo_on_x.h"
#include "main_window/program/program_windows.h"
#include "main_window/saving/saving_commands.h"
#include "picture_ops/wrappers.h"
#include "platform/xtest/xdriver_gtest.h"
#include "rename_describe/rename_describe_form.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

// The set-up sits in Open and not in a constructor, so that each test can run its X server check
// before any window is made. The destructor therefore also copes with a test that never called
// Open.
class RenameDescribeOnX : public testing::Korvo_On_X {
 protected:
  void Open() {
    // Cleared here and again in the destructor, so that names or formulas entered by one test do
    // not reach the next.
    Reset_Name_Tables();
    Open_Three("described", "c.jpg", Image_Type_JPEG);
    saving_ = std::make_unique<Saving_Commands>(commands_, form());
    windows_ = std::make_unique<Program_Windows>(commands_, form().Interface());
  }
  ~RenameDescribeOnX() override {
    windows_.reset();
    saving_.reset();
    if (program_ && program_->Main_Window() != nullptr) {
      program_->Main_Window()->Set_Describe_Dialog(nullptr);
    }
    Reset_Name_Tables();
  }
  // The centre of a cell of a data row, in the grid's pixels.
  static QPoint Cell_Centre(zanGrid& grid, zanGrid::Long column, zanGrid::Long row) {
    // The last argument of CellGeometry picks the edge: 1 top, 2 bottom, 3 left, 4 right. Edges at
    // 40 and 60 give a centre of 50.
    const int top = grid.CellGeometry(column, row, 1), bottom = grid.CellGeometry(column, row, 2);
    const int left = grid.CellGeometry(column, row, 3), right = grid.CellGeometry(column, row, 4);
    return {(left + right) / 2, (top + bottom) / 2};
  }
  void Click_Centre(platform::Control& control) {
    QWidget* w = control.widget();
    x_.click(w, {w->width() / 2, w->height() / 2});
  }

  std::unique_ptr<Saving_Commands> saving_;
  std::unique_ptr<Program_Windows> windows_;
};

TEST_F(RenameDescribeOnX, ADescriptionTypedMovesOnAtEnterAndReachesTheFile) {
  KORVO_REQUIRE_X();
  Open();
  Picture_List& list = form().List();
  // All three pictures are selected so that the dialog has a row for each, with b.jpg in the
  // second.
  for (std::int32_t i = 1; i <= 3; ++i) list.Set_Index_Selected(i, true);
  // Registered before the toolbar click, because the dialog is modal and this body runs while it
  // is open. The body has to end with the dialog closed. A failed ASSERT inside leaves only this
  // body, not the test.
  script().on_modal<Rename_Describe_Form>([&](Rename_Describe_Form& f) {
    ASSERT_TRUE(x_.bring_to_front(f.window_widget()));
    zanGrid& grid = *f.Rename_Describe_zanGrid;
    // Column 1 holds the file name and column 2 the description. The check is fatal since
    // everything after it types into row 2.
    ASSERT_EQ(grid.CellText(1, 2), "b.jpg");
    x_.click(grid.surface(), Cell_Centre(grid, 2, 2));
    EXPECT_TRUE(eventually("the description cell in edit",
                           [&] { return grid.EditCellActive() && grid.ActiveRow() == 2; }));
    x_.type("Harbour at dawn");
    // Typed keys arrive through the X server one by one, so the whole text is awaited before Enter
    // is sent.
    EXPECT_TRUE(eventually("the text typed", [&] { return grid.EditCellText() == "Harbour at dawn"; }))
        << grid.EditCellText();
    XDriver::screenshot("describe_typed", f.window_widget());
    x_.key("Return");
    EXPECT_TRUE(eventually("Enter moved the focus on",
                           [&] { return f.ActiveControl() != f.Rename_Describe_zanGrid.get(); }));
    EXPECT_TRUE(f.Visible()) << "Enter closed the dialog";
    Click_Centre(*f.Execute_Command);
    EXPECT_TRUE(eventually("the dialog closed by Describe", [&] { return !f.Visible(); }));
  });
  zanButtonPanel& panel = *form().Korvo_zanButtonPanel;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  // Fills in the rectangle of button 12, whose middle is then clicked.
  panel.Get_Button_Rectangle(12, left, top, right, bottom);
  x_.click(panel.surface(), {(left + right) / 2, (top + bottom) / 2});
  // The file is polled, because a click sent through the X server can return before the program
  // has acted on it.
  EXPECT_TRUE(eventually("the description written into b.jpg", [&] {
    return Get_File_Comment_Text(folder_ + "b.jpg", Image_Type_JPEG) == "Harbour at dawn";
  })) << Get_File_Comment_Text(folder_ + "b.jpg", Image_Type_JPEG);
  // a.jpg was selected too, but nothing was typed in its row, so its own comment has to survive
  // the write.
  EXPECT_EQ(Get_File_Comment_Text(folder_ + "a.jpg", Image_Type_JPEG), "Beach");
}

TEST_F(RenameDescribeOnX, AFaultyRenameFormulaShowsItsErrorBelowTheGridAsItsCellIsLeft) {
  KORVO_REQUIRE_X();
  Open();
  // Lives outside the dialog's body so that the last line of the test can tell that the body ran
  // and saw the error.
  bool error_shown = false;
  script().on_modal<Rename_Describe_Form>([&](Rename_Describe_Form& f) {
    ASSERT_TRUE(x_.bring_to_front(f.window_widget()));
    zanGrid& grid = *f.Rename_Describe_zanGrid;
    // The first empty row.
    zanGrid::Long row = 1;
    while (row < grid.Rows() && !grid.CellText(2, row).empty()) ++row;
    // The row found is the first with an empty formula, or the grid's last row if none is empty.
    x_.click(grid.surface(), Cell_Centre(grid, 2, row));
    EXPECT_TRUE(eventually("the formula cell in edit", [&] { return grid.EditCellActive(); }));
    x_.type("ChangeTo & & FileSerial");
    EXPECT_TRUE(eventually("the formula typed",
                           [&] { return grid.EditCellText() == "ChangeTo & & FileSerial"; }));
    // Clicking column 1 of the same row is what leaves the formula cell and sets off its check.
    x_.click(grid.surface(), Cell_Centre(grid, 1, row));
    error_shown = eventually("the error frame shown", [&] { return f.Formula_Error_Frame->Visible(); });
    // Characters count from 1: "ChangeTo" fills 1 to 8, the first & is at 10 and the second, where
    // an operand was due, at 12. The formula number is the grid row.
    EXPECT_NE(f.Formula_Error_Label->Caption().find("(Formula " + std::to_string(row) +
                                                   ", Character Position 12)"),
              std::string::npos)
        << f.Formula_Error_Label->Caption();
    // A grid frame with top 10 and height 200 ends at 209, so the error frame has to start at 210
    // or lower down.
    EXPECT_GT(f.Formula_Error_Frame->Top(), f.Rename_Describe_Frame->Top() + f.Rename_Describe_Frame->Height() - 1);
    XDriver::screenshot("rename_formula_error", f.window_widget());
    Click_Centre(*f.Cancel_Command);
    EXPECT_TRUE(eventually("the editor closed by Cancel", [&] { return !f.Visible(); }));
  });
  QMenuBar* bar = form().window_widget()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QMenu* rename = x_.open_menu(bar, form().find_menu("Rename_Menu")->action());
  ASSERT_NE(rename, nullptr);
  x_.choose(rename, form().Menu_Item("Rename_Menu_Item", 102)->action());
  EXPECT_TRUE(eventually("the editor shown and closed", [&] { return error_shown; }));
}

}  // namespace
}  // namespace korvo
