// The list dialogs offscreen: the file list modeless and modal, the script items of pictures
// deleted, restored and committed picture by picture, the template dialogs, the grid settings
// of each dialog, help topics and the window's placement. Modal runs are answered by the
// script.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/windows/korvo_help.h"
#include "main_window/picture_interface.h"
#include "main_window/testing/recording_host.h"
#include "main_window/utility_grid_form.h"
#include "platform/forms/help_window.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_convert.h"
#include "platform/core/testing/build_tree.h"

namespace korvo {
namespace {

using Form_Fn = std::function<void(Utility_Grid_Form&)>;
// The question asked when uncommitted deletions would be lost. A test scripts its answers with
// expect_msgbox before it opens the dialog.
constexpr const char* Abandon = "There have been uncommitted deletions, do you wish to abandon?";

// Members are built in the order declared: the host, the list that uses it, the interface over
// both, and the form on top. They are destroyed in reverse, so the form goes before what it refers
// to.
class UtilityGridForm : public platform::test::FormsTest {
 protected:
  // Three pictures: p1 with Crop and ConOpt items, p2 with one Blur item, p3 with none.
  UtilityGridForm() : list(host), korvo(list, host), form(korvo) {
    // Records are indexed from 1, so three pictures need four entries, and entry 0 stays a blank
    // that keeps index and picture number equal. Picture_Count is 3, not the size of the vector.
    list.Picture_Records.assign(4, Picture_Record{});
    const char* scripts[] = {"", "Crop(1,2,3,4);ConOpt(0.005,0.005,LUM)", "Blur(1.5,2,K)", ""};
    for (std::int32_t i = 1; i <= 3; ++i) {
      Picture_Record& r = list.Picture_Records[i];
      r.Picture_Key = list.Next_Picture_Key++;
      r.Picture_Folder = "/pics/";
      r.Picture_File_Name = "p" + std::to_string(i) + ".jpg";
      // The script items count from 1 as well. The vector starts with its unused slot 0, and
      // Split_Script_Items fills in the items and their count, 2, 1 and 0 for the three pictures.
      r.Script_Items.resize(1);
      Split_Script_Items(scripts[i], r.Script_Items, r.Script_Item_Count);
    }
    list.Picture_Count = 3;
  }
  ~UtilityGridForm() override {
    // A test that stops at a failed assertion can leave the form loaded, so it is unloaded here
    // while the list and the interface still exist.
    if (form.Loaded()) form.Unload();
  }
  // Sets the answer to a modal run. It must come before the call that opens the dialog, because
  // that call returns only when the dialog has closed, and the function given has to close it.
  void Modal(Form_Fn fn) { script().on_modal<Utility_Grid_Form>(std::move(fn)); }
  static std::vector<std::string> Column(Utility_Grid_Form& f, std::int32_t column) {
    std::vector<std::string> cells;
    // Row 0 holds the headings, so the data rows run from 1 to Rows() inclusive.
    for (std::int32_t r = 1; r <= f.Utility_zanGrid->Rows(); ++r) {
      cells.push_back(platform::rt::CStr(f.Utility_zanGrid->CellValue(column, r)));
    }
    return cells;
  }
  static void Delete_Row(Utility_Grid_Form& f, std::int32_t row) {
    // Going through row 0 makes the next line a real change of selection even if that row was
    // selected already, as it can be when row 1 is deleted twice in a run.
    f.Utility_zanGrid->set_SelectRow(0);
    f.Utility_zanGrid->set_SelectRow(row);
    platform::test::click(*f.Delete_Command);
  }

  testing::Recording_Host host;
  Picture_List list;
  Picture_Interface korvo;
  Utility_Grid_Form form;
};

// Without a Cancel button there is nothing to wait for: the call returns true while the window is
// still open, and the checks run on the open form without a modal script.
TEST_F(UtilityGridForm, AFileListWithoutCancelAnswersAtOnceAndStaysOnTopUntilOK) {
  EXPECT_TRUE(form.File_List_Dialog("Korvo read failure", false, {"/a/one.jpg", "/a/two.jpg", "x"},
                                    2));
  ASSERT_TRUE(form.Loaded());
  EXPECT_TRUE(form.Visible());
  EXPECT_FALSE(form.shown_modal());
  EXPECT_TRUE(form.window_widget()->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(form.Caption(), "Korvo read failure");
  // The last argument is the number of names to show, so the third, "x", is left out. Unlike the
  // template arrays, this list starts at index 0.
  EXPECT_EQ(Column(form, 1), (std::vector<std::string>{"/a/one.jpg", "/a/two.jpg"}));
  EXPECT_FALSE(form.Cancel_Command->Visible());
  EXPECT_FALSE(form.Delete_Command->Visible());
  platform::test::click(*form.OK_Command);
  EXPECT_FALSE(form.Loaded());
}

// Here the dialog's answer is the return value, so the caller is held until the user decides.
// Closing the window by its box counts as Cancel. One form object serves the three runs and has to
// be unloaded after each.
TEST_F(UtilityGridForm, AFileListWithCancelIsModalAndAnswersByItsButtonOrTheCloseBox) {
  const struct {
    const char* how;
    Form_Fn answer;
    bool result;
  } cases[] = {
      {"OK", [](Utility_Grid_Form& f) { platform::test::click(*f.OK_Command); }, true},
      {"Cancel", [](Utility_Grid_Form& f) { platform::test::click(*f.Cancel_Command); }, false},
      {"closed", [](Utility_Grid_Form& f) { f.Unload(platform::vbFormControlMenu); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // The checks and the answer run inside File_List_Dialog below. Capturing the case by reference
    // is therefore sound: it is still alive when the function is called.
    Modal([&](Utility_Grid_Form& f) {
      EXPECT_TRUE(f.shown_modal());
      EXPECT_TRUE(f.Cancel_Command->Visible());
      EXPECT_FALSE(f.window_widget()->windowFlags() & Qt::WindowStaysOnTopHint);
      c.answer(f);
    });
    EXPECT_EQ(form.File_List_Dialog("Move failures", true, {"/a/one.jpg"}, 1), c.result);
    EXPECT_FALSE(form.Loaded());
  }
}

// The dialogs share one form and one grid, so each must set what the one before it changed. The
// order of the runs matters: the file list comes first because it turns off the column headings,
// and the script dialog must then have them again.
TEST_F(UtilityGridForm, EachDialogSetsUpTheGridItsOwnWay) {
  struct Expected {
    std::int32_t columns;
    std::string heading1, heading2;
    bool vert_lines;
    std::int32_t selection_mode;
    bool copy, update, sizing, sort, picture_buttons, deletion_buttons;
  };
  // Compares the settings that differ between dialogs with the expected ones and checks directly
  // those that are the same in the four runs, such as the row colouring. The second heading and
  // the equal widths are checked only where there are two columns.
  const auto check = [](Utility_Grid_Form& f, const Expected& e) {
    zanGrid& g = *f.Utility_zanGrid;
    EXPECT_EQ(g.Columns(), e.columns);
    EXPECT_EQ(platform::rt::CStr(g.CellValue(1, 0)), e.heading1);
    if (e.columns == 2) {
      EXPECT_EQ(platform::rt::CStr(g.CellValue(2, 0)), e.heading2);
    }
    EXPECT_EQ(g.VertLines(), e.vert_lines);
    EXPECT_FALSE(g.HorzLines());
    EXPECT_EQ(g.SelectionMode(), e.selection_mode);
    EXPECT_EQ(g.AllowCopy(), e.copy);
    EXPECT_EQ(g.AllowUpdate(), e.update);
    EXPECT_EQ(g.AllowColumnSizing(), e.sizing);
    EXPECT_EQ(g.AllowColumnSort(), e.sort);
    EXPECT_EQ(g.RowColorMode(), 2);
    EXPECT_EQ(g.RowColor(), 0xFFFFC0);
    EXPECT_TRUE(g.AutoPaint());
    if (e.columns == 2) {
      EXPECT_EQ(g.ColumnWidth(1), g.ColumnWidth(2)) << "equal bases share the width equally";
    }
    EXPECT_EQ(f.Previous_Picture_Command->Visible(), e.picture_buttons);
    EXPECT_EQ(f.Next_Picture_Command->Visible(), e.picture_buttons);
    EXPECT_EQ(f.Delete_Command->Visible(), e.deletion_buttons);
    EXPECT_EQ(f.Restore_Command->Visible(), e.deletion_buttons);
    EXPECT_EQ(f.Commit_Command->Visible(), e.deletion_buttons);
  };
  // This dialog is modeless, so it is checked after the call returns and has to be closed by OK
  // before the next one uses the form.
  form.File_List_Dialog("Files", false, {"/a.jpg"}, 1);
  check(form, {1, "", "", false, 0, true, false, false, true, false, false});
  EXPECT_FALSE(form.Utility_zanGrid->ColumnHeadings());
  platform::test::click(*form.OK_Command);

  Modal([&](Utility_Grid_Form& f) {
    check(f, {2, "Type", "Script", true, 2, false, false, true, false, true, true});
    EXPECT_TRUE(f.Utility_zanGrid->ColumnHeadings()) << "the grid's own default again";
    EXPECT_EQ(f.Previous_Picture_Command->ToolTipText(), "Previous picture");
    EXPECT_EQ(f.Commit_Command->ToolTipText(), "Commit script item deletions");
    EXPECT_NE(f.Delete_Command->Picture(), nullptr);
    platform::test::click(*f.OK_Command);
  });
  form.Script_Item_Dialog({1});
  // Templates count from 1: slot 0 of both arrays is an unused blank, and the count of 1 leaves it
  // out.
  std::vector<std::string> names = {"", "Album"}, ids = {"", "17"};
  std::int32_t count = 1;
  Modal([&](Utility_Grid_Form& f) {
    // Deleting templates has the deletion buttons of the script dialog but not its picture
    // buttons, as there is just one list to show.
    check(f, {2, "Template Name", "Template ID", true, 2, false, false, true, false, false, true});
    platform::test::click(*f.Cancel_Command);
  });
  form.Custom_Template_Delete_Dialog(names, ids, count);
  Modal([&](Utility_Grid_Form& f) {
    // Renaming is the one dialog of the four whose grid accepts edits, and then only in the name
    // column, since the ID is what ties a new name to its template.
    check(f, {2, "Template Name", "Template ID", true, 2, false, true, true, false, false, false});
    EXPECT_TRUE(f.Utility_zanGrid->ColumnAllowUpdate(1));
    EXPECT_FALSE(f.Utility_zanGrid->ColumnAllowUpdate(2)) << "the IDs are not edited";
    platform::test::click(*f.Cancel_Command);
  });
  form.Custom_Template_Rename_Dialog(names, ids, count);
}

// The grid works on its own copy of the rows. Deleting changes that copy, Commit writes it to the
// picture's record, and leaving a picture with uncommitted deletions asks first. The run goes from
// p1 to p2 and back, and makes three deletions, two of them committed.
TEST_F(UtilityGridForm, ScriptItemsAreDeletedPictureByPictureAndWrittenOnlyByCommit) {
  Modal([&](Utility_Grid_Form& f) {
    // The numbers in the title are positions in the list handed to the dialog, {1, 2}, not in the
    // whole list of three pictures. They also decide which picture buttons are enabled.
    EXPECT_EQ(f.Caption(), "Korvo - Script Items For p1.jpg (1 of 2)");
    // The first column gives the item's type in words, "Contrast Optimize" for ConOpt, while the
    // second gives the script text as it is stored.
    EXPECT_EQ(Column(f, 1), (std::vector<std::string>{"Crop", "Contrast Optimize"}));
    EXPECT_EQ(Column(f, 2), (std::vector<std::string>{"Crop(1,2,3,4)", "ConOpt(0.005,0.005,LUM)"}));
    EXPECT_FALSE(f.Previous_Picture_Command->Enabled());
    EXPECT_TRUE(f.Next_Picture_Command->Enabled());
    Delete_Row(f, 1);
    EXPECT_TRUE(f.Uncommitted_Deletions);
    // No keeps the picture and its rows as they stand.
    platform::test::click(*f.Next_Picture_Command);
    EXPECT_EQ(f.Caption(), "Korvo - Script Items For p1.jpg (1 of 2)");
    EXPECT_EQ(Column(f, 1), std::vector<std::string>{"Contrast Optimize"});
    // The grid is down to one row here while the record still holds two items, which shows that
    // the deletion and its writing are separate steps.
    EXPECT_EQ(list.Picture_Records[1].Script_Item_Count, 2) << "nothing written yet";
    platform::test::click(*f.Commit_Command);
    EXPECT_EQ(korvo.Recall_Picture_All_Script_Items(1), "ConOpt(0.005,0.005,LUM)");
    EXPECT_TRUE(list.Picture_Records[1].Scripts_Modified);
    // Restore after Commit shows the committed items.
    platform::test::click(*f.Restore_Command);
    EXPECT_EQ(Column(f, 1), std::vector<std::string>{"Contrast Optimize"});
    // No question is expected here, because Commit left nothing uncommitted. One more question
    // would use up an answer meant for a later step.
    platform::test::click(*f.Next_Picture_Command);
    EXPECT_EQ(f.Caption(), "Korvo - Script Items For p2.jpg (2 of 2)");
    EXPECT_TRUE(f.Previous_Picture_Command->Enabled());
    EXPECT_FALSE(f.Next_Picture_Command->Enabled());
    // Every row deleted and committed: an empty script.
    Delete_Row(f, 1);
    EXPECT_EQ(f.Utility_zanGrid->Rows(), 0);
    platform::test::click(*f.Commit_Command);
    EXPECT_EQ(list.Picture_Records[2].Script_Item_Count, 0);
    EXPECT_TRUE(list.Picture_Records[2].Scripts_Modified);
    // Deleted again after Restore: closing asks, No keeps the window, Yes closes it.
    platform::test::click(*f.Previous_Picture_Command);
    Delete_Row(f, 1);
    platform::test::click(*f.OK_Command);
    EXPECT_TRUE(f.Loaded()) << "No keeps the window open";
    platform::test::click(*f.OK_Command);
  });
  // The three answers are used in the order of the questions: No to Next on p1, No to the first OK
  // and Yes to the second. They are scripted before the dialog opens, since the whole exchange
  // takes place inside that call.
  script().expect_msgbox(Abandon, platform::vbNo);
  script().expect_msgbox(Abandon, platform::vbNo).expect_msgbox(Abandon, platform::vbYes);
  form.Script_Item_Dialog({1, 2});
  EXPECT_FALSE(form.Loaded());
  // The last deletion would have emptied p1's script. The item committed earlier is still there,
  // so Yes dropped the deletion without undoing the commit.
  EXPECT_EQ(korvo.Recall_Picture_All_Script_Items(1), "ConOpt(0.005,0.005,LUM)")
      << "the abandoned deletion is not written";
}

// A list of one picture gives a title without "(1 of 1)" and disables both picture buttons. The
// picture has no items, so the empty grid is covered too, and Cancel closes it with no question
// scripted.
TEST_F(UtilityGridForm, AScriptDialogForOnePictureHasNoIndexInItsTitle) {
  Modal([&](Utility_Grid_Form& f) {
    EXPECT_EQ(f.Caption(), "Korvo - Script Items For p3.jpg");
    EXPECT_EQ(f.Utility_zanGrid->Rows(), 0);
    EXPECT_FALSE(f.Next_Picture_Command->Enabled());
    EXPECT_FALSE(f.Previous_Picture_Command->Enabled());
    platform::test::click(*f.Cancel_Command);
  });
  form.Script_Item_Dialog({3});
}

TEST_F(UtilityGridForm, TemplateDialogsHandBackTheRowsOnlyOnOK) {
  // The originals are kept apart from the working copies, so that after a Cancel the arrays can be
  // compared with what they held before, slot 0 included.
  const std::vector<std::string> names0 = {"", "Album", "Contact sheet", "Poster"};
  const std::vector<std::string> ids0 = {"", "11", "12", "13"};
  std::vector<std::string> names = names0, ids = ids0;
  std::int32_t count = 3;
  // Deletions committed, then Cancel: the caller's arrays are untouched.
  Modal([&](Utility_Grid_Form& f) {
    EXPECT_EQ(f.Caption(), "Korvo - Delete Templates");
    EXPECT_EQ(Column(f, 2), (std::vector<std::string>{"11", "12", "13"}));
    Delete_Row(f, 2);
    platform::test::click(*f.Commit_Command);
    // Commit lowers the form's own count to 2. Unlike a script commit it does not reach the
    // caller's data, so the Cancel that follows still drops the deletion.
    EXPECT_EQ(f.Template_Count, 2);
    platform::test::click(*f.Cancel_Command);
  });
  form.Custom_Template_Delete_Dialog(names, ids, count);
  EXPECT_EQ(names, names0);
  EXPECT_EQ(ids, ids0);
  EXPECT_EQ(count, 3);
  // A deletion not committed and OK: the rows as they stand, and no question.
  Modal([&](Utility_Grid_Form& f) {
    // The earlier Cancel left three templates, so row 1 is "Album". OK takes the rows as the grid
    // shows them, committed or not, and the caller gets its arrays back closed up, with a count of
    // 2.
    Delete_Row(f, 1);
    platform::test::click(*f.OK_Command);
  });
  form.Custom_Template_Delete_Dialog(names, ids, count);
  EXPECT_EQ(names, (std::vector<std::string>{"", "Contact sheet", "Poster"}));
  EXPECT_EQ(ids, (std::vector<std::string>{"", "12", "13"}));
  EXPECT_EQ(count, 2);
  // Renaming: the new name comes back beside its old ID.
  Modal([&](Utility_Grid_Form& f) {
    EXPECT_EQ(f.Caption(), "Korvo - Rename Templates");
    // The arguments are column, row and value: column 1 holds the names, and row 2 is "Poster" now
    // that "Album" is gone. Its ID, 13, must stay in the same slot.
    f.Utility_zanGrid->set_CellValue(1, 2, platform::rt::Variant(std::string("Big poster")));
    platform::test::click(*f.OK_Command);
  });
  form.Custom_Template_Rename_Dialog(names, ids, count);
  EXPECT_EQ(names, (std::vector<std::string>{"", "Contact sheet", "Big poster"}));
  EXPECT_EQ(ids, (std::vector<std::string>{"", "12", "13"}));
  EXPECT_EQ(count, 2);
}

// The form is unloaded between the two runs, so the position and size have to be kept beyond the
// loaded window. The file list is used because Cancel closes it at once.
TEST_F(UtilityGridForm, ThePlacementSurvivesACloseAndReopen) {
  float left = 0, top = 0, width = 0, height = 0;
  Modal([&](Utility_Grid_Form& f) {
    f.Move(1800, 1500, f.Width() + 900, f.Height() + 600);
    // The values are read back from the form after the move, so the second run is compared with
    // the placement the window really took.
    left = f.Left(), top = f.Top(), width = f.Width(), height = f.Height();
    platform::test::click(*f.Cancel_Command);
  });
  form.File_List_Dialog("Files", true, {"/a.jpg"}, 1);
  Modal([&](Utility_Grid_Form& f) {
    EXPECT_EQ(f.Left(), left);
    EXPECT_EQ(f.Top(), top);
    EXPECT_EQ(f.Width(), width);
    EXPECT_EQ(f.Height(), height);
    // The grid grew with the window; the buttons followed its bottom and right edges.
    EXPECT_GT(f.Utility_zanGrid->Height(), 3000);
    EXPECT_GT(f.OK_Command->Top(), 3900);
    EXPECT_GT(f.Commit_Command->Left(), 4700);
    // The corner label sets the design size back.
    platform::test::click(*f.Design_Size_Label);
    // Only the size is checked against the design; the label is not expected to restore the
    // position.
    EXPECT_EQ(f.Width(), f.Design_Form_Width());
    EXPECT_EQ(f.Height(), f.Design_Form_Height());
    platform::test::click(*f.Cancel_Command);
  });
  form.File_List_Dialog("Files", true, {"/a.jpg"}, 1);
}

// The positions are compared exactly, because a resize handled twice would still move the controls
// the right way but by 1800 and 1200. The grid stretches in both directions, OK moves down only,
// and Commit moves right and down.
TEST_F(UtilityGridForm, GrowingTheWindowMovesAndStretchesEachControlByTheSizeChangeOnce) {
  Modal([&](Utility_Grid_Form& f) {
    const float grid_left = f.Utility_zanGrid->Left(), grid_top = f.Utility_zanGrid->Top();
    const float grid_width = f.Utility_zanGrid->Width();
    const float grid_height = f.Utility_zanGrid->Height();
    const float ok_left = f.OK_Command->Left(), ok_top = f.OK_Command->Top();
    const float commit_left = f.Commit_Command->Left(), commit_top = f.Commit_Command->Top();
    // At 96 dpi a pixel is 15 twips, so 900 and 600 are 60 and 40 whole pixels and the exact
    // comparisons are not upset by rounding.
    f.Move(f.Left(), f.Top(), f.Width() + 900, f.Height() + 600);
    EXPECT_EQ(f.Utility_zanGrid->Left(), grid_left);
    EXPECT_EQ(f.Utility_zanGrid->Top(), grid_top);
    EXPECT_EQ(f.Utility_zanGrid->Width(), grid_width + 900);
    EXPECT_EQ(f.Utility_zanGrid->Height(), grid_height + 600);
    EXPECT_EQ(f.OK_Command->Left(), ok_left);
    EXPECT_EQ(f.OK_Command->Top(), ok_top + 600);
    EXPECT_EQ(f.Commit_Command->Left(), commit_left + 900);
    EXPECT_EQ(f.Commit_Command->Top(), commit_top + 600);
    platform::test::click(*f.Cancel_Command);
  });
  form.File_List_Dialog("Files", true, {"/a.jpg"}, 1);
}

TEST_F(UtilityGridForm, HelpShowsTheContentsOrTheDialogsTopic) {
  // The folder is set before the first help call, and the owner form is loaded first because
  // Init_Help needs its window handle.
  platform::set_help_folder(platform::test::source_path() + "/resources/help");
  platform::Form owner("Owner_Form");
  owner.Load();
  Init_Help(owner.hWnd());
  const auto page = [](const char* name) {
    return platform::test::source_path() + "/resources/help/" + name;
  };
  // The file list has no topic of its own and opens the contents page. The script and rename
  // dialogs below open their own pages, so the page must change from one dialog to the next.
  form.File_List_Dialog("Files", false, {"/a.jpg"}, 1);
  platform::test::click(*form.Help_Command);
  EXPECT_EQ(platform::help_page(), page("index.html"));
  platform::test::click(*form.OK_Command);
  // No templates at all: the arrays hold only the unused slot 0 and the count is 0. The dialog
  // must still open and answer its help button.
  std::vector<std::string> names = {""}, ids = {""};
  std::int32_t count = 0;
  const auto help_then_close = [&](Utility_Grid_Form& f) {
    platform::test::click(*f.Help_Command);
    platform::test::click(*f.Cancel_Command);
  };
  Modal(help_then_close);
  form.Script_Item_Dialog({1});
  EXPECT_EQ(platform::help_page(), page("1210.html"));
  Modal(help_then_close);
  form.Custom_Template_Rename_Dialog(names, ids, count);
  EXPECT_EQ(platform::help_page(), page("1390.html"));
  // The help is closed and its events processed while the owner is still loaded, because Init_Help
  // was given that form's handle. The folder is a setting outside this fixture, so it is set again
  // before the test ends.
  Close_Help();
  platform::test::process_events();
  platform::set_help_folder("");
  owner.Unload();
}

}  // namespace
}  // namespace korvo
