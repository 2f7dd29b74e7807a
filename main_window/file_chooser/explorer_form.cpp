/*
 * Runs a modal window with a folder tree, a file grid, a name box and a pattern box, and returns
 * the path or folder picked in it. Explorer stores the mode, folder and pattern, loads the form,
 * prepares the name box and shows the window. OK and Cancel record the answer in Explorer_Accepted
 * and hide the form, and Explorer reads the still loaded controls before it unloads them.
 * Explorer_Folder and Explorer_Current_Pattern outlive the call, so the next one starts where this
 * one ended.
 */
#include "main_window/file_chooser/explorer_form.h"

#include <unistd.h>

#include "foundation/paths.h"
#include "foundation/settings.h"
#include "foundation/windows/entry_fields.h"
#include "foundation/windows/form_scaling.h"
#include "platform/core/file_identity.h"
#include "platform/core/files.h"
#include "platform/core/prompter.h"
#include "platform/core/text.h"
#include "platform/forms/application.h"
#include "platform/forms/components.h"
#include "platform/forms/raw_window.h"
#include "platform/forms/user_control.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"

namespace korvo {

namespace {

using platform::Ctl;

constexpr std::string_view Placement_Value = "Korvo-zanExplorer";
constexpr const char* Default_Caption = "Korvo";
constexpr const char* All_Files = "*.*";

// The design, in twips: the tree and the grid in a frame above the name box, and below it the
// buttons and the pattern box at the left, so that the name box can grow with the width.
constexpr float Client_Width = 10200;
constexpr float Client_Height = 6600;
constexpr float Margin = 120;
constexpr float Frame_Height = 5400;
constexpr float Name_Top = 5640;
constexpr float Name_Height = 315;
constexpr float Button_Top = 6090;
constexpr float Button_Height = 390;
constexpr float Button_Width = 1080;
constexpr float Pattern_Width = 2400;

// A cell's text as the name box takes it: an empty cell (no extension) adds nothing.
std::string Cell_Text(const zanGrid& grid, zanGrid::Long column, zanGrid::Long row) {
  const platform::rt::Variant value = grid.CellValue(column, row);
  if (value.is_null() || value.is_empty()) return {};
  return platform::rt::CStr(value);
}

// "." and ".." name folders, and a zero byte would cut the path short wherever it is passed on as
// a C string.
bool Is_Refused_Name(const std::string& name) {
  return name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos;
}

void Refuse_Name(const std::string& name) {
  platform::MsgBox("Invalid file name '" + name + "'.", platform::vbOKOnly + platform::vbExclamation);
}

// A typed save name or path without the save options typed behind it ("b.jpg/TIF" is b.jpg).
std::string Without_Save_Options(const std::string& typed) {
  // The position counts from 1: for "b.jpg/TIF" it is 6 and the first 5 characters stay. Zero or
  // less means that no options were typed.
  const std::int64_t slash = Find_Options_Slash(typed);
  if (slash <= 0) return typed;
  std::string name = typed.substr(0, static_cast<std::size_t>(slash - 1));
  // Spaces between the name and the slash go too, so "b.jpg /TIF" also gives b.jpg. A name of
  // spaces alone finds no last character and becomes empty, which the caller then refuses.
  const std::size_t last = name.find_last_not_of(' ');
  name.erase(last == std::string::npos ? 0 : last + 1);
  return name;
}

// True when a file can be written at path (the read-only question about an existing file comes
// later); otherwise says why.
bool Save_Path_Writable(const std::string& path) {
  const std::string folder = Return_Folder_Part(path);
  std::string reason;
  const auto folder_attributes = platform::GetFileAttributes(folder);
  const auto path_attributes = platform::GetFileAttributes(path);
  // The first failing test gives the reason. A path without attributes passes, since a new file
  // does not exist yet. Making a name in a folder takes both write and search permission, hence
  // the two access bits.
  if (!folder_attributes || (*folder_attributes & platform::FILE_ATTRIBUTE_DIRECTORY) == 0) {
    reason = "there is no folder " + folder + ".";
  } else if (path_attributes && (*path_attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0) {
    reason = "it is a folder.";
  } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    // A file is saved under a new name beside its target and renamed over it: the folder
    // itself must take new names.
    reason = "the folder " + folder + " is not writable.";
  }
  if (reason.empty()) return true;
  platform::MsgBox("Cannot save " + path + ": " + reason,
                   platform::vbOKOnly + platform::vbExclamation);
  return false;
}

}  // namespace

// The size test keeps "/" away from the trimming, so the root folder never becomes an empty path.
// Named_Path relies on this form when it puts its own "/" between folder and name.
std::string Chooser_Folder(std::string path) {
  if (path.size() > 1) Remove_Trailing_Backslash(path);
  return path;
}

// A missing interface throws like a failed creation, so Form_Load handles both in one catch and a
// returned tree is never null.
Chooser_Tree Make_Ferngate_Tree(platform::HWND parent) {
  std::shared_ptr<platform::Component> object =
      platform::CreateObject(ferngate::kZAN_DirTree_Clsid, parent);
  auto tree = platform::query<ferngate::IZAN_DirTree>(object);
  if (!tree) throw platform::ComponentError("The folder tree control has no folder-tree interface.");
  return {tree, object->hWnd()};
}

// The tree maker is only stored here, because it needs the window of the tree box, which Form_Load
// passes to it.
zanExplorer_Form::zanExplorer_Form(Korvo_Form_Interface& korvo, Chooser_Tree_Maker make_tree)
    : platform::Form("zanExplorer_Form"),
      Explorer_Folder(Chooser_Folder(Program_Settings().Last_Folder)),
      korvo_(korvo),
      make_tree_(std::move(make_tree)),
      layout_(std::string(Placement_Value)) {}

zanExplorer_Form::~zanExplorer_Form() { Release_Tree(); }

// ---- Construction and layout ----

void zanExplorer_Form::create_controls() {
  set_Caption(Default_Caption);
  set_BorderStyle(platform::vbSizable);
  const float tpp = static_cast<float>(platform::Screen::TwipsPerPixelX());
  // The client size is in twips but the borders and the caption are in pixels, hence the factor.
  // With 15 twips to the pixel and a border of 4 pixels the width is 10200 + 2 * 4 * 15 = 10320.
  Move(Left(), Top(), Client_Width + 2 * border_px() * tpp,
       Client_Height + (2 * border_px() + caption_px()) * tpp);

  Explorer_Frame = add<platform::Frame>(*this, "Explorer_Frame");
  Explorer_Frame->set_BorderStyle(0);
  Explorer_Frame->set_Caption("");
  Explorer_Frame->Move(Margin, Margin, Client_Width - 2 * Margin, Frame_Height);
  // The tree box, the grid and the splitter are children of the frame, so Form_Resize anchors the
  // frame alone and the splitter divides the space inside it.
  Explorer_Tree_Box = add<platform::PictureBox>(*Explorer_Frame, "Explorer_Tree_Box");
  Explorer_Tree_Box->set_BorderStyle(0);
  Explorer_zanGrid =
      platform::add_user_control<zanGrid>(*this, *Explorer_Frame, "Explorer_zanGrid", {});
  Explorer_zanSplit =
      platform::add_user_control<zanSplit>(*this, *Explorer_Frame, "Explorer_zanSplit", {});

  Explorer_FileName_Text = add<platform::TextBox>(*this, "Explorer_FileName_Text");
  Explorer_FileName_Text->Move(Margin, Name_Top, Client_Width - 2 * Margin, Name_Height);
  OK_Command = add<platform::CommandButton>(*this, "OK_Command");
  OK_Command->set_Caption("OK");
  OK_Command->Move(Margin, Button_Top, Button_Width, Button_Height);
  Cancel_Command = add<platform::CommandButton>(*this, "Cancel_Command");
  Cancel_Command->set_Caption("Cancel");
  Cancel_Command->set_Cancel(true);
  // The row fills from the left with one margin between neighbours: OK at 120, Cancel at 240 +
  // 1080 = 1320 and the pattern box at 360 + 2160 = 2520.
  Cancel_Command->Move(2 * Margin + Button_Width, Button_Top, Button_Width, Button_Height);
  Explorer_Pattern_Combo = add<platform::ComboBox>(*this, "Explorer_Pattern_Combo");
  Explorer_Pattern_Combo->Move(3 * Margin + 2 * Button_Width, Button_Top + 30, Pattern_Width,
                               Name_Height);
  Explorer_Pattern_Combo->set_ToolTipText("File type pattern");
  // A label without text in the bottom right corner; a click on it brings the window back to its
  // design size.
  Design_Size_Label = add<platform::Label>(*this, "Design_Size_Label");
  Design_Size_Label->set_Caption("");
  Design_Size_Label->Move(Client_Width - Margin, Client_Height - Margin, Margin, Margin);

  OK_Command->Click.connect([this] { OK_Command_Click(); });
  Cancel_Command->Click.connect([this] { Cancel_Command_Click(); });
  Design_Size_Label->Click.connect([this] { Design_Size_Label_Click(); });
  Explorer_Tree_Box->Resize.connect([this] { Fit_Tree_Window(); });
  Explorer_zanGrid->SelChange.connect([this] { Grid_Selection_Changed(); });
  // A double click counts as OK only when a file is to be opened. In the other modes it must not
  // close the window, since the name or folder may still be unfinished.
  Explorer_zanGrid->DblClick.connect([this] {
    if (Explorer_Mode == Open_File) OK_Command_Click();
  });
  Explorer_Pattern_Combo->Click.connect([this] { Pattern_Chosen(); });
  // Typing in the box is no list choice and raises no Click, so a typed pattern is taken when the
  // box loses the focus.
  Explorer_Pattern_Combo->LostFocus.connect([this] {
    Pattern_Chosen();
    Set_Entry_Color(*Explorer_Pattern_Combo, 0);
  });
  Explorer_Pattern_Combo->GotFocus.connect([this] { Set_Entry_Color(*Explorer_Pattern_Combo, 1); });
  Explorer_Pattern_Combo->DropDown.connect([this] { Set_Entry_Color(*Explorer_Pattern_Combo, 1); });
  Explorer_FileName_Text->GotFocus.connect([this] { Set_Entry_Color(*Explorer_FileName_Text, 1); });
  Explorer_FileName_Text->LostFocus.connect([this] { Set_Entry_Color(*Explorer_FileName_Text, 0); });
  // Has to stay last: Form_Resize uses controls that do not exist before this point and returns
  // early while the flag is false.
  controls_ready_ = true;
}

void zanExplorer_Form::Form_Load() {
  Scale_Form_From_Design(*this);
  set_KeyPreview(true);
  zanSplit& split = *Explorer_zanSplit;
  split.set_Orientation(1);
  split.set_MinSplitRatio(0.25f);
  split.set_MaxSplitRatio(0.75f);
  split.set_SplitRatio(0.45f);
  // The limits and the starting ratio are in place before the splitter takes charge of the tree
  // box and the grid.
  split.Initialize(Explorer_Frame.get(), Explorer_Tree_Box.get(), Explorer_zanGrid.get(), true);

  // A failure does not leave Form_Load: the rest runs with a null tree, and Explorer sees the
  // empty tree_ after Load and unloads the form again.
  try {
    tree_ = make_tree_(Explorer_Tree_Box->hWnd());
  } catch (const std::exception& error) {
    tree_ = {};
    platform::MsgBox(std::string("The folder tree cannot be shown: ") + error.what(),
                     platform::vbOKOnly + platform::vbExclamation, Default_Caption);
  }
  // Resize events of the box up to here found no tree window, so the first fit is made by hand.
  Fit_Tree_Window();

  explorer_ = std::make_unique<zanExplorer>();
  explorer_->set_ExplorerTree(tree_.tree.get());
  explorer_->set_ExplorerGrid(Explorer_zanGrid.get());
  explorer_->set_ExplorerPattern(Explorer_Current_Pattern);
  explorer_->InitializeTree();
  explorer_->set_FolderItemAvailableMessage(false);
  explorer_->set_Path(Explorer_Folder);
  explorer_->InitializeGrid();
  // Connected only after the first path and the first grid filling, so that those do not run the
  // handlers.
  explorer_->ChangePath.connect([this](const std::string& path) { f_zanExplorer_ChangePath(path); });
  explorer_->Create.connect([this](const std::string& parent) { f_zanExplorer_Create(parent); });
  Explorer_zanGrid->set_SelectionMode(1);
  Fill_Pattern_Box();
}

// For the pattern *.jpg the list holds *.* and *.jpg; when the pattern is *.* itself the test
// keeps it from being listed twice.
void zanExplorer_Form::Fill_Pattern_Box() {
  platform::ComboBox& box = *Explorer_Pattern_Combo;
  box.Clear();
  if (!platform::text::equal_az(Explorer_Current_Pattern, All_Files)) box.AddItem(All_Files);
  box.AddItem(Explorer_Current_Pattern);
  box.set_Text(Explorer_Current_Pattern);
}

// The box can change size before the tree is made or after it is released, so a missing window or
// box is no error.
void zanExplorer_Form::Fit_Tree_Window() {
  if (!tree_.window || !Explorer_Tree_Box.get()) return;
  platform::MoveWindow(tree_.window, 0, 0, Explorer_Tree_Box->client_width(),
                       Explorer_Tree_Box->client_height(), true);
}

void zanExplorer_Form::Form_Resize() {
  // Sizing the window while its controls are made is no resize of the user's.
  if (!controls_ready_) return;
  Explorer_Placement_Restored = true;
  const bool first = layout_.Resize(*this, [this](std::vector<Anchor_Entry>& entries) {
    Add_Anchor_Control(entries, *Explorer_Frame, 0, 0, 1, 1);
    Add_Anchor_Control(entries, *OK_Command, 1, 0, 0, 0);
    Add_Anchor_Control(entries, *Cancel_Command, 1, 0, 0, 0);
    Add_Anchor_Control(entries, *Explorer_Pattern_Combo, 1, 0, 0, 0);
    Add_Anchor_Control(entries, *Explorer_FileName_Text, 1, 0, 0, 1);
  });
  // The frame has a new size, and the splitter must divide it again between the tree and the grid.
  // The first call and a minimized window are left out.
  if (!first && WindowState() != platform::vbMinimized) Explorer_zanSplit->Refresh();
}

// KeyPreview, set in Form_Load, lets the form see keys before the control with the focus does.
void zanExplorer_Form::Form_KeyDown(int& KeyCode, int Shift) { Enter_To_Tab(KeyCode, Shift); }

void zanExplorer_Form::Form_KeyPress(int& KeyAscii) { Swallow_Enter(KeyAscii); }

// The layout is handed over while the form and its controls still stand, then the tree goes.
// Clearing controls_ready_ makes Form_Resize wait until create_controls has run again.
void zanExplorer_Form::Form_Unload(bool&) {
  layout_.Unload(*this);
  Explorer_Placement_Restored = false;
  Release_Tree();
  controls_ready_ = false;
}

// Runs from both Form_Unload and the destructor; a second call finds no explorer and an empty
// tree_ and changes nothing.
void zanExplorer_Form::Release_Tree() {
  // The explorer lets go of the tree before the tree's window goes with its box.
  if (explorer_) explorer_->set_ExplorerTree(nullptr);
  explorer_.reset();
  tree_ = {};
}

void zanExplorer_Form::Design_Size_Label_Click() { Restore_Design_Size(*this); }

// ---- The call ----

void zanExplorer_Form::Set_Up_Name_Box() {
  platform::TextBox& box = *Explorer_FileName_Text;
  // Open mode takes a typed name or path too, but a click in the grid stays its main way, so
  // there "OK" keeps the first place.
  const bool first = Explorer_Mode == Save_File || Explorer_Mode == New_Folder;
  // Choosing a folder takes no typed name: the result is the explorer's path, so the box is hidden
  // and locked.
  box.set_Visible(Explorer_Mode != Choose_Folder);
  box.set_Locked(Explorer_Mode == Choose_Folder);
  box.set_Text("");
  // A name box that asks for a name comes first, then "OK"; the rest keep their order behind.
  int tab = 0;
  // When saving, the order is name box 0, OK 1, Cancel 2, pattern 3, frame 4; when opening, OK is
  // 0 and the name box comes last with 4.
  if (first) box.set_TabIndex(tab++);
  OK_Command->set_TabIndex(tab++);
  Cancel_Command->set_TabIndex(tab++);
  Explorer_Pattern_Combo->set_TabIndex(tab++);
  Explorer_Frame->set_TabIndex(tab++);
  if (!first) box.set_TabIndex(tab++);
}

// Explorer_FileName goes in as the suggested name, which only Save_File uses, and comes out as the
// result; it is left untouched when the call returns false. An empty path or pattern keeps the one
// from the call before.
bool zanExplorer_Form::Explorer(std::int32_t Explorer_Function, const std::string& Explorer_Caption,
                                const std::string& Explorer_Path,
                                const std::string& Explorer_Pattern,
                                std::string& Explorer_FileName) {
  Explorer_Mode = Explorer_Function;
  if (!Explorer_Path.empty()) Explorer_Folder = Chooser_Folder(Explorer_Path);
  if (!Explorer_Pattern.empty()) Explorer_Current_Pattern = Explorer_Pattern;

  // Form_Load reads Explorer_Folder and Explorer_Current_Pattern, so both are assigned above.
  Load();
  if (!tree_.tree) {
    Unload();
    return false;
  }
  if (!Explorer_Path.empty()) explorer_->set_Path(Explorer_Folder);
  if (!Explorer_Pattern.empty()) explorer_->set_ExplorerPattern(Explorer_Pattern);
  if (!Explorer_Caption.empty()) set_Caption(Explorer_Caption);
  Set_Up_Name_Box();
  // Set_Up_Name_Box empties the box, so the suggested name can only be put in after it.
  if (Explorer_Mode == Save_File && !Explorer_FileName.empty()) {
    Explorer_FileName_Text->set_Text(Explorer_FileName);
  }

  // Cleared before the window shows, so closing it without a button counts as a cancel.
  Explorer_Accepted = false;
  korvo_.Set_Form_Active(Explorer_Form_Active_Bits, true);
  // Returns once the form is hidden or closed; the two calls around it mark the chooser as active
  // for just that time.
  Show(platform::vbModal);
  korvo_.Set_Form_Active(Explorer_Form_Active_Bits, false);

  bool result = false;
  // A window closed by its title bar may already be unloaded, and then its controls and the
  // explorer must not be read.
  if (Explorer_Accepted && Loaded()) {
    // Taken before Explorer_Folder changes below, because Shown_Folder compares against it.
    const std::string folder = Shown_Folder();
    if (Explorer_Mode == Choose_Folder) {
      Explorer_FileName = explorer_->Path();
      result = true;
    } else {
      const std::string typed = Explorer_FileName_Text->Text();
      if (!typed.empty()) {
        Explorer_FileName = Named_Path(typed);
        // The next call opens where this file is, also when its path was typed whole; the
        // callers take the save options after this folder.
        if (Explorer_Mode == Save_File) {
          // The options are cut off first; with "b.jpg/TIF" the folder part would otherwise end at
          // the options' slash and name the file as a folder.
          Explorer_Folder =
              Chooser_Folder(Return_Folder_Part(Named_Path(Without_Save_Options(typed))));
        } else {
          // Named_Path gives the typed text back unchanged only for a full path. Typing
          // /pics/a.jpg makes /pics the next start, while a.jpg keeps the folder shown now.
          Explorer_Folder = Explorer_FileName == typed
                                ? Chooser_Folder(Return_Folder_Part(typed))
                                : folder;
        }
        result = true;
      }
    }
  }
  if (Loaded()) Unload();
  return result;
}

void zanExplorer_Form::Explorer_Tree_Refresh(const std::string& Refresh_FolderName,
                                             bool Folder_Added) {
  // The form may not be loaded when this is called; a tree made later reads the folders itself.
  if (!tree_.tree) return;
  tree_.tree->DirectoryAddedOrRemoved(Refresh_FolderName.c_str(),
                                      Folder_Added ? ferngate::VARIANT_TRUE : ferngate::VARIANT_FALSE);
}

// ---- Handlers ----

bool zanExplorer_Form::Typed_Name_Acceptable(const std::string& typed) const {
  if (Explorer_Mode == Save_File) {
    // The check is made on the path without its options, while the message quotes the text as
    // typed.
    const std::string path = Named_Path(Without_Save_Options(typed));
    if (Is_Refused_Name(Return_File_Name_Part(path))) {
      Refuse_Name(typed);
      return false;
    }
    return Save_Path_Writable(path);
  } else if (Explorer_Mode == New_Folder) {
    // A new folder is made directly under the shown one, so its name must be a single part without
    // a slash.
    if (typed.find('/') != std::string::npos || Is_Refused_Name(typed)) {
      Refuse_Name(typed);
      return false;
    }
  }
  return true;
}

// If the caller started at /pics/link, which leads to /data/a, the tree answers /data/a; both are
// the same folder on disk, so /pics/link is returned. Once the person moves to another folder, the
// tree's own path is used.
std::string zanExplorer_Form::Shown_Folder() const {
  const std::string folder = Chooser_Folder(explorer_->Path());
  // The tree lists a folder reached through a symbolic link at the folder the link leads to;
  // the caller's name for it is the one the person sees the files under.
  if (folder != Explorer_Folder && platform::Same_File(folder, Explorer_Folder)) {
    return Explorer_Folder;
  }
  return folder;
}

std::string zanExplorer_Form::Named_Path(const std::string& typed) const {
  if ((Explorer_Mode == Open_File || Explorer_Mode == Save_File) && !typed.empty() &&
      typed.front() == '/') {
    return typed;
  }
  const std::string folder = Shown_Folder();
  return (folder == "/" ? folder : folder + "/") + typed;
}

// A refused name keeps the window open with the focus in the name box. An empty name is let
// through, and Explorer then returns false unless a folder was to be chosen.
void zanExplorer_Form::OK_Command_Click() {
  const std::string typed = Explorer_FileName_Text->Text();
  if (!typed.empty() && !Typed_Name_Acceptable(typed)) {
    Explorer_FileName_Text->SetFocus();
    return;
  }
  Explorer_Accepted = true;
  // Hiding ends the modal Show but keeps the form loaded, so Explorer can still read the name and
  // the path.
  Hide();
}

void zanExplorer_Form::Cancel_Command_Click() {
  Explorer_Accepted = false;
  Hide();
}

void zanExplorer_Form::Grid_Selection_Changed() {
  if (Explorer_Mode != Open_File && Explorer_Mode != Save_File) return;
  const zanGrid& grid = *Explorer_zanGrid;
  const zanGrid::Long row = grid.SelectedRow();
  // Rows count from 1; without a usable selection the name box keeps its text. Otherwise the cells
  // b and jpg of columns 1 and 2 give b.jpg.
  if (row < 1 || row > grid.Rows()) return;
  Explorer_FileName_Text->set_Text(Cell_Text(grid, 1, row) + "." + Cell_Text(grid, 2, row));
}

void zanExplorer_Form::Pattern_Chosen() {
  // The pattern box can raise its events while there is no explorer, before Form_Load makes it or
  // after Release_Tree drops it.
  if (!explorer_) return;
  explorer_->set_ExplorerPattern(Explorer_Pattern_Combo->Text());
  explorer_->InitializeGrid();
}

void zanExplorer_Form::f_zanExplorer_ChangePath(const std::string&) {
  if (explorer_->ExplorerGridMode() == 0) explorer_->InitializeGrid();
  // When opening, a name picked in the folder before would point to a file that may not exist in
  // this one. When saving, the name stays, so that it can be typed first and the folder chosen
  // after.
  if (Explorer_Mode == Open_File) Explorer_FileName_Text->set_Text("");
}

// The parent of the new folder is passed on through korvo_; this form's own tree is not told here.
void zanExplorer_Form::f_zanExplorer_Create(const std::string& Parent_FolderName) {
  korvo_.Refresh_Folder_Tree(Parent_FolderName);
}

}  // namespace korvo
