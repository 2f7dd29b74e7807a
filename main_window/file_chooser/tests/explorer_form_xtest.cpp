// The file chooser on a real X server over a window of the program, with the folder tree made
// by its class id: in save mode over a folder of pictures the user clicks a picture, types a
// new name, moves on to OK with Enter and clicks it, or names a file with the keys alone and
// presses OK with a second Enter; in open mode the user opens a folder in the tree with the
// keys and double-clicks a picture, or types a picture's whole path. Screenshots go to the
// screenshot folder for a person to look at.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/windows/form_scaling.h"
#include "foundation/windows/testing/dialog_over_window.h"
#include "main_window/file_chooser/explorer_form.h"
#include "main_window/picture_interface.h"
#include "main_window/testing/recording_host.h"
#include "platform/forms/components.h"
#include "platform/forms/raw_window.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"
#include "platform/core/testing/build_tree.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using platform::xtest::eventually;
using platform::xtest::XDriver;

class ChooserOnX : public platform::test::FormsTest {
 protected:
  ChooserOnX() : list(host), korvo(list, host), chooser(korvo) {
    Set_Design_Size(800, 600, 12);
    top = fs::path(env().temp_dir()) / "Photos";
    trip = top / "Trip";
    fs::create_directories(trip);
    fs::create_directories(top / "Work");
    const std::vector<std::pair<const char*, std::uintmax_t>> pictures = {
        {"beach.jpg", 2'400'000}, {"dunes.jpg", 310'000}, {"harbour.JPG", 1'536},
        {"lighthouse.jpg", 4'100'000}, {"notes.txt", 90}};
    for (const auto& [name, bytes] : pictures) {
      std::ofstream(trip / name).close();
      fs::resize_file(trip / name, bytes);
    }
    std::ofstream(top / "cover.jpg") << "picture";
    host.explorer.path = top.string();
  }
  void SetUp() override {
    platform::register_component_library(platform::test::build_path(KORVO_FERNGATE_LIBRARY));
    browser.Show();
    ASSERT_TRUE(x.bring_to_front(browser.window_widget()));
  }
  ~ChooserOnX() override {
    if (chooser.Loaded()) chooser.Unload();
    browser.Unload();
  }
  void Click_Centre(platform::Control& control) {
    QWidget* w = control.widget();
    x.click(w, {w->width() / 2, w->height() / 2});
  }
  // The middle of the name cell of the row that shows the file.
  QPoint Row_Centre(zanGrid& grid, const std::string& name) {
    for (zanGrid::Long p = 1; p <= grid.Rows(); ++p) {
      const zanGrid::Long row = grid.Return_Domain_Row(p, 0);
      if (grid.CellText(1, row) != name) continue;
      const int top_edge = grid.CellGeometry(1, row, 1), bottom = grid.CellGeometry(1, row, 2);
      const int left = grid.CellGeometry(1, row, 3), right = grid.CellGeometry(1, row, 4);
      return {(left + right) / 2, (top_edge + bottom) / 2};
    }
    ADD_FAILURE() << name << " is not listed";
    return {};
  }

  testing::Recording_Host host;
  Picture_List list;
  Picture_Interface korvo;
  XDriver x;
  Browser_Form browser;
  zanExplorer_Form chooser;
  fs::path top, trip;
};

TEST_F(ChooserOnX, SaveModeOverAFolderOfPicturesTakesAClickedNameRetyped) {
  KORVO_REQUIRE_X();
  script().on_modal<zanExplorer_Form>([this](zanExplorer_Form& f) {
    ASSERT_TRUE(x.bring_to_front(f.window_widget()));
    zanGrid& grid = *f.Explorer_zanGrid;
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(f.Explorer_FileName_Text->Text(), "holiday.jpg");
    XDriver::screenshot("chooser_save_mode", f.window_widget());

    x.click(grid.surface(), Row_Centre(grid, "dunes"));
    EXPECT_TRUE(eventually("the clicked name in the box", [&] { return f.Explorer_FileName_Text->Text() == "dunes.jpg"; }))
        << f.Explorer_FileName_Text->Text();
    Click_Centre(*f.Explorer_FileName_Text);
    x.key("ctrl+a");
    x.type("sunset.jpg");
    x.key("Return");
    EXPECT_TRUE(eventually("Enter to move on to OK", [&] { return f.ActiveControl() == f.OK_Command.get(); }));
    EXPECT_EQ(f.Explorer_FileName_Text->Text(), "sunset.jpg");
    XDriver::screenshot("chooser_save_mode_name_typed", f.window_widget());
    Click_Centre(*f.OK_Command);
    EXPECT_TRUE(eventually("the chooser closed by OK", [&] { return !f.Visible(); }));
  });
  std::string name = "holiday.jpg";
  ASSERT_TRUE(chooser.Explorer(1, "Korvo - Save Picture As", trip.string(), "*.jpg;*.jpeg", name));
  EXPECT_EQ(name, (trip / "sunset.jpg").string());
}

// Opened on a folder reached through two folder links (links/album2 leads to album, which leads
// to ../Trip), the chooser lists Trip's pictures, not the links' folder, and a name typed there
// lies in that folder under the path the chooser was given.
TEST_F(ChooserOnX, SaveModeOpensOnAFolderReachedThroughLinks) {
  KORVO_REQUIRE_X();
  fs::create_directories(top / "links");
  std::ofstream(top / "links" / "own.jpg") << "the links' folder's own file";
  fs::create_directory_symlink("../Trip", top / "links" / "album");
  fs::create_directory_symlink("album", top / "links" / "album2");
  const fs::path album2 = top / "links" / "album2";
  script().on_modal<zanExplorer_Form>([&](zanExplorer_Form& f) {
    ASSERT_TRUE(x.bring_to_front(f.window_widget()));
    zanGrid& grid = *f.Explorer_zanGrid;
    EXPECT_EQ(grid.Rows(), 4) << "Trip's pictures";
    XDriver::screenshot("chooser_save_mode_through_links", f.window_widget());
    Click_Centre(*f.Explorer_FileName_Text);
    x.key("ctrl+a");
    x.type("sunset.jpg");
    x.key("Return");
    EXPECT_TRUE(eventually("Enter to move on to OK", [&] { return f.ActiveControl() == f.OK_Command.get(); }));
    x.key("Return");
    EXPECT_TRUE(eventually("the chooser closed by Enter on OK", [&] { return !f.Visible(); }));
  });
  std::string name;
  ASSERT_TRUE(chooser.Explorer(1, "Korvo - Save Picture As", album2.string(), "*.jpg", name));
  EXPECT_EQ(name, (album2 / "sunset.jpg").string());
}

TEST_F(ChooserOnX, OpenModeOpensAFolderWithTheKeysAndTakesADoubleClickedPicture) {
  KORVO_REQUIRE_X();
  script().on_modal<zanExplorer_Form>([this](zanExplorer_Form& f) {
    ASSERT_TRUE(x.bring_to_front(f.window_widget()));
    zanGrid& grid = *f.Explorer_zanGrid;
    EXPECT_EQ(grid.Rows(), 1) << "the cover of the top folder";
    QWidget* tree = platform::widget_from_hwnd(f.Explorer_Tree_Window());
    ASSERT_NE(tree, nullptr);
    tree->setFocus();
    ASSERT_TRUE(eventually("the tree to have the keyboard focus", [&] { return tree->hasFocus(); }));
    // Right opens Photos, Right again goes into its first folder, Trip.
    x.key("Right");
    x.key("Right");
    ASSERT_TRUE(eventually("Trip opened in the tree", [&] { return f.Explorer_Object()->Path() == trip.string(); }))
        << f.Explorer_Object()->Path();
    ASSERT_TRUE(eventually("Trip's four pictures listed", [&] { return grid.Rows() == 4; }));
    XDriver::screenshot("chooser_open_mode_folder_opened", f.window_widget());
    x.double_click(grid.surface(), Row_Centre(grid, "harbour"));
    EXPECT_TRUE(eventually("the chooser closed by the double click", [&] { return !f.Visible(); }));
  });
  std::string name;
  ASSERT_TRUE(chooser.Explorer(0, "Korvo - Open Picture", top.string(), "*.jpg", name));
  EXPECT_EQ(name, (trip / "harbour.JPG").string());
}

TEST_F(ChooserOnX, OpenModeTakesAPathTypedWholeInTheNameBox) {
  KORVO_REQUIRE_X();
  const std::string typed = (trip / "harbour.JPG").string();
  script().on_modal<zanExplorer_Form>([&](zanExplorer_Form& f) {
    ASSERT_TRUE(x.bring_to_front(f.window_widget()));
    Click_Centre(*f.Explorer_FileName_Text);
    ASSERT_TRUE(eventually("the name box to have the keyboard focus",
                           [&] { return f.ActiveControl() == f.Explorer_FileName_Text.get(); }));
    x.type(typed);
    EXPECT_TRUE(eventually("the path in the name box", [&] { return f.Explorer_FileName_Text->Text() == typed; }))
        << f.Explorer_FileName_Text->Text();
    XDriver::screenshot("chooser_open_mode_path_typed", f.window_widget());
    Click_Centre(*f.OK_Command);
    EXPECT_TRUE(eventually("the chooser closed by OK", [&] { return !f.Visible(); }));
  });
  std::string name;
  ASSERT_TRUE(chooser.Explorer(0, "Korvo - Open Slide Show", top.string(), "*.kvs", name));
  EXPECT_EQ(name, typed);
}

TEST_F(ChooserOnX, TheKeyboardAloneNamesAFileAndEscCancels) {
  KORVO_REQUIRE_X();
  const auto has_keyboard = [](zanExplorer_Form& f) {
    return XDriver::wait_placed(f.window_widget(), 0) && f.window_widget()->isActiveWindow();
  };
  // Save mode: the chooser takes the keyboard as it opens, its name box first in tab order.
  script().on_modal<zanExplorer_Form>([&](zanExplorer_Form& f) {
    ASSERT_TRUE(eventually("the chooser shown with the keyboard", [&] { return has_keyboard(f); }));
    EXPECT_EQ(f.ActiveControl(), f.Explorer_FileName_Text.get());
    x.key("ctrl+a");
    x.type("sunset.jpg");
    // Tab walks on from the name box and Shift+Tab comes back to it.
    x.key("Tab");
    EXPECT_TRUE(eventually("Tab to OK", [&] { return f.ActiveControl() == f.OK_Command.get(); }));
    x.key("Tab");
    EXPECT_TRUE(eventually("Tab on", [&] { return f.ActiveControl() != f.OK_Command.get(); }));
    x.key("shift+Tab");
    x.key("shift+Tab");
    EXPECT_TRUE(eventually("back in the name box",
                           [&] { return f.ActiveControl() == f.Explorer_FileName_Text.get(); }));
    x.key("Return");
    EXPECT_TRUE(eventually("Enter to move on to OK",
                           [&] { return f.ActiveControl() == f.OK_Command.get(); }));
    XDriver::screenshot("chooser_keys_on_ok", f.window_widget());
    // Enter moves on from the name box, and presses the button that has the focus.
    x.key("Return");
    EXPECT_TRUE(eventually("the chooser closed by Enter on OK", [&] { return !f.Visible(); }));
  });
  std::string name = "holiday.jpg";
  ASSERT_TRUE(chooser.Explorer(1, "Korvo - Save Picture As", trip.string(), "*.jpg", name));
  EXPECT_EQ(name, (trip / "sunset.jpg").string());

  script().on_modal<zanExplorer_Form>([&](zanExplorer_Form& f) {
    ASSERT_TRUE(eventually("the chooser shown with the keyboard", [&] { return has_keyboard(f); }));
    x.key("Escape");
    EXPECT_TRUE(eventually("the chooser closed by Esc", [&] { return !f.Visible(); }));
  });
  std::string kept = "holiday.jpg";
  EXPECT_FALSE(chooser.Explorer(1, "Korvo - Save Picture As", trip.string(), "*.jpg", kept));
  EXPECT_EQ(kept, "holiday.jpg");
}

}  // namespace
}  // namespace korvo
