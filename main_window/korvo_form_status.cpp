// The status lines, the window title, the current picture with its working copies, the busy
// state and the pattern box; and the rest of the window's answers to the picture list (the
// thumbnail view, the pick progress, menus and dialogs).
#include <cmath>

#include "foundation/numbers.h"
#include "foundation/paths.h"
#include "foundation/settings.h"
#include "foundation/text_scan.h"
#include "main_window/korvo_form.h"
#include "main_window/main_icons.h"
#include "main_window/status_label_fit.h"
#include "main_window/thumbnail_drag.h"
#include "main_window/utility_grid_form.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/application.h"
#include "platform/runtime/rt_format.h"

namespace korvo {

namespace {

// Two IDs for one toolbar button. Show_Pick_Progress changes 1 into 19 while a pick runs and back
// again afterwards, so a click can be told apart as pick or stop.
constexpr std::int32_t Pick_Button = 1;
constexpr std::int32_t Stop_Pick_Button_ID = 19;

// Adds an "s" for any count but 1: "0 files", "1 file", "2 files". Words with an irregular plural
// do not fit.
std::string Counted(std::int32_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

// Mode 1 counts folders and any other mode counts files: 3 rows with 1 selected in mode 1 give " 3
// folders, 1 selected".
std::string File_Status_Text(std::int32_t rows, std::int32_t selected, std::int32_t grid_mode) {
  return Double_Ampersands(" " + Counted(rows, grid_mode == 1 ? "folder" : "file") + ", " +
                           std::to_string(selected) + " selected");
}

std::string Picture_Status_Text(std::int32_t count, std::int32_t selected) {
  return Double_Ampersands(" " + Counted(count, "picture") + ", " + std::to_string(selected) +
                           " selected");
}

// ---- The current picture ----

void Korvo_Form::Set_Current_Picture(std::int32_t index) {
  Current_Picture = index;
  Delete_Current_Picture_Bitmap();
  Delete_Blowup_Bitmap();
  if (index >= 1 && index <= list_.Picture_Count) {
    const Picture_Record& record = list_.Picture_Records[index];
    // Loaded with the record's own rotation and flip, not the enlarged view's extra turn, which
    // Draw_Blowup applies to a separate copy. A load that yields null is tolerated: Draw_Blowup
    // checks for it.
    Current_Picture_Bitmap = list_.Load_Picture_Bitmap(
        record.Full_Path(), record.Image_Type, 1, record.Picture_Rotate, record.Picture_Flip);
    Update_Current_Picture_Label();
  }
}

void Korvo_Form::Delete_Current_Picture_Bitmap() { Delete_Bitmap(Current_Picture_Bitmap); }
void Korvo_Form::Delete_Blowup_Bitmap() { Delete_Bitmap(Blowup_Rotated_Bitmap); }

void Korvo_Form::Delete_All_Thumbnails() { list_.Working_Bitmaps.Clear(); }

// ---- Status lines and title ----

void Korvo_Form::Update_File_Status() {
  // Without a link to the explorer there are no counts to show, so the label keeps its text.
  if (!explorer_link_) return;
  File_Status_Label->set_Caption(File_Status_Text(explorer_link_->Rows(),
                                                  explorer_link_->SelectedRowsCount(),
                                                  explorer_link_->ExplorerGridMode()));
  // The label is fitted again after each new caption, since the room it needs depends on the text.
  Fit_Status_Label(*File_Status_zanSplit, *File_Status_Frame, *File_Status_Label, false);
}

// The common call after a change to the list or its selection: besides the counts it renews the
// current picture's label and the menu states. Leave_Picture_List_Grid calls it once after its
// loop, not once for each row.
void Korvo_Form::Update_Picture_Status() {
  Picture_Status_Label->set_Caption(Picture_Status_Text(list_.Picture_Count, list_.Selected_Count));
  Fit_Status_Label(*Picture_Status_zanSplit, *Picture_Status_Frame, *Picture_Status_Label, true);
  Update_Current_Picture_Label();
  commands_->Update_Menu_States();
}

void Korvo_Form::Update_Current_Picture_Label() {
  // This can be reached before the label has been loaded, and then there is nothing to fill.
  if (!Current_Picture_Label.loaded()) return;
  std::string text;
  // Outside this range the text stays empty, which clears both the label and its tip.
  if (Current_Picture >= 1 && Current_Picture <= list_.Picture_Count) {
    const Picture_Record& record = list_.Picture_Records[Current_Picture];
    const double date = Normalize_File_Date(record.Picture_File_Date, false);
    text = " " + record.Picture_File_Name + " (" + platform::rt::Format_Date(date, "Medium Date") +
           " " + platform::rt::Format_Date(date, "Medium Time") + ")";
  }
  Current_Picture_Label->set_Caption(Double_Ampersands(text));
  // A tip marks no access key: it shows the name as it is.
  Current_Picture_Label->set_ToolTipText(text);
}

// The picture's name is added to the program title while the enlarged view is in full-window mode.
// For the third selected picture, a.jpg, the title ends in "(3) a.jpg"; for an unselected one the
// number is left out.
void Korvo_Form::Update_Window_Title() {
  std::string title = Return_Program_Title();
  if (Current_Picture >= 1 && Current_Picture <= list_.Picture_Count && Blowup_Full_Window) {
    const std::int32_t position = list_.Return_Selected_Position(Current_Picture);
    const std::string prefix = position >= 1 ? "(" + std::to_string(position) + ") " : "";
    title += " - " + Return_Base_Name(list_.Slide_Show_File) + " - " + prefix +
             list_.Picture_Records[Current_Picture].Picture_File_Name;
  }
  set_Caption(title);
}

// Busy is a flag and not a count: after two calls with true, a single call with false ends the
// busy state. Code that may run inside another busy operation must allow for that.
void Korvo_Form::Set_Busy(bool busy) {
  platform::Screen::set_MousePointer(busy ? platform::vbHourglass : platform::vbDefault);
  Form_Busy = busy;
}

// The new pattern is handed to the settings, the explorer if there is one, and the interface
// before the file grid is refreshed, so that the refresh finds the same pattern everywhere.
void Korvo_Form::Apply_File_Pattern() {
  Settings_Globals& settings = Program_Settings();
  settings.File_Pattern = Picture_Path_Pattern_Text->Text();
  if (f_zanExplorer) f_zanExplorer->set_ExplorerPattern(settings.File_Pattern);
  interface_.Set_Pattern_String(settings.File_Pattern);
  list_.Refresh_File_Grid(false);
}

void Korvo_Form::Focus_Thumbnails() {
  // A hidden box cannot take the focus; that is no failure here.
  Thumbnail_Picture->SetFocus();
}

// ---- The thumbnail view ----

std::int32_t Korvo_Form::Thumbnails_Per_Row() { return view_->Layout().Thumbnails_Per_Row; }
std::int32_t Korvo_Form::Thumbnail_Rows_Visible() {
  return view_->Layout().Thumbnail_Rows_Visible;
}
void Korvo_Form::Set_Thumbnail_Top_Row(std::int32_t row) { view_->Set_Thumbnail_Top_Row(row); }
std::int32_t Korvo_Form::Thumbnail_Top_Row() { return view_->Layout().Thumbnail_Top_Row; }
void Korvo_Form::Draw_Thumbnail(std::int32_t index) { view_->Draw_Thumbnail(index); }
void Korvo_Form::Draw_Thumbnails(std::int32_t first, std::int32_t last) {
  view_->Draw_Thumbnails(first, last);
}
void Korvo_Form::Draw_Thumbnail_Frame(std::int32_t index, bool selected) {
  view_->Draw_Thumbnail_Frame(index, selected);
}
void Korvo_Form::Refresh_Thumbnails() { view_->Refresh_Thumbnails(); }
void Korvo_Form::Set_Thumbnail_Scroll_Bar() { view_->Set_Thumbnail_Scroll_Bar(); }
void Korvo_Form::Reset_Thumbnail_Scroll_Bar() { view_->Reset_Thumbnail_Scroll_Bar(); }
void Korvo_Form::Show_Thumbnail_View(bool show) {
  view_->Show_Thumbnail_View(show);
  // Thumbnails replace the splash text. Hiding the view does not bring the text back;
  // Set_Splash_Text does that.
  if (show) Splash_Label->set_Visible(false);
}
void Korvo_Form::Clear_Thumbnail_Box(std::uint32_t rgb_color) { view_->Clear_Box(rgb_color); }
float Korvo_Form::Twips_Per_Pixel_X() { return view_->Layout().Pixel_X(); }
float Korvo_Form::Twips_Per_Pixel_Y() { return view_->Layout().Pixel_Y(); }

// ---- The pick progress ----

void Korvo_Form::Show_Pick_Progress(bool show) {
  zanButtonPanel& panel = *Korvo_zanButtonPanel;
  if (show) {
    Pick_Progress_Label->set_Caption("");
    Pick_Count_Shape->set_Width(0);
    Pick_Progress_Frame->set_Visible(true);
    Pick_Progress_Frame->ZOrder(0);
    // The ID changes first, because the picture and tip that follow are addressed by the new ID.
    // The other branch keeps the same order.
    panel.set_ButtonID(Pick_Button, Stop_Pick_Button_ID);
    panel.set_Picture(Stop_Pick_Button_ID, Main_Icon_Picture("IDI_KORVO_PICK_STOP"));
    panel.set_Tooltip(Stop_Pick_Button_ID, "Stop pick");
  } else {
    Pick_Progress_Frame->set_Visible(false);
    panel.set_ButtonID(Stop_Pick_Button_ID, Pick_Button);
    panel.set_Picture(Pick_Button, Main_Icon_Picture("IDI_KORVO_PICK"));
    panel.set_Tooltip(Pick_Button, "Pick selected files");
  }
  panel.Refresh();
}

std::int32_t Korvo_Form::Pick_Progress_Width() { return pick_outline_width_; }

// The filled width is a length, not a percentage; Pick_Progress_Width gives the full length to
// scale against. With an outline of 2000, 25 files out of 100 come to 500. Negative values become
// 0, but there is no upper limit here, so the caller must keep within the outline.
void Korvo_Form::Set_Pick_Progress(const std::string& label, std::int32_t filled_width) {
  Pick_Progress_Label->set_Caption(label);
  Pick_Count_Shape->set_Width(static_cast<float>(std::max(0, filled_width)));
  // Repaints at once, because a running pick may not return to the message loop for some time.
  Pick_Progress_Frame->Refresh();
}

// Handlers for waiting events run inside this call, so a long operation must expect the window's
// state, such as the selection or a stop request, to have changed when it returns.
void Korvo_Form::Let_Messages_Through() { platform::DoEvents(); }

// ---- Menus, neighbours and dialogs ----

void Korvo_Form::Show_Prepared_Script_Items(const std::vector<std::string>& names) {
  platform::Menu* script = find_menu("Script_Menu");
  if (script == nullptr) return;
  // The separator is added once, and not before there is a script to set apart. Later calls find
  // it under index 500.
  if (!names.empty() && script->item("Script_Menu_Item", 500) == nullptr) {
    script->add("Script_Menu_Item", "-", 500);
  }
  for (std::size_t k = 0; k < names.size(); ++k) {
    // Menu indexes start at 1, so names[0] belongs to item 1. An item left from an earlier call is
    // reused and given the new caption, unchecked and visible.
    const int index = static_cast<int>(k) + 1;
    platform::Menu* item = script->item("Prepared_Script_Menu_Item", index);
    if (item == nullptr) item = &script->add("Prepared_Script_Menu_Item", names[k], index);
    item->set_Caption(names[k]);
    item->set_Checked(false);
    item->set_Visible(true);
  }
}

// Dereferences the link unchecked: callers must be sure it has been set, which Update_File_Status
// tests for itself.
Explorer_Access& Korvo_Form::Explorer() { return *explorer_link_; }

bool Korvo_Form::File_List_Dialog(const std::string& caption, bool cancel_enabled,
                                  const std::vector<std::string>& paths) {
  // The dialog's form is made on first use and then kept for later calls.
  if (!file_list_form_) file_list_form_ = platform::New<Utility_Grid_Form>(interface_);
  return file_list_form_->File_List_Dialog(caption, cancel_enabled, paths,
                                    static_cast<std::int32_t>(paths.size()));
}

// Returns false both when the interface has no writer and when the writer reports failure, so the
// caller cannot tell the two apart.
bool Korvo_Form::Rewrite_Picture_File(std::int32_t index, bool with_rotation) {
  Picture_Writer* writer = interface_.Writer();
  return writer != nullptr && writer->Rewrite_Picture_File(index, with_rotation);
}

void Korvo_Form::Show_Thumbnail_Popup(float x, float y) {
  if (platform::Menu* popup = find_menu("ThumbnailPopup_Menu")) {
    Popup_Centred_On_Point(*this, *popup, *Thumbnail_Picture, x, y);
  }
}

void Korvo_Form::Thumbnail_Drag_Test(std::int32_t button, std::int32_t shift, float x, float y) {
  // Without a drag object the mouse movement is ignored, and Show_Drop_Marker does likewise.
  if (drag_) drag_->Thumbnail_Drag_Test(button, shift, x, y);
}

void Korvo_Form::Show_Drop_Marker(std::int32_t position) {
  if (drag_) drag_->Show_Drop_Marker(position);
}

}  // namespace korvo
