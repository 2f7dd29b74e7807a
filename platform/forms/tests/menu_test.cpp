/*
 * Exercises menus along two routes: the Menu objects of a form, and menu handles driven through
 * the Win32-style calls. Most popups are answered by a script: a test queues an answer with
 * expect_popup, opens the popup, then looks at the return value, the clicks the form recorded or
 * the request the script kept. The answer has to be queued first, because the popup call returns
 * only once the choice is made. One test puts the Qt prompter in place of the script and sends
 * real key events.
 */
#include "platform/forms/menu.h"

#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"

namespace platform {
namespace {

using test::FormsTest;

// Both item arrays append the chosen index to clicked, so a test can tell which item ran and how
// often. File uses indexes from 101 and Popup from 201, so a recorded number also tells the menu.
class MenuForm : public Form {
 public:
  MenuForm() : Form("Korvo_Form") {}
  Menu* File = nullptr;
  Menu* Popup = nullptr;
  std::vector<int> clicked;
  void create_controls() override {
    File = &add_menu("File_Menu", "&File");
    File->add("File_Item", "&Open...", 101);
    File->add("File_Item", "-", 102);
    File->add("File_Item", "E&xit", 103);
    File->on_items("File_Item", [this](int index) { clicked.push_back(index); });
    Popup = &add_menu("ThumbnailPopup", "Thumbnail");
    Popup->set_Visible(false);  // shown only as a popup
    Popup->add("Thumbnail_Item", "&Rotate", 201);
    Popup->add("Thumbnail_Item", "&Delete", 202);
    Popup->add("Thumbnail_Item", "&Describe", 203);
    Popup->on_items("Thumbnail_Item", [this](int index) { clicked.push_back(index); });
  }
};

class MenuTest : public FormsTest {
 protected:
  // form is declared below, but members are built before the constructor's body runs, so it can be
  // shown here.
  MenuTest() { form.Show(); }
  MenuForm form;
};

TEST_F(MenuTest, APopupReturnsAfterTheChosenItemsClickHasRun) {
  script().expect_popup(202);
  Menu* chosen = form.PopupMenu(*form.Popup);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->Index(), 202);
  // The click is already recorded when PopupMenu returns, and recorded once: the handler ran
  // inside the call.
  EXPECT_EQ(form.clicked, (std::vector<int>{202}));
}

TEST_F(MenuTest, APopupOpensAtItsPointOrCentredOnIt) {
  form.set_ScaleMode(vbPixels);
  // One answer is queued for each of the two popups below; 0 stands for a popup closed without a
  // choice.
  script().expect_popup(0).expect_popup(0);
  form.PopupMenu(*form.Popup, vbPopupMenuLeftAlign, 40.0f, 30.0f);
  form.PopupMenu(*form.Popup, vbPopupMenuCenterAlign, 40.0f, 30.0f);
  const auto& shown = script().popups_requested();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_FALSE(shown[0].center_horizontally);
  EXPECT_TRUE(shown[1].center_horizontally);
  EXPECT_EQ(shown[0].screen_position.x, shown[1].screen_position.x) << "the same point";
  EXPECT_EQ(shown[0].screen_position.y, shown[1].screen_position.y);
  // The request holds the point and the alignment, and the corner is worked out from the menu's
  // width. With a width of 120, left alignment keeps x as it is and centring moves it 60 to the
  // left; y stays the same.
  const POINT left = popup_top_left(shown[0], 120);
  const POINT centred = popup_top_left(shown[1], 120);
  EXPECT_EQ(left.x, shown[0].screen_position.x);
  EXPECT_EQ(centred.x, shown[1].screen_position.x - 60) << "half the menu's width to the left";
  EXPECT_EQ(centred.y, shown[1].screen_position.y);
}

TEST_F(MenuTest, ADismissedPopupChoosesNothing) {
  script().expect_popup(0);
  EXPECT_EQ(form.PopupMenu(*form.Popup), nullptr);
  EXPECT_TRUE(form.clicked.empty());
}

TEST_F(MenuTest, GreyedAndHiddenItemsCannotBeChosen) {
  std::vector<std::string> failures;
  // Refused answers are reported to this handler, so the test can count them: one for the greyed
  // item 202, one for the hidden item 203.
  script().set_failure_handler([&](const std::string& m) { failures.push_back(m); });
  form.Popup->item("Thumbnail_Item", 202)->set_Enabled(false);
  form.Popup->item("Thumbnail_Item", 203)->set_Visible(false);
  script().expect_popup(202).expect_popup(203);
  EXPECT_EQ(form.PopupMenu(*form.Popup), nullptr);
  EXPECT_EQ(form.PopupMenu(*form.Popup), nullptr);
  EXPECT_EQ(failures.size(), 2u);
  EXPECT_TRUE(form.clicked.empty());
}

TEST_F(MenuTest, ItemsLoadedAtRunTimeFollowTheirArrayAndShareItsHandler) {
  Menu& script_menu = form.add_menu("Script_Menu", "&Script");
  script_menu.add("Script_Item", "&Edit...", 101);
  script_menu.add("Script_Item", "-", 102);
  script_menu.add("Other_Item", "&Options", 900);
  script_menu.on_items("Script_Item", [this](int index) { form.clicked.push_back(index); });
  // Load puts an item behind the last one of its own array, not at the menu's end: 103 and 104
  // land after the separator 102 and before Other_Item 900.
  script_menu.Load("Script_Item", 103, "1 sharpen.kos");
  script_menu.Load("Script_Item", 104, "2 frame.kos");
  std::vector<std::string> captions;
  for (const auto& item : script_menu.items()) captions.push_back(item->Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"&Edit...", "-", "1 sharpen.kos", "2 frame.kos",
                                                "&Options"}));
  // The handler was set before 104 was loaded, yet it must run for it: it belongs to the array,
  // not to the items present at that time.
  script().expect_popup(104);
  form.PopupMenu(script_menu);
  EXPECT_EQ(form.clicked, (std::vector<int>{104}));
  script_menu.Unload("Script_Item", 103);
  EXPECT_EQ(script_menu.items().size(), 4u);
}

TEST_F(MenuTest, TheMenuBarShowsChecksAndGreyedItems) {
  Menu* open = form.File->item("File_Item", 101);
  open->set_Checked(true);
  form.File->item("File_Item", 103)->set_Enabled(false);
  ASSERT_NE(open->action(), nullptr);
  EXPECT_TRUE(open->action()->isChecked());
  EXPECT_FALSE(form.File->item("File_Item", 103)->action()->isEnabled());
  EXPECT_TRUE(form.File->item("File_Item", 102)->action()->isSeparator());
  EXPECT_TRUE(form.File->item("File_Item", 102)->action()->text().isEmpty());
  // Triggering the bar's action must reach the same handler as a popup choice does.
  open->action()->trigger();
  EXPECT_EQ(form.clicked, (std::vector<int>{101}));
}

TEST_F(MenuTest, HidingEveryMenuGivesTheClientTheBarsHeight) {
  const int with_bar = form.client_height();
  const float outer = form.Height();
  // Popup is hidden from the start, so hiding File leaves the bar with no visible menu. The client
  // then gains the bar's 18 while the form's outer height stays, and showing File again takes the
  // 18 back.
  form.File->set_Visible(false);
  EXPECT_EQ(form.client_height(), with_bar + 18);
  EXPECT_EQ(form.Height(), outer);
  form.File->set_Visible(true);
  EXPECT_EQ(form.client_height(), with_bar);
}

// A higher screen resolution makes the menu font taller in pixels. The bar must grow with it:
// a bar lower than its items puts every one of them in the overflow menu.
TEST_F(FormsTest, TheBarKeepsItsMenusInViewAtEveryResolution) {
  // Puts the application font back when the test ends, even when an ASSERT returns early. It is
  // declared before the loop, so it outlives each form made there.
  struct Keep_Font {
    QFont normal = QApplication::font();
    ~Keep_Font() { QApplication::setFont(normal); }
  } keep;
  for (const int dpi : {96, 120, 144}) {
    SCOPED_TRACE(dpi);
    QFont scaled = keep.normal;
    // Scales from the saved font each time, so the factors do not build up: a 10 point font
    // becomes 12.5 at 120 and 15 at 144.
    scaled.setPointSizeF(keep.normal.pointSizeF() * dpi / 96);
    QApplication::setFont(scaled);
    MenuForm form;
    form.set_ScaleMode(vbPixels);
    form.Show();
    auto* bar = form.window_widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->height(), bar->sizeHint().height());
    EXPECT_TRUE(bar->rect().contains(bar->actionGeometry(form.File->action())))
        << "the File menu sits in the bar, not in its overflow menu";
    EXPECT_EQ(form.ScaleHeight() + bar->height(), form.window_widget()->height())
        << "the client starts below the bar";
  }
}

TEST_F(MenuTest, TheRealPopupReturnsTheItemChosenWithTheKeyboard) {
  // set_prompter hands back the one it replaces. It is put back straight after the popup, before
  // any ASSERT can leave the test.
  Prompter* scripted = set_prompter(&qt_prompter());
  // PopupMenu blocks until the menu closes, so the keys are arranged beforehand and sent from
  // within the popup's own event loop.
  QTimer::singleShot(0, [] {
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // The first Down selects Rotate (201), the second Delete (202), and Return chooses it.
    for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QCoreApplication::sendEvent(popup, &press);
    }
  });
  Menu* chosen = form.PopupMenu(*form.Popup, 0, 300, 300);
  set_prompter(scripted);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->Index(), 202);
  EXPECT_EQ(form.clicked, (std::vector<int>{202}));
}

class HandleMenuTest : public FormsTest {
 protected:
  HandleMenuTest() {
    menu = CreatePopupMenu();
    sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 301, "&Name");
    AppendMenu(sub, MF_STRING | MF_CHECKED, 302, "&Date");
    AppendMenu(menu, MF_STRING, 11, "&Open");
    AppendMenu(menu, MF_STRING | MF_GRAYED, 12, "&Paste");
    AppendMenu(menu, MF_SEPARATOR, 0, "");
    AppendMenu(menu, MF_POPUP, reinterpret_cast<std::uintptr_t>(sub), "&Sort by");
  }
  // As in Win32, a submenu attached with MF_POPUP is destroyed with its parent, so sub gets no
  // call of its own.
  ~HandleMenuTest() override { DestroyMenu(menu); }
  HMENU menu;
  HMENU sub;
};

TEST_F(HandleMenuTest, TrackPopupMenuReturnsTheChosenCommandOrZero) {
  struct Case {
    const char* name;
    int answer;
    int result;
  };
  // TPM_RETURNCMD makes the chosen id the return value. 302 sits in the submenu, so the search for
  // an answer must go below the top level.
  for (const Case& c : {Case{"top-level item", 11, 11}, Case{"submenu item", 302, 302},
                        Case{"dismissed", 0, 0}}) {
    SCOPED_TRACE(c.name);
    script().expect_popup(c.answer);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 10, 10, 0, nullptr, nullptr),
              c.result);
  }
}

TEST_F(HandleMenuTest, TheScriptKeepsTheItemsEachPopupOffered) {
  CheckMenuItem(menu, 11, MF_BYCOMMAND | MF_CHECKED);
  script().expect_popup(0);
  TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, nullptr, nullptr);
  ASSERT_EQ(script().popups_requested().size(), 1u);
  const std::vector<PopupItem>& items = script().popups_requested().back().items;
  ASSERT_EQ(items.size(), 4u);
  struct Expected {
    int id;
    const char* caption;
    bool enabled, checked, separator;
  };
  // Covers the first three items; the fourth is the submenu, checked by its children after the
  // loop. The check mark on 11 was set just before the popup opened, so the request must carry the
  // state of that moment.
  const Expected expected[] = {{11, "&Open", true, true, false},
                               {12, "&Paste", false, false, false},
                               {0, "", true, false, true}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].id, expected[i].id);
    if (!expected[i].separator) {
      EXPECT_EQ(items[i].caption, expected[i].caption);
    }
    EXPECT_EQ(items[i].enabled, expected[i].enabled);
    EXPECT_EQ(items[i].checked, expected[i].checked);
    EXPECT_EQ(items[i].separator, expected[i].separator);
  }
  EXPECT_EQ(items[3].children.size(), 2u) << "the submenu's items";
}

TEST_F(HandleMenuTest, ItemsAreCheckedGreyedAndRemovedByCommandOrPosition) {
  // The return value is the state before the call, hence MF_UNCHECKED. Item 301 is in the submenu
  // but is found through the parent's handle.
  EXPECT_EQ(CheckMenuItem(menu, 301, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(GetMenuState(menu, 301, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(EnableMenuItem(menu, 12, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  // MF_BYCOMMAND is zero, so leaving it out still means a search by id.
  EXPECT_EQ(CheckMenuItem(menu, 999, MF_CHECKED), kMenuItemNotFound);
  EXPECT_EQ(GetSubMenu(menu, 3), sub);
  // An item that opens a submenu has no command id, which is reported as -1, all bits set.
  EXPECT_EQ(GetMenuItemID(menu, 3), 0xFFFFFFFFu);
  // Dynamic items: delete from the top until one is left, then append.
  while (GetMenuItemCount(menu) > 1) DeleteMenu(menu, 0, MF_BYPOSITION);
  // Three deletions at position 0 remove 11, 12 and the separator, and the submenu moves up from
  // position 3 to 0.
  EXPECT_EQ(GetSubMenu(menu, 0), sub);
  AppendMenu(menu, MF_STRING, 40, "/media/camera");
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(GetMenuItemID(menu, 1), 40u);
  script().expect_popup(40);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr), 40);
}

}  // namespace
}  // namespace platform
