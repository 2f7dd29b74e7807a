/*
 * Tests the keyboard side of the object: caret movement, selecting with Shift, command keys, typed
 * characters, and keys arriving without the focus. Start loads one run and places the selection,
 * then Key sends a key down and returns the code as the object left it. A code of 0 means the
 * object used the key, and an unchanged code leaves it to the host. Keys that edit or move come
 * through KeyDown and characters through KeyPress, so Enter and Backspace must act in the first
 * and be ignored in the second.
 */
#include <string>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "rich_text/object/rich_edit.h"
#include "rich_text/object/testing/rich_edit_host.h"
#include "rich_text/text_model.h"

namespace korvo {
namespace {

using test::Open_Rich_Edit;
using test::Texts;

// Single bits, so that they combine with |: Ctrl | Alt is 6.
constexpr int Shift = 1, Ctrl = 2, Alt = 4;

// Clears the process-wide clipboard around each test, since the command keys read and write it.
class RichEditKeysTest : public platform::test::FormsTest {
 protected:
  RichEditKeysTest() { QGuiApplication::clipboard()->clear(); }
  ~RichEditKeysTest() override { QGuiApplication::clipboard()->clear(); }

  // One run of the text, wrapped at 400 pixels, laid out, the selection given.
  static void Start(Open_Rich_Edit& object, const std::string& text, Caret_Position mark,
                    Caret_Position caret, int wrap = 400) {
    // Loading through set_XML lays the text out, which the Up, Down, Home and End keys need. The
    // selection is then written directly into the state, and the history cleared so that undo
    // starts from here.
    object.set_XML(
        test::Element(text, "width='" + std::to_string(wrap) + "' scalex='1'"));
    object.Edit_State().Selection_Mark = mark;
    object.Edit_State().Caret = caret;
    object.ClearUndo();
  }
  // KeyDown takes the code by reference and zeroes it when it uses the key, so the local copy
  // carries the answer back to the caller.
  static int Key(Open_Rich_Edit& object, int code, int shift) {
    object.KeyDown(code, shift);
    return code;
  }
  static std::string Clipboard_Text() {
    return QGuiApplication::clipboard()->text().toStdString();
  }
};

// The caret given serves as the mark too, so each row starts with nothing selected. After a plain
// move the expected mark equals the caret; where Shift extends a selection, the mark stays at the
// start place.
struct Move_Row {
  const char* what;
  std::string text;
  Caret_Position caret;
  int key;
  int shift;
  Caret_Position expected_mark, expected_caret;
  int wrap = 400;
};

// Wrapped at 60 pixels, one long word breaks inside its run into lines ending after the 6th,
// 14th and 22nd characters; where two lines meet, the end of the one is the start of the next.
const char* const Long_Word = "abcdefghijklmnopqrstuvw";

// A spot between two characters has two names, after the one and before the next. Left ends before
// a character and Right after one: from {1, 2, true}, between b and c, Left gives {1, 2, false}. A
// line break counts as a character, so in "abc\rdef" the d is number 5. Up and Down look for the
// place nearest the caret's horizontal offset, and a shorter line gives its end.
TEST_F(RichEditKeysTest, CaretKeysMoveAndSelectAsTheTableSays) {
  const std::vector<Move_Row> rows = {
      {"Right at the very end stays", "abc", {1, 3, true}, 39, 0, {1, 3, true}, {1, 3, true}},
      {"Left at the very start stays", "abc", {1, 1, false}, 37, 0, {1, 1, false},
       {1, 1, false}},
      {"Left from an after-place", "abc", {1, 2, true}, 37, 0, {1, 2, false}, {1, 2, false}},
      {"Left from a before-place", "abc", {1, 3, false}, 37, 0, {1, 2, false}, {1, 2, false}},
      {"Ctrl+Left moves one place", "abc", {1, 2, false}, 37, Ctrl, {1, 1, false},
       {1, 1, false}},
      {"Ctrl+Right moves one place", "abc", {1, 2, false}, 39, Ctrl, {1, 2, true},
       {1, 2, true}},
      {"Right from an after-place", "abc", {1, 1, true}, 39, 0, {1, 2, true}, {1, 2, true}},
      {"Shift+Right extends", "abcde", {1, 2, false}, 39, Shift, {1, 2, false}, {1, 2, true}},
      {"Down on the only line stays", "abc", {1, 2, false}, 40, 0, {1, 2, false},
       {1, 2, false}},
      {"Up on the first line stays", "abc\rdef", {1, 2, false}, 38, 0, {1, 2, false},
       {1, 2, false}},
      {"Down from a long line to the end of a short one", "abcdefgh\rab", {1, 7, false}, 40, 0,
       {1, 11, true}, {1, 11, true}},
      // The place after "a" comes first among the two at that offset.
      {"Up from the second line", "abc\rabc", {1, 6, false}, 38, 0, {1, 1, true}, {1, 1, true}},
      {"Ctrl+Home", "abc\rdef", {1, 6, false}, 36, Ctrl, {1, 1, false}, {1, 1, false}},
      {"Ctrl+End", "abc\rdef", {1, 2, false}, 35, Ctrl, {1, 7, true}, {1, 7, true}},
      {"Shift+Ctrl+End selects to the end", "abc", {1, 2, false}, 35, Ctrl | Shift,
       {1, 2, false}, {1, 3, true}},
      {"Home goes to the start of the line", "abc\rdef", {1, 6, false}, 36, 0, {1, 5, false},
       {1, 5, false}},
      // The place where the lines meet counts first as the end of line 1.
      {"Down at a line break inside a run", Long_Word, {1, 7, false}, 40, 0, {1, 13, true},
       {1, 13, true}, 60},
      // Line 1 has no line above, so the search goes on to the same place as line 2's start.
      {"Up at a line break inside a run", Long_Word, {1, 6, true}, 38, 0, {1, 1, false},
       {1, 1, false}, 60},
      {"Down at the start of the last line, the end of the one before", Long_Word,
       {1, 23, false}, 40, 0, {1, 23, true}, {1, 23, true}, 60},
      {"Down on the last line stays", Long_Word, {1, 23, true}, 40, 0, {1, 23, true},
       {1, 23, true}, 60},
  };
  for (const Move_Row& row : rows) {
    Open_Rich_Edit object;
    Start(object, row.text, row.caret, row.caret, row.wrap);
    // A key that cannot move the caret any further still counts as used and returns 0.
    EXPECT_EQ(Key(object, row.key, row.shift), 0) << row.what;
    EXPECT_EQ(object.State().Selection_Mark, row.expected_mark) << row.what;
    EXPECT_EQ(object.State().Caret, row.expected_caret) << row.what;
    EXPECT_EQ(Texts(object.State()), row.text) << row.what;
  }
}

TEST_F(RichEditKeysTest, ShiftRightThreeTimesSelectsThreeCharacters) {
  Open_Rich_Edit object;
  Start(object, "abcdef", {1, 2, false}, {1, 2, false});
  // The mark stays before b while the caret goes after b, c and d in turn, so each press must
  // extend the same selection.
  for (int i = 0; i < 3; ++i) Key(object, 39, Shift);
  EXPECT_EQ(object.State().Selection_Mark, (Caret_Position{1, 2, false}));
  EXPECT_EQ(Get_Selected_Text(object.State()), "bcd");
}

TEST_F(RichEditKeysTest, EndWhereLinesMeetStaysOnTheFirstLine) {
  Open_Rich_Edit object;
  Start(object, "abc\rdef", {1, 1, false}, {1, 1, false});
  ASSERT_EQ(object.State().Line_Count(), 2);
  // Taken from the layout rather than written by hand, so it is the place the first line itself
  // ends with. The same offset in the text is also where the second line begins.
  const Caret_Position line_end = object.State().Lines[0].Positions.back();
  object.Edit_State().Selection_Mark = object.Edit_State().Caret = line_end;
  EXPECT_EQ(Key(object, 35, 0), 0);
  EXPECT_EQ(object.State().Caret, line_end);
  // Home must likewise judge the caret to be on the first line, and go to that line's front rather
  // than to the second's.
  EXPECT_EQ(Key(object, 36, 0), 0);
  EXPECT_EQ(object.State().Caret, object.State().Lines[0].Positions.front());
}

TEST_F(RichEditKeysTest, CommandKeysEditAndUseTheClipboard) {
  struct Row {
    const char* what;
    int key;
    int shift;
    const char* text_after;
    const char* clipboard_after;
  };
  // "Hello" with "ell" selected; the clipboard holds "old".
  const Row rows[] = {
      {"Ctrl+Alt+C types the copyright sign", 67, Ctrl | Alt, "H\u00A9o", "old"},
      {"Ctrl+Alt+T", 84, Ctrl | Alt, "H\u2122o", "old"},
      {"Ctrl+Alt+R", 82, Ctrl | Alt, "H\u00AEo", "old"},
      {"Ctrl+Alt+full stop", 190, Ctrl | Alt, "H\u2026o", "old"},
      {"Ctrl+C copies", 67, Ctrl, "Hello", "ell"},
      {"Ctrl+Insert copies", 45, Ctrl, "Hello", "ell"},
      {"Shift+Insert pastes", 45, Shift, "Holdo", "old"},
      {"Ctrl+V pastes", 86, Ctrl, "Holdo", "old"},
      {"Shift+Delete cuts", 46, Shift, "Ho", "ell"},
      {"Ctrl+X cuts", 88, Ctrl, "Ho", "ell"},
      {"Backspace deletes the selection", 8, 0, "Ho", "old"},
      {"Delete deletes the selection", 46, 0, "Ho", "old"},
      {"Enter types a line break", 13, 0, "H\ro", "old"},
      {"Ctrl+A selects all", 65, Ctrl, "Hello", "old"},
  };
  // The start is the same for each row, because a cut or copy in one would change the clipboard
  // for the next. Ctrl+Alt+C shares key 67 with Ctrl+C, so Alt has to be considered first; the
  // clipboard still holding "old" shows that no copy was made.
  for (const Row& row : rows) {
    QGuiApplication::clipboard()->setText("old");
    Open_Rich_Edit object;
    Start(object, "Hello", {1, 2, false}, {1, 4, true});
    EXPECT_EQ(Key(object, row.key, row.shift), 0) << row.what;
    EXPECT_EQ(Texts(object.State()), row.text_after) << row.what;
    EXPECT_EQ(Clipboard_Text(), row.clipboard_after) << row.what;
  }
  Open_Rich_Edit object;
  Start(object, "Hello", {1, 2, false}, {1, 4, true});
  // From here one object goes through a whole sequence: select all, delete, undo, redo. The text
  // must go from "Hello" to empty, back, and to empty again.
  Key(object, 65, Ctrl);
  EXPECT_EQ(Get_Selected_Text(object.State()), "Hello");
  Key(object, 8, 0);
  Key(object, 90, Ctrl);
  EXPECT_EQ(Texts(object.State()), "Hello") << "Ctrl+Z undoes";
  Key(object, 89, Ctrl);
  EXPECT_EQ(Texts(object.State()), "") << "Ctrl+Y redoes";
  EXPECT_EQ(Key(object, 112, 0), 112) << "other keys are the host's";
}

TEST_F(RichEditKeysTest, BackspaceAndDeleteWithoutASelection) {
  Open_Rich_Edit object;
  Start(object, "abc", {1, 2, false}, {1, 2, false});
  // The caret is before b, so Backspace takes the a in front of it. It is still before b
  // afterwards, and Delete then takes that b.
  Key(object, 8, 0);
  EXPECT_EQ(Texts(object.State()), "bc");
  Key(object, 46, 0);
  EXPECT_EQ(Texts(object.State()), "c");
}

TEST_F(RichEditKeysTest, KeyPressTypesCharactersAndIgnoresControlCodes) {
  struct Row {
    int code;
    const char* text_after;
    int code_after;
  };
  // Codes are Unicode code points, so 0x1F600, which does not fit 16 bits, comes as one code and
  // gives one character. A typed code is set to 0; tab, Enter and Backspace are left as they were
  // and add nothing.
  const Row rows[] = {{'x', "axb", 0},       {0xE9, "a\u00E9b", 0}, {0x142, "a\u0142b", 0},
                      {0x1F600, "a\U0001F600b", 0}, {9, "ab", 9},    {13, "ab", 13},
                      {8, "ab", 8}};
  for (const Row& row : rows) {
    Open_Rich_Edit object;
    Start(object, "ab", {1, 1, true}, {1, 1, true});
    int code = row.code;
    object.KeyPress(code);
    EXPECT_EQ(Texts(object.State()), row.text_after) << row.code;
    EXPECT_EQ(code, row.code_after) << row.code;
  }
  Open_Rich_Edit object;
  Start(object, "ab", {1, 1, true}, {1, 1, true});
  Key(object, 13, 0);
  int enter = 13;
  // Enter sends both events for one press. KeyDown has already put in the break, so a KeyPress
  // that typed 13 as well would give "a\r\rb".
  object.KeyPress(enter);
  EXPECT_EQ(Texts(object.State()), "a\rb");
  EXPECT_EQ(object.State().Line_Count(), 2) << "the layout breaks the line";
}

TEST_F(RichEditKeysTest, WithoutTheFocusEveryKeyIsIgnored) {
  Open_Rich_Edit object;
  Start(object, "abc", {1, 2, false}, {1, 2, false});
  object.set_HasFocus(false);
  // Nine keys, each of which the object would use if it had the focus, with four modifier states.
  // The code must come back unchanged in all 36 cases, so that the host can still act on it.
  for (const int key : {13, 8, 46, 37, 39, 36, 35, 65, 86}) {
    for (const int shift : {0, Shift, Ctrl, Ctrl | Alt}) {
      EXPECT_EQ(Key(object, key, shift), key);
    }
  }
  int code = 'x';
  object.KeyPress(code);
  EXPECT_EQ(code, 'x');
  EXPECT_EQ(Texts(object.State()), "abc");
  EXPECT_EQ(object.State().Caret, (Caret_Position{1, 2, false}));
}

}  // namespace
}  // namespace korvo
