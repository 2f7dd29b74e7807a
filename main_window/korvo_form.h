// Korvo_Form: the main window. The toolbar runs along the top with the pick progress laid
// over it while a pick runs; below it the folder tree above the file grid on the left and the
// thumbnail view on the right, split by two splitters; the status bar with the pattern box,
// the file and picture counts and the current picture along the bottom, with the Help button
// in the corner. The enlarged view shows the current picture below the folder tree, or fills
// the window after a click on it; the details grid lists the pictures over the whole window.
//
// The window is the picture list's host (Main_Window_Host over its controls) and hands other
// windows the list's public members (Interface()). Commands built on top of it (menus,
// slide shows, file and folder commands) register through Set_Commands; until then the calls
// the window makes into them do nothing.
//
// Sizes and places are twips in the window's scale. The window never stays smaller than its
// design size (the program's design screen, 800 x 600 pixels at 12 twips per pixel).
//
// Unload: the window refuses to close while the enlarged view fills it or the details grid is
// shown (it returns to the thumbnails), while a pick runs (with a message), while a command is
// busy, and while the user keeps unsaved slide-show, script or description changes; then it
// stores the folder, pattern, printer, placement and settings and unloads every window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/button_panel.h"
#include "controls/splitter.h"
#include "foundation/windows/anchor_layout.h"
#include "grid/explorer/zan_explorer.h"
#include "grid/zan_grid.h"
#include "main_window/explorer_link.h"
#include "main_window/file_operations.h"
#include "main_window/korvo_form_commands.h"
#include "main_window/main_window_host.h"
#include "main_window/picture_interface.h"
#include "main_window/picture_list.h"
#include "main_window/thumbnail_mouse.h"
#include "main_window/thumbnail_view.h"
#include "main_window/utility_grid_form.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/menu.h"

namespace korvo {

// The program title: "Korvo v3.0c (3.03.0001)".
std::string Return_Program_Title();
// The splash text shown while the list is empty, lines joined by CR LF.
std::string Splash_Text();
// " 12 files, 3 selected": the file status line of a grid listing files (mode 0) or folders
// (mode 1), "&" doubled.
std::string File_Status_Text(std::int32_t rows, std::int32_t selected, std::int32_t grid_mode);
// " 1 picture, 0 selected", "&" doubled.
std::string Picture_Status_Text(std::int32_t count, std::int32_t selected);

class Thumbnail_Drag;

class Korvo_Form final : public platform::Form, public Main_Window_Host {
 public:
  Korvo_Form();
  ~Korvo_Form() override;

  // The other windows' way to the pictures.
  Korvo_Form_Interface& Interface() { return interface_; }
  Picture_Interface& Public() { return interface_; }
  Picture_List& List() { return list_; }
  // The files behind the pictures: copy, move, recycle (also of files dropped on the tree).
  File_Operations& Files() { return files_; }
  Thumbnail_View& View() { return *view_; }
  // Dragging and dropping pictures and files in the thumbnail area and the file grid.
  Thumbnail_Drag& Drag() { return *drag_; }
  // Commands built on top of the window (null restores the do-nothing base).
  void Set_Commands(Korvo_Form_Commands* commands);
  Korvo_Form_Commands& Commands() { return *commands_; }

  // ---- Start-up ----
  // Loads the window (a folder tree that cannot be made leaves Tree_Error() set and the
  // window unloaded), opens a slide-show file named on the command line, shows the window at
  // least at its design size, then starts a show that brought pictures.
  void Display(const std::string& Command_Line_Arguments);
  const std::string& Tree_Error() const { return tree_error_; }
  void Design_Size_Label_Click();

  // ---- Layout and the enlarged view ----
  void Arrange_Status_Bar();
  void Show_Main_Menus(bool show);
  void Return_To_Thumbnails();
  void Arrange_Blowup(bool toggle);
  std::int32_t Return_Blowup_Rotation();
  void Set_Splash_Text();
  bool Blowup_Full_Window = false;
  bool Form_Displayed = false;
  bool Layout_Initialized = false;
  std::int32_t Last_Form_Width = 0, Last_Form_Height = 0;

  // ---- Status lines, title and the current picture ----
  void Delete_Current_Picture_Bitmap();
  void Delete_Blowup_Bitmap();
  void Delete_All_Thumbnails();
  void Update_Current_Picture_Label();
  void Update_Window_Title();
  void Apply_File_Pattern();
  void Focus_Thumbnails();
  std::int32_t Current_Picture = 0;
  platform::HBITMAP Current_Picture_Bitmap = nullptr;
  platform::HBITMAP Blowup_Rotated_Bitmap = nullptr;
  bool Form_Busy = false;

  // ---- Details grid ----
  void Show_Picture_List_Grid();
  void Leave_Picture_List_Grid();
  void Arrange_Picture_List_Grid();
  bool List_Grid_Selection_Changed = false;

  // ---- Toolbar ----
  void Toolbar_ButtonPressed(int button, int shift, std::int32_t state, std::int32_t id);

  // ---- Shut-down ----
  // Writes the settings text (the pattern only with Save_Extension) and the alias string.
  void Save_Settings_To_Registry(bool Save_Extension);
  // "Save Configuration On Exit" of the File menu.
  platform::Menu& Save_Configuration_Item();

  // ---- Controls ----
  platform::Ctl<zanButtonPanel> Korvo_zanButtonPanel;
  platform::Ctl<platform::Frame> Pick_Progress_Frame;
  platform::Ctl<platform::Label> Pick_Progress_Label;
  platform::Ctl<platform::Shape> Pick_Shape, Pick_Count_Shape;
  platform::Ctl<platform::Frame> Picture_Frame, File_Frame, Status_Frame, File_Status_Frame,
      Picture_Status_Frame;
  platform::Ctl<platform::PictureBox> Picture_Path_ZAN_DirTree;
  platform::Ctl<zanGrid> Picture_Path_zanGrid;
  platform::Ctl<platform::PictureBox> Thumbnail_Picture;
  platform::Ctl<platform::VScrollBar> Thumbnail_VScroll;
  platform::Ctl<platform::Label> Splash_Label;
  platform::Ctl<zanSplit> Picture_zanSplit, File_zanSplit, File_Status_zanSplit,
      Picture_Status_zanSplit;
  platform::Ctl<platform::TextBox> Picture_Path_Pattern_Text;
  platform::Ctl<platform::Label> File_Status_Label, Picture_Status_Label, Current_Picture_Label;
  platform::Ctl<platform::CommandButton> Help_Command;
  platform::Ctl<platform::PictureBox> Magnify_Picture;
  platform::Ctl<zanGrid> Picture_List_zanGrid;
  platform::Ctl<platform::Label> Drag_Label, Design_Size_Label;
  std::unique_ptr<zanExplorer> f_zanExplorer;
  ferngate::IZAN_DirTree* Folder_Tree() const { return tree_box_ ? tree_box_->Tree() : nullptr; }
  platform::Menu* Menu_Item(const std::string& array, int index) const;

  // ---- Main_Window_Host ----
  std::int32_t Thumbnails_Per_Row() override;
  std::int32_t Thumbnail_Rows_Visible() override;
  void Set_Thumbnail_Top_Row(std::int32_t row) override;
  std::int32_t Thumbnail_Top_Row() override;
  void Draw_Thumbnail(std::int32_t index) override;
  void Draw_Thumbnails(std::int32_t first, std::int32_t last) override;
  void Draw_Thumbnail_Frame(std::int32_t index, bool selected) override;
  void Refresh_Thumbnails() override;
  void Set_Thumbnail_Scroll_Bar() override;
  void Reset_Thumbnail_Scroll_Bar() override;
  void Show_Thumbnail_View(bool show) override;
  void Clear_Thumbnail_Box(std::uint32_t rgb_color) override;
  float Twips_Per_Pixel_X() override;
  float Twips_Per_Pixel_Y() override;
  void Show_Blowup(bool show) override;
  void Draw_Blowup() override;
  void Set_Current_Picture(std::int32_t index) override;
  std::int32_t Current_Picture_Index() override { return Current_Picture; }
  void Update_Picture_Status() override;
  void Update_File_Status() override;
  void Set_Busy(bool busy) override;
  void Show_Pick_Progress(bool show) override;
  std::int32_t Pick_Progress_Width() override;
  void Set_Pick_Progress(const std::string& label, std::int32_t filled_width) override;
  void Let_Messages_Through() override;
  void Show_Prepared_Script_Items(const std::vector<std::string>& names) override;
  Explorer_Access& Explorer() override;
  bool File_List_Dialog(const std::string& caption, bool cancel_enabled,
                        const std::vector<std::string>& paths) override;
  Describe_Dialog_Access* Describe_Dialog() override { return describe_dialog_; }
  void Set_Describe_Dialog(Describe_Dialog_Access* dialog) { describe_dialog_ = dialog; }
  bool Rewrite_Picture_File(std::int32_t index, bool with_rotation) override;
  void Show_Thumbnail_Popup(float x, float y) override;
  void Thumbnail_Drag_Test(std::int32_t button, std::int32_t shift, float x, float y) override;
  void Stop_Slide_Show() override { commands_->Stop_Slide_Show(); }
  void Show_Drop_Marker(std::int32_t position) override;

 protected:
  void Form_Initialize() override;
  void create_controls() override;
  void Form_Load() override;
  void Form_Resize() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_QueryUnload(bool& Cancel, int UnloadMode) override;
  void Form_Unload(bool& Cancel) override;

 private:
  // Building the window (korvo_form_controls.cpp).
  void Create_Menus();
  void Create_Toolbar();
  void Create_Panes();
  void Create_Status_Bar();
  void Create_Views();
  void Connect_Events();
  void Place_Pick_Progress();
  void Initialize_Splitters();
  void Initialize_Explorer();
  // Layout (korvo_form_layout.cpp).
  void Initialize_Layout();
  void Arrange_Window();
  void Record_Form_Size();
  void Place_Splash_Label();
  void Cover_Panes();
  bool Refuse_Unload();
  void Shut_Down();

  Korvo_Form_Commands default_commands_;
  Korvo_Form_Commands* commands_ = &default_commands_;
  Picture_List list_;
  File_Operations files_{list_, *this};
  Picture_Interface interface_;
  std::unique_ptr<Thumbnail_View> view_;
  std::unique_ptr<Thumbnail_Mouse> mouse_;
  std::unique_ptr<Thumbnail_Drag> drag_;
  std::unique_ptr<Dir_Tree_Box> tree_box_;
  std::unique_ptr<Explorer_Link> explorer_link_;
  Describe_Dialog_Access* describe_dialog_ = nullptr;
  std::string tree_error_;
  std::string alias_at_shut_down_;
  bool shutting_down_ = false;
  platform::FormPtr<Utility_Grid_Form> file_list_form_;
  std::vector<Anchor_Group> anchors_;
  std::int32_t pick_outline_width_ = 0;
};

}  // namespace korvo
