// The main window's menus on a real X server, used with the real pointer and keys: Select ›
// Select All frames every thumbnail, a prepared script ticked in the Script menu shows its
// check mark and enables its paste items, Options › Thumbnail List... covers the window with
// the details grid until a click in it, and File › Exit closes the window and stores the
// folder shown. Its keyboard: Tab leaves the folder tree and Shift+Tab comes back to it, the
// arrow keys go to whatever has the focus, and the failed-files list takes the keyboard as it
// opens and closes with Esc. Screenshots go to the screenshot folder for a person to look at.
#include <string>
#include <vector>

#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "grid/explorer/zan_explorer.h"
#include "main_window/commands/testing/korvo_on_x.h"
#include "main_window/utility_grid_form.h"
#include "platform/forms/surface.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

class KorvoMenusOnX : public testing::Korvo_On_X {
 protected:
  void Open() {
    Open_Three("menus", "c.tif", Image_Type_TIFF);
    folder_.pop_back();  // the folder as the tree names it
  }
  QMenuBar* Bar() { return form().window_widget()->findChild<QMenuBar*>(); }
  // Opens a menu of the bar with a real click on its title; the open drop-down.
  QMenu* Open_Menu(const std::string& name) {
    platform::Menu* menu = form().find_menu(name);
    if (menu == nullptr || Bar() == nullptr) return nullptr;
    return x_.open_menu(Bar(), menu->action());
  }
  // A real click on an item of the open drop-down.
  void Choose(QMenu* drop, platform::Menu& item) { x_.choose(drop, item.action()); }
};

TEST_F(KorvoMenusOnX, MenusSelectTickShowTheGridAndExit) {
  KORVO_REQUIRE_X();
  Open();
  Picture_List& list = form().List();

  QMenu* select = Open_Menu("Select_Menu");
  ASSERT_NE(select, nullptr);
  Choose(select, *form().Menu_Item("Select_Menu_Item", 102));
  EXPECT_TRUE(eventually("every thumbnail selected", [&] { return list.Selected_Count == 3; }));
  XDriver::screenshot("menus_all_selected", form().window_widget());

  platform::Menu* people = nullptr;
  for (std::int32_t k = 1; k <= list.Prepared_Script_Count; ++k) {
    platform::Menu* item = form().Menu_Item("Prepared_Script_Menu_Item", k);
    if (item != nullptr && item->Caption() == "People") people = item;
  }
  ASSERT_NE(people, nullptr);
  QMenu* script = Open_Menu("Script_Menu");
  ASSERT_NE(script, nullptr);
  XDriver::screenshot("menus_script_open", nullptr);
  Choose(script, *people);
  EXPECT_TRUE(eventually("the People script ticked", [&] { return people->Checked(); }));
  EXPECT_TRUE(form().Menu_Item("Script_Menu_Item", 204)->Enabled());
  EXPECT_TRUE(form().Menu_Item("Script_Menu_Item", 205)->Enabled());
  script = Open_Menu("Script_Menu");
  ASSERT_NE(script, nullptr);
  XDriver::screenshot("menus_script_people_ticked", nullptr);
  x_.key("Escape");
  EXPECT_TRUE(eventually("the Script menu closed", [&] { return !script->isVisible(); }));

  QMenu* options = Open_Menu("Options_Menu");
  ASSERT_NE(options, nullptr);
  Choose(options, *form().Menu_Item("Options_Menu_Item", 401));
  zanGrid& grid = *form().Picture_List_zanGrid;
  ASSERT_TRUE(eventually("the details grid shown", [&] { return grid.Visible(); }));
  XDriver::screenshot("menus_details_grid", form().window_widget());
  QWidget* surface = grid.surface();
  x_.click(surface, {surface->width() / 2, surface->height() / 2});
  EXPECT_TRUE(eventually("the details grid gone after the click", [&] { return !grid.Visible(); }));

  QMenu* file = Open_Menu("File_Menu");
  ASSERT_NE(file, nullptr);
  const std::string shown = form().f_zanExplorer->Path();
  Choose(file, *form().Menu_Item("File_Menu_Item", 999));
  EXPECT_TRUE(eventually("the window closed by Exit", [&] { return !form().Loaded(); }));
  const std::string stored = Stored("Korvo");
  EXPECT_NE(stored.find("DIR:'" + shown), std::string::npos) << stored;
}

class MainWindowKeysOnX : public testing::Korvo_On_X {
 protected:
  Korvo_Form_Interface& window_interface() { return form().Interface(); }
};

TEST_F(MainWindowKeysOnX, TabLeavesTheFolderTreeAndTheArrowsFollowTheFocus) {
  KORVO_REQUIRE_X();
  Open_Three("keys", "c.jpg", Image_Type_JPEG);
  Korvo_Form& window = form();
  platform::PictureBox& tree = *window.Picture_Path_ZAN_DirTree;
  QWidget* surface = tree.surface();
  x_.click(surface, {surface->width() / 2, 8});
  ASSERT_TRUE(
      eventually("the tree has the focus", [&] { return window.ActiveControl() == &tree; }));
  const std::string clicked = window.f_zanExplorer->Path();

  // Every Tab of a round goes somewhere else than the tree, and none stays in it.
  std::vector<std::string> met;
  for (int i = 0; i < 6; ++i) {
    x_.key("Tab");
    const platform::Control* now = window.ActiveControl();
    met.push_back(now != nullptr ? now->Name() : "nothing");
    EXPECT_NE(now, &tree) << "Tab " << i + 1;
    if (i == 0) {
      x_.key("Down");
      EXPECT_EQ(window.f_zanExplorer->Path(), clicked) << "Down went to the tree after a Tab";
      XDriver::screenshot("main_window_tab_from_tree", window.window_widget());
    }
  }
  for (int i = 0; i < 6; ++i) x_.key("shift+Tab");
  ASSERT_TRUE(
      eventually("Shift+Tab back in the tree", [&] { return window.ActiveControl() == &tree; }))
      << "after " << ::testing::PrintToString(met);
  x_.key("Down");
  EXPECT_TRUE(eventually("Down moves the tree again",
                         [&] { return window.f_zanExplorer->Path() != clicked; }));
}

TEST_F(MainWindowKeysOnX, TheFailedFilesListTakesTheKeyboardAndEscClosesIt) {
  KORVO_REQUIRE_X();
  Open_Three("failed", "c.jpg", Image_Type_JPEG);
  Utility_Grid_Form list(window_interface());
  ASSERT_TRUE(list.File_List_Dialog("Korvo - Failed Files", false,
                                    {folder_ + "a.jpg", folder_ + "b.jpg"}, 2));
  ASSERT_TRUE(eventually("the list shown with the keyboard", [&] {
    return XDriver::wait_placed(list.window_widget(), 0) && list.window_widget()->isActiveWindow();
  }));
  EXPECT_NE(list.ActiveControl(), nullptr);
  XDriver::screenshot("failed_files_list", list.window_widget());
  x_.key("Escape");
  EXPECT_TRUE(eventually("the list closed by Esc", [&] { return !list.Loaded(); }));
}

}  // namespace
}  // namespace korvo
