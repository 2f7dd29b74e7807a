// The tree control on a real X server as a new user meets it: the tree of their home folder
// in a host window, a folder selected with a click, folders opened with the keys, a folder
// dragged onto another, and the menu of a right click, each event the host receives logged
// with its paths. Screenshots go to the screenshot folder for a person to look at.
#include <cstdio>

#include "foldertree/shell_namespace.h"
#include "foldertree/testing/real_input_prompter.h"
#include "foldertree/tests/control_fixture.h"
#include "foldertree/tree_drag.h"
#include "platform/xtest/xdriver_gtest.h"

namespace ferngate::test {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

class Tree_Control_X : public Control_Test {
 protected:
  Tree_Control_X() {
    // The user's own places: $HOME (the test's), "/", the mounts of this machine.
    home = Default_Places().home;
    for (const char* f : {"Documents", "Pictures/2023", "Pictures/2024", "Music"}) fs::create_directories(home + "/" + f);
    platform::shell::set_mount_table_reader(nullptr);
    Set_Shell(std::make_shared<Linux_Namespace>(Default_Places()));
    Library().watch_mounts_on_thread = true;
  }
  // The log as the host would write it.
  std::vector<std::string> shown_log() {
    auto events = take_log();
    for (const auto& e : events) std::printf("event: %s\n", e.c_str());
    return events;
  }
  std::string home;
  XDriver x;
};

TEST_F(Tree_Control_X, ANewUserClicksOpensDragsAndRightClicksTheirHomeFolder) {
  KORVO_REQUIRE_X();
  ZAN_DirTree& tree = make_tree();
  ASSERT_TRUE(x.bring_to_front(host.window_widget()));
  QWidget* surface = tree.surface();

  // A click on Home selects it, and gives the tree the keys.
  x.click(surface, text_of(tree, "Home", 1));
  EXPECT_EQ(shown_log(), (std::vector<std::string>{"host command 1 " + home, "host up 1 " + home}));
  ASSERT_TRUE(eventually("the tree to take the keys", [&] { return tree.Context().view.focus; }));

  // Right opens Home, Right again goes into it, Down twice to Pictures, Right twice into 2023.
  for (const char* k : {"Right", "Right", "Down", "Down", "Right", "Right"}) x.key(k);
  EXPECT_EQ(tree.SelectedDirectory(), home + "/Pictures/2023");
  EXPECT_EQ(shown_log(), (std::vector<std::string>{"host command 1 " + home + "/Documents",
                                                   "host command 1 " + home + "/Music",
                                                   "host command 1 " + home + "/Pictures",
                                                   "host command 1 " + home + "/Pictures/2023"}));
  XDriver::screenshot("tree_control_keys", host.window_widget());

  // 2023 dragged onto Documents, the image following the pointer.
  const QPoint from = text_of(tree, "2023", 3), to = text_of(tree, "Documents", 2);
  x.move(surface, from);
  x.press();
  for (int step = 1; step <= 8; ++step) x.move(surface, from + (to - from) * step / 8);
  EXPECT_TRUE(eventually("the folder's drag to start", [&] { return Folder_Drag() && Folder_Drag()->started; }));
  XDriver::screenshot("tree_control_dragging", host.window_widget());
  x.release();
  EXPECT_TRUE(eventually("the folder's drag to end", [&] { return Folder_Drag() == nullptr; }));
  EXPECT_EQ(shown_log(),
            (std::vector<std::string>{"host command 1 " + home + "/Pictures/2023",
                                      "host dropped " + home + "/Pictures/2023 " + home + "/Documents 0",
                                      "host up 0 " + home + "/Documents"}));

  // A right click on Music: the menu, "New Folder" for Music, then the release.
  Real_Input_Prompter prompter;
  prompter.menu_steps.push_back([&](QMenu& menu) {
    XDriver::screenshot("tree_control_menu");
    choose(x, menu, "New Folder");
  });
  x.click(surface, text_of(tree, "Music", 2), 3);
  EXPECT_TRUE(eventually("the menu's command and the release", [&] { return log.size() >= 2; }));
  EXPECT_EQ(shown_log(), (std::vector<std::string>{"host command 4 " + home + "/Music",
                                                   "host up 3 " + home + "/Music"}));
  XDriver::screenshot("tree_control_after", host.window_widget());
}

}  // namespace
}  // namespace ferngate::test
