/*
 * Builds the rename-and-describe window, lays it out for the dialog at hand and turns its events
 * into an answer for the caller. The shared state object carries the data: its mode decides which
 * fields show and what the grid's events do, its picture key passes from a row change to the
 * thumbnail drawing, and its executed flag holds the outcome. The mode has to be set before the
 * controls are made. The splitter and grid are then set up and filled, and Show_Dialog blocks
 * until a button hides the window or it is closed. Hiding keeps the controls alive, so the grid
 * can still be read afterwards.
 */
#include "rename_describe/rename_describe_form.h"

#include <cmath>

#include "controls/dialogs/help_button_picture.h"
#include "foundation/windows/entry_fields.h"
#include "foundation/windows/fitted_drawing.h"
#include "foundation/windows/form_scaling.h"
#include "foundation/windows/korvo_help.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/application.h"
#include "platform/forms/user_control.h"
#include "platform/runtime/rt_convert.h"

namespace korvo {

namespace {

using platform::Ctl;
using platform::rt::Variant;

constexpr std::string_view Placement_Value = "Korvo-Rename-Describe";

// The design, in twips: the client area; the rename fields' frame at the top, the grid's
// frame below it, the formula error below that and the buttons along the bottom.
constexpr float Client_Width = 9000;
constexpr float Client_Height = 6600;
constexpr float Margin = 120;
constexpr float Rename_Frame_Top = 60;
constexpr float Rename_Frame_Height = 1500;
constexpr float Grid_Frame_Top = Rename_Frame_Top + Rename_Frame_Height + 60;
constexpr float Button_Height = 420;
// The lower part is stacked upward from the client's bottom edge: buttons at 6600 - 120 - 420 =
// 6060, error frame at 6060 - 120 - 720 = 5220, grid frame ending at 5220 - 120 = 5100. A change
// to one height therefore moves everything above it and shortens the grid.
constexpr float Button_Top = Client_Height - Margin - Button_Height;
constexpr float Error_Frame_Height = 720;
constexpr float Error_Frame_Top = Button_Top - Margin - Error_Frame_Height;
constexpr float Grid_Frame_Bottom = Error_Frame_Top - Margin;
constexpr float Field_Height = 300;
constexpr float Label_Height = 240;

// Help topics by dialog mode: rename, describe, slide times, the three name tables.
std::int32_t Help_Topic(std::int32_t mode) {
  switch (mode) {
    case Rename_Mode: return 1140;
    case Describe_Mode: return 1150;
    case Slide_Time_Mode: return 1430;
    case Rename_Pattern_Mode:
    case Rename_Formula_Mode:
    case File_Data_Formula_Mode: return 1340;
    default: return 0;
  }
}

}  // namespace

// Both arguments are kept as references, so they must outlive the window. The state in particular
// is still read after the window has closed.
Rename_Describe_Form::Rename_Describe_Form(Korvo_Form_Interface& korvo, Rename_Describe_State& state)
    : platform::Form("Rename_Describe_Form"),
      korvo_(korvo),
      state_(state),
      layout_(std::string(Placement_Value), Sizable_Window_Layout::Opening::At_Design_Size) {
  // Laid out for the design screen, whose size is the window's design and least size.
  set_Design_From_Form(false);
}

void Rename_Describe_Form::create_controls() {
  set_Caption("Rename/Describe");
  set_BorderStyle(platform::vbSizable);
  // Move takes the outer size in twips, while borders and caption are measured in pixels. Both are
  // converted and added, so that the client area itself comes out at the design size.
  const float tpp = static_cast<float>(platform::Screen::TwipsPerPixelX());
  Move(Left(), Top(), Client_Width + 2 * border_px() * tpp,
       Client_Height + (2 * border_px() + caption_px()) * tpp);

  Create_Rename_Fields();
  // Outside the rename dialog the grid's frame takes the rename fields' room too, keeping its
  // bottom edge.
  const bool rename = state_.Dialog_Mode == Rename_Mode;
  // In the rename dialog the frame starts at 1620 and is 5100 - 1620 = 3480 high; in the others it
  // starts at 60 and is 5040 high.
  const float frame_top = rename ? Grid_Frame_Top : Rename_Frame_Top;
  Rename_From_To_Frame->set_Visible(rename);
  Rename_Describe_Frame = add<platform::Frame>(*this, "Rename_Describe_Frame");
  Rename_Describe_Frame->set_BorderStyle(0);
  Rename_Describe_Frame->set_Caption("");
  Rename_Describe_Frame->Move(Margin, frame_top, Client_Width - 2 * Margin,
                              Grid_Frame_Bottom - frame_top);
  Rename_Describe_zanGrid = platform::add_user_control<zanGrid>(*this, *Rename_Describe_Frame,
                                                                "Rename_Describe_zanGrid", {});
  Rename_Describe_Picture = add<platform::PictureBox>(*Rename_Describe_Frame, "Rename_Describe_Picture");
  Rename_Describe_Picture->set_ScaleMode(platform::vbPixels);
  Rename_Describe_zanSplit = platform::add_user_control<zanSplit>(*this, *Rename_Describe_Frame,
                                                                  "Rename_Describe_zanSplit", {});
  Rename_Describe_zanSplit->set_Orientation(1);
  // Comes after the rename fields (0 to 7) and before the buttons (9 to 11), which gives the order
  // in which Tab, and Enter acting as Tab, walks the window.
  Rename_Describe_zanGrid->set_TabIndex(8);
  Create_Error_Frame();
  Create_Buttons();

  Rename_Describe_zanGrid->RowColChange.connect(
      [this](zanGrid::Long, zanGrid::Long row, bool&) { Grid_Row_Col_Change(row); });
  // Only the formula column of the rename-formula editor is checked. The result is dropped: the
  // check reports through the error frame, and this handler does not refuse the exit.
  Rename_Describe_zanGrid->ActiveCellExit.connect([this](zanGrid::Long column, zanGrid::Long row) {
    if (state_.Dialog_Mode == Rename_Formula_Mode && column == 2) Validate_Rename_Formula(row);
  });
  Rename_Describe_Picture->Paint.connect([this] { Draw_Picture_Thumbnail(); });
  // Set last, because Form_Resize dereferences the frames, buttons and splitter as soon as this is
  // true.
  controls_ready_ = true;
}

void Rename_Describe_Form::Create_Rename_Fields() {
  Rename_From_To_Frame = add<platform::Frame>(*this, "Rename_From_To_Frame");
  Rename_From_To_Frame->set_BorderStyle(0);
  Rename_From_To_Frame->set_Caption("");
  Rename_From_To_Frame->Move(Margin, Rename_Frame_Top, Client_Width - 2 * Margin,
                             Rename_Frame_Height);
  platform::Frame& frame = *Rename_From_To_Frame;
  const auto label = [&](Ctl<platform::Label>& control, const char* name, const char* caption,
                         float left, float top, float width) {
    control = add<platform::Label>(frame, name);
    control->set_Caption(caption);
    control->Move(left, top, width, Label_Height);
  };
  const auto text = [&](Ctl<platform::TextBox>& control, const char* name, float left, float top,
                        float width, int tab) {
    control = add<platform::TextBox>(frame, name);
    control->Move(left, top, width, Field_Height);
    control->set_TabIndex(tab);
    control->set_BackColor(0x8000000Fu);
    // The handlers run long after this function has returned, so they hold the text box itself and
    // nothing local to the helper.
    platform::TextBox& box = *control;
    control->GotFocus.connect([&box] { Set_Entry_Color(box, 1); });
    control->LostFocus.connect([&box] { Set_Entry_Color(box, 0); });
  };
  const auto combo = [&](Ctl<platform::ComboBox>& control, const char* name, float left,
                         float top, float width, int tab) {
    control = add<platform::ComboBox>(frame, name);
    control->set_Style(2);
    control->Move(left, top, width, Field_Height);
    control->set_TabIndex(tab);
  };
  // Left edges of the four columns. Fields 2700 wide leave gaps of 120 (120 + 2700 = 2820, next
  // column 2940), and the last column ends at 7320 + 1440 = 8760, exactly the frame's width of
  // 9000 - 240. Widening a field means moving the columns to its right.
  constexpr float a = 120, b = 2940, c = 5760, d = 7320;
  constexpr float row1 = 60, field1 = 300, row2 = 720, field2 = 960;
  label(Rename_Change_From_Label, "Rename_Change_From_Label", "Change Part Of File Name", a, row1, 2700);
  text(Rename_Change_From_Text, "Rename_Change_From_Text", a, field1, 2700, 0);
  label(Rename_Change_To_Label, "Rename_Change_To_Label", "Change This Part To", b, row1, 2700);
  text(Rename_Change_To_Text, "Rename_Change_To_Text", b, field1, 2700, 1);
  label(File_Type_Label, "File_Type_Label", "File Type", c, row1, 1400);
  text(File_Type_Text, "File_Type_Text", c, field1, 1400, 2);
  Reserialize_Check = add<platform::CheckBox>(frame, "Reserialize_Check");
  Reserialize_Check->set_Caption("Renumber");
  Reserialize_Check->Move(d, field1, 1440, Field_Height);
  Reserialize_Check->set_TabIndex(3);
  label(Use_Pattern_Label, "Use_Pattern_Label", "Use Pattern:", a, row2, 2700);
  combo(Rename_Pattern_Combo, "Rename_Pattern_Combo", a, field2, 2700, 4);
  label(Use_Formula_Label, "Use_Formula_Label", "Use Formula:", b, row2, 2700);
  combo(Rename_Formula_Combo, "Rename_Formula_Combo", b, field2, 2700, 5);
  label(Number_From_Label, "Number_From_Label", "Number From", c, row2, 1400);
  text(Start_Numbering_Text, "Start_Numbering_Text", c, field2, 1400, 6);
  text(Reserialize_Interval_Text, "Reserialize_Interval_Text", d, field2, 1440, 7);
  Reserialize_Interval_Text->set_ToolTipText("Renumber interval");
}

void Rename_Describe_Form::Create_Error_Frame() {
  Formula_Error_Frame = add<platform::Frame>(*this, "Formula_Error_Frame");
  Formula_Error_Frame->set_BorderStyle(0);
  Formula_Error_Frame->set_Caption("");
  Formula_Error_Frame->Move(Margin, Error_Frame_Top, Client_Width - 2 * Margin, Error_Frame_Height);
  // Stays hidden until Validate_Rename_Formula has an error to show.
  Formula_Error_Frame->set_Visible(false);
  Formula_Error_Label = add<platform::Label>(*Formula_Error_Frame, "Formula_Error_Label");
  Formula_Error_Label->set_Caption("");
  Formula_Error_Label->set_ForeColor(255);
  Formula_Error_Label->Move(120, 60, Client_Width - 2 * Margin - 240, Label_Height);
  Formula_Error_Text = add<platform::TextBox>(*Formula_Error_Frame, "Formula_Error_Text");
  Formula_Error_Text->set_ToolTipText("Formula error");
  Formula_Error_Text->Move(120, 330, Client_Width - 2 * Margin - 240, Field_Height);
  Formula_Error_Text->set_TabIndex(12);
}

void Rename_Describe_Form::Create_Buttons() {
  const auto button = [&](Ctl<platform::CommandButton>& control, const char* name,
                          const char* caption, float left, float width, int tab) {
    control = add<platform::CommandButton>(*this, name);
    control->set_Caption(caption);
    control->Move(left, Button_Top, width, Button_Height);
    control->set_TabIndex(tab);
  };
  button(Execute_Command, "Execute_Command", "Execute", Margin, 1320, 9);
  button(Cancel_Command, "Cancel_Command", "Cancel", Margin + 1440, 1320, 10);
  button(Help_Command, "Help_Command", "", Margin + 2880, Button_Height, 11);
  Help_Command->set_Style(1);
  Help_Command->set_Picture(Help_Button_Picture());
  // The button has a picture and an empty caption, so the tool tip is its only wording.
  Help_Command->set_ToolTipText("Help");
  Design_Size_Label = add<platform::Label>(*this, "Design_Size_Label");
  Design_Size_Label->set_Caption("");
  // A captionless patch of 120 by 120 twips in the bottom right corner of the design; a click on
  // it restores the design size.
  Design_Size_Label->Move(Client_Width - Margin, Client_Height - Margin, Margin, Margin);

  Execute_Command->Click.connect([this] { Execute_Command_Click(); });
  // Makes Escape act as a click on this button. No button is made the default one for Enter, since
  // Enter moves between fields.
  Cancel_Command->set_Cancel(true);
  Cancel_Command->Click.connect([this] { Cancel_Command_Click(); });
  Help_Command->Click.connect([this] { Help_Command_Click(); });
  Design_Size_Label->Click.connect([this] { Design_Size_Label_Click(); });
}

// ---- Window handling ----

void Rename_Describe_Form::Form_Load() {
  Scale_Form_From_Design(*this);
  // Lets the form see keys before the focused control does; without it the two key handlers below
  // would miss an Enter typed in a field.
  set_KeyPreview(true);
}

void Rename_Describe_Form::Form_Resize() {
  // Sizing the window while its controls are made is no resize of the user's.
  if (!controls_ready_) return;
  // The frame grows in height and width, while the buttons only move with the bottom edge. The
  // error label and text box lie inside the error frame and move with it, so they are given only
  // the growth in width.
  layout_.Resize(*this, [this](std::vector<Anchor_Entry>& entries) {
    Add_Anchor_Control(entries, *Rename_Describe_Frame, 0, 0, 1, 1);
    for (auto* button : {&Execute_Command, &Cancel_Command, &Help_Command}) {
      Add_Anchor_Control(entries, **button, 1, 0, 0, 0);
    }
    Add_Anchor_Control(entries, *Formula_Error_Frame, 1, 0, 0, 1);
    Add_Anchor_Control(entries, *Formula_Error_Label, 0, 0, 0, 1);
    Add_Anchor_Control(entries, *Formula_Error_Text, 0, 0, 0, 1);
  });
  // Must follow the layout step, as the splitter divides the frame's new size. A minimised window
  // has no useful size to divide.
  if (WindowState() != platform::vbMinimized) Rename_Describe_zanSplit->Refresh();
}

// The frame's visibility, set from the mode in create_controls, stands for the mode here.
void Rename_Describe_Form::Form_Activate() {
  if (Rename_From_To_Frame->Visible()) {
    Rename_Change_To_Text->SetFocus();
  } else {
    Focus_Grid_Cell();
  }
}

// Keys typed at once land in a cell: with no cell open, the editor opens on the first editable
// column of the active row, or of the first row when none is active yet.
void Rename_Describe_Form::Focus_Grid_Cell() {
  zanGrid& grid = *Rename_Describe_zanGrid;
  if (grid.Rows() >= 1 && !grid.EditCellActive()) {
    zanGrid::Long column = 1;
    while (column <= grid.Columns() && !grid.ColumnAllowUpdate(column)) ++column;
    // With no editable column the search ends at Columns() + 1; no cell is opened then and the
    // grid merely gets the focus.
    if (column <= grid.Columns()) {
      const zanGrid::Long row = grid.ActiveRow() >= 1 ? grid.ActiveRow() : 1;
      // Without an active row this only moves the active column; the row opens the editor.
      grid.set_ActiveColumn(column);
      // With a row already active, setting the column may have opened the editor, so this is asked
      // again before the row is set.
      if (!grid.EditCellActive()) grid.set_ActiveRow(row);
    }
  }
  grid.SetFocus();
}

void Rename_Describe_Form::Form_KeyDown(int& KeyCode, int Shift) { Enter_To_Tab(KeyCode, Shift); }

// An Enter press also raises KeyPress after KeyDown, so it has to be dealt with here as well once
// KeyDown has moved the focus.
void Rename_Describe_Form::Form_KeyPress(int& KeyAscii) { Swallow_Enter(KeyAscii); }

void Rename_Describe_Form::Form_Unload(bool&) {
  // The layout is finished while the window still exists. Clearing the flag afterwards keeps a
  // late resize from touching the controls.
  layout_.Unload(*this);
  controls_ready_ = false;
}

// ---- The grid and the picture ----

void Rename_Describe_Form::Setup_Grid_Split(bool Show_Picture) {
  zanSplit& split = *Rename_Describe_zanSplit;
  // The upper bound first: a bound set clamps the ratio at once.
  split.set_MaxSplitRatio(Show_Picture ? 0.75f : 1.0f);
  // Without a picture both bounds and the ratio are 1.0, which pins the bar at the end and leaves
  // the grid the whole frame.
  split.set_MinSplitRatio(Show_Picture ? 0.25f : 1.0f);
  split.set_SplitRatio(Show_Picture ? 0.65f : 1.0f);
  split.Initialize(Rename_Describe_Frame.get(), Rename_Describe_zanGrid.get(),
                   Rename_Describe_Picture.get(), true);
  split.set_Enabled(Show_Picture);
}

void Rename_Describe_Form::Setup_Grid(const std::vector<Grid_Column_Design>& columns,
                                      std::int32_t rows) {
  zanGrid& grid = *Rename_Describe_zanGrid;
  grid.set_AutoPaint(false);
  grid.set_Columns(static_cast<zanGrid::Long>(columns.size()));
  grid.set_Rows(rows);
  // Row 0 means no active row, so Focus_Grid_Cell starts at row 1 when the window opens.
  grid.set_ActiveRow(0);
  grid.set_ActiveColumn(0);
  grid.set_ColumnWidthProportional(-1, 0);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Grid_Column_Design& design = columns[i];
    // Grid columns count from 1 and row 0 holds the headers, so design 0 becomes column 1.
    const auto c = static_cast<zanGrid::Long>(i + 1);
    grid.set_CellValue(c, 0, Variant(design.header));
    grid.set_ColumnDataType(c, static_cast<zanGrid::Integer>(design.data_type));
    grid.set_ColumnTextAlign(c, 0);
    grid.set_ColumnAllowUpdate(c, design.editable);
    if (design.inches <= 0) {
      grid.set_ColumnWidth(c, 0);
      // Sizing is barred too, or the person could drag a hidden column open.
      grid.set_ColumnAllowSizing(c, false);
      continue;
    }
    grid.set_ColumnWidthProportional(c, -1);
    // Widths are designed in inches and rounded to whole pixels: 1.25 inches at 96 pixels per inch
    // gives 120.
    grid.set_ColumnWidth(c, static_cast<zanGrid::Long>(std::nearbyint(
                                grid.ScaleX(design.inches, platform::vbInches, platform::vbPixels))));
  }
  grid.set_RowColorMode(2);
  grid.set_RowColor(0xFFFFC0);
  grid.set_HorzLines(false);
  grid.set_VertLinesColor(0xFFC0C0);
  grid.set_SelectionMode(0);
  grid.set_AllowCopy(true);
  grid.set_AllowUpdate(true);
  grid.set_AllowColumnSizing(true);
  // Sorting lets the shown order differ from the stored one, so code that starts from a shown row
  // must translate it first, as Grid_Row_Col_Change does.
  grid.set_AllowColumnSort(true);
}

bool Rename_Describe_Form::Show_Dialog(const std::string& caption,
                                       const std::string& execute_caption) {
  set_Caption(caption);
  Execute_Command->set_Caption(execute_caption);
  // Cleared before showing, so that the close box, which runs neither button handler, counts as
  // cancelled.
  state_.Dialog_Executed = false;
  Show(platform::vbModal);
  return state_.Dialog_Executed;
}

void Rename_Describe_Form::Grid_Row_Col_Change(std::int32_t row) {
  const std::int32_t mode = state_.Dialog_Mode;
  // The name-table dialogs list no pictures, so their last column is not a picture key.
  if (mode != Rename_Mode && mode != Describe_Mode && mode != Slide_Time_Mode) return;
  zanGrid& grid = *Rename_Describe_zanGrid;
  if (row < 1 || row > grid.Rows()) return;
  // The event gives the row as shown. If sorting has put stored row 3 at the top, shown row 1 must
  // yield the key of row 3. The key is expected in the last column, whatever the number of
  // columns.
  const Variant key = grid.CellValue(grid.Columns(), grid.Return_Domain_Row(row, 0));
  // A cell without a number gives 0, which Draw_Picture_Thumbnail turns away.
  state_.Current_Picture_Key = platform::rt::IsNumeric(key) ? platform::rt::CLng(key) : 0;
  Draw_Picture_Thumbnail();
}

bool Rename_Describe_Form::Draw_Picture_Thumbnail() {
  if (state_.Current_Picture_Key < 1) return false;
  platform::PictureBox& box = *Rename_Describe_Picture;
  // Kept in a local until the function returns, because the bitmap handle taken from it must stay
  // valid through the drawing below.
  const Pinned_Bitmap pinned = korvo_.Return_Thumbnail_Picture(state_.Current_Picture_Key, 0);
  const platform::HBITMAP bitmap = pinned.get();
  if (bitmap == nullptr) return false;
  box.Cls();
  // A box the splitter or a minimised window has collapsed has nothing to draw into; the
  // fit would divide by its size.
  const auto width = static_cast<std::int32_t>(std::floor(box.ScaleWidth()));
  const auto height = static_cast<std::int32_t>(std::floor(box.ScaleHeight()));
  // The size tests stand first, so the drawing call is not reached with a zero width or height; a
  // box 0.9 pixels wide floors to 0.
  return width > 0 && height > 0 && Stretch_Bitmap_To_DC(bitmap, box, 0, 0, width, height);
}

// ---- Buttons ----

void Rename_Describe_Form::Execute_Command_Click() {
  // Ends an open edit before the window hides, since the caller reads the grid once Show_Dialog
  // returns and would otherwise miss the text still in the editor.
  Rename_Describe_zanGrid->EditCellExit();
  state_.Dialog_Executed = true;
  Hide();
}

void Rename_Describe_Form::Cancel_Command_Click() {
  state_.Dialog_Executed = false;
  // Hiding ends the modal Show, and Show_Dialog then returns the flag just set.
  Hide();
}

void Rename_Describe_Form::Help_Command_Click() { Show_Help_Topic(Help_Topic(state_.Dialog_Mode)); }

}  // namespace korvo
