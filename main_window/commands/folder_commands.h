// The main window's folder commands: its answers to the folder tree's events (a folder dragged
// onto another, files dropped on a folder or on the Trash, new, rename and delete from the
// tree's menu, refresh alerts while the file chooser runs) and the folder items of the File
// menu and the toolbar (new folder, rename folder, copy folders with their whole trees,
// refresh). Picked pictures follow a renamed, moved or copied folder: their records are
// re-pointed to its new path, and the folder tree and the file grid show the folder they showed
// at its new place (Picture_List::Show_Moved_Folder). A folder moved and a folder renamed are one question to the write
// gate (the shell's move and rename ask it alike): a picture inside that a window holds by its
// name below the folder goes along, the window going on with it under the new name; one held by
// another name (a link of the folder) refuses both, with the locked message.
//
// Paths are compared exactly, letter case included, as the file system does. A folder is never
// put into itself or one of its subfolders, by any name of it (a symbolic link, a bind mount):
// file_identity.h's Within_Folder judges by the folders' files. A folder dragged onto a folder
// that already holds an entry of its name is refused, as Copy_Folder_Tree refuses an existing
// target and the shell refuses a folder dropped there: nothing is merged or replaced. A name
// typed for a new or renamed folder must be one path component (no "/", no NUL, not "." or
// ".."); anything else is refused with the folder-name message.
//
// Copy_Folder_Tree copies the source's files (hidden files left out, as its listing leaves
// them out) and subfolders into a new folder of the source's name, giving the new folders the
// source's access and write times; the creation time cannot be set on this system, and a
// folder's read-only mark is not carried over, since the copy must write into it. A symbolic
// link to a file is copied as the file (the shell's copy); a link to a folder is copied as a
// link and never entered, so no link can make the copy endless.
//
// Every message box carries the exclamation icon and the program title; the folder delete asks
// through the trash's own confirmation. Calls come on the window's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvo {

class Korvo_Form;
class zanExplorer_Form;

// The three lines every folder-name error ends with, joined with CR.
extern const char* const Folder_Name_Text;
// "Folder already exists or error in folder name.", CR and the folder-name text.
std::string Folder_Error_Text();
// The hint appended once to a prompt shown again.
inline constexpr const char* Prompt_Hint = "Or press [Esc] or click cancel.";

// Whether a typed folder name is one path component: not empty, no "/", no NUL, not "." or "..".
bool Is_Single_Folder_Name(std::string_view name);

// Appends CR and the hint to a prompt that does not hold it yet (compared case-blind).
void Append_Prompt_Hint(std::string& prompt);

class Folder_Commands {
 public:
  // chooser gives the file chooser, made on first use.
  Folder_Commands(Korvo_Form& form, std::function<zanExplorer_Form&()> chooser);

  // ---- Events of the explorer ----
  // A folder dragged onto another (Shift, bit 1: move); nothing when dropped on the Trash.
  void Directory_Drag_Drop(int button, int shift, const std::string& source,
                           const std::string& target, bool target_is_recycle_bin);
  // Files dropped on a folder (Shift: moved, else copied into it) or on the Trash (recycled
  // after the confirmation), through the window's file operations; never the selected
  // pictures.
  void Files_Dropped(const std::string& folder, int shift, const std::vector<std::string>& files);
  void Files_Dropped_On_Trash(const std::vector<std::string>& files);
  // While the file chooser runs, a folder added or removed is passed on to it.
  void Refresh_Alert(const std::string& folder, bool folder_added);
  // The folder goes to the Trash after the trash's confirmation; the current folder stays.
  void Delete_Folder(const std::string& folder);

  // ---- Operations ----
  // parent empty: the file chooser names the new folder at the current folder; otherwise an
  // input box asks for a name in parent.
  void New_Folder(const std::string& parent);
  bool Make_Folder(const std::string& path);
  void Rename_Folder(const std::string& full);
  // parent ends in "/".
  bool Rename_Folder_To(const std::string& parent, const std::string& old_name,
                        const std::string& new_name);
  void Refresh_Folders();
  // The number of folders copied.
  std::int32_t Copy_Folders();
  bool Copy_Folder_Tree(const std::string& source, const std::string& target);

 private:
  Korvo_Form& form_;
  std::function<zanExplorer_Form&()> chooser_;
};

}  // namespace korvo
