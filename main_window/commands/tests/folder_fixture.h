// For tests of the folder commands and searches in the window the program starts: a small
// temporary tree of pictures under "pics", the commands of the program, pictures picked from
// several folders, the folders the picked records name, the whole tree as a listing to show
// that nothing changed, and the folder tree's own widget.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include "main_window/commands/korvo_commands.h"
#include "main_window/testing/korvo_start.h"

namespace korvo::testing {

namespace fs = std::filesystem;

class Folder_Test : public KorvoTest {
 protected:
  ~Folder_Test() override {
    // The window outlives these commands: it goes back to its own.
    if (program_ && program_->Main_Window() != nullptr) {
      program_->Main_Window()->Set_Commands(nullptr);
    }
  }

  // pics/A (a1.jpg, a2.jpg), pics/A/X (x1.jpg), pics/A/Sub (empty), pics/AB (b1.jpg),
  // pics/C/A (keep.txt); the window shows pics.
  void Open() {
    pics_ = (fs::path(env().temp_dir()) / "pics").string();
    for (const char* folder : {"A/X", "A/Sub", "AB", "C/A"}) fs::create_directories(Path(folder));
    for (const char* picture : {"A/a1.jpg", "A/a2.jpg", "A/X/x1.jpg", "AB/b1.jpg"}) {
      Write_Picture(Path(picture), 32, 24, Image_Type_JPEG, picture, "");
    }
    std::ofstream(Path("C/A/keep.txt")) << "keep";
    program_ = std::make_unique<Korvo_Program>();
    ASSERT_TRUE(program_->Start("", &commands_)) << program_->Error();
    Show(pics_);
  }
  std::string Path(const std::string& relative) const { return pics_ + "/" + relative; }
  void Show(const std::string& folder) {
    form().f_zanExplorer->set_Path(folder);
    form().List().Refresh_File_Grid(true);
  }
  // Picks every file of the folder (appending when asked).
  void Pick(const std::string& folder, bool append) {
    Show(folder);
    form().Picture_Path_zanGrid->set_SelectRow(0);
    form().Toolbar_ButtonPressed(1, 0, 0, append ? 2 : 1);
  }
  // The folders of the picked records, relative to pics ("A/", "A/X/").
  std::vector<std::string> Record_Folders() {
    std::vector<std::string> folders;
    const Picture_List& list = form().List();
    for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
      const std::string& folder = list.Picture_Records[i].Picture_Folder;
      folders.push_back(folder.starts_with(pics_ + "/") ? folder.substr(pics_.size() + 1) : folder);
    }
    return folders;
  }
  // Every entry below pics, relative and sorted, with the size of each file.
  std::vector<std::string> Tree() const {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(pics_)) {
      std::string line = entry.path().string().substr(pics_.size() + 1);
      if (entry.is_regular_file()) line += " " + std::to_string(entry.file_size());
      entries.push_back(line);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
  }
  std::string Current_Folder() { return form().f_zanExplorer->Path(); }
  // The surface the folder tree control draws on and takes the mouse on: the innermost
  // widget inside its box.
  QWidget* Tree_Widget() {
    QWidget* widget = form().Picture_Path_ZAN_DirTree->widget();
    for (bool deeper = true; deeper;) {
      deeper = false;
      for (QObject* child : widget->children()) {
        if (auto* inner = qobject_cast<QWidget*>(child); inner != nullptr && inner->isVisible()) {
          widget = inner;
          deeper = true;
          break;
        }
      }
    }
    return widget == form().Picture_Path_ZAN_DirTree->widget() ? nullptr : widget;
  }
  // The tree's "Folder List" on a folder shown in it: the grid lists the folder's subfolders.
  // The folder's row is found by trying the tree's rows in turn with the folder selected;
  // true when it was found.
  bool Show_Folder_List(const std::string& folder) {
    QWidget* tree = Tree_Widget();
    if (tree == nullptr) return false;
    std::string listed;
    const auto connection = form().f_zanExplorer->FolderList.connect(
        [&listed](const std::string& parent) { listed = parent; });
    for (int y = 3; y < tree->height() && listed != folder; y += 4) {
      form().f_zanExplorer->set_Path(folder);
      script().expect_popup(32777);  // the tree menu's "Folder List"
      for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(30, y), tree->mapToGlobal(QPointF(30, y)),
                          Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(tree, &event);
      }
    }
    form().f_zanExplorer->FolderList.disconnect(connection);
    return listed == folder;
  }
  void Menu(const std::string& array, int index) {
    platform::Menu* item = form().Menu_Item(array, index);
    ASSERT_NE(item, nullptr) << array << " " << index;
    item->Click(index);
  }
  void Button(std::int32_t id, int shift = 0) { form().Toolbar_ButtonPressed(1, shift, 0, id); }
  // How often the text holds the part.
  static int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++count;
    }
    return count;
  }

  Korvo_Commands commands_;
  std::string pics_;
};

}  // namespace korvo::testing
