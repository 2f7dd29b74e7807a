// The rename-and-describe window offscreen, dialog by dialog over the test host's pictures:
// what each dialog shows, that no keys open no window, that Cancel and the close box leave the
// caller's results alone, help by dialog, the first keys landing in the grid's first editable
// cell, Enter moving on from a field without closing and pressing a focused button, the least
// size, the opening size and the stored placement.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "foundation/system_wrappers.h"
#include "foundation/windows/form_scaling.h"
#include "foundation/windows/korvo_help.h"
#include "main_window/testing/window_test_host.h"
#include "platform/core/testing/build_tree.h"
#include "platform/forms/application.h"
#include "platform/forms/help_window.h"
#include "platform/forms/input.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_convert.h"
#include "rename_describe/rename_describe_dialogs.h"
#include "rename_describe/rename_describe_form.h"

namespace korvo {
namespace {

using Form_Fn = std::function<void(Rename_Describe_Form&)>;

class RenameDescribeForm : public platform::test::FormsTest {
 protected:
  RenameDescribeForm() { Reset_Name_Tables(); }
  ~RenameDescribeForm() override { Reset_Name_Tables(); }
  void Modal(Form_Fn fn) { script().on_modal<Rename_Describe_Form>(std::move(fn)); }

  testing::Window_Test_Host program{env().temp_dir()};
  Rename_Describe_Dialogs dialogs{program.form};
};

struct Dialog {
  const char* name;
  std::function<bool(Rename_Describe_Dialogs&, const std::vector<std::int32_t>&)> run;
  std::int32_t help_topic;
};

// Each dialog, run with the keys given (the name-table editors take none).
std::vector<Dialog> Dialogs() {
  return {
      {"describe",
       [](Rename_Describe_Dialogs& d, const std::vector<std::int32_t>& keys) {
         std::vector<std::string> descriptions{"kept"};
         return d.Describe_Dialog(keys, descriptions);
       },
       1150},
      {"slide times",
       [](Rename_Describe_Dialogs& d, const std::vector<std::int32_t>& keys) {
         std::vector<float> times{9.0f};
         float default_time = 2.0f;
         return d.Slide_Time_Dialog(keys, times, default_time);
       },
       1430},
      {"rename patterns", [](Rename_Describe_Dialogs& d, const auto&) { return d.Rename_Pattern_Dialog(); },
       1340},
      {"rename formulas", [](Rename_Describe_Dialogs& d, const auto&) { return d.Rename_Formula_Dialog(); },
       1340},
      {"file-data formulas",
       [](Rename_Describe_Dialogs& d, const auto&) { return d.File_Data_Formula_Dialog(); }, 1340},
  };
}

TEST_F(RenameDescribeForm, EachDialogShowsItsCaptionsColumnsAndPicture) {
  struct Column {
    std::string header;
    std::int32_t type;
    std::int32_t width;  // the design width in pixels at 96 dpi; 0 hidden
    bool editable;
  };
  struct Expected {
    std::string caption, execute;
    std::vector<Column> columns;
    std::int32_t rows;
    bool picture;
  };
  const std::string formula_column = "'Change This Part To' Formula";
  const Expected expected[] = {
      {"Describe", "Describe",
       {{"Name", 8, 120, false}, {"Description", 8, 216, true}, {"", 3, 0, false}}, 3, true},
      {"Slide Times", "Set Times",
       {{"Name", 8, 216, false}, {"Slide Time(sec)", 4, 120, true}, {"", 3, 0, false}}, 3, true},
      {"Enter Rename Pattern Name And Pattern Using Wildcards * ? # [ ]", "Done",
       {{"Pattern Name", 8, 120, true}, {"'Change Part Of File Name' Pattern", 8, 216, true}}, 16,
       false},
      {"Enter Rename Formula Using VBA Expression Syntax", "Done",
       {{"Formula Name", 8, 120, true}, {formula_column, 8, 216, true}}, 16, false},
      {"Enter File Data Formula Using VBA Expression Syntax", "Done",
       {{"Formula Name", 8, 120, true}, {formula_column, 8, 216, true}}, 16, false},
  };
  const std::vector<Dialog> dialogs_run = Dialogs();
  for (std::size_t i = 0; i < dialogs_run.size(); ++i) {
    SCOPED_TRACE(dialogs_run[i].name);
    const Expected& e = expected[i];
    Modal([&](Rename_Describe_Form& f) {
      EXPECT_EQ(f.Caption(), e.caption);
      EXPECT_EQ(f.Execute_Command->Caption(), e.execute);
      EXPECT_EQ(f.Cancel_Command->Caption(), "Cancel");
      zanGrid& g = *f.Rename_Describe_zanGrid;
      ASSERT_EQ(g.Columns(), static_cast<std::int32_t>(e.columns.size()));
      EXPECT_EQ(g.Rows(), e.rows);
      for (std::size_t c = 0; c < e.columns.size(); ++c) {
        const auto column = static_cast<zanGrid::Long>(c + 1);
        SCOPED_TRACE(column);
        EXPECT_EQ(platform::rt::CStr(g.CellValue(column, 0)), e.columns[c].header);
        EXPECT_EQ(g.ColumnDataType(column), e.columns[c].type);
        // The visible columns share the grid's width out beyond their design widths.
        if (e.columns[c].width == 0) {
          EXPECT_EQ(g.ColumnWidth(column), 0);
        } else {
          EXPECT_GE(g.ColumnWidth(column), e.columns[c].width);
        }
        EXPECT_EQ(g.ColumnAllowUpdate(column), e.columns[c].editable);
      }
      EXPECT_EQ(g.ColumnWidth(1) < g.ColumnWidth(2), e.columns[0].width < e.columns[1].width);
      // The common style.
      EXPECT_EQ(g.RowColorMode(), 2);
      EXPECT_EQ(g.RowColor(), 0xFFFFC0);
      EXPECT_FALSE(g.HorzLines());
      EXPECT_EQ(g.VertLinesColor(), 0xFFC0C0);
      EXPECT_EQ(g.SelectionMode(), 0);
      EXPECT_TRUE(g.AllowCopy() && g.AllowUpdate() && g.AllowColumnSizing() && g.AllowColumnSort());
      EXPECT_TRUE(g.AutoPaint());
      // No rename fields: the grid's frame takes their room.
      EXPECT_FALSE(f.Rename_From_To_Frame->Visible());
      EXPECT_EQ(f.Rename_Describe_Frame->Top(), f.Rename_From_To_Frame->Top());
      EXPECT_FALSE(f.Formula_Error_Frame->Visible());
      zanSplit& split = *f.Rename_Describe_zanSplit;
      EXPECT_EQ(split.Enabled(), e.picture);
      EXPECT_FLOAT_EQ(split.SplitRatio(), e.picture ? 0.65f : 1.0f);
      if (e.picture) {
        EXPECT_GT(f.Rename_Describe_Picture->Width(), 0.3f * f.Rename_Describe_zanGrid->Width());
      } else {
        EXPECT_GT(f.Rename_Describe_zanGrid->Width(), 0.9f * f.Rename_Describe_Frame->Width());
      }
      platform::test::click(*f.Cancel_Command);
    });
    EXPECT_FALSE(dialogs_run[i].run(dialogs, program.Keys()));
  }
}

TEST_F(RenameDescribeForm, NoKeysReturnFalseWithoutAWindowAndLeaveTheResults) {
  std::vector<std::string> descriptions{"kept"};
  EXPECT_FALSE(dialogs.Describe_Dialog({}, descriptions));
  EXPECT_EQ(descriptions, std::vector<std::string>{"kept"});
  std::vector<float> times{9.0f};
  float default_time = 2.0f;
  EXPECT_FALSE(dialogs.Slide_Time_Dialog({}, times, default_time));
  EXPECT_EQ(times, std::vector<float>{9.0f});
  std::vector<std::string> names{"kept"};
  EXPECT_FALSE(dialogs.Rename_Dialog("Rename", {}, names));
  EXPECT_EQ(names, std::vector<std::string>{"kept"});
  EXPECT_TRUE(script().prompts().empty()) << "no window and no message";
}

TEST_F(RenameDescribeForm, CancelAndTheCloseBoxLeaveAPreFilledResultUntouched) {
  const std::pair<const char*, Form_Fn> ends[] = {
      {"Cancel", [](Rename_Describe_Form& f) { platform::test::click(*f.Cancel_Command); }},
      {"close box", [](Rename_Describe_Form& f) { f.Unload(platform::vbFormControlMenu); }},
  };
  for (const auto& way : ends) {
    // Named apart: the lambdas below capture the way to end the window.
    const char* how = way.first;
    const Form_Fn& end = way.second;
    SCOPED_TRACE(how);
    std::vector<std::string> descriptions{"a", "b"};
    Modal([&](Rename_Describe_Form& f) {
      f.Rename_Describe_zanGrid->set_CellValue(2, 1, platform::rt::Variant(std::string("typed")));
      end(f);
    });
    EXPECT_FALSE(dialogs.Describe_Dialog(program.Keys(), descriptions));
    EXPECT_EQ(descriptions, (std::vector<std::string>{"a", "b"}));
    std::vector<float> times{1.0f};
    float default_time = 2.0f;
    Modal([&](Rename_Describe_Form& f) {
      f.Rename_Describe_zanGrid->set_CellValue(2, 1, platform::rt::Variant(5.0f));
      end(f);
    });
    EXPECT_FALSE(dialogs.Slide_Time_Dialog(program.Keys(), times, default_time));
    EXPECT_EQ(times, std::vector<float>{1.0f});
    EXPECT_EQ(default_time, 2.0f);
  }
}

TEST_F(RenameDescribeForm, HelpOpensThePageOfTheDialog) {
  platform::set_help_folder(platform::test::source_path() + "/resources/help");
  platform::Form owner("Owner_Form");
  owner.Load();
  Init_Help(owner.hWnd());
  for (const Dialog& dialog : Dialogs()) {
    SCOPED_TRACE(dialog.name);
    Modal([](Rename_Describe_Form& f) {
      platform::test::click(*f.Help_Command);
      platform::test::click(*f.Cancel_Command);
    });
    dialog.run(dialogs, program.Keys());
    EXPECT_EQ(platform::help_page(), platform::test::source_path() + "/resources/help/" +
                                         std::to_string(dialog.help_topic) + ".html");
  }
  Close_Help();
  platform::test::process_events();
  platform::set_help_folder("");
  owner.Unload();
}

// The window opens on its grid with the first editable cell of the first row open, so what is
// typed at once lands there. Enter in the open cell stores it and keeps the grid; with no cell
// open Enter moves on to the next control. Enter in a field never closes the window; Enter on a
// focused button presses it.
TEST_F(RenameDescribeForm, TheGridTakesTheFirstKeysAndEnterMovesOnOrPressesTheFocusedButton) {
  for (const Dialog& dialog : Dialogs()) {
    for (const bool execute : {true, false}) {
      SCOPED_TRACE(std::string(dialog.name) + (execute ? ", Execute" : ", Cancel"));
      Modal([&](Rename_Describe_Form& f) {
        f.window_widget()->activateWindow();
        platform::test::process_events();
        zanGrid& grid = *f.Rename_Describe_zanGrid;
        const zanGrid::Long first = grid.ColumnAllowUpdate(1) ? 1 : 2;
        EXPECT_EQ(f.ActiveControl(), &grid);
        EXPECT_EQ(grid.ActiveRow(), 1);
        EXPECT_EQ(grid.ActiveColumn(), first);
        ASSERT_TRUE(grid.EditCellActive());
        platform::TextBox& editor = *grid.zanCell_Text;
        platform::test::type(editor, "7");
        platform::test::key(editor, platform::VK_RETURN);
        EXPECT_EQ(grid.CellText(first, 1), "7");
        EXPECT_EQ(f.ActiveControl(), &grid) << "Enter in the open cell left the grid";
        platform::test::key(editor, platform::VK_ESCAPE);
        ASSERT_FALSE(grid.EditCellActive());
        platform::test::key(editor, platform::VK_RETURN);
        EXPECT_TRUE(f.Visible()) << "Enter closed the dialog";
        EXPECT_NE(f.ActiveControl(), &grid) << "Enter without an open cell kept the focus";
        platform::CommandButton& button = execute ? *f.Execute_Command : *f.Cancel_Command;
        button.SetFocus();
        platform::test::key(button, platform::VK_RETURN);
        EXPECT_FALSE(f.Visible()) << "Enter on the focused button left the dialog open";
        if (f.Visible()) platform::test::click(*f.Cancel_Command);
      });
      EXPECT_EQ(dialog.run(dialogs, program.Keys()), execute);
    }
  }
}

TEST_F(RenameDescribeForm, ShrinkingBelowTheDesignSizeSnapsOnlyTheDimensionThatIsTooSmall) {
  Modal([](Rename_Describe_Form& f) {
    const float width = f.Design_Form_Width(), height = f.Design_Form_Height();
    ASSERT_GT(width, 0);
    f.Move(f.Left(), f.Top(), width - 600, height + 600);
    EXPECT_EQ(f.Width(), width);
    EXPECT_EQ(f.Height(), height + 600);
    f.Move(f.Left(), f.Top(), width + 900, height - 600);
    EXPECT_EQ(f.Width(), width + 900);
    EXPECT_EQ(f.Height(), height);
    // The grid's frame grew with the window, the buttons followed its bottom edge.
    EXPECT_GT(f.Rename_Describe_zanGrid->Width() + f.Rename_Describe_Picture->Width(),
              f.Rename_Describe_Frame->Width() - 300);
    platform::test::click(*f.Cancel_Command);
  });
  std::vector<std::string> descriptions;
  dialogs.Describe_Dialog(program.Keys(), descriptions);
}

TEST_F(RenameDescribeForm, WithNoStoredPlaceEveryRunOpensAtTheDesignSize) {
  // Closing stores the size the window was shown at; the next run must show that size again,
  // not a size the least-size rule forces on it then.
  for (const int dpi : {96, 120, 144}) {
    SCOPED_TRACE(dpi);
    platform::Screen::set_dpi(dpi);
    Set_Design_Size(800, 600, 12);
    Create_Registry_Key(Program_Registry_Key);
    Write_Registry_Value(Program_Registry_Key, "Korvo-Rename-Describe", "");
    for (int run = 0; run < 2; ++run) {
      Modal([](Rename_Describe_Form& f) {
        EXPECT_EQ(f.Width(), f.Design_Form_Width());
        EXPECT_EQ(f.Height(), f.Design_Form_Height());
        platform::test::click(*f.Cancel_Command);
      });
      std::vector<std::string> descriptions;
      dialogs.Describe_Dialog(program.Keys(), descriptions);
    }
  }
  // Back to what the other tests run with: the screen's resolution and no design metrics.
  platform::Screen::set_dpi(0);
  Set_Design_Size(0, 0, 0);
}

TEST_F(RenameDescribeForm, ThePlacementIsStoredAtTheEndAndRestoredAtTheNextRun) {
  float left = 0, top = 0, width = 0, height = 0, execute_top = 0, frame_height = 0;
  Modal([&](Rename_Describe_Form& f) {
    f.Move(1800, 1500, f.Width() + 900, f.Height() + 600);
    left = f.Left(), top = f.Top(), width = f.Width(), height = f.Height();
    execute_top = f.Execute_Command->Top();
    frame_height = f.Rename_Describe_Frame->Height();
    platform::test::click(*f.Cancel_Command);
  });
  std::vector<std::string> descriptions;
  dialogs.Describe_Dialog(program.Keys(), descriptions);
  EXPECT_FALSE(Read_Registry_Value(Program_Registry_Key, "Korvo-Rename-Describe").empty());
  Modal([&](Rename_Describe_Form& f) {
    EXPECT_EQ(f.Left(), left);
    EXPECT_EQ(f.Top(), top);
    EXPECT_EQ(f.Width(), width);
    EXPECT_EQ(f.Height(), height);
    EXPECT_EQ(f.Execute_Command->Top(), execute_top);
    EXPECT_EQ(f.Rename_Describe_Frame->Height(), frame_height);
    // The corner label sets the design size back.
    platform::test::click(*f.Design_Size_Label);
    EXPECT_EQ(f.Width(), f.Design_Form_Width());
    EXPECT_EQ(f.Height(), f.Design_Form_Height());
    platform::test::click(*f.Cancel_Command);
  });
  std::vector<float> times;
  float default_time = 2.0f;
  dialogs.Slide_Time_Dialog(program.Keys(), times, default_time);
}

}  // namespace
}  // namespace korvo
