// The main window's folder pane as the picture list reaches it: the folder tree made by its
// class id inside a borderless picture box that stands for it among the window's controls
// (splitters and layout move the box; the tree fills it), and the explorer over that tree and
// the file grid, answering Explorer_Access.
#pragma once

#include <memory>
#include <string>

#include "foldertree/ferngate.h"
#include "grid/explorer/zan_explorer.h"
#include "grid/zan_grid.h"
#include "main_window/main_window_host.h"
#include "platform/forms/components.h"
#include "platform/forms/controls.h"

namespace korvo {

// The folder tree inside its box. Making it can fail (the class is not registered, its library
// does not load): Error() then names what is missing and Tree() is null.
class Dir_Tree_Box {
 public:
  explicit Dir_Tree_Box(platform::PictureBox& box);
  ~Dir_Tree_Box();
  Dir_Tree_Box(const Dir_Tree_Box&) = delete;
  Dir_Tree_Box& operator=(const Dir_Tree_Box&) = delete;

  ferngate::IZAN_DirTree* Tree() const { return tree_.get(); }
  const std::string& Error() const { return error_; }
  // The tree's window, or null.
  platform::HWND Tree_Window() const;

 private:
  void Fit();
  platform::PictureBox& box_;
  std::shared_ptr<platform::Component> object_;
  std::shared_ptr<ferngate::IZAN_DirTree> tree_;
  std::string error_;
};

class Explorer_Link final : public Explorer_Access {
 public:
  Explorer_Link(zanExplorer& explorer, ferngate::IZAN_DirTree* tree, zanGrid& grid)
      : explorer_(explorer), tree_(tree), grid_(grid) {}

  std::string Path() override { return explorer_.Path(); }
  void RefreshTree(const std::string& folder) override { explorer_.RefreshTree(folder); }
  void SetSetupString(const std::string& aliases) override;
  std::string GetSetupString() override;
  void SetSearchString(const std::string& pattern) override;
  std::int32_t ExplorerGridMode() override { return explorer_.ExplorerGridMode(); }
  void set_Path(const std::string& path) override { explorer_.set_Path(path); }
  void InitializeGrid() override { explorer_.InitializeGrid(); }
  void RefreshFileRows(const std::vector<std::string>& paths) override {
    explorer_.RefreshFileRows(paths);
  }
  std::int32_t Rows() override { return grid_.Rows(); }
  std::int32_t SelectedRowsCount() override { return grid_.SelectedRowsCount(); }
  std::int32_t SelectionReturn(std::int32_t k) override;
  std::int32_t Return_Domain_Row(std::int32_t row, std::int32_t direction) override {
    return grid_.Return_Domain_Row(row, direction);
  }
  platform::rt::Variant CellValue(std::int32_t column, std::int32_t row) override {
    return grid_.CellValue(column, row);
  }

 private:
  zanExplorer& explorer_;
  ferngate::IZAN_DirTree* tree_;
  zanGrid& grid_;
};

}  // namespace korvo
