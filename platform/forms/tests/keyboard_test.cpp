// The keyboard every window gets from the forms layer, offscreen: Tab and Shift+Tab through the
// controls in TabIndex order (a text box in a frame, a window hosted in a picture box, not the
// hidden, disabled, lightweight or TabStop-less ones), TabIndex renumbering as the runtime does
// it, the focus a shown window takes, Enter and Esc on the default and cancel buttons and on a
// focused button (also in a window that moves Enter on as Tab), Esc closing a window that asks
// for it, and a control that keeps Tab, Enter or Esc for itself. A text box the keyboard gives
// the focus to (Tab, Shift+Tab, its window opening) selects its whole text, so typing replaces
// it; one that code gives the focus to keeps the selection code placed, and a click puts the
// caret where it lands.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/forms/raw_window.h"
#include "platform/forms/surface.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/user_control.h"

namespace platform {
namespace {

using test::FormsTest;

// A control that moves between parts of its own with the keys it says it takes, as a grid
// moves between its cells.
class Keyboard_Cells final : public UserControl {
 public:
  using UserControl::UserControl;
  std::vector<int> taken;  // the keys it says it takes
  std::string log;
  bool takes_key(int vk) const override {
    for (int k : taken) {
      if (k == vk) return true;
    }
    return false;
  }
  void UserControl_KeyPress(int& KeyAscii) override {
    log += "KeyPress(" + std::to_string(KeyAscii) + ") ";
    KeyAscii = 0;
  }
};

class Keyboard_Window final : public RawWindow {};

class Keyboard_Dialog : public Form {
 public:
  Keyboard_Dialog() : Form("Keyboard_Dialog") {}

  Ctl<TextBox> Name_Text;
  Ctl<Frame> Size_Frame;
  Ctl<TextBox> Width_Text;
  Ctl<TextBox> Hidden_Text;
  Ctl<TextBox> Disabled_Text;
  Ctl<TextBox> Passed_Text;
  Ctl<Label> Note_Label;
  Ctl<PictureBox> Tree_Picture;
  Ctl<Keyboard_Cells> Cells;
  Ctl<CommandButton> OK_Command;
  Ctl<CommandButton> Cancel_Command;
  Keyboard_Window tree;
  bool with_buttons = true;
  // The window sees the keys first and moves Enter on to the next control, as Tab.
  bool enter_as_tab = false;
  std::function<void()> on_activate;
  std::string log;

  void create_controls() override {
    Move(0, 0, 6000, 4500);
    Name_Text = add<TextBox>(*this, "Name_Text");
    Name_Text->Move(120, 120, 2000, 315);
    Size_Frame = add<Frame>(*this, "Size_Frame");
    Size_Frame->Move(120, 600, 2400, 900);
    Width_Text = add<TextBox>(*Size_Frame, "Width_Text");
    Width_Text->Move(120, 300, 1000, 315);
    Hidden_Text = add<TextBox>(*this, "Hidden_Text");
    Hidden_Text->Move(2400, 120, 1000, 315);
    Hidden_Text->set_Visible(false);
    Disabled_Text = add<TextBox>(*this, "Disabled_Text");
    Disabled_Text->Move(3600, 120, 1000, 315);
    Disabled_Text->set_Enabled(false);
    Passed_Text = add<TextBox>(*this, "Passed_Text");
    Passed_Text->Move(3600, 600, 1000, 315);
    Passed_Text->set_TabStop(false);
    Note_Label = add<Label>(*this, "Note_Label");
    Note_Label->Move(3600, 1080, 1000, 315);
    Tree_Picture = add<PictureBox>(*this, "Tree_Picture");
    Tree_Picture->Move(120, 1680, 2400, 1200);
    Cells = add<Keyboard_Cells>(*this, "Cells");
    Cells->Move(2760, 1680, 2400, 1200);
    Cells->start(PropertyBag{});
    if (with_buttons) {
      OK_Command = add<CommandButton>(*this, "OK_Command");
      OK_Command->Move(2880, 3240, 1215, 375);
      OK_Command->set_Default(true);
      OK_Command->Click.connect([this] { log += "OK "; });
      Cancel_Command = add<CommandButton>(*this, "Cancel_Command");
      Cancel_Command->Move(4320, 3240, 1215, 375);
      Cancel_Command->set_Cancel(true);
      Cancel_Command->Click.connect([this] { log += "Cancel "; });
    }
  }
  void Form_Load() override {
    tree.Create(Tree_Picture->hWnd(), RECT{0, 0, 160, 80});
    set_KeyPreview(enter_as_tab);
  }
  void Form_Activate() override {
    if (on_activate) on_activate();
  }
  void Form_KeyDown(int& KeyCode, int) override {
    if (!enter_as_tab) return;
    log += "KeyDown(" + std::to_string(KeyCode) + ") ";
    if (KeyCode == VK_RETURN) SendKeys("{TAB}");
  }

  std::string Active() const {
    const Control* c = ActiveControl();
    return c ? c->Name() : std::string("nothing");
  }
};

class KeyboardTest : public FormsTest {
 protected:
  // Presses a key where the focus is in the window, as the keyboard does.
  static void Press(Form& form, int vk, int shift = 0) {
    QWidget* focus = form.window_widget()->focusWidget();
    ASSERT_NE(focus, nullptr) << "no focus in the window";
    const QString text = vk == VK_RETURN   ? QStringLiteral("\r")
                         : vk == VK_ESCAPE ? QString(QChar(27))
                         : vk == VK_TAB    ? QStringLiteral("\t")
                                           : QString();
    const int qt_key = vk == VK_TAB && (shift & vbShiftMask) != 0 ? Qt::Key_Backtab
                                                                  : qt_key_from_vk(vk);
    const auto modifiers = (shift & vbShiftMask) != 0 ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, qt_key, modifiers, text);
    QCoreApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, qt_key, modifiers, text);
    QCoreApplication::sendEvent(focus, &release);
  }
  // The controls the focus meets at each of `count` presses of Tab (or Shift+Tab).
  static std::vector<std::string> Walk(Keyboard_Dialog& form, int count, bool back = false) {
    std::vector<std::string> met;
    for (int i = 0; i < count; ++i) {
      Press(form, VK_TAB, back ? vbShiftMask : 0);
      met.push_back(form.Active());
    }
    return met;
  }
};

TEST_F(KeyboardTest, TabAndShiftTabWalkTheControlsThatCanTakeTheFocusInTabIndexOrder) {
  auto form = New<Keyboard_Dialog>();
  form->Load();
  // As the runtime does, a control given a TabIndex moves to that place and the others are
  // numbered again around it.
  form->OK_Command->set_TabIndex(0);
  EXPECT_EQ(form->OK_Command->TabIndex(), 0);
  EXPECT_EQ(form->Name_Text->TabIndex(), 1);
  form->Cells->set_TabIndex(99);
  EXPECT_EQ(form->Cells->TabIndex(), 10);
  EXPECT_EQ(form->Cancel_Command->TabIndex(), 9);
  form->Show();
  test::process_events();
  // The window takes the keyboard: the first control in tab order has the focus.
  EXPECT_EQ(form->Active(), "OK_Command");

  const std::vector<std::string> forward = {"Name_Text", "Width_Text", "Tree_Picture",
                                            "Cancel_Command", "Cells", "OK_Command"};
  EXPECT_EQ(Walk(*form, 6), forward);
  // The picture box passes its focus on to the window it hosts, which then takes the keys.
  Walk(*form, 3);
  EXPECT_EQ(form->window_widget()->focusWidget(), form->tree.surface());
  EXPECT_EQ(Walk(*form, 3, true),
            (std::vector<std::string>{"Width_Text", "Name_Text", "OK_Command"}));
  EXPECT_EQ(Walk(*form, 1, true), std::vector<std::string>{"Cells"});

  // Shown and enabled again, the passed-by controls take their places; code moves on as Tab.
  form->Hidden_Text->set_Visible(true);
  form->Disabled_Text->set_Enabled(true);
  form->Name_Text->SetFocus();
  EXPECT_EQ(Walk(*form, 2), (std::vector<std::string>{"Width_Text", "Hidden_Text"}));
  SendKeys("{TAB}");
  EXPECT_EQ(form->Active(), "Disabled_Text");
  form->Unload();
}

TEST_F(KeyboardTest, EnterAndEscPressTheButtonsAControlKeepsTheKeysItTakes) {
  struct Case {
    const char* name;
    std::vector<int> cells_take;
    const char* focus;
    int vk;
    const char* log;
    const char* cells_log;
    bool enter_as_tab = false;
    const char* focus_after = nullptr;  // where the focus is after the key, when it moved
  };
  const Case cases[] = {
      {"Enter in a text box presses the default button", {}, "Name_Text", VK_RETURN, "OK ", ""},
      {"Enter on a focused button presses that button", {}, "Cancel_Command", VK_RETURN,
       "Cancel ", ""},
      {"Esc presses the cancel button", {}, "Name_Text", VK_ESCAPE, "Cancel ", ""},
      {"Esc on the default button presses the cancel button", {}, "OK_Command", VK_ESCAPE,
       "Cancel ", ""},
      {"a control that takes Enter keeps it", {VK_RETURN}, "Cells", VK_RETURN, "",
       "KeyPress(13) "},
      {"a control that takes Esc keeps it", {VK_ESCAPE}, "Cells", VK_ESCAPE, "",
       "KeyPress(27) "},
      {"a control that takes Tab keeps it and the focus", {VK_TAB}, "Cells", VK_TAB, "",
       "KeyPress(9) "},
      {"a control that takes only Tab leaves Enter to the default button", {VK_TAB}, "Cells",
       VK_RETURN, "OK ", ""},
      {"Enter moved on as Tab in a text box presses no button", {}, "Name_Text", VK_RETURN,
       "KeyDown(13) ", "", true, "Width_Text"},
      {"Enter on a focused button presses it where the window moves Enter on", {},
       "Cancel_Command", VK_RETURN, "Cancel ", "", true},
      {"Enter on the focused default button presses it where the window moves Enter on", {},
       "OK_Command", VK_RETURN, "OK ", "", true},
      {"Esc on a focused button in such a window presses the cancel button", {}, "OK_Command",
       VK_ESCAPE, "KeyDown(27) Cancel ", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = New<Keyboard_Dialog>();
    form->enter_as_tab = c.enter_as_tab;
    form->Show();
    // Enter sent on as Tab goes to the active window's focus.
    form->window_widget()->activateWindow();
    test::process_events();
    form->Cells->taken = c.cells_take;
    for (Control* control : {static_cast<Control*>(&*form->Name_Text),
                             static_cast<Control*>(&*form->Cancel_Command),
                             static_cast<Control*>(&*form->OK_Command),
                             static_cast<Control*>(&*form->Cells)}) {
      if (control->Name() == c.focus) control->SetFocus();
    }
    ASSERT_EQ(form->Active(), c.focus);
    Press(*form, c.vk);
    EXPECT_EQ(form->log, c.log);
    EXPECT_EQ(form->Cells->log, c.cells_log);
    EXPECT_EQ(form->Active(), c.focus_after ? c.focus_after : c.focus);
    form->Unload();
  }
}

TEST_F(KeyboardTest, EscClosesAWindowWithoutCancelOnlyWhenItAsksForIt) {
  for (const bool asks : {true, false}) {
    SCOPED_TRACE(asks ? "a list to read" : "a window that changes what it shows");
    auto form = New<Keyboard_Dialog>();
    form->with_buttons = false;
    form->set_closes_on_escape(asks);
    form->Show();
    ASSERT_EQ(form->Active(), "Name_Text");
    Press(*form, VK_ESCAPE);
    test::process_events();
    EXPECT_EQ(form->Loaded(), !asks);
    form->Unload();
  }
}

// What a text box shows of its selection: the selected text's start and length, and the caret.
struct Selection {
  int start = 0;
  int length = 0;
  int caret = 0;
  bool operator==(const Selection&) const = default;
};

Selection Selection_Of(const TextBox& box) {
  return {box.SelStart(), box.SelLength(), box.line_edit()->cursorPosition()};
}

void PrintTo(const Selection& s, std::ostream* os) {
  *os << "{start " << s.start << ", length " << s.length << ", caret " << s.caret << "}";
}

TEST_F(KeyboardTest, ATextBoxTheKeyboardGivesTheFocusToSelectsItsWholeTextSoTypingReplacesIt) {
  // Each way the keyboard brings the focus to a text box. `before` runs before the box's text
  // and a selection of part of it are placed by code, `act` then brings the focus.
  struct Case {
    const char* name;
    const char* box;
    std::function<void(Keyboard_Dialog&)> before;
    std::function<void(Keyboard_Dialog&)> act;
  };
  const auto shown = [](Keyboard_Dialog& f) {
    f.Show();
    test::process_events();
  };
  const Case cases[] = {
      {"the window opening gives it to the first stop", "Name_Text",
       [](Keyboard_Dialog& f) { f.Load(); }, shown},
      {"Tab", "Width_Text",
       [&](Keyboard_Dialog& f) {
         shown(f);
         f.Name_Text->SetFocus();
       },
       [](Keyboard_Dialog& f) { Press(f, VK_TAB); }},
      {"Shift+Tab", "Name_Text",
       [&](Keyboard_Dialog& f) {
         shown(f);
         f.Width_Text->SetFocus();
       },
       [](Keyboard_Dialog& f) { Press(f, VK_TAB, vbShiftMask); }},
      {"code moving on as Tab", "Width_Text",
       [&](Keyboard_Dialog& f) {
         shown(f);
         f.Name_Text->SetFocus();
       },
       [](Keyboard_Dialog&) { SendKeys("{TAB}"); }},
      {"the window opening again with the focus it kept", "Width_Text",
       [&](Keyboard_Dialog& f) {
         shown(f);
         Press(f, VK_TAB);
         ASSERT_EQ(f.Active(), "Width_Text");
         f.Hide();
         test::process_events();
       },
       shown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = New<Keyboard_Dialog>();
    c.before(*form);
    TextBox& box = c.box == std::string("Name_Text") ? *form->Name_Text : *form->Width_Text;
    box.set_Text("holiday");
    box.set_SelStart(2);
    box.set_SelLength(3);
    c.act(*form);
    ASSERT_EQ(form->Active(), c.box);
    EXPECT_EQ(Selection_Of(box), (Selection{0, 7, 7}));
    test::type(box, "sea");
    EXPECT_EQ(box.Text(), "sea");
    form->Unload();
  }
}

TEST_F(KeyboardTest, ATextBoxCodeGivesTheFocusToKeepsItsSelectionAndAClickPlacesTheCaret) {
  auto form = New<Keyboard_Dialog>();
  form->Load();
  // A handler that gives a text box the focus as its window opens places the selection itself.
  form->on_activate = [&] {
    form->Name_Text->set_Text("holiday");
    form->Name_Text->set_SelStart(3);
    form->Width_Text->set_Text("240");
    form->Name_Text->SetFocus();
  };
  form->Show();
  test::process_events();
  form->on_activate = nullptr;
  ASSERT_EQ(form->Active(), "Name_Text");
  EXPECT_EQ(Selection_Of(*form->Name_Text), (Selection{3, 0, 3}));

  // Code giving the focus to another text box while the window is open leaves its selection.
  form->Width_Text->set_SelStart(1);
  form->Width_Text->set_SelLength(1);
  ASSERT_TRUE(form->Width_Text->SetFocus());
  EXPECT_EQ(Selection_Of(*form->Width_Text), (Selection{1, 1, 2}));

  // A click puts the caret where it lands, in a text box without the focus and in one with its
  // whole text selected.
  for (const bool focused : {false, true}) {
    SCOPED_TRACE(focused ? "the box holding the focus, its text selected" : "another box");
    TextBox& box = *form->Name_Text;
    box.set_Text("a long holiday by the sea");
    if (focused) {
      form->Width_Text->SetFocus();
      Press(*form, VK_TAB, vbShiftMask);
      ASSERT_EQ(box.SelLength(), 25);
    } else {
      box.set_SelStart(0);
      box.set_SelLength(25);
      ASSERT_TRUE(form->Width_Text->SetFocus());
    }
    const QPoint at(box.line_edit()->width() / 3, box.line_edit()->height() / 2);
    const int landed = box.line_edit()->cursorPositionAt(at);
    ASSERT_GT(landed, 0);
    ASSERT_LT(landed, 25);
    test::click(box, at);
    EXPECT_EQ(Selection_Of(box), (Selection{landed, 0, landed}));
  }
  form->Unload();
}

}  // namespace
}  // namespace platform
