// How the folder commands and the searches reach the window: the folder tree's events, the
// File menu's items 301 to 304, the Search menu and toolbar buttons 4, 5 and 6.
#include "main_window/commands/folder_commands.h"
#include "main_window/commands/korvo_commands.h"
#include "main_window/commands/searches.h"

namespace korvo {

// Built on first use and kept, so later calls return the same object. The form is dereferenced
// here, so callers test form_ first. The chooser is handed over as a callable, so Chooser() runs
// only when a command needs it, not when this object is built.
Folder_Commands& Korvo_Commands::Folders() {
  if (!folders_) folders_ = std::make_unique<Folder_Commands>(*form_, [this]() -> zanExplorer_Form& {
    return Chooser();
  });
  return *folders_;
}

// Same late construction, and the same need for a tested form_.
Korvo_Searches& Korvo_Commands::Searches() {
  if (!searches_) searches_ = std::make_unique<Korvo_Searches>(*form_);
  return *searches_;
}

void Korvo_Commands::Register_Folder_Commands() {
  // Wraps a menu action so that form_ is tested at the click, not at registration. The action is
  // captured by value because the stored handler outlives this call. Toolbar handlers take two
  // ints, which this wrapper does not accept, so they repeat the test themselves.
  const auto when_attached = [this](auto action) {
    return [this, action] {
      if (form_ != nullptr) action();
    };
  };
  // An empty parent makes Folder_Commands open the chooser at the tree's current folder; a named
  // parent would ask for the name in an input box.
  Register_Menu_Action("File_Menu_Item", 301, when_attached([this] { Folders().New_Folder(""); }));
  Register_Menu_Action("File_Menu_Item", 302, when_attached([this] {
                         // Without a tree the path is empty, and Rename_Folder returns before
                         // asking anything when it finds no name or parent.
                         Folders().Rename_Folder(form_->f_zanExplorer ? form_->f_zanExplorer->Path()
                                                                      : std::string());
                       }));
  Register_Menu_Action("File_Menu_Item", 303, when_attached([this] { Folders().Copy_Folders(); }));
  Register_Menu_Action("File_Menu_Item", 304,
                       when_attached([this] { Folders().Refresh_Folders(); }));
  Register_Menu_Action("Search_Menu_Item", 101,
                       when_attached([this] { Searches().Search_Files_Prompt(); }));
  Register_Menu_Action("Search_Menu_Item", 102,
                       when_attached([this] { Searches().Search_Descriptions_Prompt(); }));
  Register_Toolbar_Action(4, [this](int, int) {
    if (form_ != nullptr) Searches().Search_Files_Prompt();
  });
  Register_Toolbar_Action(5, [this](int, int) {
    if (form_ != nullptr) Searches().Search_Descriptions_Prompt();
  });
  Register_Toolbar_Action(6, [this](int, int) {
    if (form_ != nullptr) Folders().New_Folder("");
  });
}

// The tree's events. Each is refused while a loop that lets messages through runs: it would
// change the folders and records that loop works on.
void Korvo_Commands::Folder_Dragged(int button, int shift, const std::string& source,
                                    const std::string& target, bool target_is_recycle_bin) {
  if (form_ == nullptr || form_->List().Loop_Running()) return;
  // Bit 1 of shift moves the folder, otherwise it is copied; a drop on the recycle bin is ignored
  // there.
  Folders().Directory_Drag_Drop(button, shift, source, target, target_is_recycle_bin);
}

void Korvo_Commands::Files_Dropped(const std::string& folder, int shift,
                                   const std::vector<std::string>& files) {
  if (form_ == nullptr || form_->List().Loop_Running()) return;
  Folders().Files_Dropped(folder, shift, files);
}

void Korvo_Commands::Files_Dropped_On_Trash(const std::vector<std::string>& files) {
  if (form_ == nullptr || form_->List().Loop_Running()) return;
  Folders().Files_Dropped_On_Trash(files);
}

void Korvo_Commands::New_Folder(const std::string& parent) {
  if (form_ == nullptr || form_->List().Loop_Running()) return;
  // The parent comes from the tree's event, so this normally leads to the input box, not the
  // chooser.
  Folders().New_Folder(parent);
}

void Korvo_Commands::Rename_Folder(const std::string& folder) {
  if (form_ == nullptr || form_->List().Loop_Running()) return;
  Folders().Rename_Folder(folder);
}

void Korvo_Commands::Delete_Folder(const std::string& folder) {
  if (form_ == nullptr || form_->List().Loop_Running()) return;
  Folders().Delete_Folder(folder);
}

// Unlike the other events this one is let through during a loop. It changes no folder or record
// itself: it refreshes the chooser's tree, and only while all of Explorer_Form_Active_Bits are set
// in the list's Active_Form_Bits.
void Korvo_Commands::Folder_Refresh_Alert(const std::string& folder, bool added) {
  if (form_ == nullptr) return;
  Folders().Refresh_Alert(folder, added);
}

}  // namespace korvo
