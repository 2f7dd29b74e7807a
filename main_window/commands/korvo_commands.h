// Korvo_Commands: the main window's toolbar and menu-bar commands, the states of its menu
// items, and the openers of the editing windows, the print preview, the background colour and
// the quick histogram. It is the window's Korvo_Form_Commands.
//
// Dispatch. Toolbar buttons 1 to 19 and every menu-bar item map to one operation each; every
// menu handler first returns to the thumbnails (a show stops, the details grid and a
// full-window enlarged view are left). An item without an operation says "Feature Not
// Implemented"; the Edit menu ignores it. Operations that later commands build (file and
// folder commands, searches, rotation and saving, snapshots, slide shows) are registered with
// Register_Menu_Action / Register_Toolbar_Action; until then they take that same answer.
// The window's own slide-show calls (the command line's show, the close's question, the stop
// that list operations make) go to the slide shows registered with Set_Slide_Shows.
//
// While a loop that lets window messages through runs (a pick), every command but the Stop
// button is ignored: a command arriving from inside the loop would change the records the
// loop works on.
//
// Windows. The editing windows, the rename-and-describe dialogs and the print preview are
// reached through Editing_Windows (editing_windows.h). The program registers every one of them
// (Program_Windows); only a test that registers some finds a command of another one saying
// "Feature Not Implemented" and doing nothing else.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "controls/quick_histogram_form.h"
#include "main_window/commands/editing_windows.h"
#include "main_window/korvo_form.h"
#include "main_window/korvo_form_commands.h"
#include "main_window/utility_grid_form.h"
#include "platform/forms/form.h"

namespace korvo {

class zanExplorer_Form;
class Folder_Commands;
class Korvo_Searches;

// The message of every Zoom View function while the Zoom View window is open.
inline constexpr const char* Zoom_View_Active_Message =
    "ZoomView, Analyze, Rotate, Perspective, Color Correct, or Text already active.";
// The title of the camera information box.
inline constexpr const char* Camera_Information_Title = "Korvo - Camera Information (EXIF)";

class Korvo_Commands : public Korvo_Form_Commands {
 public:
  Korvo_Commands();
  ~Korvo_Commands() override;
  Korvo_Commands(const Korvo_Commands&) = delete;
  Korvo_Commands& operator=(const Korvo_Commands&) = delete;

  // ---- Registration ----
  Editing_Windows& Windows() { return windows_; }
  // Registers the rename-and-describe window (also the list's describe dialog); null removes it.
  void Set_Rename_Describe(Rename_Describe_Window* window);
  // The operation of a menu item (array name and Index) that a later command builds.
  void Register_Menu_Action(const std::string& array, std::int32_t index,
                            std::function<void()> action);
  // The operation of a toolbar button (fn(mouse button, shift)) that a later command builds.
  void Register_Toolbar_Action(std::int32_t id, std::function<void(int, int)> action);
  // The slide shows, which answer the window's slide-show calls; null: no show ever runs.
  void Set_Slide_Shows(Korvo_Form_Commands* shows);

  // The file chooser every command of the window shares (made on first use), so that its
  // folder and pattern carry over from one question to the next.
  zanExplorer_Form& Chooser();

  // ---- Korvo_Form_Commands ----
  void Attach(Korvo_Form& form) override;
  void Menu_Click(const std::string& array, std::int32_t index) override;
  void Toolbar_Button(std::int32_t button, std::int32_t shift, std::int32_t id) override;
  void Update_Menu_States() override;
  void Discard_Selected_Pictures() override;
  void Thumbnail_Popup_Click(std::int32_t index) override;
  void Show_Quick_Histogram(std::int32_t index, float x, float y) override;
  void Open_Slide_Show(const std::string& path, bool append) override;
  void Start_Slide_Show(bool play) override;
  void Stop_Slide_Show() override;
  std::int32_t Show_Slide_Count() override;
  bool Slide_Show_Keep_Modifications() override;
  // Asks the registered modeless windows to close, in the order of editing_windows.h.
  bool Editing_Windows_Refuse_Close() override;
  // The folder tree's commands, run by Folders().
  void Folder_Dragged(int button, int shift, const std::string& source, const std::string& target,
                      bool target_is_recycle_bin) override;
  void Files_Dropped(const std::string& folder, int shift,
                     const std::vector<std::string>& files) override;
  void Files_Dropped_On_Trash(const std::vector<std::string>& files) override;
  void New_Folder(const std::string& parent) override;
  void Rename_Folder(const std::string& folder) override;
  void Delete_Folder(const std::string& folder) override;
  void Folder_Refresh_Alert(const std::string& folder, bool added) override;

  // ---- Folder commands and searches (made once the window is attached) ----
  Folder_Commands& Folders();
  Korvo_Searches& Searches();

  // ---- Openers ----
  void Open_Retouch(std::int32_t tool);
  void Open_Adjust(std::int32_t function);
  void Open_Wand(std::int32_t effect);
  void Open_Text();
  void Open_Rotate_Arbitrarily();
  void Open_Perspective_Correct();
  void Open_Color_Correct();
  void Open_Analysis();
  void Open_Zoom_View();
  void Open_Print_Preview();
  void Pick_Background_Color();
  // True when a bitmap was found and the histogram window shown.
  bool Quick_Histogram(std::int32_t index, float x, float y);
  // The quick histogram window (made on first use).
  Quick_Histogram_Form& Histogram_Window();

  // ---- Menu operations ----
  void Select_None();
  void Select_All();
  void Invert_Selection();
  void Prepared_Script_Click(std::int32_t index);
  void Describe_Selected_Pictures();

  // ---- Renaming and slide times (through the rename-and-describe window) ----
  // The selected pictures, or all when none is selected, without those an editing window holds.
  void Copy_Rename_Selected();
  void Rename_Selected();
  // The slide-time dialog; its times become the pictures' own slide times.
  void Set_Slide_Times();

 private:
  void Register_File_Commands();
  // The common start of the rename-and-describe commands: the window (or "Feature Not
  // Implemented"), the usable keys, then ask(keys); true when ask was reached and accepted.
  bool Ask_Rename_Window(const std::function<bool(const Picture_Keys&)>& ask);
  bool File_Menu(std::int32_t index);
  bool Edit_Menu(const std::string& array, std::int32_t index);
  bool Rename_Menu(std::int32_t index);
  bool Script_Menu(std::int32_t index);
  bool Options_Menu(std::int32_t index);
  void Turn_Blowup_Item(std::int32_t index);
  void Camera_Information();
  void Picture_Histogram();
  void Script_Item_Dialog();
  void Set_Item_Enabled(const char* array, std::int32_t index, bool enabled);
  // The selection check of an opener: the keys (0-based), empty when none are usable.
  Picture_Keys Usable_Keys(std::int32_t minimum, std::int32_t all_if_fewer,
                           std::int32_t lock_mode, bool allow_any_depth);
  // The common steps of the Zoom View functions and the Retouch, Adjust and Wand openers.
  void Open_Window(std::int32_t bit, const char* refusal, std::int32_t all_if_fewer,
                   std::int32_t lock_mode, bool allow_any_depth, bool refresh,
                   const std::function<void(const Picture_Keys&)>& entry);
  using Zoom_View_Entry = void (Zoom_View_Window::*)(const Picture_Keys&);
  void Open_Zoom_View_Function(Zoom_View_Entry entry, std::int32_t all_if_fewer,
                               std::int32_t lock_mode, bool allow_any_depth, bool refresh);
  // The File menu's folder items, the Search menu and toolbar buttons 4 to 6.
  void Register_Folder_Commands();

  Korvo_Form* form_ = nullptr;
  Korvo_Form_Commands* slide_shows_ = nullptr;
  Editing_Windows windows_;
  std::map<std::pair<std::string, std::int32_t>, std::function<void()>> menu_actions_;
  std::map<std::int32_t, std::function<void(int, int)>> toolbar_actions_;
  platform::FormPtr<Quick_Histogram_Form> histogram_;
  platform::FormPtr<Utility_Grid_Form> script_items_;
  platform::FormPtr<zanExplorer_Form> chooser_;
  std::unique_ptr<Folder_Commands> folders_;
  std::unique_ptr<Korvo_Searches> searches_;
};

}  // namespace korvo
