// The main window's life: Initialize, Load, Display, Resize, the Delete key, the toolbar's
// own buttons, and Unload with its refusals and the shut-down.
#include "main_window/korvo_form.h"

#include <cmath>

#include "foundation/settings.h"
#include "foundation/text_scan.h"
#include "foundation/windows/anchor_layout.h"
#include "foundation/windows/form_scaling.h"
#include "foundation/windows/korvo_help.h"
#include "foundation/windows/loaded_forms.h"
#include "foundation/windows/printer_settings.h"
#include "foundation/windows/sizable_window.h"
#include "foundation/windows/window_placement.h"
#include "main_window/thumbnail_drag.h"
#include "foundation/system_wrappers.h"
#include "main_window/main_icons.h"
#include "picture_ops/wrappers.h"
#include "platform/core/prompter.h"
#include "platform/forms/application.h"
#include "platform/forms/beep.h"
#include "platform/forms/printer.h"

namespace korvo {

namespace {

// The Windows virtual-key code of the Delete key, which Form_KeyDown compares with.
constexpr int Delete_Key = 46;
// One past the highest id in the table below, so a press with it misses the 3 to 18 range handed
// to the commands and needs its own case in Toolbar_ButtonPressed.
constexpr std::int32_t Stop_Pick_Button = 19;

struct Toolbar_Button {
  std::int32_t id;  // 0: a spacer
  const char* tooltip;
  // Resource name given to Main_Icon_Picture; null for a spacer, whose branch in Form_Load makes
  // no icon lookup.
  const char* icon;
};

// The order here is the order in which the buttons are added. Ids tie an entry to
// Toolbar_ButtonPressed: 1 and 2 are run by the window, 3 to 18 go to the commands.
// Place_Pick_Progress measures from button 2 to button 5, so moving those entries, or putting a
// spacer among the first five, also moves or resizes the progress frame.
constexpr Toolbar_Button Toolbar_Buttons[] = {
    {1, "Pick selected files", "IDI_KORVO_PICK"},
    {2, "Pick/Append selected files, shift-click to append as selected", "IDI_KORVO_PICK_APPEND"},
    {3, "Discard selected, shift-left-click to discard all", "IDI_KORVO_DISCARD"},
    {4, "Search for files...", "IDI_KORVO_SEARCH_FILES"},
    {5, "Search for descriptions...", "IDI_KORVO_SEARCH_DESCRIPTIONS"},
    {0, "", nullptr},
    {6, "Create new folder...", "IDI_KORVO_NEW_FOLDER"},
    {7, "Copy/rename selected...", "IDI_KORVO_COPY_RENAME"},
    {8, "Copy selected", "IDI_KORVO_COPY"},
    {9, "Move selected", "IDI_KORVO_MOVE"},
    {10, "Delete selected", "IDI_KORVO_DELETE"},
    {0, "", nullptr},
    {11, "Rename selected...", "IDI_KORVO_RENAME"},
    {12, "Describe selected...", "IDI_KORVO_DESCRIBE"},
    {0, "", nullptr},
    {13, "Rotate selected 90 degrees clockwise", "IDI_KORVO_ROTATE_90CW"},
    {14, "Rotate selected 90 degrees counterclockwise", "IDI_KORVO_ROTATE_90CCW"},
    {0, "", nullptr},
    {15, "Zoom view", "IDI_KORVO_ZOOM_VIEW"},
    {16, "Picture analysis", "IDI_KORVO_HISTOGRAM"},
    {0, "", nullptr},
    {17, "Start slide show", "IDI_KORVO_SLIDESHOW"},
    {18, "Print selected pictures...", "IDI_KORVO_PRINT"},
};

}  // namespace

// Members are built in their declared order, so list_ exists before files_ and interface_, which
// both take a reference to it. view_ is still null while these constructors run.
Korvo_Form::Korvo_Form() : platform::Form("Korvo_Form"), list_(*this), interface_(list_, *this) {
  // The main window takes the program's design screen as its design size.
  set_Design_From_Form(false);
}

// The explorer is declared before tree_box_ and so outlives it during member destruction;
// detaching the tree here keeps the explorer from holding a tree that is already gone. After
// Shut_Down the explorer is null and this step is skipped.
Korvo_Form::~Korvo_Form() {
  if (f_zanExplorer) f_zanExplorer->set_ExplorerTree(nullptr);
  Delete_Current_Picture_Bitmap();
  Delete_Blowup_Bitmap();
}

// Null selects default_commands_, so commands_ always points at an object and callers use it
// without a check. The window does not own what it is given: the object must outlive its
// registration, or be replaced by a call with null first.
void Korvo_Form::Set_Commands(Korvo_Form_Commands* commands) {
  commands_ = commands != nullptr ? commands : &default_commands_;
  commands_->Attach(*this);
}

void Korvo_Form::Form_Initialize() {
  Layout_Initialized = false;
  Form_Busy = false;
  list_.Picture_Count = 0;
  list_.Next_Picture_Key = 1;
  // Records are counted from 1, so index 0 stands for no picture.
  Set_Current_Picture(0);
  list_.Tooltip_Index = 0;
  list_.Selected_Count = 0;
  list_.Copied_Script_Item_Count = 0;
  list_.Prepared_Script_Count = 0;
  list_.Prepared_Script_Index = 0;
  List_Grid_Selection_Changed = false;
  list_.Forget_Slide_Show_File();
  Blowup_Full_Window = false;
  list_.Pick_In_Progress = false;
  list_.Pick_Stop_Requested = false;
  list_.Active_Form_Bits = 0;
  list_.Reset_Drag_State();
  list_.Drag_Source = 0;
}

// Works from the outside in: scaling, toolbar, panes, splitters, explorer, then the contents. The
// toolbar's final height decides where the panes start, and the contents are filled last because a
// failed folder tree ends the load before them.
void Korvo_Form::Form_Load() {
  Scale_Form_From_Design(*this);
  // With key preview the form sees a key before the focused control does, so Form_KeyDown gets
  // Delete wherever the focus is.
  set_KeyPreview(true);
  Pick_Progress_Frame->set_BackColor(BackColor());
  for (platform::Frame* frame : {Pick_Progress_Frame.get(), Picture_Frame.get(), File_Frame.get(),
                                 Status_Frame.get(), File_Status_Frame.get(),
                                 Picture_Status_Frame.get()}) {
    frame->set_BorderStyle(0);
  }
  zanButtonPanel& panel = *Korvo_zanButtonPanel;
  panel.set_AutoPaint(false);
  panel.Clear_Buttons();
  // The design width of the window is its outer width; the toolbar fits its inside.
  panel.set_Width(std::min(Design_Form_Width(), ScaleWidth()) - panel.Left());
  panel.set_ButtonMode(0);
  panel.set_DisplayStyle(0);
  panel.set_ButtonWidth(40);
  panel.set_ButtonHeight(40);
  panel.set_HorizontalSpacing(0);
  panel.set_HorizontalSpacerWidth(5);
  for (const Toolbar_Button& button : Toolbar_Buttons) {
    if (button.id == 0) {
      panel.Add_Button(0, "", {}, {}, {}, {}, 3);
    } else {
      panel.Add_Button(button.id, button.tooltip, Main_Icon_Picture(button.icon));
    }
  }
  // The height must be settled before Place_Pick_Progress and the pane positions below, which all
  // read panel.Height().
  panel.AutoSizeVertical();
  panel.set_AutoPaint(true);
  Place_Pick_Progress();

  // The picture frame fills the space between toolbar and status bar.
  const float top = panel.Top() + panel.Height();
  Picture_Frame->Move(0, top, Picture_Frame->Width(), Status_Frame->Top() - top);
  Thumbnail_VScroll->Move(Thumbnail_VScroll->Left(), top, Thumbnail_VScroll->Width(),
                          Status_Frame->Top() - top);
  // Ten pixels expressed in twips and rounded to a whole number: at 12 twips per pixel the gap is
  // 120.
  const float gap_x = Thumbnail_Picture->ScaleX(10, platform::vbPixels, platform::vbTwips);
  view_->Layout().Thumbnail_Cell_Gap = static_cast<std::int32_t>(std::nearbyint(gap_x));
  Initialize_Splitters();
  Current_Picture_Label->set_MousePointer(platform::vbCustom);
  Current_Picture_Label->set_MouseIcon(Main_Icon_Picture("IDI_ZOOM_IN"));
  Initialize_Explorer();
  // Leaves the contents unfilled; Display finds the same error text after Load and unloads the
  // window.
  if (!tree_error_.empty()) return;

  Show_Blowup(false);
  list_.Build_Prepared_Scripts();
  list_.Refresh_File_Grid(false);
  Picture_Path_Pattern_Text->set_Text(Program_Settings().File_Pattern);
  Update_File_Status();
  Update_Picture_Status();
  view_->Set_Thumbnail_Geometry();
  set_Caption(Return_Program_Title());
  Arrange_Blowup(false);
  Arrange_Status_Bar();
}

// Lays the progress frame over the toolbar from the left edge of button 2 to the right edge of
// button 5. The button rectangles must already exist, so the buttons are added first.
void Korvo_Form::Place_Pick_Progress() {
  zanButtonPanel& panel = *Korvo_zanButtonPanel;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t left5 = 0, top5 = 0, right5 = 0, bottom5 = 0;
  panel.Get_Button_Rectangle(2, left, top, right, bottom);
  panel.Get_Button_Rectangle(5, left5, top5, right5, bottom5);
  // Subtracting px_to_x(0) turns a converted position into a plain distance, so an offset in the
  // scale's origin drops out.
  const float x0 = panel.Left() + static_cast<float>(px_to_x(left) - px_to_x(0));
  // The right edge is the last pixel inside the button, hence the + 1. If button 2 starts at pixel
  // 40 and button 5 ends at pixel 199, the frame is 160 pixels wide, or 1920 twips at 12 per
  // pixel.
  const float x1 = panel.Left() + static_cast<float>(px_to_x(right5 + 1) - px_to_x(0));
  Pick_Progress_Frame->Move(x0, panel.Top(), x1 - x0, panel.Height());
  const float tpp = static_cast<float>(platform::Screen::TwipsPerPixelX());
  // Leaves 4 pixels free on each side: 1920 twips at 12 per pixel become 1824.
  const float inner = x1 - x0 - 8 * tpp;
  Pick_Progress_Label->set_Caption("");
  Pick_Progress_Label->Move(4 * tpp, 4 * tpp, inner, 15 * tpp);
  Pick_Shape->Move(4 * tpp, 21 * tpp, inner, 14 * tpp);
  // Shares left, top and height with the outline and starts at zero width, so progress can be
  // shown by changing the width alone.
  Pick_Count_Shape->Move(4 * tpp, 21 * tpp, 0, 14 * tpp);
  pick_outline_width_ = static_cast<std::int32_t>(std::nearbyint(inner));
}

void Korvo_Form::Initialize_Splitters() {
  // One row per splitter: the container it divides and the two panes in it. The pointers are
  // borrowed from the window's controls and are needed just for this call.
  struct Split_Design {
    zanSplit* split;
    float ratio;
    platform::Container* container;
    platform::Control* first;
    platform::Control* second;
  };
  // The first two are nested: File_Frame is the first pane of Picture_zanSplit and the container
  // of File_zanSplit. Shut_Down stores the ratios of these two with the window placement.
  const Split_Design splits[] = {
      {Picture_zanSplit.get(), 0.3f, Picture_Frame.get(), File_Frame.get(),
       Thumbnail_Picture.get()},
      {File_zanSplit.get(), 0.5f, File_Frame.get(), Picture_Path_ZAN_DirTree.get(),
       Picture_Path_zanGrid.get()},
      // Half and half, where the design gave the pattern box 0.625: at the design size the
      // file status label then shows "0 files, 0 selected" and more on one line, and the box
      // still shows the whole default pattern.
      {File_Status_zanSplit.get(), 0.5f, File_Status_Frame.get(),
       Picture_Path_Pattern_Text.get(), File_Status_Label.get()},
      {Picture_Status_zanSplit.get(), 0.375f, Picture_Status_Frame.get(),
       Picture_Status_Label.get(), Current_Picture_Label.get()},
  };
  // The limits go in before the ratio, and each ratio above lies between them; a new row should
  // keep to 0.25 to 0.75.
  for (const Split_Design& design : splits) {
    design.split->set_MinSplitRatio(0.25f);
    design.split->set_MaxSplitRatio(0.75f);
    design.split->set_SplitRatio(design.ratio);
    design.split->Initialize(design.container, design.first, design.second, true);
  }
}

// Creates the explorer, the tree and the link between them, then connects the events. The error
// text is copied to tree_error_, which Form_Load, Display, Form_Resize, Refuse_Unload and
// Shut_Down test before they go on.
void Korvo_Form::Initialize_Explorer() {
  f_zanExplorer = std::make_unique<zanExplorer>();
  tree_box_ = std::make_unique<Dir_Tree_Box>(*Picture_Path_ZAN_DirTree);
  tree_error_ = tree_box_->Error();
  explorer_link_ =
      std::make_unique<Explorer_Link>(*f_zanExplorer, tree_box_->Tree(), *Picture_Path_zanGrid);
  if (!tree_error_.empty()) return;
  zanExplorer& explorer = *f_zanExplorer;
  explorer.set_ExplorerTree(tree_box_->Tree());
  explorer.set_ExplorerGrid(Picture_Path_zanGrid.get());
  explorer.set_ExplorerPattern(Program_Settings().File_Pattern);
  explorer.InitializeTree();
  explorer.set_FolderItemAvailableMessage(false);
  // Set before ChangePath is connected below, so the starting folder does not go through that
  // handler; Form_Load lists its files itself with Refresh_File_Grid(false).
  explorer.set_Path(Program_Settings().Last_Folder);
  // The pane's own answers to the tree and the grid: a new folder lists its files, a click in
  // either hands the pane back from the enlarged view, the grid's selection is counted.
  explorer.ChangePath.connect([this](const std::string&) { list_.Refresh_File_Grid(true); });
  explorer.TreeMouseUp.connect([this](int button, int shift, float, float) {
    // Shift with the left button makes the same call as toolbar button 1. The enlarged view is put
    // away afterwards for any button, with or without a pick.
    if (button == 1 && (shift & 1) != 0) list_.Pick_Selected_Files(false, false);
    Show_Blowup(false);
  });
  explorer.GridClick.connect([this] { Show_Blowup(false); });
  explorer.SelChange.connect([this] { Update_File_Status(); });
  // The folder commands belong to the commands built on top of the window.
  explorer.DirectoryDragDrop.connect([this](int button, int shift, const std::string& source,
                                            const std::string& target, bool recycle_bin) {
    // commands_ is read when the event arrives, not when it is connected, so commands registered
    // later through Set_Commands are reached without connecting again.
    commands_->Folder_Dragged(button, shift, source, target, recycle_bin);
  });
  explorer.DragDrop.connect(
      [this](const std::string& folder, int shift, const std::vector<std::string>& files) {
        commands_->Files_Dropped(folder, shift, files);
      });
  explorer.DragDropRecycle.connect(
      [this](const std::vector<std::string>& files) { commands_->Files_Dropped_On_Trash(files); });
  explorer.Create.connect([this](const std::string& parent) { commands_->New_Folder(parent); });
  explorer.Rename.connect([this](const std::string& folder) { commands_->Rename_Folder(folder); });
  explorer.Delete.connect([this](const std::string& folder) { commands_->Delete_Folder(folder); });
  explorer.RefreshAlert.connect([this](const std::string& folder, bool added) {
    commands_->Folder_Refresh_Alert(folder, added);
  });
}

void Korvo_Form::Display(const std::string& Command_Line_Arguments) {
  Form_Displayed = false;
  Load();
  if (!tree_error_.empty()) {
    // With a tree error Refuse_Unload does not object and Shut_Down returns at once, so this
    // unload asks nothing and saves nothing.
    Unload();
    return;
  }
  // Strips leading spaces only and takes the rest as one path, inner spaces included: "  my show"
  // gives "my show", while a line of nothing but spaces gives an empty command and opens nothing.
  const std::size_t first = Command_Line_Arguments.find_first_not_of(' ');
  const std::string command =
      first == std::string::npos ? std::string() : Command_Line_Arguments.substr(first);
  if (!command.empty()) commands_->Open_Slide_Show(command, false);
  Show();
  Grow_To_Design_Size(*this);
  Form_Displayed = true;
  view_->Set_Form_Displayed(true);
  Refresh_Thumbnails();
  Init_Help(hWnd());
  if (list_.Picture_Count > 0) commands_->Start_Slide_Show(true);
}

void Korvo_Form::Design_Size_Label_Click() { Restore_Design_Size(*this); }

void Korvo_Form::Form_Resize() {
  // A resize can come before the view and the explorer exist, and again after Shut_Down has
  // released the explorer; there is nothing to lay out then.
  if (!view_ || !f_zanExplorer || !tree_error_.empty()) return;
  if (!Layout_Initialized) {
    // Set before the call, so a resize raised from inside Initialize_Layout goes to Arrange_Window
    // instead of starting the first layout again.
    Layout_Initialized = true;
    Initialize_Layout();
    Refresh_Thumbnails();
  } else {
    Arrange_Window();
  }
}

void Korvo_Form::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode != Delete_Key) return;
  // Delete in the pattern box edits the pattern; it must not also discard pictures.
  if (ActiveControl() == Picture_Path_Pattern_Text.get()) return;
  // KeyCode is left unchanged, so the key is not swallowed for the control that has the focus.
  commands_->Discard_Selected_Pictures();
}

void Korvo_Form::Toolbar_ButtonPressed(int button, int shift, std::int32_t, std::int32_t id) {
  switch (id) {
    case 1:
      list_.Pick_Selected_Files(false, false);
      break;
    case 2:
      // Bit 1 of shift is the Shift key; it turns a plain append into an append in the order
      // selected.
      list_.Pick_Selected_Files(true, (shift & 1) != 0);
      break;
    case Stop_Pick_Button:
      list_.Request_Pick_Stop();
      break;
    default:
      // Ids outside 3 to 18 that have no case above are ignored.
      if (id >= 3 && id <= 18) commands_->Toolbar_Button(button, shift, id);
      break;
  }
  Korvo_zanButtonPanel->Refresh();
}

void Korvo_Form::Form_QueryUnload(bool& Cancel, int) {
  // Unloading every window at the end of the shut-down unloads this one too: let it go.
  if (shutting_down_) return;
  if (Refuse_Unload()) Cancel = true;
}

// The flag is raised before Shut_Down because Unload_All_Forms there comes back to this window:
// the nested Form_QueryUnload and Form_Unload then return at once, and the shut-down runs a single
// time.
void Korvo_Form::Form_Unload(bool& Cancel) {
  if (Cancel || shutting_down_) return;
  shutting_down_ = true;
  Shut_Down();
}

// Returns true when the window must stay open. Checks of the window's own state come before the
// questions to the user, and the first refusal ends the sequence, so later questions are not
// asked. The editing windows come last because asking them also closes them.
bool Korvo_Form::Refuse_Unload() {
  if (!tree_error_.empty()) return false;
  if ((Magnify_Picture->Visible() && Blowup_Full_Window) || Picture_List_zanGrid->Visible()) {
    // This attempt to close just brings the thumbnails back; the user has to close again to leave.
    Return_To_Thumbnails();
    return true;
  }
  if (list_.Pick_In_Progress) {
    platform::MsgBox("Please stop the picture pick currently in progress before exiting.",
                     platform::vbOKOnly, platform::App::Title());
    return true;
  }
  if (Form_Busy) return true;
  if (commands_->Slide_Show_Keep_Modifications()) return true;
  if (list_.Scripts_Keep_Modifications(true)) return true;
  if (list_.Descriptions_Keep_Modifications(true)) return true;
  return commands_->Editing_Windows_Refuse_Close();
}

// Everything that needs live controls, the explorer or the menus is read before Unload_All_Forms.
// The folder path is taken first because the explorer is released part of the way through.
void Korvo_Form::Shut_Down() {
  if (!tree_error_.empty()) return;
  Settings_Globals& settings = Program_Settings();
  settings.Last_Folder = f_zanExplorer->Path();
  settings.File_Pattern = Picture_Path_Pattern_Text->Text();
  // Cleared first, so a failing printer query leaves an empty name and not the one from the last
  // run.
  settings.Printer_Name.clear();
  try {
    settings.Printer_Name = platform::printer().DeviceName();
  } catch (...) {
    // No printer to name: the setting stays empty.
  }
  // The alias string lives in the tree, which goes with the explorer: read it first.
  const std::string aliases = interface_.Return_Alias_String();
  // Taken apart from the users down to what they use: the explorer lets go of the tree, the link
  // to both goes, then the explorer, and the tree box last.
  f_zanExplorer->set_ExplorerTree(nullptr);
  explorer_link_.reset();
  f_zanExplorer.reset();
  tree_box_.reset();
  Delete_All_Thumbnails();
  Delete_Current_Picture_Bitmap();
  Delete_Blowup_Bitmap();
  Release_Printer_Settings();
  const bool save_configuration = Save_Configuration_Item().Checked();
  if (save_configuration) {
    // Bounds 1 to 2: element 1 is the ratio of Picture_zanSplit, element 2 that of File_zanSplit.
    // Code that reads the placement back has to use the same order.
    platform::rt::Array ratios{platform::rt::Bounds{1, 2}};
    ratios.at({1}) = static_cast<double>(Picture_zanSplit->SplitRatio());
    ratios.at({2}) = static_cast<double>(File_zanSplit->SplitRatio());
    Save_Window_Placement(*this, "Korvo-Picture", platform::rt::Variant(std::move(ratios)));
  }
  // The explorer is already gone, so Save_Settings_To_Registry takes the aliases from this copy;
  // it must be filled before that call.
  alias_at_shut_down_ = aliases;
  Save_Settings_To_Registry(save_configuration);
  Erase_Anchor_List(anchors_);
  Layout_Initialized = false;
  Close_Help();
  // This window goes with the others: no control may be touched after this.
  Unload_All_Forms();
  // An audible sign that bitmaps are still counted after the window has deleted its own and the
  // forms are unloaded.
  if (Get_Bitmap_Count() > 0) platform::Beep();
}

// Works both while the window runs and during the shut-down: the aliases come from the tree as
// long as the explorer exists, and from the stored copy after that. They are written whatever
// Save_Extension says.
void Korvo_Form::Save_Settings_To_Registry(bool Save_Extension) {
  const std::string text = Build_Settings_Text(Program_Settings(), Save_Extension);
  Create_Registry_Key(Program_Registry_Key);
  Write_Registry_Value(Program_Registry_Key, Settings_Value_Name, text);
  const std::string aliases =
      f_zanExplorer ? interface_.Return_Alias_String() : alias_at_shut_down_;
  Write_Registry_Value(Program_Registry_Key, Alias_Value_Name, aliases);
}

// The item must already have been created, since the result of Menu_Item is dereferenced without a
// test for null.
platform::Menu& Korvo_Form::Save_Configuration_Item() {
  return *Menu_Item("File_Menu_Item", 903);
}

// Asks each menu-bar menu for the item and then each of that menu's own items, so an entry in a
// submenu is found too. The first match wins, and null means that none was found.
platform::Menu* Korvo_Form::Menu_Item(const std::string& array, int index) const {
  for (const auto& menu : menus()) {
    if (platform::Menu* item = menu->item(array, index)) return item;
    for (const auto& child : menu->items()) {
      if (platform::Menu* item = child->item(array, index)) return item;
    }
  }
  return nullptr;
}

}  // namespace korvo
