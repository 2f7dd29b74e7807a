// What the main window asks of the commands built on top of it: the menu states and the
// quick histogram, the slide shows, the toolbar buttons and keys that run list commands, and
// the folder operations of the tree. The window holds one of these; until a command module
// registers its own (Korvo_Form::Set_Commands), this base answers for every call as the window
// does without that command: nothing happens, no show runs and nothing is unsaved.
// Every call comes on the window's thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvo {

class Korvo_Form;

class Korvo_Form_Commands {
 public:
  virtual ~Korvo_Form_Commands() = default;

  // The window the commands act on, told when they are registered with it.
  virtual void Attach(Korvo_Form& /*form*/) {}
  // A menu-bar item was chosen: its array (File_Menu_Item, Retouch_Menu_Item,
  // Prepared_Script_Menu_Item ...) and Index.
  virtual void Menu_Click(const std::string& /*array*/, std::int32_t /*index*/) {}

  // ---- Menus and the quick histogram ----
  // Enables and greys the menu items after a change of the list or the selection.
  virtual void Update_Menu_States() {}
  // Opens the quick histogram of the picture near a point of the window (twips).
  virtual void Show_Quick_Histogram(std::int32_t /*index*/, float /*x*/, float /*y*/) {}

  // ---- Slide shows ----
  // Opens a slide-show file (replacing the list unless append).
  virtual void Open_Slide_Show(const std::string& /*path*/, bool /*append*/) {}
  virtual void Start_Slide_Show(bool /*play*/) {}
  // Does nothing when no show runs.
  virtual void Stop_Slide_Show() {}
  // Greater than 0 exactly while a show runs.
  virtual std::int32_t Show_Slide_Count() { return 0; }
  // True when the user keeps the modifications of the opened show, so the caller stops.
  virtual bool Slide_Show_Keep_Modifications() { return false; }

  // ---- The program's end ----
  // Asked last when the window is asked to close: closes the open editing windows; true when
  // one of them refuses, and then the window stays open.
  virtual bool Editing_Windows_Refuse_Close() { return false; }

  // ---- Commands of the toolbar and keys ----
  // A toolbar button this window does not run itself (IDs 3 to 18).
  virtual void Toolbar_Button(std::int32_t /*button*/, std::int32_t /*shift*/,
                              std::int32_t /*id*/) {}
  // The Delete key: the Discard Selected command.
  virtual void Discard_Selected_Pictures() {}
  // An item of the thumbnail popup menu (ThumbnailPopup_Menu_Item) was chosen.
  virtual void Thumbnail_Popup_Click(std::int32_t /*index*/) {}

  // ---- The folder tree's commands, as the explorer reports them ----
  // A folder dragged onto another folder or the Trash (Shift bit 1: move).
  virtual void Folder_Dragged(int /*button*/, int /*shift*/, const std::string& /*source*/,
                              const std::string& /*target*/, bool /*target_is_recycle_bin*/) {}
  // Files from a drag dropped on a folder (Shift bit 1) or on the Trash.
  virtual void Files_Dropped(const std::string& /*folder*/, int /*shift*/,
                             const std::vector<std::string>& /*files*/) {}
  virtual void Files_Dropped_On_Trash(const std::vector<std::string>& /*files*/) {}
  // The tree's menu: a new folder in parent, rename or delete a folder.
  virtual void New_Folder(const std::string& /*parent*/) {}
  virtual void Rename_Folder(const std::string& /*folder*/) {}
  virtual void Delete_Folder(const std::string& /*folder*/) {}
  // A folder (a medium) added or removed outside the program.
  virtual void Folder_Refresh_Alert(const std::string& /*folder*/, bool /*added*/) {}
};

}  // namespace korvo
