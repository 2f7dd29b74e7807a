// Aliases with the dialogs answered as a person answers them: adding one, the questions when
// the folder has one already or the name is taken, deleting some in the selection dialog,
// jumping to one, a dialog opened a second time, how the selection dialog looks, and alias
// names with "&" shown as they are in the submenu.
#include "foldertree/aliases.h"

#include <QAction>

#include "foldertree/alias_select_form.h"
#include "foldertree/ask_three_form.h"
#include "foldertree/enter_string_form.h"
#include "foldertree/tests/golden_image.h"
#include "foldertree/menu_commands.h"
#include "foldertree/tests/menu_fixture.h"
#include "foldertree/tree_layout.h"
#include "foldertree/tree_scrolling.h"
#include "foldertree/tree_setup.h"
#include "platform/forms/testing/test_support.h"
#include "platform/core/testing/build_tree.h"

namespace ferngate::test {
namespace {

using platform::test::click;
using platform::test::type;

// The golden picture of the selection list with two aliases, the second selected;
// KORVO_WRITE_GOLDEN=1 writes it anew.
const std::string kAliasListGolden =
    platform::test::source_path("/foldertree/tests/golden/alias_select_list.png");

// Sets up a home with the folders Alpha and Beta, the tree opened at Beta. The dialogs are modal
// and run inside the call that opens them, so a test scripts its answers with name_it, answer or
// script() first, in the order the dialogs will appear, and only then runs the command.
class Aliases_Test : public Menu_Test {
 protected:
  Aliases_Test() {
    fs::create_directories(places.home + "/Alpha");
    fs::create_directories(places.home + "/Beta");
    Reset_Tree(context);
    Set_View_Size(context, 300, 300);
    Set_To_Folder(context, places.home + "/Beta", true, true, false);
    alpha = places.home + "/Alpha";
    beta = places.home + "/Beta";
  }
  // Chooses "Alias Folder" on the folder's row.
  void alias_folder(const std::string& name) {
    const int r = row_of(name, 2);
    // The command works on the folder at the point it is given, so the point is taken from inside
    // this row; that way Alpha can be given an alias though the fixture opened the tree at Beta.
    const Tree_Rect row = Row_Rect(context, r);
    Run_Menu_Command(context, kAlias_Folder_Command, row.left + 40, row.top + 2);
  }
  void name_it(const std::string& name, const std::string& prompt) {
    // Captured by value: the step runs after name_it has returned, when references to its
    // parameters would dangle.
    script().on_modal<Enter_String_Form>([=](Enter_String_Form& f) {
      EXPECT_EQ(f.Caption(), "Enter String");
      EXPECT_EQ(f.Prompt_Label->Caption(), prompt);
      EXPECT_EQ(f.Text_Edit->Text(), "");
      type(*f.Text_Edit, name);
      click(*f.OK_Button);
    });
  }
  // button counts 0 for Yes, 1 for No and 2 for Cancel and is added to the first button's index,
  // 206. lines needs three entries, since the loop reads lines[0] to lines[2] without checking the
  // size.
  void answer(int button, std::vector<std::string> lines) {
    script().on_modal<Ask_Three_Form>([=](Ask_Three_Form& f) {
      EXPECT_EQ(f.Caption(), "");
      for (int i = 0; i < 3; ++i) EXPECT_EQ(f.Line_Label(203 + i)->Caption(), lines[static_cast<std::size_t>(i)]);
      EXPECT_EQ(f.Answer_Button(206)->Caption(), "Yes");
      EXPECT_EQ(f.Answer_Button(207)->Caption(), "No");
      EXPECT_EQ(f.Answer_Button(208)->Caption(), "Cancel");
      EXPECT_TRUE(f.Answer_Button(206)->Default());
      click(*f.Answer_Button(206 + button));
    });
  }
  std::string alpha, beta;
};

// alias_names gives "name=path" and alias_items gives the caption with its command number, counted
// from 10000. The folder already has an alias in the later rounds, so the replace question comes
// before the name dialog, and No ends the command without asking for a name.
TEST_F(Aliases_Test, AnAliasIsAddedAndAReplaceAnsweredNoKeepsTheOldOne) {
  name_it("Pics", "Alias for: Beta");
  alias_folder("Beta");
  EXPECT_EQ(alias_names(), (std::vector<std::string>{"Pics=" + beta}));
  EXPECT_EQ(alias_items(), (std::vector<std::string>{"Pics 10000"}));

  answer(1, {"An alias: Pics", "already exists for folder: " + beta, "Do you want to replace it?"});
  alias_folder("Beta");
  EXPECT_EQ(alias_names(), (std::vector<std::string>{"Pics=" + beta}));

  // Yes, then Cancel for the name: nothing changes either.
  answer(0, {"An alias: Pics", "already exists for folder: " + beta, "Do you want to replace it?"});
  script().on_modal<Enter_String_Form>([](Enter_String_Form& f) { click(*f.Cancel_Button); });
  alias_folder("Beta");
  EXPECT_EQ(alias_names(), (std::vector<std::string>{"Pics=" + beta}));

  // Yes with a new name swaps the alias instead of adding a second one, so the submenu still has a
  // single item numbered 10000.
  answer(0, {"An alias: Pics", "already exists for folder: " + beta, "Do you want to replace it?"});
  name_it("Holiday", "Alias for: Beta");
  alias_folder("Beta");
  EXPECT_EQ(alias_names(), (std::vector<std::string>{"Holiday=" + beta}));
  EXPECT_EQ(alias_items(), (std::vector<std::string>{"Holiday 10000"}));
}

// Three steps are queued for one command: "pics" collides with "Pics" because names compare
// case-blind, No leads back to the name dialog, and the free name "Alpha pics" ends it.
TEST_F(Aliases_Test, ANameInUseAsksToMoveItAndNoAsksForANameAgain) {
  name_it("Pics", "Alias for: Beta");
  alias_folder("Beta");
  name_it("pics", "Alias for: Alpha");
  answer(1, {"The alias: pics", "currently points to: " + beta, "Do you want to move it to: " + alpha + "?"});
  name_it("Alpha pics", "Alias for: Alpha");
  alias_folder("Alpha");
  EXPECT_EQ(alias_names(), (std::vector<std::string>{"Alpha pics=" + alpha, "Pics=" + beta}));

  // The path ends in /../Alpha and so differs as text from the one stored for "Alpha pics". No
  // replace question comes up, only the one about the name in use. Yes moves that alias and takes
  // over the spelling just typed, PICS.
  name_it("PICS", "Alias for: Alpha");
  answer(0, {"The alias: PICS", "currently points to: " + beta, "Do you want to move it to: " + alpha + "/../Alpha?"});
  Add_Alias("Alpha", alpha + "/../Alpha", true);
  EXPECT_EQ(alias_names(), (std::vector<std::string>{"Alpha pics=" + alpha, "PICS=" + alpha + "/../Alpha"}))
      << "paths compare exactly: a differently written path is another folder's alias";

  // An empty name ends without change.
  name_it("", "Alias for: Gamma");
  Add_Alias("Gamma", "/gamma", true);
  EXPECT_EQ(alias_names().size(), 2u);
}

// In a menu caption a single "&" marks an access key, so names holding one need escaping to be
// seen unchanged. The expected order also follows the sorting: "&" is a smaller byte than any
// letter, which puts "&&x" first.
TEST_F(Aliases_Test, TheSubmenuShowsAnAliasNameAsItIs) {
  Read_Setup_String("asu:'\"R&D\";\"/r\";\"Tom & Jerry\";\"/t\";\"&&x\";\"/x\"'");
  std::vector<std::string> shown;
  for (const std::string& line : alias_items()) {
    // What a menu item of that caption shows, its access-key marks read as a menu reads them.
    const QAction item(QString::fromStdString(line.substr(0, line.rfind(' '))));
    shown.push_back(item.iconText().toStdString());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"&&x", "R&D", "Tom & Jerry"}));
}

TEST_F(Aliases_Test, DeletingTwoOfFiveLeavesThreeSortedInTheSubmenu) {
  Read_Setup_String(
      "asu:'\"e\";\"/e\";\"B\";\"/b\";\"a\";\"/a\";\"D\";\"/d\";\"c\";\"/c\"'");
  EXPECT_EQ(alias_items(), (std::vector<std::string>{"a 10000", "B 10001", "c 10002", "D 10003", "e 10004"}));
  script().on_modal<Alias_Select_Form>([](Alias_Select_Form& f) {
    EXPECT_EQ(f.Caption(), "Alias Select");
    EXPECT_EQ(f.Text_Label->Caption(), "Select aliases to delete");
    const int h = f.Line_Height();
    f.Click_List(5, 1 * h + 2);
    f.Click_List(5, 3 * h + 2);
    f.Click_List(5, 4 * h + 2);
    f.Click_List(5, 4 * h + 2);  // a second click takes it back
    f.Click_List(5, 9 * h + 2);  // below the lines
    click(*f.OK_Button);
  });
  Run_Menu_Command(context, kDelete_Aliases_Command, 5, 295);
  EXPECT_EQ(alias_names(), (std::vector<std::string>{"a=/a", "c=/c", "e=/e"}));
  EXPECT_EQ(alias_items(), (std::vector<std::string>{"a 10000", "c 10001", "e 10002"}));

  // A line is selected before Cancel, so the check shows that the selection is dropped and not
  // merely empty.
  script().on_modal<Alias_Select_Form>([](Alias_Select_Form& f) {
    f.Click_List(5, 2);
    click(*f.Cancel_Button);
  });
  Delete_Aliases_Dialog("Select aliases to delete");
  EXPECT_EQ(alias_names().size(), 3u) << "Cancel deletes nothing";

  script().on_modal<Alias_Select_Form>([](Alias_Select_Form& f) {
    for (int i = 0; i < 3; ++i) f.Click_List(5, i * f.Line_Height() + 2);
    click(*f.OK_Button);
  });
  Delete_Aliases_Dialog("Select aliases to delete");
  EXPECT_TRUE(alias_names().empty());
  EXPECT_EQ(shown_menu().front(), "Jump to Alias (grey)") << "no aliases left";
  EXPECT_EQ(alias_items().size(), 1u) << "one leftover item";
}

// The command numbers follow the sorted list, not the setup string: A is first though B is written
// before it, B is 1 and Gone is 2.
TEST_F(Aliases_Test, AnAliasItemSelectsItsFolderAndRaisesSelect) {
  Read_Setup_String("asu:'\"B\";\"" + beta + "\";\"A\";\"" + alpha + "\";\"Gone\";\"/nowhere\"'");
  Run_Menu_Command(context, kFirst_Alias_Command, 5, 295);
  EXPECT_EQ(owner.commands, (std::vector<Command>{{Select_Dir_Command_e, alpha}}));
  EXPECT_EQ(Selected_Path(context), alpha);
  // Cleared so that the checks below see only what the later commands raise.
  owner.commands.clear();
  Run_Menu_Command(context, kFirst_Alias_Command + 2, 5, 295);
  EXPECT_TRUE(owner.commands.empty()) << "a folder that is gone is not found";
  EXPECT_EQ(Selected_Path(context), alpha);
  // The number 3 lies one past the last of the three aliases and has to be ignored.
  Run_Menu_Command(context, kFirst_Alias_Command + 3, 5, 295);
  EXPECT_TRUE(owner.commands.empty());
}

// Each dialog refuses to open inside itself: the inner Enter_String and Alias_Select return false
// and the inner Ask_Three returns -1, which cannot be mistaken for the answers 0 to 2. Different
// dialogs may nest, as Alias_Select does inside Ask_Three. The outer calls still end normally,
// with Cancel on button 208 giving 2.
TEST_F(Aliases_Test, ADialogOpenedASecondTimeAnswersAtOnce) {
  std::vector<int> none;
  script().on_modal<Enter_String_Form>([&](Enter_String_Form& f) {
    Bounded_String inner(100);
    EXPECT_FALSE(Enter_String("again", inner));
    click(*f.Cancel_Button);
  });
  script().on_modal<Ask_Three_Form>([&](Ask_Three_Form& f) {
    EXPECT_EQ(Ask_Three("1", "2", "3", "a", "b", "c"), -1);
    script().on_modal<Alias_Select_Form>([&](Alias_Select_Form& g) {
      EXPECT_FALSE(Alias_Select("x", {}, none));
      click(*g.OK_Button);
    });
    EXPECT_TRUE(Alias_Select("x", {}, none));
    click(*f.Answer_Button(208));
  });
  Bounded_String field(100);
  EXPECT_FALSE(Enter_String("first", field));
  EXPECT_EQ(Ask_Three("1", "2", "3", "a", "b", "c"), 2);
  // Both marks must be down again after closing, or the next call would be turned away as a second
  // opening.
  EXPECT_TRUE(Library().enter_string_open == false && Library().ask_three_open == false);
}

TEST_F(Aliases_Test, TheSelectionListWithTwoAliasesOneSelectedLooksAsItsGolden) {
  script().on_modal<Alias_Select_Form>([](Alias_Select_Form& f) {
    f.Click_List(5, f.Line_Height() + 2);
    // Two short lines fit both ways, so no scroll bar takes room from the list in the picture. The
    // comparison then allows no differing pixel.
    EXPECT_FALSE(f.List_VScroll->Visible());
    EXPECT_FALSE(f.List_HScroll->Visible());
    EXPECT_EQ(Pixels_Off_Golden(platform::test::grab(*f.List_Picture), kAliasListGolden), 0);
    click(*f.OK_Button);
  });
  std::vector<int> selected;
  EXPECT_TRUE(Alias_Select("Select aliases to delete", {{"Holiday", "/home/anna/Photos/2024"}, {"Pics", "/srv/pics"}},
                           selected));
  EXPECT_EQ(selected, std::vector<int>{1});
}

// 150 lines are too many for the height and the 60 added letters too long for the width, so both
// scroll bars show. At the bar's maximum the top line equals its value, and a click near the top
// edge must return that line's index in the whole list, not its place in the view.
TEST_F(Aliases_Test, ManyAliasesScrollInTheList) {
  std::vector<Folder_Alias> many;
  for (int i = 0; i < 150; ++i) many.push_back({"Alias " + std::to_string(1000 + i), "/a/very/long/path/to/folder/" + std::string(60, 'x')});
  script().on_modal<Alias_Select_Form>([](Alias_Select_Form& f) {
    EXPECT_TRUE(f.List_VScroll->Visible());
    EXPECT_TRUE(f.List_HScroll->Visible());
    f.List_VScroll->set_Value(f.List_VScroll->Max());
    EXPECT_EQ(f.Top_Line(), f.List_VScroll->Max());
    f.Click_List(5, 2);  // the first line shown is deep in the list
    click(*f.OK_Button);
  });
  std::vector<int> selected;
  EXPECT_TRUE(Alias_Select("pick", many, selected));
  // A fatal check, because selected[0] below must not be read from an empty vector.
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_GT(selected[0], 100) << "beyond the marks the list once kept";
}

}  // namespace
}  // namespace ferngate::test
