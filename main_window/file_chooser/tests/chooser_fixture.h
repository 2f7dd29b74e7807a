// The file chooser for offscreen tests: a folder of pictures under the test's temporary
// folder, a folder tree fake that records the changes passed to it, the main window's public
// interface over a picture list with a recording host (which logs the trees it is asked to
// refresh and keeps the activity bits), and helpers that click the grid's rows and move the
// tree the way a user does.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid/explorer/testing/fake_dir_tree.h"
#include "main_window/file_chooser/explorer_form.h"
#include "main_window/picture_interface.h"
#include "main_window/testing/recording_host.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo::testing {

class Recording_Tree : public Fake_Dir_Tree {
 public:
  std::vector<std::string> changes;
  void DirectoryAddedOrRemoved(const char* path, ferngate::VARIANT_BOOL added) override {
    changes.push_back(std::string(path) + (added ? " added" : " removed"));
  }
};

class Chooser_Test : public platform::test::FormsTest {
 protected:
  using Long = zanGrid::Long;
  using Form_Fn = std::function<void(zanExplorer_Form&)>;

  Chooser_Test()
      : list(host),
        korvo(list, host),
        chooser(korvo, [this](platform::HWND) {
          // The test owns the tree; the chooser only borrows it.
          return Chooser_Tree{std::shared_ptr<ferngate::IZAN_DirTree>(std::shared_ptr<void>(), &tree),
                              nullptr};
        }) {
    top = std::filesystem::path(env().temp_dir()) / "Pictures";
    trip = top / "Trip";
    std::filesystem::create_directories(trip);
    for (const char* name : {"beach.jpg", "dunes.JPG", "README", "notes.txt"}) {
      std::ofstream(top / name) << "picture";
    }
    std::ofstream(trip / "harbour.jpg") << "picture";
    host.explorer.path = top.string();
    chooser.Explorer_Folder = top.string();
  }
  ~Chooser_Test() override {
    if (chooser.Loaded()) chooser.Unload();
  }

  void Modal(Form_Fn fn) { script().on_modal<zanExplorer_Form>(std::move(fn)); }

  // The display row that shows the file (its name without extension), 0 when none does.
  static Long Row_Of(zanExplorer_Form& f, const std::string& name) {
    zanGrid& grid = *f.Explorer_zanGrid;
    for (Long p = 1; p <= grid.Rows(); ++p) {
      if (grid.CellText(1, grid.Return_Domain_Row(p, 0)) == name) return p;
    }
    return 0;
  }
  static QPoint Row_Point(zanGrid& grid, Long p) {
    const Long height = grid.RowHeight(1);
    return QPoint(static_cast<int>(grid.ColumnLeft(1) + grid.ColumnWidth(1) / 2),
                  static_cast<int>(grid.RowHeight(0) + (p - 1) * height + height / 2));
  }
  static void Click_File(zanExplorer_Form& f, const std::string& name) {
    const Long p = Row_Of(f, name);
    ASSERT_GT(p, 0) << name << " is not listed";
    platform::test::click(*f.Explorer_zanGrid->zanGrid_ToolTip_Label, Row_Point(*f.Explorer_zanGrid, p));
  }
  static void Double_Click_File(zanExplorer_Form& f, const std::string& name) {
    const Long p = Row_Of(f, name);
    ASSERT_GT(p, 0) << name << " is not listed";
    platform::test::double_click(*f.Explorer_zanGrid->zanGrid_ToolTip_Label,
                                 Row_Point(*f.Explorer_zanGrid, p));
  }
  // The user opens a folder in the tree.
  void Open_Folder(const std::filesystem::path& folder) {
    ASSERT_EQ(tree.SetToDirectory(folder.c_str()), 0);
    tree.Command(ferngate::Select_Dir_Command_e, folder.string());
  }
  static std::vector<std::string> Listed(zanExplorer_Form& f) {
    std::vector<std::string> names;
    zanGrid& grid = *f.Explorer_zanGrid;
    for (Long p = 1; p <= grid.Rows(); ++p) {
      const Long row = grid.Return_Domain_Row(p, 0);
      names.push_back(grid.CellText(1, row) + "." + grid.CellText(2, row));
    }
    return names;
  }
  static std::vector<std::string> Patterns(zanExplorer_Form& f) {
    std::vector<std::string> items;
    for (int i = 0; i < f.Explorer_Pattern_Combo->ListCount(); ++i) {
      items.push_back(f.Explorer_Pattern_Combo->List(i));
    }
    return items;
  }

  Recording_Host host;
  Picture_List list;
  Picture_Interface korvo;
  Recording_Tree tree;
  zanExplorer_Form chooser;
  std::filesystem::path top, trip;
};

}  // namespace korvo::testing
