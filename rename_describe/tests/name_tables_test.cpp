// The three name-table editors over Program_Settings() and the rename-formula check: how
// "Done" rebuilds a table from the rows, that Cancel keeps it, that a long table is shown and
// kept whole, and what the error frame shows as the person leaves a formula's cell.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_convert.h"
#include "rename_describe/dialog_values.h"
#include "rename_describe/rename_describe_dialogs.h"
#include "rename_describe/rename_describe_form.h"

namespace korvo {
namespace {

using platform::rt::Variant;
using Form_Fn = std::function<void(Rename_Describe_Form&)>;

// Puts the "(none)" entry with its empty text at the head, as every expected table here has it, so
// cases list only their own entries. The vector comes by value, so the insert leaves the caller's
// entries alone.
Name_Table Table(std::vector<Name_Table_Entry> entries) {
  entries.insert(entries.begin(), {"(none)", ""});
  return entries;
}

// Program_Settings() outlives a test, so the name tables are reset on both sides of each one: no
// test starts from another's tables or leaves its own behind.
class NameTables : public platform::test::FormsTest {
 protected:
  NameTables() { Reset_Name_Tables(); }
  ~NameTables() override { Reset_Name_Tables(); }
  // Queues what is done in the next modal window. It must come before the dialog's call, which
  // returns only once the window has ended.
  void Modal(Form_Fn fn) { script().on_modal<Rename_Describe_Form>(std::move(fn)); }
  static void Set_Row(Rename_Describe_Form& f, std::int32_t row, const std::string& name,
                      const std::string& text) {
    f.Rename_Describe_zanGrid->set_CellValue(1, row, Variant(name));
    f.Rename_Describe_zanGrid->set_CellValue(2, row, Variant(text));
  }

  // Declared before the dialogs, which are built over its form and so must be destroyed first.
  testing::Window_Test_Host program{env().temp_dir(), {{.name = "a.jpg"}}};
  Rename_Describe_Dialogs dialogs{program.form};
};

// "(none)" takes no row in the grid: with the two starting entries, "Dated" is row 1, "Scans" row
// 2, and row 3 is the first empty one.
TEST_F(NameTables, DoneRebuildsTheTableFromTheRowsInTheGridsOrder) {
  const struct {
    const char* name;
    Form_Fn edit;
    Name_Table expected;
  } cases[] = {
      {"a name without a text is dropped",
       [](Rename_Describe_Form& f) { Set_Row(f, 3, "Lonely", ""); },
       Table({{"Dated", "IMG_*"}, {"Scans", "SCAN#"}})},
      {"a text without a name is named by it",
       [](Rename_Describe_Form& f) { Set_Row(f, 3, "", "DSC_*"); },
       Table({{"Dated", "IMG_*"}, {"Scans", "SCAN#"}, {"DSC_*", "DSC_*"}})},
      {"clearing every text leaves only (none)",
       [](Rename_Describe_Form& f) {
         Set_Row(f, 1, "Dated", "");
         Set_Row(f, 2, "Scans", "");
       },
       Table({})},
      {"a sort orders the table",
       [](Rename_Describe_Form& f) { f.Rename_Describe_zanGrid->SortColumn(1, -1); },
       Table({{"Scans", "SCAN#"}, {"Dated", "IMG_*"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set afresh for each case, because Done in the case before replaced the table.
    Program_Settings().Rename_Pattern_Table = Table({{"Dated", "IMG_*"}, {"Scans", "SCAN#"}});
    Modal([&](Rename_Describe_Form& f) {
      c.edit(f);
      platform::test::click(*f.Execute_Command);
    });
    EXPECT_TRUE(dialogs.Rename_Pattern_Dialog());
    EXPECT_EQ(Program_Settings().Rename_Pattern_Table, c.expected);
  }
}

TEST_F(NameTables, CancelKeepsEachTableExactlyWhateverWasTyped) {
  const struct {
    const char* name;
    // A reference into the settings, so assigning through it sets up the table that the dialog
    // edits.
    Name_Table& table;
    std::function<bool()> run;
  } editors[] = {
      {"patterns", Program_Settings().Rename_Pattern_Table, [&] { return dialogs.Rename_Pattern_Dialog(); }},
      {"formulas", Program_Settings().Rename_Formula_Table, [&] { return dialogs.Rename_Formula_Dialog(); }},
      {"file-data formulas", Program_Settings().File_Data_Formula_Table,
       [&] { return dialogs.File_Data_Formula_Dialog(); }},
  };
  for (const auto& editor : editors) {
    SCOPED_TRACE(editor.name);
    // The second entry has a text but no name. Rebuilding from the rows would name it by its text,
    // so an equal table afterwards also shows that Cancel rebuilds nothing.
    editor.table = Table({{"One", "\"a\""}, {"", "\"b\""}});
    // A copy, since editor.table is the setting itself and would compare equal to itself whatever
    // the dialog did.
    const Name_Table before = editor.table;
    Modal([](Rename_Describe_Form& f) {
      Set_Row(f, 1, "", "");
      Set_Row(f, 5, "New", "\"c\"");
      platform::test::click(*f.Cancel_Command);
    });
    EXPECT_FALSE(editor.run());
    EXPECT_EQ(editor.table, before);
  }
}

TEST_F(NameTables, ATableLongerThanTheGridsSixteenRowsIsShownAndKeptWhole) {
  std::vector<Name_Table_Entry> entries;
  for (int i = 1; i <= 20; ++i) entries.push_back({"F" + std::to_string(i), "\"" + std::to_string(i) + "\""});
  Program_Settings().File_Data_Formula_Table = Table(entries);
  Modal([](Rename_Describe_Form& f) {
    // Twenty entries and four empty rows make 24; the table's 21st entry, "(none)", is not shown,
    // so F20 stands in row 20.
    EXPECT_EQ(f.Rename_Describe_zanGrid->Rows(), 24) << "every entry and four empty rows";
    EXPECT_EQ(f.Rename_Describe_zanGrid->CellText(1, 20), "F20");
    platform::test::click(*f.Execute_Command);
  });
  EXPECT_TRUE(dialogs.File_Data_Formula_Dialog());
  EXPECT_EQ(Program_Settings().File_Data_Formula_Table, Table(entries));
}

// Positions count from 1. In "ChangeTo & & FileSerial" the name fills 1 to 8 and the first & is at
// 10, so the second, faulty & is at 12.
TEST_F(NameTables, LeavingAFormulaCellChecksItAndShowsItsErrorWithTheFaultyTailSelected) {
  const struct {
    const char* name;
    std::string formula;
    bool error;
    std::string message_start;  // the description
    int position;
  } cases[] = {
      {"a syntax error", "ChangeTo & & FileSerial", true, "", 12},
      {"a variable the check does not set", "ChangeTo & FileDescr", true, "Unknown variable", 12},
      {"a correct formula", "ChangeTo & \"_\" & FileSerial & FileExt", false, "", 0},
      {"an empty cell", "", false, "", 0},
      {"a blank cell", "   ", false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Modal([&](Rename_Describe_Form& f) {
      zanGrid& g = *f.Rename_Describe_zanGrid;
      // A faulty formula first, so that each case shows whether the frame is hidden again.
      g.set_CellValue(2, 1, Variant(std::string("1 +")));
      EXPECT_TRUE(f.Validate_Rename_Formula(1));
      EXPECT_TRUE(f.Formula_Error_Frame->Visible());
      g.set_CellValue(2, 2, Variant(c.formula));
      // The formula's cell must be the active one before the column changes, since it is the move
      // from column 2 to column 1 that runs the check.
      g.set_ActiveRow(2);
      g.set_ActiveColumn(2);
      g.set_ActiveColumn(1);  // leaving the formula's cell
      EXPECT_EQ(f.Formula_Error_Frame->Visible(), c.error);
      if (c.error) {
        const std::string label = f.Formula_Error_Label->Caption();
        // Searching backwards from index 0 can match only at the start. An empty message_start
        // matches any label, so the syntax error's wording is left open.
        EXPECT_EQ(label.rfind(c.message_start, 0), 0u) << label;
        EXPECT_NE(label.find(" (Formula 2, Character Position " + std::to_string(c.position) + ")"),
                  std::string::npos)
            << label;
        EXPECT_EQ(f.Formula_Error_Text->Text(), c.formula);
        // SelStart counts from 0, the message from 1: position 12 gives 11, and the selected text
        // runs from there to the end, here "& FileSerial" or "FileDescr".
        EXPECT_EQ(f.Formula_Error_Text->SelStart(), c.position - 1);
        EXPECT_EQ(f.Formula_Error_Text->SelText(), c.formula.substr(c.position - 1));
      }
      platform::test::click(*f.Cancel_Command);
    });
    dialogs.Rename_Formula_Dialog();
  }
  // An unknown variable must come back as an error in the frame; a prompt for its value would be
  // recorded here.
  EXPECT_TRUE(script().prompts().empty()) << "the check asks for no variable";
}

TEST_F(NameTables, TheFileDataFormulaEditorChecksNothing) {
  Modal([](Rename_Describe_Form& f) {
    zanGrid& g = *f.Rename_Describe_zanGrid;
    // The same faulty text and the same move out of the cell that bring up the error frame in the
    // rename-formula editor.
    g.set_CellValue(2, 1, Variant(std::string("1 +")));
    g.set_ActiveRow(1);
    g.set_ActiveColumn(2);
    g.set_ActiveColumn(1);
    EXPECT_FALSE(f.Formula_Error_Frame->Visible());
    platform::test::click(*f.Cancel_Command);
  });
  dialogs.File_Data_Formula_Dialog();
}

TEST(FormulaErrorMessage, NamesTheRowAndThePosition) {
  EXPECT_EQ(Formula_Error_Message("Unknown variable", 3, 12),
            "Unknown variable (Formula 3, Character Position 12)");
}

}  // namespace
}  // namespace korvo
