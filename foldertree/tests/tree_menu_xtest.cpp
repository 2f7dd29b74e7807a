// The tree's popup menu and its three dialogs on a real X server, driven with the real
// pointer and keyboard: the submenus opened by hovering, an alias named in "Enter String",
// the question when the folder has one already answered "No", the aliases picked in "Alias
// Select" with clicks on their lines, and a jump through "Jump to Alias". Screenshots of the
// menu and of each dialog go to the screenshot folder for a person to look at.
#include <string>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "foldertree/alias_select_form.h"
#include "foldertree/ask_three_form.h"
#include "foldertree/enter_string_form.h"
#include "foldertree/folder_model.h"
#include "foldertree/menu_commands.h"
#include "foldertree/testing/real_input_prompter.h"
#include "foldertree/tests/tree_fixture.h"
#include "foldertree/tests/tree_host.h"
#include "foldertree/tree_layout.h"
#include "foldertree/tree_menu.h"
#include "platform/forms/menu.h"
#include "platform/forms/surface.h"
#include "platform/xtest/xdriver_gtest.h"

namespace ferngate::test {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

class Tree_Menu_X : public Tree_Test {
 protected:
  Tree_Menu_X() {
    fs::create_directories(places.home + "/Alpha");
    fs::create_directories(places.home + "/Beta");
  }

  // Opens the menu with the pointer on the folder's name, as the right button does, lets
  // the step work it, and runs the command chosen in it on the tree. The steps of the
  // dialogs that command opens are queued before.
  int menu_on(const std::string& folder, std::function<void(QMenu&)> step) {
    Context_Scope scope(context);
    Device_Scope device(context.devices, window.hWnd(), nullptr);
    const int r = row_of(folder, 2);
    EXPECT_GE(r, 0) << folder;
    const Tree_Rect row = Row_Rect(context, std::max(r, 0));
    const QPoint at(row.left + 20, row.top + 4);
    x.move(window.surface(), at);
    const QPoint screen = XDriver::to_screen(window.surface(), at);
    prompter.menu_steps.push_back(std::move(step));
    const int id = platform::TrackPopupMenu(Tree_Popup_Menu(), platform::TPM_RETURNCMD, screen.x(), screen.y(), 0,
                                            window.hWnd(), nullptr);
    if (id != 0) Run_Menu_Command(context, id, at.x(), at.y());
    return id;
  }
  // Hovers over a submenu's entry until its submenu shows.
  QMenu* open_submenu(QMenu& menu, const std::string& caption) {
    QAction* entry = action_named(menu, caption);
    if (!entry || !entry->menu()) return nullptr;
    x.move(&menu, menu.actionGeometry(entry).center());
    QMenu* submenu = entry->menu();
    EXPECT_TRUE(eventually("the submenu " + caption + " shown at its place", [&] {
      return submenu->isVisible() && XDriver::wait_placed(submenu, 0);
    }));
    return submenu;
  }
  void choose(QMenu& menu, const std::string& caption) { test::choose(x, menu, caption); }
  template <class F>
  void on_dialog(std::function<void(F&)> step) {
    prompter.dialog_steps.push_back([this, step = std::move(step)](platform::Form& form) {
      auto* f = dynamic_cast<F*>(&form);
      ASSERT_NE(f, nullptr) << "another dialog: " << form.Caption();
      ASSERT_TRUE(x.bring_to_front(f->window_widget()));
      step(*f);
    });
  }
  std::vector<std::string> aliases() {
    std::vector<std::string> out;
    for (const auto& a : Library().aliases) out.push_back(a.name + "=" + a.path);
    return out;
  }
  void show_tree() {
    Load_Tree_Menu();
    host.Move(0, 0, 4500, 4500);
    host.Show();
    ASSERT_NE(window.Create(host.hWnd(), platform::RECT{10, 10, 250, 260}), nullptr);
    {
      Context_Scope scope(context);
      Device_Scope device(context.devices, window.hWnd(), nullptr);
      ASSERT_EQ(Set_To_Folder(context, places.home + "/Beta", true, true, false).status, 0);
    }
    ASSERT_TRUE(x.bring_to_front(host.window_widget()));
  }

  Real_Input_Prompter prompter;
  XDriver x;
  Host_Form host;
  Tree_Window window{context};
};

TEST_F(Tree_Menu_X, TheMenuAndItsDialogsAnswerRealClicksAndKeys) {
  KORVO_REQUIRE_X();
  show_tree();
  const std::string alpha = places.home + "/Alpha", beta = places.home + "/Beta";

  // Hovering opens each submenu; "Alias Folder" on Beta asks for a name, typed and taken
  // with Return, the default button.
  on_dialog<Enter_String_Form>([&](Enter_String_Form& f) {
    EXPECT_EQ(f.Prompt_Label->Caption(), "Alias for: Beta");
    EXPECT_TRUE(eventually("the field to have the focus", [&] { return f.Text_Edit->widget()->hasFocus(); }));
    x.type("Pics");
    XDriver::screenshot("tree_enter_string", f.window_widget());
    x.key("Return");
  });
  menu_on("Beta", [&](QMenu& menu) {
    XDriver::screenshot("tree_menu");
    QMenu* find = open_submenu(menu, "Find Matches");
    ASSERT_NE(find, nullptr);
    XDriver::screenshot("tree_menu_find_matches");
    QMenu* preferences = open_submenu(menu, "Preferences");
    ASSERT_NE(preferences, nullptr);
    XDriver::screenshot("tree_menu_preferences");
    choose(menu, "Alias Folder");
  });
  EXPECT_EQ(aliases(), (std::vector<std::string>{"Pics=" + beta}));

  // Beta has its alias: the question, answered "No" with a click, keeps it.
  on_dialog<Ask_Three_Form>([&](Ask_Three_Form& f) {
    EXPECT_EQ(f.Line_Label(203)->Caption(), "An alias: Pics");
    XDriver::screenshot("tree_ask_three", f.window_widget());
    x.click(f.Answer_Button(207)->widget(), f.Answer_Button(207)->widget()->rect().center());
  });
  menu_on("Beta", [&](QMenu& menu) { choose(menu, "Alias Folder"); });
  EXPECT_EQ(aliases(), (std::vector<std::string>{"Pics=" + beta}));

  // Alpha gets one too; Escape in the name's dialog first cancels it.
  on_dialog<Enter_String_Form>([&](Enter_String_Form&) {
    x.type("Nothing");
    x.key("Escape");
  });
  menu_on("Alpha", [&](QMenu& menu) { choose(menu, "Alias Folder"); });
  EXPECT_EQ(aliases().size(), 1u) << "Escape is Cancel";
  on_dialog<Enter_String_Form>([&](Enter_String_Form& f) {
    x.type("Holiday");
    x.click(f.OK_Button->widget(), f.OK_Button->widget()->rect().center());
  });
  menu_on("Alpha", [&](QMenu& menu) { choose(menu, "Alias Folder"); });
  EXPECT_EQ(aliases(), (std::vector<std::string>{"Holiday=" + alpha, "Pics=" + beta}));

  // "Delete Aliases": a click on Pics' line selects it, a second click on Holiday's selects
  // that too, a third deselects it again; OK deletes Pics only.
  on_dialog<Alias_Select_Form>([&](Alias_Select_Form& f) {
    EXPECT_EQ(f.Text_Label->Caption(), "Select aliases to delete");
    QWidget* list = f.List_Picture->surface();
    const int line = f.Line_Height();
    x.click(list, {30, line + line / 2});
    x.click(list, {30, line / 2});
    EXPECT_TRUE(eventually("both aliases selected", [&] { return f.Selected() == std::vector<bool>{true, true}; }));
    XDriver::screenshot("tree_alias_select", f.window_widget());
    x.click(list, {200, line / 2});
    EXPECT_TRUE(eventually("Holiday deselected", [&] { return f.Selected() == std::vector<bool>{false, true}; }));
    x.click(f.OK_Button->widget(), f.OK_Button->widget()->rect().center());
  });
  menu_on("Beta", [&](QMenu& menu) { choose(menu, "Delete Aliases"); });
  EXPECT_EQ(aliases(), (std::vector<std::string>{"Holiday=" + alpha}));

  // The jump: "Jump to Alias", then "Holiday", selects Alpha and tells the host.
  owner.commands.clear();
  menu_on("Beta", [&](QMenu& menu) {
    QMenu* jump = open_submenu(menu, "Jump to Alias");
    ASSERT_NE(jump, nullptr);
    ASSERT_EQ(jump->actions().size(), 1);
    XDriver::screenshot("tree_menu_jump_to_alias");
    choose(*jump, "Holiday");
  });
  EXPECT_EQ(owner.commands, (std::vector<Command>{{Select_Dir_Command_e, alpha}}));
  EXPECT_EQ(Selected_Path(context), alpha);

  // Escape closes the menu without a command.
  EXPECT_EQ(menu_on("Beta", [&](QMenu&) { x.key("Escape"); }), 0);
  platform::DestroyWindow(window.hWnd());
  Destroy_Tree_Menu();
}

}  // namespace
}  // namespace ferngate::test
