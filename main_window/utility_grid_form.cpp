/*
 * One window serves four dialogs: a file list, a picture's script items, and deleting or renaming
 * templates. Each dialog loads the form, records its kind, sets up and fills the grid, chooses the
 * buttons and shows the window. The modal ones start with Grid_Dialog_Cancelled true, and OK
 * clears it. Uncommitted_Deletions is set by Delete and cleared by Restore and Commit; while it is
 * set, closing the window or moving to another picture asks first. The answers are kept in members
 * of the form object, so they can be read after the window has closed.
 */
#include "main_window/utility_grid_form.h"

#include <algorithm>
#include <cmath>

#include "foundation/windows/form_scaling.h"
#include "foundation/windows/korvo_help.h"
#include "foundation/windows/loaded_forms.h"
#include "main_window/list_button_pictures.h"
#include "picture_ops/script_items.h"
#include "platform/core/prompter.h"
#include "platform/forms/application.h"
#include "platform/forms/user_control.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {

namespace {

using platform::CommandButton;
using platform::Ctl;

constexpr std::string_view Placement_Value = "Korvo-Grid";
constexpr const char* Default_Caption = "Korvo";
constexpr const char* Abandon_Question =
    "There have been uncommitted deletions, do you wish to abandon?";
constexpr std::int32_t Script_Help_Topic = 1210;
constexpr std::int32_t Template_Help_Topic = 1390;

// The design, in twips: the client area, the grid above a row of buttons, the three text
// buttons at the left and the five picture buttons at the right.
constexpr float Client_Width = 7200;
constexpr float Client_Height = 4440;
// The grid reaches down to 120 + 3900 - 240 = 3780, which leaves the same margin of 120 above the
// buttons.
constexpr float Margin = 120;
constexpr float Button_Top = 3900;
constexpr float Button_Height = 420;
constexpr float Text_Button_Width = 1020;
constexpr float Picture_Button_Width = 480;

}  // namespace

Utility_Grid_Form::Utility_Grid_Form(Korvo_Form_Interface& korvo)
    : platform::Form("Utility_Grid_Form"), korvo_(korvo), layout_(std::string(Placement_Value)) {}

void Utility_Grid_Form::create_controls() {
  set_Caption(Default_Caption);
  set_BorderStyle(platform::vbSizable);
  const float tpp = static_cast<float>(platform::Screen::TwipsPerPixelX());
  // Move takes the outer size, so the borders and the caption, known in pixels, are turned into
  // twips and added. Borders of 4 pixels at 15 twips each make the width 7200 + 120 = 7320.
  Move(Left(), Top(), Client_Width + 2 * border_px() * tpp,
       Client_Height + (2 * border_px() + caption_px()) * tpp);

  Utility_zanGrid = platform::add_user_control<zanGrid>(*this, *this, "Utility_zanGrid", {});
  Utility_zanGrid->Move(Margin, Margin, Client_Width - 2 * Margin,
                        Button_Top - 2 * Margin);
  // Setup_Grid switches both headings off for the file list and puts these values back for the
  // other kinds.
  default_column_headings_ = Utility_zanGrid->ColumnHeadings();
  default_row_headings_ = Utility_zanGrid->RowHeadings();
  // Shared by the lambda and the loop below, so the tab order runs from 0 to 2 over the text
  // buttons and from 3 to 7 over the picture buttons.
  int tab = 0;
  const auto text_button = [&](Ctl<CommandButton>& button, const char* name, const char* caption,
                               float left) {
    button = add<CommandButton>(*this, name);
    button->set_Caption(caption);
    button->Move(left, Button_Top, Text_Button_Width, Button_Height);
    button->set_TabIndex(tab++);
  };
  text_button(OK_Command, "OK_Command", "OK", Margin);
  text_button(Cancel_Command, "Cancel_Command", "Cancel", Margin + Text_Button_Width + 60);
  text_button(Help_Command, "Help_Command", "Help", Margin + 2 * (Text_Button_Width + 60));
  OK_Command->set_Default(true);
  Cancel_Command->set_Cancel(true);
  // The file list offered without Cancel is only read: Esc closes it.
  set_closes_on_escape(true);

  struct Picture_Button {
    // Points at the form's member, so the loop can store the new button in it.
    Ctl<CommandButton>* button;
    const char* name;
    const char* picture;
    const char* tooltip;
  };
  const Picture_Button pictures[] = {
      {&Previous_Picture_Command, "Previous_Picture_Command", "list_previous", "Previous picture"},
      {&Next_Picture_Command, "Next_Picture_Command", "list_next", "Next picture"},
      {&Delete_Command, "Delete_Command", "list_delete", "Delete selected script items"},
      {&Restore_Command, "Restore_Command", "list_restore", "Restore deleted script items"},
      {&Commit_Command, "Commit_Command", "list_commit", "Commit script item deletions"},
  };
  // Five buttons of 480 with four spaces of 60 between them start at 7200 - 120 - 2400 - 240 =
  // 4440, and the last one ends at 7080, on the right margin.
  float left = Client_Width - Margin - 5 * Picture_Button_Width - 4 * 60;
  for (const Picture_Button& design : pictures) {
    Ctl<CommandButton> button = add<CommandButton>(*this, design.name);
    button->set_Style(1);  // graphical: the picture instead of a caption
    button->set_Caption("");
    button->set_Picture(List_Button_Picture(design.picture));
    button->set_ToolTipText(design.tooltip);
    button->Move(left, Button_Top, Picture_Button_Width, Button_Height);
    button->set_TabIndex(tab++);
    // Hidden until a dialog asks for the button through Show_Extra_Buttons.
    button->set_Visible(false);
    *design.button = button;
    left += Picture_Button_Width + 60;
  }
  // An empty label, 120 twips square, in the bottom right corner; a click on it restores the
  // design size.
  Design_Size_Label = add<platform::Label>(*this, "Design_Size_Label");
  Design_Size_Label->set_Caption("");
  Design_Size_Label->Move(Client_Width - 120, Client_Height - 120, 120, 120);

  OK_Command->Click.connect([this] { OK_Command_Click(); });
  Cancel_Command->Click.connect([this] { Cancel_Command_Click(); });
  Help_Command->Click.connect([this] { Help_Command_Click(); });
  Previous_Picture_Command->Click.connect([this] { Previous_Picture_Command_Click(); });
  Next_Picture_Command->Click.connect([this] { Next_Picture_Command_Click(); });
  Delete_Command->Click.connect([this] { Delete_Command_Click(); });
  Restore_Command->Click.connect([this] { Restore_Command_Click(); });
  Commit_Command->Click.connect([this] { Commit_Command_Click(); });
  Design_Size_Label->Click.connect([this] { Design_Size_Label_Click(); });
  // Set last: from here on Form_Resize may use the controls, as they have been created.
  controls_ready_ = true;
}

// ---- Window handling ----

void Utility_Grid_Form::Form_Load() {
  // The one window serves modal dialogs too: only the file list without Cancel stays on top.
  set_topmost(false);
  Scale_Form_From_Design(*this);
}

void Utility_Grid_Form::Form_Resize() {
  // Sizing the window while its controls are made is no resize of the user's.
  if (!controls_ready_) return;
  Grid_Placement_Restored = true;
  // The layout gets a function that lists the controls with their factors. The grid, the text
  // buttons at the left and the picture buttons at the right each have their own set, so a new
  // control that should follow the window needs an entry here.
  layout_.Resize(*this, [this](std::vector<Anchor_Entry>& entries) {
    Add_Anchor_Control(entries, *Utility_zanGrid, 0, 0, 1, 1);
    for (auto* button : {&OK_Command, &Cancel_Command, &Help_Command}) {
      Add_Anchor_Control(entries, **button, 1, 0, 0, 0);
    }
    for (auto* button : {&Previous_Picture_Command, &Next_Picture_Command, &Delete_Command,
                         &Restore_Command, &Commit_Command}) {
      Add_Anchor_Control(entries, **button, 1, 1, 0, 0);
    }
  });
}

void Utility_Grid_Form::Form_QueryUnload(bool& Cancel, int) {
  // Runs for each way of closing that asks first, so OK, Cancel and Esc need no question of their
  // own.
  if (!Abandon_Agreed()) Cancel = true;
}

void Utility_Grid_Form::Form_Unload(bool&) {
  layout_.Unload(*this);
  Grid_Placement_Restored = false;
  // Resizes that come while a later load creates the controls again are ignored, as in the first
  // one.
  controls_ready_ = false;
}

void Utility_Grid_Form::Design_Size_Label_Click() { Restore_Design_Size(*this); }

bool Utility_Grid_Form::Abandon_Agreed() {
  if (!Uncommitted_Deletions) return true;
  // The second button, No, is the default, so a quick Enter keeps the deletions. No and Cancel
  // both count as a refusal.
  return platform::MsgBox(Abandon_Question, platform::vbYesNoCancel | platform::vbDefaultButton2,
                          Default_Caption) == platform::vbYes;
}

// ---- The grid ----

void Utility_Grid_Form::Setup_Grid(Kind kind) {
  zanGrid& grid = *Utility_zanGrid;
  const bool files = kind == File_List;
  const std::int32_t columns = files ? 1 : 2;
  // Painting stays off until the last line, so the half-configured grid is not drawn.
  grid.set_AutoPaint(false);
  // Drops the rows of the previous dialog before the number of columns changes.
  grid.set_Rows(0);
  grid.set_Columns(columns);
  grid.set_ActiveRow(0);
  grid.set_ActiveColumn(0);
  grid.set_ColumnWidthProportional(-1, -1);
  // The grid takes its column widths in pixels: 1.25 inches are 120 pixels at 96 dots per inch.
  const auto width = static_cast<zanGrid::Long>(
      std::nearbyint(grid.ScaleX(1.25f, platform::vbInches, platform::vbPixels)));
  for (std::int32_t c = 1; c <= columns; ++c) {
    grid.set_ColumnWidthProportional(c, -1);
    grid.set_ColumnDataType(c, 8);
    grid.set_ColumnTextAlign(c, 0);
    grid.set_ColumnWidth(c, width);
  }
  grid.set_RowColorMode(2);
  grid.set_RowColor(0xFFFFC0);
  grid.set_HorzLines(false);
  // The row is picked by kind - 1, so the kinds must count from 1 in this order: file list, script
  // items, then the two template kinds.
  const char* headings[4][2] = {{"", ""},
                                {"Type", "Script"},
                                {"Template Name", "Template ID"},
                                {"Template Name", "Template ID"}};
  for (std::int32_t c = 1; c <= columns; ++c) {
    // Row 0 holds the headings; the data rows start at 1.
    grid.set_CellValue(c, 0, platform::rt::Variant(std::string(headings[kind - 1][c - 1])));
  }
  grid.set_ColumnHeadings(files ? false : default_column_headings_);
  grid.set_RowHeadings(files ? false : default_row_headings_);
  grid.set_VertLines(!files);
  grid.set_SelectionMode(files ? 0 : 2);
  grid.set_AllowCopy(files);
  // Only renaming lets cells be edited, and there only the name in column 1. The ID in column 2
  // stays fixed, so a new name keeps its template.
  grid.set_AllowUpdate(kind == Template_Rename);
  if (kind == Template_Rename) {
    grid.set_ColumnAllowUpdate(1, true);
    grid.set_ColumnAllowUpdate(2, false);
  }
  grid.set_AllowColumnSizing(!files);
  grid.set_AllowColumnSort(files);
  grid.set_AutoPaint(true);
}

// The dialogs share these buttons, so each one calls this and does not rely on what the previous
// dialog left visible.
void Utility_Grid_Form::Show_Extra_Buttons(bool picture_buttons, bool deletion_buttons) {
  Previous_Picture_Command->set_Visible(picture_buttons);
  Next_Picture_Command->set_Visible(picture_buttons);
  Delete_Command->set_Visible(deletion_buttons);
  Restore_Command->set_Visible(deletion_buttons);
  Commit_Command->set_Visible(deletion_buttons);
}

// ---- The file list ----

bool Utility_Grid_Form::File_List_Dialog(const std::string& Dialog_Caption, bool Cancel_Enabled,
                                         const std::vector<std::string>& File_Name,
                                         std::int32_t File_Name_Count) {
  // Loading comes first, because the grid and the buttons used below are made by create_controls.
  Load();
  Grid_Dialog_Kind = File_List;
  Uncommitted_Deletions = false;
  Setup_Grid(File_List);
  // Keeps the loop inside the vector: a count of 10 with 3 names gives 3 rows, a negative count
  // gives none.
  const std::int32_t count =
      std::clamp<std::int32_t>(File_Name_Count, 0, static_cast<std::int32_t>(File_Name.size()));
  zanGrid& grid = *Utility_zanGrid;
  grid.set_AutoPaint(false);
  grid.set_Rows(count);
  for (std::int32_t r = 1; r <= count; ++r) {
    // Grid rows count from 1 and the vector from 0.
    grid.set_CellValue(1, r, platform::rt::Variant(File_Name[static_cast<std::size_t>(r - 1)]));
  }
  grid.set_AutoPaint(true);
  set_Caption(Dialog_Caption);
  Show_Extra_Buttons(false, false);
  Cancel_Command->set_Visible(Cancel_Enabled);
  // Without Cancel the list is only for reading. The method returns at once with the window still
  // open, so true means here that it was shown, not that it was answered.
  if (!Cancel_Enabled) {
    Show(platform::vbModeless);
    Set_Window_Topmost(hWnd(), true);
    return true;
  }
  // Closing by Esc or the title bar leaves this true, so it counts as a cancel.
  Grid_Dialog_Cancelled = true;
  Show(platform::vbModal);
  return !Grid_Dialog_Cancelled;
}

// ---- Script items ----

void Utility_Grid_Form::Script_Item_Dialog(
    const std::vector<std::int32_t>& Dialog_Picture_Key_List) {
  Load();
  Grid_Dialog_Kind = Script_Items;
  // Slot 0 is a filler, so that the index runs from 1 to the count: keys 7 and 9 are stored as 0,
  // 7, 9.
  Script_Picture_Keys.assign(1, 0);
  Script_Picture_Keys.insert(Script_Picture_Keys.end(), Dialog_Picture_Key_List.begin(),
                             Dialog_Picture_Key_List.end());
  Script_Picture_Count = static_cast<std::int32_t>(Dialog_Picture_Key_List.size());
  Script_Picture_Index = 1;
  Setup_Grid(Script_Items);
  // Fills the grid that Setup_Grid has just emptied. An empty key list shows key 0 with both arrow
  // buttons disabled.
  Show_Picture();
  Cancel_Command->set_Visible(true);
  Show_Extra_Buttons(true, true);
  Grid_Dialog_Cancelled = true;
  // Nothing is handed back afterwards: changes reach the picture through Commit while the dialog
  // is open.
  Show(platform::vbModal);
}

void Utility_Grid_Form::Fill_Script_Rows() {
  Script_Item_List items;
  std::int32_t count = 0;
  // Reads the stored items afresh, which is how Restore drops deletions that were not committed.
  // The items are used from index 1 to count.
  Split_Script_Items(korvo_.Recall_Picture_All_Script_Items(Script_Picture_Key), items, count);
  zanGrid& grid = *Utility_zanGrid;
  grid.set_AutoPaint(false);
  grid.set_Rows(count);
  for (std::int32_t r = 1; r <= count; ++r) {
    grid.set_CellValue(1, r, platform::rt::Variant(Script_Item_Type_Name(items[r].Type)));
    grid.set_CellValue(2, r, platform::rt::Variant(items[r].Text));
  }
  grid.set_AutoPaint(true);
}

void Utility_Grid_Form::Show_Picture() {
  // Any index outside the list gives key 0 and not a read past the vector.
  Script_Picture_Key = Script_Picture_Index >= 1 && Script_Picture_Index <= Script_Picture_Count
                           ? Script_Picture_Keys[Script_Picture_Index]
                           : 0;
  Script_Picture_Name = korvo_.Return_Picture_File_Name(Script_Picture_Key);
  Fill_Script_Rows();
  Previous_Picture_Command->set_Enabled(Script_Picture_Index >= 2);
  Next_Picture_Command->set_Enabled(Script_Picture_Index < Script_Picture_Count);
  // The rows have just come from the stored items, so nothing is pending for this picture.
  Uncommitted_Deletions = false;
  std::string title = "Korvo - Script Items For " + Script_Picture_Name;
  // The second of five pictures adds " (2 of 5)"; a single picture gets no counter.
  if (Script_Picture_Count >= 2) {
    title += " (" + std::to_string(Script_Picture_Index) + " of " +
             std::to_string(Script_Picture_Count) + ")";
  }
  set_Caption(title);
}

void Utility_Grid_Form::Move_Picture(std::int32_t step) {
  const std::int32_t index = Script_Picture_Index + step;
  // The range is tested first, so a step past either end asks no question. The index changes only
  // after the user has agreed, so a refusal leaves the picture and its rows as they are.
  if (index < 1 || index > Script_Picture_Count || !Abandon_Agreed()) return;
  Script_Picture_Index = index;
  Show_Picture();
}

void Utility_Grid_Form::Delete_Command_Click() {
  // Removes rows from the grid alone; what is stored stays as it was until Commit, or OK for
  // templates.
  Utility_zanGrid->DeleteSelectedRows();
  Uncommitted_Deletions = true;
}

void Utility_Grid_Form::Restore_Command_Click() {
  if (Grid_Dialog_Kind == Script_Items) {
    Fill_Script_Rows();
  } else {
    // The rows come from the form's own copies, so after a Commit this goes back to the committed
    // state and not to the one the dialog opened with.
    Fill_Template_Rows();
  }
  Uncommitted_Deletions = false;
}

void Utility_Grid_Form::Commit_Command_Click() {
  if (Grid_Dialog_Kind == Script_Items) {
    zanGrid& grid = *Utility_zanGrid;
    // One filler item, so that the real ones start at index 1, as Split_Script_Items leaves them.
    Script_Item_List items(1);
    for (std::int32_t r = 1; r <= grid.Rows(); ++r) {
      // Return_Domain_Row translates the loop's row into the row that CellValue is asked for. The
      // type is worked out again from the text, so column 1 is for display only.
      const std::string text = platform::rt::CStr(grid.CellValue(2, grid.Return_Domain_Row(r, 0)));
      items.push_back(Script_Item{Script_Item_Type(text), text});
    }
    // The filler is left out of the count: three rows make a vector of 4 and a count of 3.
    korvo_.Set_Picture_All_Script_Items(
        Script_Picture_Key,
        Join_Script_Items(items, static_cast<std::int32_t>(items.size()) - 1));
  } else {
    // Updates the form's copies only. The caller's arrays change after OK, so Cancel still
    // discards deletions committed here.
    Take_Template_Rows();
  }
  Uncommitted_Deletions = false;
}

// ---- Templates ----

void Utility_Grid_Form::Fill_Template_Rows() {
  zanGrid& grid = *Utility_zanGrid;
  grid.set_AutoPaint(false);
  grid.set_Rows(Template_Count);
  for (std::int32_t r = 1; r <= Template_Count; ++r) {
    grid.set_CellValue(1, r, platform::rt::Variant(Template_Names[r]));
    grid.set_CellValue(2, r, platform::rt::Variant(Template_IDs[r]));
  }
  grid.set_AutoPaint(true);
}

void Utility_Grid_Form::Take_Template_Rows() {
  zanGrid& grid = *Utility_zanGrid;
  // Only the rename grid allows updates. The call stands before the row count and the cells are
  // read, so the values taken are those after it.
  if (grid.AllowUpdate()) grid.Update();
  Template_Count = grid.Rows();
  // Slot 0 is filled again before the rows are appended, so row r lands at index r in both lists.
  Template_Names.assign(1, "");
  Template_IDs.assign(1, "");
  for (std::int32_t r = 1; r <= Template_Count; ++r) {
    const std::int32_t row = grid.Return_Domain_Row(r, 0);
    Template_Names.push_back(platform::rt::CStr(grid.CellValue(1, row)));
    Template_IDs.push_back(platform::rt::CStr(grid.CellValue(2, row)));
  }
}

void Utility_Grid_Form::Template_Dialog(Kind kind, std::vector<std::string>& names,
                                        std::vector<std::string>& ids, std::int32_t& count) {
  Load();
  Grid_Dialog_Kind = kind;
  // Copies as far as the caller's arrays reach, so a count beyond them reads nothing.
  const std::int32_t usable = std::clamp<std::int32_t>(
      count, 0, static_cast<std::int32_t>(std::min(names.size(), ids.size())) - 1);
  Template_Count = std::max(usable, 0);
  // Takes one entry more than the count, because slot 0 is copied along.
  Template_Names.assign(names.begin(), names.begin() + std::min<std::size_t>(names.size(), Template_Count + 1));
  Template_IDs.assign(ids.begin(), ids.begin() + std::min<std::size_t>(ids.size(), Template_Count + 1));
  Template_Names.resize(static_cast<std::size_t>(Template_Count) + 1);
  Template_IDs.resize(static_cast<std::size_t>(Template_Count) + 1);
  Setup_Grid(kind);
  Fill_Template_Rows();
  Uncommitted_Deletions = false;
  set_Caption(kind == Template_Delete ? "Korvo - Delete Templates" : "Korvo - Rename Templates");
  Cancel_Command->set_Visible(true);
  // The deletion buttons belong to Template_Delete; neither template dialog has the arrow buttons.
  Show_Extra_Buttons(false, kind == Template_Delete);
  Grid_Dialog_Cancelled = true;
  Show(platform::vbModal);
  // On a cancel the caller's names, ids and count stay exactly as they were passed in.
  if (Grid_Dialog_Cancelled) return;
  // The three are replaced together, so the caller's arrays end with count + 1 entries each, slot
  // 0 included.
  names = Template_Names;
  ids = Template_IDs;
  count = Template_Count;
}

void Utility_Grid_Form::Custom_Template_Delete_Dialog(std::vector<std::string>& names,
                                                      std::vector<std::string>& ids,
                                                      std::int32_t& count) {
  Template_Dialog(Template_Delete, names, ids, count);
}

void Utility_Grid_Form::Custom_Template_Rename_Dialog(std::vector<std::string>& names,
                                                      std::vector<std::string>& ids,
                                                      std::int32_t& count) {
  Template_Dialog(Template_Rename, names, ids, count);
}

// ---- OK, Cancel and Help ----

void Utility_Grid_Form::OK_Command_Click() {
  if (Grid_Dialog_Kind == Template_Delete || Grid_Dialog_Kind == Template_Rename) {
    // The rows as they stand are the answer: taking them is the commit, nothing is abandoned.
    Take_Template_Rows();
    // Cleared before Unload, because Form_QueryUnload would otherwise ask about deletions that
    // have just been accepted. For script items the flag stays, so OK with uncommitted deletions
    // does ask.
    Uncommitted_Deletions = false;
  }
  // Set before Unload, so the answer is in place by the time the closed window lets the waiting
  // dialog method go on.
  Grid_Dialog_Cancelled = false;
  // A window kept open by the abandon question is not answered yet.
  if (!Unload()) Grid_Dialog_Cancelled = true;
}

void Utility_Grid_Form::Cancel_Command_Click() {
  // Holds even when the user refuses to abandon and the window stays open; a later OK can still
  // clear it.
  Grid_Dialog_Cancelled = true;
  Unload();
}

void Utility_Grid_Form::Help_Command_Click() {
  switch (Grid_Dialog_Kind) {
    case Script_Items: Show_Help_Topic(Script_Help_Topic); break;
    // Both template dialogs share one help topic; the file list falls through to topic 0.
    case Template_Delete:
    case Template_Rename: Show_Help_Topic(Template_Help_Topic); break;
    default: Show_Help_Topic(0); break;
  }
}

}  // namespace korvo
