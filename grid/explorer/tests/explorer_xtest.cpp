// The explorer on a real X server, as the main window and the file chooser use it: the folder
// tree made by its class id beside a file grid. The user opens a folder in the tree with the
// keys and sees its pictures listed (Name, Type, Last Modified, Size); a click on the Size
// header sorts by size with the sort glyph; dragging the edge of the Name header widens the
// column (at the cost of Type, the other column that shares the spare width). Screenshots go to the screenshot folder for a person to look at.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foldertree/ferngate.h"
#include "grid/explorer/zan_explorer.h"
#include "grid/zan_grid.h"
#include "platform/forms/components.h"
#include "platform/forms/form.h"
#include "platform/forms/raw_window.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/runtime/rt_convert.h"
#include "platform/xtest/xdriver_gtest.h"
#include "platform/core/testing/build_tree.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using Long = rt::Long;
using platform::xtest::eventually;
using platform::xtest::XDriver;

class Explorer_Window : public platform::Form {
 public:
  Explorer_Window() : platform::Form("Explorer_Window") {}
  platform::Ctl<zanGrid> File_Grid;
  void create_controls() override {
    set_Caption("Pictures");
    set_ScaleMode(platform::vbPixels);
    Move(0, 0, 12000, 6600);
    File_Grid = platform::add_user_control<zanGrid>(*this, *this, "File_Grid", {});
    File_Grid->Move(270, 5, 500, 420);
  }
};

class ExplorerOnScreen : public platform::test::FormsTest {};

TEST_F(ExplorerOnScreen, OpeningAFolderListsItsPicturesThatSortAndResizeByTheirHeaders) {
  KORVO_REQUIRE_X();
  const fs::path top = fs::path(env().temp_dir()) / "Photos";
  const fs::path trip = top / "Trip";
  fs::create_directories(trip);
  fs::create_directories(top / "Work");
  const std::vector<std::pair<std::string, std::uintmax_t>> pictures = {
      {"beach.jpg", 2'400'000}, {"dunes.JPG", 310'000}, {"harbour.jpg", 1'536}, {"notes.txt", 90}};
  for (const auto& [name, bytes] : pictures) {
    std::ofstream(trip / name).close();
    fs::resize_file(trip / name, bytes);
  }

  platform::register_component_library(platform::test::build_path(KORVO_FERNGATE_LIBRARY));
  Explorer_Window window;
  window.Show();
  auto object = platform::CreateObject(ferngate::kZAN_DirTree_Clsid, window.hWnd());
  auto tree = platform::query<ferngate::IZAN_DirTree>(object);
  ASSERT_NE(tree, nullptr);
  platform::MoveWindow(object->hWnd(), 5, 5, 260, 420, true);

  zanExplorer explorer;
  explorer.set_ExplorerTree(tree.get());
  explorer.set_ExplorerGrid(window.File_Grid.get());
  explorer.set_ExplorerPattern("*.jpg;*.jpeg");
  // The hosts list a folder as soon as the tree chooses it.
  std::vector<std::string> chosen;
  explorer.ChangePath.connect([&](const std::string& path) {
    chosen.push_back(path);
    explorer.InitializeGrid();
  });
  zanGrid& grid = *window.File_Grid;
  int configured = 0;
  grid.ColumnConfigure.connect([&] { ++configured; });

  XDriver x;
  ASSERT_TRUE(x.bring_to_front(window.window_widget()));
  ASSERT_EQ(tree->SetToDirectory(top.c_str()), 0);
  QWidget* tree_widget = platform::widget_from_hwnd(object->hWnd());
  ASSERT_NE(tree_widget, nullptr);
  tree_widget->setFocus();
  ASSERT_TRUE(eventually("the tree to have the keyboard focus", [&] { return tree_widget->hasFocus(); }));
  // Right opens Photos, Right again goes into its first folder, Trip.
  x.key("Right");
  x.key("Right");
  ASSERT_TRUE(eventually("Trip chosen in the tree", [&] { return !chosen.empty() && chosen.back() == trip.string(); }))
      << (chosen.empty() ? std::string("nothing chosen") : chosen.back());
  ASSERT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.CellText(1, 0), "Name");
  EXPECT_EQ(grid.CellText(4, 0), "Size");
  // Sorted by name.
  EXPECT_EQ(grid.CellText(1, grid.Return_Domain_Row(1, 0)), "beach");
  XDriver::screenshot("explorer_folder_listed", window.window_widget());

  // The Size header clicked: smallest first, with the glyph on that header.
  QWidget* cells = grid.surface();
  const int header_y = 8;
  const int size_middle = grid.ColumnLeft(4) + grid.ColumnWidth(4) / 2;
  x.click(cells, QPoint(size_middle, header_y));
  ASSERT_TRUE(eventually("the sort by size", [&] { return grid.ColumnInitialSort() == 4; }));
  EXPECT_EQ(grid.CellText(1, grid.Return_Domain_Row(1, 0)), "harbour");
  EXPECT_EQ(grid.CellText(4, grid.Return_Domain_Row(1, 0)), "2KB");
  EXPECT_EQ(grid.CellText(4, grid.Return_Domain_Row(3, 0)), "2,344KB");
  XDriver::screenshot("explorer_sorted_by_size", window.window_widget());

  // The Name column's right edge dragged 60 pixels to the right.
  const Long name_width = grid.ColumnWidth(1);
  const int edge = grid.ColumnLeft(2);
  x.drag(cells, QPoint(edge - 2, header_y), QPoint(edge + 60, header_y), 1, 12);
  ASSERT_TRUE(eventually("the columns configured after the drag", [&] { return configured > 0; }));
  // Name and Type share the width the fixed columns leave, so Name grows at Type's cost.
  EXPECT_GT(grid.ColumnLeft(2), edge + 10);
  EXPECT_NE(grid.ColumnWidth(1), name_width);
  XDriver::screenshot("explorer_name_widened", window.window_widget());

  explorer.set_ExplorerTree(nullptr);
}

}  // namespace
}  // namespace korvo
