// The saving tests' fixture on a real X server: the program started over its test folder, and
// menu commands chosen as a person chooses them, with real clicks on the menu bar.
#pragma once

#include <string>

#include <QMenu>
#include <QMenuBar>

#include "main_window/saving/testing/saving_fixture.h"
#include "platform/xtest/xdriver_gtest.h"

namespace korvo::testing {

class SavingOnX : public SavingTest {
 protected:
  QMenuBar* Bar() { return form().window_widget()->findChild<QMenuBar*>(); }
  // Opens a menu of the bar with a real click on its title and chooses an item with another;
  // false when the menu, the item or the bar is missing or the drop-down never opened.
  bool Choose(const std::string& menu_name, const std::string& array, int index) {
    platform::Menu* menu = form().find_menu(menu_name);
    platform::Menu* item = form().Menu_Item(array, index);
    if (menu == nullptr || item == nullptr || Bar() == nullptr) return false;
    QMenu* drop = x_.open_menu(Bar(), menu->action());
    if (drop == nullptr) return false;
    x_.choose(drop, item->action());
    return true;
  }
  // The same for an item of a submenu: the pointer rests on the submenu's item (submenu_array,
  // submenu_index) to open it, and the item is chosen in it once it stands at its place.
  bool Choose(const std::string& menu_name, const std::string& submenu_array, int submenu_index,
              const std::string& array, int index) {
    platform::Menu* menu = form().find_menu(menu_name);
    platform::Menu* submenu = form().Menu_Item(submenu_array, submenu_index);
    platform::Menu* item = form().Menu_Item(array, index);
    if (menu == nullptr || submenu == nullptr || item == nullptr || Bar() == nullptr) return false;
    QMenu* drop = x_.open_menu(Bar(), menu->action());
    if (drop == nullptr) return false;
    QMenu* inner = submenu->submenu();
    if (inner == nullptr) return false;
    // Resting the pointer on the submenu's item opens it.
    x_.move(drop, drop->actionGeometry(submenu->action()).center());
    if (!platform::xtest::XDriver::wait_until([&] { return inner->isVisible(); }) ||
        !platform::xtest::XDriver::wait_placed(inner)) {
      return false;
    }
    x_.choose(inner, item->action());
    return true;
  }

  platform::xtest::XDriver x_;
};

}  // namespace korvo::testing
