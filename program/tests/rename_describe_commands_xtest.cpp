// The rename-and-describe dialogs on a real X server, opened from the main window with the
// real pointer: a description typed into the describe dialog's second row moves on at Enter
// without closing the dialog and reaches the file at "Describe", also when the Name header was
// clicked twice before the cell was left; the slide-time and describe dialogs open with their
// first editable cell taking what is typed at once, and are finished with the keyboard alone
// (Enter, Down, Tab to the accepting button and Enter on it); a faulty rename formula shows
// its error below the grid as the person leaves its cell; "Trip" typed into the rename
// dialog's "Change This Part To" changes the new names at each key and "Rename" renames the
// files. Screenshots go to the screenshot folder for a person to look at.
#include <filesystem>
#include <memory>
#include <string>

#include <QMenuBar>
#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "foundation/windows/form_scaling.h"
#include "main_window/commands/testing/korvo_on_x.h"
#include "main_window/saving/saving_commands.h"
#include "main_window/slides/slide_show.h"
#include "main_window/testing/picture_folder.h"
#include "picture_ops/wrappers.h"
#include "platform/xtest/xdriver_gtest.h"
#include "program/program_windows.h"
#include "rename_describe/rename_describe_form.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

class RenameDescribeOnX : public testing::Korvo_On_X {
 protected:
  void Open() {
    Reset_Name_Tables();
    Open_Three("described", "c.jpg", Image_Type_JPEG);
    saving_ = std::make_unique<Saving_Commands>(commands_, form());
    windows_ = std::make_unique<Program_Windows>(commands_, form().Interface());
    shows_ = std::make_unique<Slide_Show>(commands_);
  }
  ~RenameDescribeOnX() override {
    shows_.reset();
    windows_.reset();
    saving_.reset();
    if (program_ && program_->Main_Window() != nullptr) {
      program_->Main_Window()->Set_Describe_Dialog(nullptr);
    }
    Reset_Name_Tables();
  }
  // The centre of a cell of a data row, in the grid's pixels.
  static QPoint Cell_Centre(zanGrid& grid, zanGrid::Long column, zanGrid::Long row) {
    const int top = grid.CellGeometry(column, row, 1), bottom = grid.CellGeometry(column, row, 2);
    const int left = grid.CellGeometry(column, row, 3), right = grid.CellGeometry(column, row, 4);
    return {(left + right) / 2, (top + bottom) / 2};
  }
  // A real click on the cell shown at a position, then the text typed into its editor.
  void Type_Into_Cell(zanGrid& grid, zanGrid::Long column, zanGrid::Long position,
                      const std::string& text) {
    x_.click(grid.surface(), Cell_Centre(grid, column, position));
    EXPECT_TRUE(eventually("the cell in edit",
                           [&] { return grid.EditCellActive() && grid.ActiveRow() == position; }));
    // A click into the cell already open puts the caret there: the old text goes as a whole.
    x_.key("ctrl+a");
    x_.type(text);
    EXPECT_TRUE(eventually("the text typed", [&] { return grid.EditCellText() == text; }))
        << grid.EditCellText();
  }
  void Click_Toolbar_Button(std::int32_t id) {
    zanButtonPanel& panel = *form().Korvo_zanButtonPanel;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    panel.Get_Button_Rectangle(id, left, top, right, bottom);
    x_.click(panel.surface(), {(left + right) / 2, (top + bottom) / 2});
  }
  void Click_Centre(platform::Control& control) {
    QWidget* w = control.widget();
    x_.click(w, {w->width() / 2, w->height() / 2});
  }
  // Chooses an item of a menu of the main window's bar with real clicks.
  void Choose_Menu_Item(const char* menu, const char* array, int index) {
    QMenuBar* bar = form().window_widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* drop = x_.open_menu(bar, form().find_menu(menu)->action());
    ASSERT_NE(drop, nullptr);
    x_.choose(drop, form().Menu_Item(array, index)->action());
  }
  // Waits until the dialog is shown and has the keyboard, as a person sees it open.
  static bool Has_Keyboard(Rename_Describe_Form& f) {
    return eventually("the dialog shown with the keyboard", [&] {
      return XDriver::wait_placed(f.window_widget(), 0) && f.window_widget()->isActiveWindow();
    });
  }
  // Finishes a grid dialog with the keys alone: the first text typed at once into the open
  // cell of the first row, Enter to store it, Down to the second row, whose text is left
  // unstored for Tab to carry the focus on to the accepting button, and Enter on it.
  void Finish_With_Keys(Rename_Describe_Form& f, const std::string& first,
                        const std::string& second, const char* shot) {
    ASSERT_TRUE(Has_Keyboard(f));
    zanGrid& grid = *f.Rename_Describe_zanGrid;
    x_.type(first);
    EXPECT_TRUE(eventually("the first text in the first row's cell", [&] {
      return grid.EditCellText() == first && grid.ActiveRow() == 1 && grid.ActiveColumn() == 2;
    })) << grid.EditCellText();
    x_.key("Return");
    EXPECT_TRUE(eventually("the first cell stored", [&] { return grid.CellText(2, 1) == first; }));
    EXPECT_TRUE(f.Visible()) << "Enter in a cell closed the dialog";
    x_.key("Down");
    EXPECT_TRUE(eventually("the second row's cell open", [&] {
      return grid.ActiveRow() == 2 && grid.EditCellActive();
    }));
    x_.type(second);
    EXPECT_TRUE(eventually("the second text typed", [&] { return grid.EditCellText() == second; }));
    x_.key("Tab");
    EXPECT_TRUE(eventually("Tab on to the accepting button",
                           [&] { return f.ActiveControl() == f.Execute_Command.get(); }));
    XDriver::screenshot(shot, f.window_widget());
    x_.key("Return");
    EXPECT_TRUE(eventually("the dialog closed by Enter on its button", [&] { return !f.Visible(); }));
  }

  std::unique_ptr<Saving_Commands> saving_;
  std::unique_ptr<Program_Windows> windows_;
  std::unique_ptr<Slide_Show> shows_;
};

TEST_F(RenameDescribeOnX, EnterStoresACellTheGridKeepsTheKeysAndTheDescriptionsReachTheFiles) {
  KORVO_REQUIRE_X();
  Open();
  Picture_List& list = form().List();
  for (std::int32_t i = 1; i <= 3; ++i) list.Set_Index_Selected(i, true);
  script().on_modal<Rename_Describe_Form>([&](Rename_Describe_Form& f) {
    ASSERT_TRUE(x_.bring_to_front(f.window_widget()));
    zanGrid& grid = *f.Rename_Describe_zanGrid;
    ASSERT_EQ(grid.CellText(1, 2), "b.jpg");
    Type_Into_Cell(grid, 2, 2, "Harbour at dawn");
    XDriver::screenshot("describe_typed", f.window_widget());
    // Enter stores the cell and leaves the grid the keys: Down goes on to the next picture,
    // whose description is typed and stored the same way.
    x_.key("Return");
    EXPECT_TRUE(eventually("the cell stored", [&] { return !grid.EditCellChanged(); }));
    EXPECT_EQ(f.ActiveControl(), f.Rename_Describe_zanGrid.get());
    EXPECT_TRUE(f.Visible()) << "Enter closed the dialog";
    x_.key("Down");
    EXPECT_TRUE(eventually("the next row", [&] { return grid.ActiveRow() == 3; }));
    x_.type("Pier");
    x_.key("Return");
    EXPECT_TRUE(eventually("the second cell stored", [&] {
      return grid.EditCellText() == "Pier" && !grid.EditCellChanged();
    }));
    XDriver::screenshot("describe_typed_two", f.window_widget());
    Click_Centre(*f.Execute_Command);
    EXPECT_TRUE(eventually("the dialog closed by Describe", [&] { return !f.Visible(); }));
  });
  Click_Toolbar_Button(12);
  EXPECT_TRUE(eventually("the description written into b.jpg", [&] {
    return Get_File_Comment_Text(folder_ + "b.jpg", Image_Type_JPEG) == "Harbour at dawn";
  })) << Get_File_Comment_Text(folder_ + "b.jpg", Image_Type_JPEG);
  EXPECT_EQ(Get_File_Comment_Text(folder_ + "a.jpg", Image_Type_JPEG), "Beach");
  EXPECT_EQ(Get_File_Comment_Text(folder_ + "c.jpg", Image_Type_JPEG), "Pier");
}

TEST_F(RenameDescribeOnX, ADescriptionLeftOpenWhileTheNamesAreSortedReachesItsOwnPicture) {
  KORVO_REQUIRE_X();
  Open();
  Picture_List& list = form().List();
  for (std::int32_t i = 1; i <= 2; ++i) list.Set_Index_Selected(i, true);
  script().on_modal<Rename_Describe_Form>([&](Rename_Describe_Form& f) {
    ASSERT_TRUE(x_.bring_to_front(f.window_widget()));
    zanGrid& grid = *f.Rename_Describe_zanGrid;
    ASSERT_EQ(grid.CellText(1, 1), "a.jpg");
    Type_Into_Cell(grid, 2, 1, "Harbour at dawn");
    // The Name header, twice: the second click turns the order round.
    const QPoint name_header(Cell_Centre(grid, 1, 1).x(), grid.ColumnHeaderHeight() / 2);
    x_.click(grid.surface(), name_header);
    x_.click(grid.surface(), name_header);
    EXPECT_TRUE(eventually("b.jpg shown first", [&] { return grid.CellText(1, grid.Return_Domain_Row(1, 0)) == "b.jpg"; }));
    XDriver::screenshot("describe_sorted_after_typing", f.window_widget());
    EXPECT_EQ(grid.CellText(2, 1), "Harbour at dawn") << "the description stays with a.jpg";
    EXPECT_EQ(grid.Return_Domain_Row(grid.ActiveRow(), 0), 1) << "the active cell follows its row";
    Click_Centre(*f.Execute_Command);
    EXPECT_TRUE(eventually("the dialog closed by Describe", [&] { return !f.Visible(); }));
  });
  Click_Toolbar_Button(12);
  EXPECT_TRUE(eventually("the description written into a.jpg", [&] {
    return Get_File_Comment_Text(folder_ + "a.jpg", Image_Type_JPEG) == "Harbour at dawn";
  })) << Get_File_Comment_Text(folder_ + "a.jpg", Image_Type_JPEG);
  EXPECT_EQ(Get_File_Comment_Text(folder_ + "b.jpg", Image_Type_JPEG), "") << "b.jpg keeps its own";
}

TEST_F(RenameDescribeOnX, SlideTimesAreTypedAtOnceAndSetWithTheKeyboardAlone) {
  KORVO_REQUIRE_X();
  Open();
  Picture_List& list = form().List();
  Choose_Menu_Item("Select_Menu", "Select_Menu_Item", 102);
  ASSERT_TRUE(eventually("every picture selected", [&] { return list.Selected_Count == 3; }));
  bool finished = false;
  script().on_modal<Rename_Describe_Form>([&](Rename_Describe_Form& f) {
    EXPECT_EQ(f.Caption(), "Slide Times");
    Finish_With_Keys(f, "5", "7.5", "slide_times_keys_on_set_times");
    finished = true;
  });
  Choose_Menu_Item("Slides_Menu", "Slides_Menu_Item", 103);
  ASSERT_TRUE(eventually("the slide times set", [&] {
    return finished && list.Picture_Records[2].Picture_Interval_In_Seconds == 7.5f;
  }));
  EXPECT_FLOAT_EQ(list.Picture_Records[1].Picture_Interval_In_Seconds, 5.0f);
  EXPECT_FLOAT_EQ(list.Picture_Records[3].Picture_Interval_In_Seconds, 0.0f);
}

TEST_F(RenameDescribeOnX, DescriptionsAreTypedAtOnceAndStoredWithTheKeyboardAlone) {
  KORVO_REQUIRE_X();
  Open();
  Choose_Menu_Item("Select_Menu", "Select_Menu_Item", 102);
  ASSERT_TRUE(eventually("every picture selected", [&] { return form().List().Selected_Count == 3; }));
  bool finished = false;
  script().on_modal<Rename_Describe_Form>([&](Rename_Describe_Form& f) {
    EXPECT_EQ(f.Caption(), "Describe");
    // The first row's description opens selected, so the first key typed replaces it.
    EXPECT_TRUE(eventually("the first description open", [&] {
      return f.Rename_Describe_zanGrid->EditCellText() == "Beach";
    }));
    Finish_With_Keys(f, "Harbour", "Pier", "describe_keys_on_describe");
    finished = true;
  });
  Choose_Menu_Item("Rename_Menu", "Rename_Menu_Item", 301);
  EXPECT_TRUE(eventually("the descriptions written", [&] {
    return finished && Get_File_Comment_Text(folder_ + "b.jpg", Image_Type_JPEG) == "Pier";
  })) << Get_File_Comment_Text(folder_ + "b.jpg", Image_Type_JPEG);
  EXPECT_EQ(Get_File_Comment_Text(folder_ + "a.jpg", Image_Type_JPEG), "Harbour");
  EXPECT_EQ(Get_File_Comment_Text(folder_ + "c.jpg", Image_Type_JPEG), "") << "left untouched";
}

TEST_F(RenameDescribeOnX, AFaultyRenameFormulaShowsItsErrorBelowTheGridAsItsCellIsLeft) {
  KORVO_REQUIRE_X();
  Open();
  bool error_shown = false;
  script().on_modal<Rename_Describe_Form>([&](Rename_Describe_Form& f) {
    ASSERT_TRUE(x_.bring_to_front(f.window_widget()));
    zanGrid& grid = *f.Rename_Describe_zanGrid;
    // The first empty row.
    zanGrid::Long row = 1;
    while (row < grid.Rows() && !grid.CellText(2, row).empty()) ++row;
    x_.click(grid.surface(), Cell_Centre(grid, 2, row));
    EXPECT_TRUE(eventually("the formula cell in edit", [&] { return grid.EditCellActive(); }));
    x_.type("ChangeTo & & FileSerial");
    EXPECT_TRUE(eventually("the formula typed",
                           [&] { return grid.EditCellText() == "ChangeTo & & FileSerial"; }));
    x_.click(grid.surface(), Cell_Centre(grid, 1, row));
    error_shown = eventually("the error frame shown", [&] { return f.Formula_Error_Frame->Visible(); });
    EXPECT_NE(f.Formula_Error_Label->Caption().find("(Formula " + std::to_string(row) +
                                                   ", Character Position 12)"),
              std::string::npos)
        << f.Formula_Error_Label->Caption();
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

TEST_F(RenameDescribeOnX, TripTypedIntoTheRenameDialogRenamesTheFiles) {
  KORVO_REQUIRE_X();
  Reset_Name_Tables();
  namespace fs = std::filesystem;
  folder_ = (fs::path(env().temp_dir()) / "trip").string() + "/";
  testing::Write_Pictures(folder_, {{.name = "IMG_0007.jpg", .width = 160, .height = 120},
                                    {.name = "IMG_0012.jpg", .width = 120, .height = 160}});
  program_ = std::make_unique<Korvo_Program>();
  ASSERT_TRUE(program_->Start("", &commands_)) << program_->Error();
  saving_ = std::make_unique<Saving_Commands>(commands_, form());
  windows_ = std::make_unique<Program_Windows>(commands_, form().Interface());
  Pick_Folder(folder_);
  Picture_List& list = form().List();
  ASSERT_EQ(list.Picture_Count, 2);
  ASSERT_TRUE(x_.bring_to_front(form().window_widget()));
  for (std::int32_t i = 1; i <= 2; ++i) list.Set_Index_Selected(i, true);

  bool shown = false;
  script().on_modal<Rename_Describe_Form>([&](Rename_Describe_Form& f) {
    shown = true;
    ASSERT_TRUE(x_.bring_to_front(f.window_widget()));
    EXPECT_TRUE(eventually("the To field focused",
                           [&] { return f.ActiveControl() == f.Rename_Change_To_Text.get(); }));
    // No formula: the program's built-in ones would put the file date into the names.
    platform::ComboBox& formulas = *f.Rename_Formula_Combo;
    formulas.set_ListIndex(formulas.ListCount() - 1);
    ASSERT_EQ(formulas.Text(), "(none)");
    f.Rename_Change_To_Text->SetFocus();
    zanGrid& grid = *f.Rename_Describe_zanGrid;
    const struct {
      const char* key;
      const char* first;
    } keys[] = {{"T", "T07.jpg"}, {"r", "Tr07.jpg"}, {"i", "Tri07.jpg"}, {"p", "Trip07.jpg"}};
    for (const auto& k : keys) {
      x_.type(k.key);
      EXPECT_TRUE(eventually("the new names after a key", [&] { return grid.CellText(2, 1) == k.first; }))
          << grid.CellText(2, 1);
    }
    EXPECT_EQ(grid.CellText(2, 2), "Trip12.jpg");
    // The first row's thumbnail beside the grid.
    x_.click(grid.surface(), Cell_Centre(grid, 1, 1));
    EXPECT_TRUE(eventually("the first row active", [&] { return grid.ActiveRow() == 1; }));
    XDriver::screenshot("rename_preview", f.window_widget());
    Click_Centre(*f.Execute_Command);
    EXPECT_TRUE(eventually("the dialog closed by Rename", [&] { return !f.Visible(); }));
  });
  Click_Toolbar_Button(11);
  EXPECT_TRUE(eventually("the files renamed", [&] {
    return fs::exists(folder_ + "Trip07.jpg") && fs::exists(folder_ + "Trip12.jpg");
  }));
  EXPECT_TRUE(shown);
  EXPECT_FALSE(fs::exists(folder_ + "IMG_0007.jpg"));
  EXPECT_FALSE(fs::exists(folder_ + "IMG_0012.jpg"));
}

}  // namespace
}  // namespace korvo
