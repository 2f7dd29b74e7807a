/*
 * Checks which events a form and its controls raise for keys and mouse actions, in what order and
 * with what arguments. KeyForm and MouseForm append a short text to a log in their handlers; the
 * tests send input through the test helpers and mostly compare the whole log, so a missing, extra
 * or misplaced event fails. As the log keeps growing, a test clears it before each further step.
 * The other tests cover mouse capture, the mapping of Qt keys to virtual keys, and the state of
 * the modifier keys.
 */
#include "platform/forms/input.h"

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/testing/forms_gtest.h"

namespace platform {
namespace {

using test::FormsTest;

// A form whose key events are written to a log, as a window with KeyPreview sees them.
class KeyForm : public Form {
 public:
  KeyForm() : Form("Key_Form") {}
  std::string log;
  // No key has the code -1, so nothing is swallowed or replaced until a test sets these fields.
  int swallow_form_code = -1;
  int replace_ascii_from = -1;
  int replace_ascii_to = 0;
  Ctl<TextBox> Entry_Text;
  Ctl<CommandButton> OK_Command;
  Ctl<CommandButton> Cancel_Command;
  Ctl<PictureBox> Pad_Picture;

  // The text box logs its events under their plain names, while the picture box and the form put a
  // prefix before theirs, so the log tells who got a key and in which order.
  void create_controls() override {
    Entry_Text = add<TextBox>(*this, "Entry_Text");
    Entry_Text->Move(150, 150, 1500, 300);
    OK_Command = add<CommandButton>(*this, "OK_Command");
    OK_Command->Move(150, 600, 1200, 375);
    Cancel_Command = add<CommandButton>(*this, "Cancel_Command");
    Cancel_Command->Move(1500, 600, 1200, 375);
    Entry_Text->KeyDown.connect([this](int& code, int shift) {
      log += "KeyDown(" + std::to_string(code) + "," + std::to_string(shift) + ") ";
    });
    // The character is logged before it is changed, so the log shows what was typed: '0' replaced
    // by '7' still reads KeyPress(48).
    Entry_Text->KeyPress.connect([this](int& ascii) {
      log += "KeyPress(" + std::to_string(ascii) + ") ";
      if (ascii == replace_ascii_from) ascii = replace_ascii_to;
    });
    Entry_Text->KeyUp.connect([this](int& code, int) { log += "KeyUp(" + std::to_string(code) + ") "; });
    Entry_Text->Change.connect([this] { log += "Change "; });
    Pad_Picture = add<PictureBox>(*this, "Pad_Picture");
    Pad_Picture->Move(150, 1200, 1500, 900);
    Pad_Picture->KeyDown.connect([this](int& code, int shift) {
      log += "Pad_KeyDown(" + std::to_string(code) + "," + std::to_string(shift) + ") ";
    });
    Pad_Picture->KeyPress.connect([this](int& ascii) { log += "Pad_KeyPress(" + std::to_string(ascii) + ") "; });
    Pad_Picture->KeyUp.connect([this](int& code, int) { log += "Pad_KeyUp(" + std::to_string(code) + ") "; });
    OK_Command->Click.connect([this] { log += "OK "; });
    Cancel_Command->Click.connect([this] { log += "Cancel "; });
  }
  // The code is a reference, and setting it to 0 tells the caller that the key is used up. Like
  // KeyPress above, it logs first, so a swallowed key still shows its real code.
  void Form_KeyDown(int& code, int) override {
    log += "Form_KeyDown(" + std::to_string(code) + ") ";
    if (code == swallow_form_code) code = 0;
  }
  void Form_KeyPress(int& ascii) override { log += "Form_KeyPress(" + std::to_string(ascii) + ") "; }
  void Form_KeyUp(int& code, int) override { log += "Form_KeyUp(" + std::to_string(code) + ") "; }
};

class InputTest : public FormsTest {
 protected:
  // The control members are filled in create_controls, so the form has to be loaded before a test
  // uses them.
  InputTest() { form.Load(); }
  KeyForm form;
};

TEST_F(InputTest, TypingRaisesKeyDownKeyPressAndChangeInOrder) {
  test::type(*form.Entry_Text, "a");
  // KeyDown and KeyUp carry the key, which is 65 for "a" and "A" alike; KeyPress carries the
  // character, 97 for the small letter.
  EXPECT_EQ(form.log, "KeyDown(65,0) KeyPress(97) Change KeyUp(65) ");
  EXPECT_EQ(form.Entry_Text->Text(), "a");
}

TEST_F(InputTest, KeyCodesAndCharactersFollowTheRuntime) {
  struct Case {
    const char* name;
    int vk;
    int shift;
    const char* log;
  };
  // Ctrl with a letter gives that letter's place in the alphabet, so C gives 67 - 64 = 3, and the
  // text stays as it is. Delete, Page Down and the arrows make no character and so no KeyPress.
  // Backspace does make one, 8, but has nothing to remove here, hence no Change.
  const Case cases[] = {
      {"capital letter", 'A', vbShiftMask, "KeyDown(65,1) KeyPress(65) Change KeyUp(65) "},
      {"Ctrl+C", 'C', vbCtrlMask, "KeyDown(67,2) KeyPress(3) KeyUp(67) "},
      {"Delete", VK_DELETE, 0, "KeyDown(46,0) KeyUp(46) "},
      {"Page Down", VK_NEXT, 0, "KeyDown(34,0) KeyUp(34) "},
      {"left arrow", VK_LEFT, 0, "KeyDown(37,0) KeyUp(37) "},
      {"Backspace on an empty box", VK_BACK, 0, "KeyDown(8,0) KeyPress(8) KeyUp(8) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The text is emptied before the log is cleared, because setting it can raise Change, which
    // would otherwise stand at the front of the log.
    form.Entry_Text->set_Text("");
    form.log.clear();
    test::key(*form.Entry_Text, c.vk, c.shift);
    EXPECT_EQ(form.log, c.log);
  }
}

TEST_F(InputTest, AHandlerCanSwallowOrReplaceATypedCharacter) {
  struct Case {
    const char* name;
    int to;
    const char* text;
    const char* log;
  };
  // A character set to 0 never reaches the text, so Change is missing too, but KeyUp still
  // follows.
  const Case cases[] = {
      {"swallowed", 0, "", "KeyDown(48,0) KeyPress(48) KeyUp(48) "},
      {"replaced", '7', "7", "KeyDown(48,0) KeyPress(48) Change KeyUp(48) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.Entry_Text->set_Text("");
    form.log.clear();
    form.replace_ascii_from = '0';
    form.replace_ascii_to = c.to;
    test::type(*form.Entry_Text, "0");
    EXPECT_EQ(form.Entry_Text->Text(), c.text);
    EXPECT_EQ(form.log, c.log);
  }
}

TEST_F(InputTest, KeyPreviewShowsTheFormEachKeyFirstAndAZeroCodeStopsIt) {
  form.set_KeyPreview(true);
  test::type(*form.Entry_Text, "x");
  EXPECT_EQ(form.log,
            "Form_KeyDown(88) KeyDown(88,0) Form_KeyPress(120) KeyPress(120) Change "
            "Form_KeyUp(88) KeyUp(88) ");
  form.log.clear();
  // The form's handler zeroes only the KeyDown code, so the text box misses KeyDown but still gets
  // KeyUp.
  form.swallow_form_code = VK_DELETE;
  test::key(*form.Entry_Text, VK_DELETE);
  EXPECT_EQ(form.log, "Form_KeyDown(46) Form_KeyUp(46) KeyUp(46) ") << "the control never sees it";
}

// Keys that reach a container's own surface (a picture box's, or the form's window) take the
// same sequence as keys of a control: the form first with KeyPreview, then the container's
// own events, and Enter and Esc press the default and cancel buttons.
TEST_F(InputTest, KeysOnAPictureBoxOrTheFormItselfTakeTheFormsKeySequence) {
  form.OK_Command->set_Default(true);
  form.Cancel_Command->set_Cancel(true);
  struct Case {
    const char* label;
    bool on_form;
    bool preview;
    int vk;
    const char* expected;
  };
  // The form's own window logs Form_ events even with KeyPreview off, because there the form is
  // the target itself. Where Enter or Esc presses a button, the click takes the place of KeyPress
  // between KeyDown and KeyUp.
  const Case cases[] = {
      {"a letter on the picture box", false, false, 'A',
       "Pad_KeyDown(65,0) Pad_KeyPress(97) Pad_KeyUp(65) "},
      {"with KeyPreview the form sees it first", false, true, 'A',
       "Form_KeyDown(65) Pad_KeyDown(65,0) Form_KeyPress(97) Pad_KeyPress(97) Form_KeyUp(65) "
       "Pad_KeyUp(65) "},
      {"Enter on the picture box presses the default button", false, false, VK_RETURN,
       "Pad_KeyDown(13,0) OK Pad_KeyUp(13) "},
      {"Esc on the picture box presses the cancel button", false, false, VK_ESCAPE,
       "Pad_KeyDown(27,0) Cancel Pad_KeyUp(27) "},
      {"a letter on the form's own window", true, false, 'A',
       "Form_KeyDown(65) Form_KeyPress(97) Form_KeyUp(65) "},
      {"Enter on the form's own window", true, false, VK_RETURN, "Form_KeyDown(13) OK Form_KeyUp(13) "},
  };
  for (const Case& c : cases) {
    form.set_KeyPreview(c.preview);
    form.log.clear();
    if (c.on_form) {
      test::key(form, c.vk);
    } else {
      test::key(*form.Pad_Picture, c.vk);
    }
    EXPECT_EQ(form.log, c.expected) << c.label;
  }
}

TEST_F(InputTest, EnterAndEscPressTheDefaultAndCancelButtons) {
  // The first two keys are sent with neither button marked, so that the clicks later on can only
  // come from set_Default and set_Cancel. The log then holds other events as well, so it is
  // searched and not compared.
  test::key(*form.Entry_Text, VK_RETURN);
  test::key(*form.Entry_Text, VK_ESCAPE);
  EXPECT_EQ(form.log.find("OK"), std::string::npos) << "no default button yet";
  form.OK_Command->set_Default(true);
  form.Cancel_Command->set_Cancel(true);
  form.log.clear();
  test::key(*form.Entry_Text, VK_RETURN);
  test::key(*form.Entry_Text, VK_ESCAPE);
  EXPECT_EQ(form.log, "KeyDown(13,0) OK KeyUp(13) KeyDown(27,0) Cancel KeyUp(27) ");
}

// Logs the mouse events of a picture box that measures in pixels and of a label left in the
// default twips, so the tests can tell the two scales apart.
class MouseForm : public Form {
 public:
  MouseForm() : Form("Mouse_Form") {}
  std::string log;
  Ctl<PictureBox> Map_Picture;
  Ctl<Label> Caption_Label;
  void create_controls() override {
    set_BorderStyle(vbBSNone);
    Map_Picture = add<PictureBox>(*this, "Map_Picture");
    // Without a border the picture box's inside starts at its corner, so the logged positions
    // equal the points the tests send.
    Map_Picture->set_BorderStyle(0);
    Map_Picture->Move(0, 0, 100 * 15, 100 * 15);
    Map_Picture->set_ScaleMode(vbPixels);
    Caption_Label = add<Label>(*this, "Caption_Label");
    Caption_Label->Move(150 * 15, 10 * 15, 40 * 15, 20 * 15);
    // Builds a handler that logs under the given name. The inner lambda copies the pointer, which
    // stays valid because the names are string literals, so the handlers outlast this local.
    // Positions are cut to whole numbers to keep the log short and exact.
    auto record = [this](const char* what) {
      return [this, what](int button, int shift, float x, float y) {
        log += std::string(what) + "(" + std::to_string(button) + "," + std::to_string(shift) +
               "," + std::to_string(static_cast<int>(x)) + "," +
               std::to_string(static_cast<int>(y)) + ") ";
      };
    };
    Map_Picture->MouseDown.connect(record("Down"));
    Map_Picture->MouseUp.connect(record("Up"));
    Map_Picture->MouseMove.connect(record("Move"));
    Map_Picture->Click.connect([this] { log += "Click "; });
    Map_Picture->DblClick.connect([this] { log += "DblClick "; });
    Caption_Label->MouseDown.connect(record("LabelDown"));
    Caption_Label->Click.connect([this] { log += "LabelClick "; });
  }
};

class MouseTest : public FormsTest {
 protected:
  MouseTest() {
    form.Load();
    form.Move(0, 0, 300 * 15, 200 * 15);
  }
  MouseForm form;
};

TEST_F(MouseTest, MouseEventsCarryButtonShiftAndPositionsInTheControlsScale) {
  // The right button is 2, and Shift (1) with Ctrl (2) gives 3.
  test::click(*form.Map_Picture, QPoint(30, 40), vbRightButton, vbShiftMask | vbCtrlMask);
  EXPECT_EQ(form.log, "Down(2,3,30,40) Up(2,3,30,40) Click ");
  form.log.clear();
  test::click(*form.Caption_Label, QPoint(4, 5));
  // The point (4, 5) in pixels is (4 * 15, 5 * 15) = (60, 75) in twips.
  EXPECT_EQ(form.log, "LabelDown(1,0,60,75) LabelClick ") << "a label reports twips";
}

TEST_F(MouseTest, ADoubleClickGivesDownUpClickDblClickUp) {
  test::double_click(*form.Map_Picture, QPoint(5, 5));
  // The second press is reported as DblClick, with no Down of its own, and its release brings an
  // Up but no second Click.
  EXPECT_EQ(form.log, "Down(1,0,5,5) Up(1,0,5,5) Click DblClick Up(1,0,5,5) ");
}

TEST_F(MouseTest, AHeldButtonKeepsTheMouseOutsideTheControl) {
  // The press alone gives the picture box the capture. It is 100 pixels wide, so (150, -20) is
  // past its right edge and above its top, and the position is passed on as it is, negative part
  // included.
  test::mouse(*form.Map_Picture, QEvent::MouseButtonPress, QPoint(50, 50), vbLeftButton);
  EXPECT_EQ(GetCapture(), form.Map_Picture->hWnd());
  test::mouse(*form.Map_Picture, QEvent::MouseMove, QPoint(150, -20), vbLeftButton);
  test::mouse(*form.Map_Picture, QEvent::MouseButtonRelease, QPoint(150, -20), vbLeftButton);
  EXPECT_EQ(form.log, "Down(1,0,50,50) Move(1,0,150,-20) Up(1,0,150,-20) ")
      << "released outside: no Click";
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MouseTest, SetCaptureNamesTheWindowUntilReleased) {
  HWND previous = SetCapture(form.Map_Picture->hWnd());
  // SetCapture returns the window that held the capture before, and none did.
  EXPECT_EQ(previous, nullptr);
  EXPECT_EQ(GetCapture(), form.Map_Picture->hWnd());
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST(KeyCodes, QtKeysMapToVirtualKeys) {
  struct Case {
    const char* name;
    int qt_key;
    Qt::KeyboardModifiers modifiers;
    int vk;
  };
  // The keypad modifier decides between two codes for one Qt key: 5 is '5' (0x35) on the main keys
  // and 0x60 + 5 = 0x65 on the keypad. Qt names a shifted digit by its symbol, so the exclamation
  // mark has to lead back to the key '1'.
  const Case cases[] = {
      {"letter", Qt::Key_Q, Qt::NoModifier, 'Q'},
      {"digit", Qt::Key_5, Qt::NoModifier, '5'},
      {"keypad digit", Qt::Key_5, Qt::KeypadModifier, 0x65},
      {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, 0x6B},
      {"plus on the main keys", Qt::Key_Plus, Qt::ShiftModifier, 0xBB},
      {"shifted digit", Qt::Key_Exclam, Qt::ShiftModifier, '1'},
      {"F12", Qt::Key_F12, Qt::NoModifier, 0x7B},
      {"Home", Qt::Key_Home, Qt::NoModifier, 36},
      {"Shift", Qt::Key_Shift, Qt::ShiftModifier, 16},
      {"Alt", Qt::Key_Alt, Qt::AltModifier, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vk_from_qt(c.qt_key, c.modifiers), c.vk);
  }
}

// The modifier keys as the keyboard holds them, wherever their press and release went: to a
// form's control, or to a window outside the forms (a message box that opened while the key was
// held takes its release).
TEST_F(InputTest, ModifierStateIsTheKeyboardsWhereverThePressAndReleaseWent) {
  QWidget outside;
  struct Case {
    const char* name;
    int vk;
    Qt::Key key;
    Qt::KeyboardModifier modifier;
  } cases[] = {{"Shift", VK_SHIFT, Qt::Key_Shift, Qt::ShiftModifier},
               {"Ctrl", VK_CONTROL, Qt::Key_Control, Qt::ControlModifier},
               {"Alt", VK_MENU, Qt::Key_Alt, Qt::AltModifier}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each key is pressed in the text box twice and released once there and once in the plain
    // widget, which belongs to no form.
    for (QWidget* release_in : {form.Entry_Text->widget(), &outside}) {
      QKeyEvent press(QEvent::KeyPress, c.key, c.modifier);
      test::send_as_window_system(form.Entry_Text->widget(), press);
      // The top bit, 0x8000, says whether the key is down now; the mask leaves out the other bits.
      EXPECT_NE(GetAsyncKeyState(c.vk) & 0x8000, 0);
      QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier);
      test::send_as_window_system(release_in, release);
      EXPECT_EQ(GetAsyncKeyState(c.vk) & 0x8000, 0)
          << "released in " << (release_in == &outside ? "a window outside the forms" : "the form");
    }
  }
  // A click of the form without the key is a click without it, whatever came before.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  test::send_as_window_system(form.Entry_Text->widget(), press);
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  test::send_as_window_system(form.Entry_Text->widget(), click);
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  // Lets the button go again, so the press does not stay open when the test ends. Its list of held
  // buttons is empty, as Qt reports the state after the release.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  test::send_as_window_system(form.Entry_Text->widget(), release);
}

}  // namespace
}  // namespace platform
