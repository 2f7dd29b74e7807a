// The rename-and-describe dialogs opened from the real main window's toolbar and menus over a
// generated folder, with the program's windows registered as main.cpp registers them: the
// descriptions accepted reach the picture records and the files, the slide times the records,
// the name-table editors open, and the rename dialog's names rename or copy the files.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "main_window/commands/korvo_commands.h"
#include "main_window/saving/saving_commands.h"
#include "main_window/slides/slide_show.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/menu.h"
#include "platform/runtime/rt_convert.h"
#include "program/program_windows.h"
#include "program/tests/registered_windows_fixture.h"
#include "rename_describe/rename_describe_form.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using platform::rt::Variant;

// The tests share one pattern: select pictures, hand Modal the steps a person would take in the
// dialog, run the command that opens it, then check what it left behind. The base class has
// already written the pictures, started the program and registered the windows when a test body
// begins. Where a test loops over several commands, all rounds work on the same folder and list,
// so each round starts from what the last one left.
class RenameDescribeCommands : public testing::Registered_Windows_Test {
 protected:
  // Only a.jpg starts with a description, so a test can tell a file left alone ("Old") from one
  // whose description was emptied.
  RenameDescribeCommands()
      : Registered_Windows_Test("described", {{.name = "a.jpg", .description = "Old"},
                                              {.name = "b.jpg"},
                                              {.name = "c.jpg"}}) {}
  // The rename dialog's name tables live in the program's settings, which outlast the test.
  ~RenameDescribeCommands() override { Reset_Name_Tables(); }
  // Picture indexes run from 1 to Picture_Count. Clearing first matters in the loops, where an
  // earlier round's selection may still stand.
  void Select_All() {
    commands_.Select_None();
    for (std::int32_t i = 1; i <= list().Picture_Count; ++i) list().Set_Index_Selected(i, true);
  }
  // Call this before the command that opens the dialog: fn runs while that command is still
  // running, and the tests check results as soon as it returns. For the same reason fn may capture
  // the test's locals by reference.
  void Modal(std::function<void(Rename_Describe_Form&)> fn) {
    script().on_modal<Rename_Describe_Form>(std::move(fn));
  }
  // Looks the record up by file name, so the checks don't depend on the list's order. The
  // reference points into the list itself; use it at once rather than keeping it across another
  // command.
  Picture_Record& Record(const std::string& name) {
    for (std::int32_t i = 1; i <= list().Picture_Count; ++i) {
      if (list().Picture_Records[i].Picture_File_Name == name) return list().Picture_Records[i];
    }
    // There is no record to return a reference to, so a missing name throws, which gtest reports
    // as a failure of the test.
    throw std::runtime_error("no picture " + name);
  }
  // Clicks as the mouse gives them: the middle of the cell at a display position, and the
  // header of a column.
  static void Click_Cell(zanGrid& g, zanGrid::Long column, zanGrid::Long position) {
    // The last argument of CellGeometry picks the edge: 1 top, 2 bottom, 3 left, 4 right. The
    // resulting point is used unshifted on the tooltip label that receives the click.
    const int left = g.CellGeometry(column, position, 3), right = g.CellGeometry(column, position, 4);
    const int top = g.CellGeometry(column, position, 1), bottom = g.CellGeometry(column, position, 2);
    platform::test::click(*g.zanGrid_ToolTip_Label, QPoint((left + right) / 2, (top + bottom) / 2));
  }
  static void Click_Header(zanGrid& g, zanGrid::Long column) {
    const QRect label = g.Column_Header_Label->pixel_rect();
    // Row 1 serves only to give the column's left edge. That edge is in the grid's coordinates and
    // the click in the label's, hence the subtraction: a column at 100, 80 wide, under a label
    // starting at 20 is clicked at 100 + 40 - 20 = 120.
    const int x = g.CellGeometry(column, 1, 3) + g.ColumnWidth(column) / 2 - label.left();
    platform::test::click(*g.Column_Header_Label, QPoint(x, label.height() / 2));
  }
  // The picture of a grid row, by its hidden key column.
  std::string Name_Of_Row(Rename_Describe_Form& f, std::int32_t row) {
    zanGrid& g = *f.Rename_Describe_zanGrid;
    // Goes from the key in column 3 to the list index and then to the name. This fits the describe
    // and slide-time dialogs only: in the rename dialog column 3 holds the person's own name for
    // the file.
    return list().Picture_Records[list().Picture_Key_To_Index(
                                       platform::rt::CLng(g.CellValue(3, row)))]
        .Picture_File_Name;
  }
};

TEST_F(RenameDescribeCommands, DescriptionsAcceptedReachTheRecordsAndTheFiles) {
  ASSERT_EQ(list().Picture_Count, 3);
  const struct {
    const char* how;
    std::function<void()> open;
  } openers[] = {
      {"toolbar button 12", [&] { form().Toolbar_ButtonPressed(1, 0, 0, 12); }},
      {"Rename > Describe Selected...", [&] { form().Menu_Item("Rename_Menu_Item", 301)->Click(301); }},
  };
  for (const auto& opener : openers) {
    SCOPED_TRACE(opener.how);
    Select_All();
    // The text differs for each opener, so the second round can't pass on the description the
    // first one wrote.
    const std::string text = std::string("Seen by ") + opener.how;
    Modal([&](Rename_Describe_Form& f) {
      EXPECT_EQ(f.Caption(), "Describe");
      EXPECT_EQ(Name_Of_Row(f, 2), "b.jpg");
      // Column 2 is the description and row 2 is b.jpg, as checked just above. Rows 1 and 3 are
      // selected too but not edited, which is what the check on a.jpg relies on.
      f.Rename_Describe_zanGrid->set_CellValue(2, 2, Variant(text));
      platform::test::click(*f.Execute_Command);
    });
    opener.open();
    EXPECT_TRUE(script().prompts().empty()) << "no Feature Not Implemented";
    EXPECT_EQ(Record("b.jpg").Picture_Description, text);
    EXPECT_EQ(Get_File_Comment_Text(folder_ + "b.jpg", Image_Type_JPEG), text);
    EXPECT_EQ(Get_File_Comment_Text(folder_ + "a.jpg", Image_Type_JPEG), "Old") << "untouched";
  }
}

TEST_F(RenameDescribeCommands, SlideTimesReachTheRecords) {
  Select_All();
  Modal([&](Rename_Describe_Form& f) {
    EXPECT_EQ(f.Caption(), "Slide Times");
    EXPECT_EQ(Name_Of_Row(f, 1), "a.jpg");
    // The grid takes the times as text; the records hold them as numbers of seconds.
    f.Rename_Describe_zanGrid->set_CellValue(2, 1, Variant(std::string("2.5")));
    f.Rename_Describe_zanGrid->set_CellValue(2, 3, Variant(std::string("0")));
    platform::test::click(*f.Execute_Command);
  });
  form().Menu_Item("Slides_Menu_Item", 103)->Click(103);
  EXPECT_TRUE(script().prompts().empty());
  EXPECT_FLOAT_EQ(Record("a.jpg").Picture_Interval_In_Seconds, 2.5f);
  EXPECT_FLOAT_EQ(Record("c.jpg").Picture_Interval_In_Seconds, 0.0f);
}

TEST_F(RenameDescribeCommands, TheRenamePatternAndFormulaEditorsOpenFromTheRenameMenu) {
  const struct {
    std::int32_t item;
    const char* caption;
    // A reference to the live settings, not a copy, so the checks after the dialog see what it
    // stored.
    const Name_Table& table;
  } editors[] = {
      {101, "Enter Rename Pattern Name And Pattern Using Wildcards * ? # [ ]",
       Program_Settings().Rename_Pattern_Table},
      {102, "Enter Rename Formula Using VBA Expression Syntax", Program_Settings().Rename_Formula_Table},
  };
  for (const auto& editor : editors) {
    SCOPED_TRACE(editor.caption);
    // The start-up may have added built-in entries; the first row is overwritten.
    const std::size_t size = std::max<std::size_t>(editor.table.size(), 2);
    Modal([&](Rename_Describe_Form& f) {
      EXPECT_EQ(f.Caption(), editor.caption);
      f.Rename_Describe_zanGrid->set_CellValue(1, 1, Variant(std::string("Trip")));
      f.Rename_Describe_zanGrid->set_CellValue(2, 1, Variant(std::string("IMG_*")));
      platform::test::click(*f.Execute_Command);
    });
    form().Menu_Item("Rename_Menu_Item", editor.item)->Click(editor.item);
    // Entry 0 is not a grid row: row 1 is table[1]. A table of size 0 or 1 must therefore grow to
    // 2, while one of size 4 stays at 4 because its first row is overwritten. The assertion also
    // keeps table[1] within range.
    ASSERT_EQ(editor.table.size(), size);
    EXPECT_EQ(editor.table[1], (Name_Table_Entry{"Trip", "IMG_*"}));
  }
  EXPECT_TRUE(script().prompts().empty());
}

TEST_F(RenameDescribeCommands, TheRenameDialogsNamesRenameOrCopyTheFiles) {
  const struct {
    const char* how;
    std::function<void()> open;
    const char* caption;
    bool copies;
  } commands[] = {
      {"toolbar button 11", [&] { form().Toolbar_ButtonPressed(1, 0, 0, 11); }, "Rename", false},
      {"Rename > Rename Selected...", [&] { form().Menu_Item("Rename_Menu_Item", 202)->Click(202); },
       "Rename", false},
      {"toolbar button 7", [&] { form().Toolbar_ButtonPressed(1, 0, 0, 7); }, "Copy/Rename", true},
      {"File > Copy/Rename Selected to Folder...",
       [&] { form().Menu_Item("File_Menu_Item", 201)->Click(201); }, "Copy/Rename", true},
      {"Rename > Copy/Rename Selected...",
       [&] { form().Menu_Item("Rename_Menu_Item", 201)->Click(201); }, "Copy/Rename", true},
  };
  for (std::size_t i = 0; i < std::size(commands); ++i) {
    const auto& command = commands[i];
    SCOPED_TRACE(command.how);
    Select_All();
    std::vector<std::string> before;
    // Read afresh each round, since the rounds before have renamed files.
    for (std::int32_t p = 1; p <= 3; ++p) before.push_back(list().Picture_Records[p].Picture_File_Name);
    // A prefix for each round ("n0_", "n1_") keeps the new names apart from those made earlier, so
    // a leftover file can't satisfy the checks.
    const std::string prefix = "n" + std::to_string(i) + "_";
    Modal([&](Rename_Describe_Form& f) {
      EXPECT_EQ(f.Caption(), command.caption);
      EXPECT_EQ(f.Execute_Command->Caption(), command.caption);
      // No formula: the program's built-in ones would put the file date into the names.
      platform::ComboBox& formulas = *f.Rename_Formula_Combo;
      // "(none)" is the last entry, however many formulas stand before it.
      formulas.set_ListIndex(formulas.ListCount() - 1);
      // A failed ASSERT in here leaves only this handler, not the test; the checks after the
      // command still run.
      ASSERT_EQ(formulas.Text(), "(none)");
      platform::test::type(*f.Rename_Change_To_Text, prefix);
      // The first picture keeps its name; the third gets one of the person's own.
      f.Rename_Change_From_Text->set_Text(f.Rename_Describe_zanGrid->CellText(1, 2).substr(0, 1));
      // The own name is given without an extension, and the file is expected as "n0_own.jpg" in
      // the first round. It wins over the change of letters for this row.
      f.Rename_Describe_zanGrid->set_CellValue(3, 3, Variant(prefix + "own"));
      platform::test::click(*f.Execute_Command);
    });
    command.open();
    EXPECT_TRUE(script().prompts().empty()) << "no Feature Not Implemented, no refusal";
    // The second name with its first letter replaced by the prefix: in the first round "b.jpg"
    // becomes "n0_" + ".jpg", so "n0_.jpg".
    const std::string second = prefix + before[1].substr(1);
    EXPECT_TRUE(fs::exists(folder_ + before[0])) << "kept its name";
    EXPECT_TRUE(fs::exists(folder_ + second)) << second;
    EXPECT_TRUE(fs::exists(folder_ + prefix + "own.jpg"));
    // A copy leaves the old name in place beside the new one; a rename takes it away.
    EXPECT_EQ(fs::exists(folder_ + before[1]), command.copies);
    EXPECT_EQ(fs::exists(folder_ + before[2]), command.copies);
  }
}

TEST_F(RenameDescribeCommands, AnEntryLeftOpenWhileTheNamesAreSortedStaysWithItsPicture) {
  // The first picture's entry typed and, without leaving its cell, the Name header clicked
  // twice: the second click shows the other picture in the first row.
  const struct {
    const char* how;
    std::function<void()> open;
    zanGrid::Long column;  // Description, or the person's own name
    const char* typed;
    std::function<void()> check;
  } dialogs[] = {
      {"Rename > Describe Selected...", [&] { form().Menu_Item("Rename_Menu_Item", 301)->Click(301); },
       2, "Harbour at dawn",
       [&] {
         EXPECT_EQ(Get_File_Comment_Text(folder_ + "a.jpg", Image_Type_JPEG), "Harbour at dawn");
         EXPECT_EQ(Get_File_Comment_Text(folder_ + "b.jpg", Image_Type_JPEG), "") << "untouched";
       }},
      {"Rename > Rename Selected...", [&] { form().Menu_Item("Rename_Menu_Item", 202)->Click(202); },
       3, "mine",
       [&] {
         EXPECT_TRUE(fs::exists(folder_ + "mine.jpg"));
         EXPECT_FALSE(fs::exists(folder_ + "a.jpg")) << "the picture named";
         EXPECT_TRUE(fs::exists(folder_ + "b.jpg")) << "the other picture keeps its name";
       }},
  };
  // The order of the dialogs matters: the rename takes a.jpg away, and the describe round needs
  // it.
  for (const auto& dialog : dialogs) {
    SCOPED_TRACE(dialog.how);
    commands_.Select_None();
    for (std::int32_t i = 1; i <= 2; ++i) list().Set_Index_Selected(i, true);
    Modal([&](Rename_Describe_Form& f) {
      zanGrid& grid = *f.Rename_Describe_zanGrid;
      if (f.Caption() == "Rename") {
        // No formula: the program's built-in ones would put the file date into the names.
        platform::ComboBox& formulas = *f.Rename_Formula_Combo;
        formulas.set_ListIndex(formulas.ListCount() - 1);
      }
      // CellText goes by data row, which sorting doesn't change, while Click_Cell goes by the
      // position shown. Before the sort both are 1 for a.jpg.
      ASSERT_EQ(grid.CellText(1, 1), "a.jpg");
      Click_Cell(grid, dialog.column, 1);
      ASSERT_TRUE(grid.EditCellActive());
      platform::test::type(*grid.zanCell_Text, dialog.typed);
      Click_Header(grid, 1);
      Click_Header(grid, 1);
      // Position 1 now shows data row 2, b.jpg. An entry stored by position instead of by data row
      // would land on the wrong picture, which the check after the dialog would catch.
      EXPECT_EQ(grid.Return_Domain_Row(1, 0), 2) << "the other picture shows first";
      platform::test::click(*f.Execute_Command);
    });
    dialog.open();
    EXPECT_TRUE(script().prompts().empty());
    dialog.check();
  }
}

}  // namespace
}  // namespace korvo
