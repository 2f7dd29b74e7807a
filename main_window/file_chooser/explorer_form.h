// The file chooser zanExplorer_Form: the program's own modal dialog for every file and folder
// question. A folder tree and a file grid side by side (coupled by a zanExplorer, split by a
// zanSplit), a pattern box, a name box, "OK" and "Cancel". Its single entry point Explorer
// runs in one of four modes:
//
//   mode  asks for             name box                          result
//   0     a file to open       shown, editable (after "OK" in    folder "/" name, or the
//                              tab order), filled from a grid    whole path typed
//                              click (emptied when the folder
//                              changes); a double click is "OK"
//   1     a file to write      shown, editable, first in tab     folder "/" name (save options
//                              order, holds the caller's name;   typed behind the name stay in
//                              filled from a grid click          it: "b.jpg/TIF")
//   2     a folder             hidden                            the current folder
//   3     a new folder's name  shown, editable, first, empty     folder "/" name
//
// A file in the root gives "/name". OK with an empty name box gives false. In modes 0 and 1 a
// path typed whole ("/srv/shows/show.kvs") is taken as it is, and in mode 1 a path typed from
// the current folder ("shows/show.kvs") too; the folder the chooser opens in next is the
// file's. In mode 0 the caller, which may still add an extension, refuses what does not
// exist. In mode 1 "OK" refuses what cannot be written, saying why: a file name the file system
// cannot take ("Invalid file name '<typed>'.": empty, ".", "..", a NUL), and "Cannot save
// <path>: " followed by "there is no folder <folder>.", "it is a folder." or "the folder
// <folder> is not writable."; in mode 3 it refuses a name that is not one name (any "/" too)
// with "Invalid file name". A refused entry leaves the chooser open with the name box as typed.
//
// The object outlives each call: the folder it opens in (the folder of the last accepted file
// or new folder, or the caller's path) and the pattern carry over. While it runs, the main
// window's activity bits &HFFFF8000 are set (through Korvo_Form_Interface) so that the main
// window passes folder changes on with Explorer_Tree_Refresh; a folder created in the
// chooser's tree is passed to the main window's Refresh_Folder_Tree. The window opens where it
// was last closed ("Korvo-zanExplorer"), never smaller than its design size; a click on the
// small label in its corner sets it back to that size.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/splitter.h"
#include "foldertree/ferngate.h"
#include "foundation/windows/sizable_window.h"
#include "grid/explorer/zan_explorer.h"
#include "grid/zan_grid.h"
#include "main_window/korvo_form_interface.h"
#include "platform/core/handles.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace korvo {

// The folder tree of one loading of the chooser, made inside the given window.
struct Chooser_Tree {
  std::shared_ptr<ferngate::IZAN_DirTree> tree;
  platform::HWND window = nullptr;  // the tree's own window, kept the size of its box
};
using Chooser_Tree_Maker = std::function<Chooser_Tree(platform::HWND parent)>;

// The Ferngate control made by its class id; throws platform::ComponentError when it cannot
// be made (not registered, library missing).
Chooser_Tree Make_Ferngate_Tree(platform::HWND parent);

// The activity bits the chooser sets in the main window while it runs.
inline constexpr std::int32_t Explorer_Form_Active_Bits = static_cast<std::int32_t>(0xFFFF8000u);

class zanExplorer_Form final : public platform::Form {
 public:
  enum Function : std::int32_t { Open_File = 0, Save_File = 1, Choose_Folder = 2, New_Folder = 3 };

  // The tree maker is a seam for tests; by default the Ferngate control. When it fails the
  // chooser says so and answers false.
  explicit zanExplorer_Form(Korvo_Form_Interface& korvo,
                            Chooser_Tree_Maker make_tree = Make_Ferngate_Tree);
  ~zanExplorer_Form() override;

  // Shows the chooser modal (see above). An empty caption keeps "Korvo"; an empty path opens
  // in Explorer_Folder; an empty pattern keeps Explorer_Current_Pattern. True when the user
  // accepted and a result stands in Explorer_FileName; otherwise Explorer_FileName is as given.
  bool Explorer(std::int32_t Explorer_Function, const std::string& Explorer_Caption,
                const std::string& Explorer_Path, const std::string& Explorer_Pattern,
                std::string& Explorer_FileName);
  // A folder added or removed elsewhere, passed to the chooser's tree while it is loaded.
  void Explorer_Tree_Refresh(const std::string& Refresh_FolderName, bool Folder_Added);

  Korvo_Form_Interface& Korvo() const { return korvo_; }

  // ---- Fields that carry over from call to call ----
  std::int32_t Explorer_Mode = 0;
  // Without a final "/" (the root stays "/"); the settings' Last_Folder at first.
  std::string Explorer_Folder;
  std::string Explorer_Current_Pattern = "*.*";
  bool Explorer_Accepted = false;
  bool Explorer_Placement_Restored = false;

  // ---- Controls and the explorer (while loaded) ----
  platform::Ctl<platform::Frame> Explorer_Frame;
  platform::Ctl<platform::PictureBox> Explorer_Tree_Box;  // holds the tree's window
  platform::Ctl<zanGrid> Explorer_zanGrid;
  platform::Ctl<zanSplit> Explorer_zanSplit;
  platform::Ctl<platform::ComboBox> Explorer_Pattern_Combo;
  platform::Ctl<platform::TextBox> Explorer_FileName_Text;
  platform::Ctl<platform::CommandButton> OK_Command, Cancel_Command;
  platform::Ctl<platform::Label> Design_Size_Label;
  ferngate::IZAN_DirTree* Explorer_ZAN_DirTree() const { return tree_.tree.get(); }
  platform::HWND Explorer_Tree_Window() const { return tree_.window; }
  zanExplorer* Explorer_Object() const { return explorer_.get(); }

  // ---- Handlers ----
  void OK_Command_Click();
  void Cancel_Command_Click();
  void Design_Size_Label_Click();

 protected:
  void create_controls() override;
  void Form_Load() override;
  void Form_Resize() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_KeyPress(int& KeyAscii) override;
  void Form_Unload(bool& Cancel) override;

 private:
  void Set_Up_Name_Box();
  void Fill_Pattern_Box();
  void Pattern_Chosen();
  void Grid_Selection_Changed();
  void f_zanExplorer_ChangePath(const std::string& New_Path);
  void f_zanExplorer_Create(const std::string& Parent_FolderName);
  void Fit_Tree_Window();
  // The typed name as the mode may take it; shows why not otherwise.
  bool Typed_Name_Acceptable(const std::string& typed) const;
  // The folder the tree shows, without a final "/": by the caller's path for it while that is
  // the folder the chooser opened on (reached through links, which the tree resolves).
  std::string Shown_Folder() const;
  // The path a non-empty name box names: in open and save mode an absolute path as it is
  // typed, otherwise the name in the current folder (Shown_Folder).
  std::string Named_Path(const std::string& typed) const;
  void Release_Tree();

  Korvo_Form_Interface& korvo_;
  Chooser_Tree_Maker make_tree_;
  Chooser_Tree tree_;
  std::unique_ptr<zanExplorer> explorer_;
  Sizable_Window_Layout layout_;
  bool controls_ready_ = false;
};

// The folder of a chooser path without its final "/"; the root stays "/".
std::string Chooser_Folder(std::string path);

}  // namespace korvo
