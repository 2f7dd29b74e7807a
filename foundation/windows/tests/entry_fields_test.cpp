/*
 * Checks number entry, focus colours and the Enter key on a form with two text boxes. The first
 * box sends both its key presses and its changes through the same check: a key press is judged on
 * the text it would produce, a change on the text already in the box. The handlers store each
 * result in the form, and the tests type real keys and then read those results, the box's text and
 * its look. The stored values are from the latest event only, so after several keys they tell
 * about the last one.
 */
#include "foundation/windows/entry_fields.h"

#include <string>
#include <vector>

#include <QApplication>

#include <gtest/gtest.h>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/forms/testing/forms_gtest.h"

namespace korvo {
namespace {

using platform::test::key;
using platform::test::type;

// A colour-mix box as the retouching windows wire it: every key press and every change is
// checked against 0 to 100 in whole numbers.
class Amount_Form : public platform::Form {
 public:
  Amount_Form() : Form("Amount_Form") {}
  platform::Ctl<platform::TextBox> Amount_Text;
  platform::Ctl<platform::TextBox> Next_Text;
  // Read at each event, so a test can switch it while the form is shown. Mode 1 checks the entry;
  // the tests use 2 as a mode that checks nothing.
  std::int32_t mode = 1;
  bool last_key_result = true;
  // Starts at -1 so that a key taken away, which leaves 0, differs from no key press at all.
  int last_key_after = -1;
  bool last_change_result = true;

  void create_controls() override {
    Move(0, 0, 6000, 3000);
    Amount_Text = add<platform::TextBox>(*this, "Amount_Text");
    Amount_Text->Move(150, 150, 1500, 315);
    Amount_Text->set_TabIndex(0);
    Next_Text = add<platform::TextBox>(*this, "Next_Text");
    Next_Text->Move(150, 600, 1500, 315);
    Next_Text->set_TabIndex(1);
    Amount_Text->KeyPress.connect([this](int& key_ascii) {
      // The key code is passed by reference: the check sets it to 0 to keep the character out of
      // the box. It is stored afterwards to show whether that happened.
      last_key_result = Parse_Numeric_Entry(*Amount_Text, key_ascii, mode, 0, 100);
      last_key_after = key_ascii;
    });
    Amount_Text->Change.connect([this] {
      // A change has no key to refuse, so the check gets 0 and judges the text as it stands.
      int no_key = 0;
      last_change_result = Parse_Numeric_Entry(*Amount_Text, no_key, mode, 0, 100);
    });
  }
};

enum class Look { Normal, Warning };

class EntryFields : public platform::test::FormsTest {
 protected:
  // The window is shown and made active before the box takes the focus, so that typed keys reach
  // the box.
  EntryFields() {
    form_.Show();
    QApplication::setActiveWindow(form_.window_widget());
    form_.Amount_Text->SetFocus();
  }
  ~EntryFields() override { form_.Unload(); }

  // Reads the look from two properties that must agree. A text colour that is neither of the two
  // expected ones fails the test instead of passing as normal.
  Look Current_Look() {
    const bool red = form_.Amount_Text->ForeColor() == 255;
    const bool bold = form_.Amount_Text->FontBold();
    EXPECT_EQ(red, bold) << "the colour and the weight change together";
    EXPECT_TRUE(red || form_.Amount_Text->ForeColor() == 0x80000008u);
    return red ? Look::Warning : Look::Normal;
  }
  // Puts text in the box without checking it, as it stood before the user typed.
  void Start_With(std::string_view text, Look look) {
    // The text goes in first: setting it raises Change, whose check may alter the look, so the
    // colour and weight wanted by the test are set after it.
    form_.Amount_Text->set_Text(text);
    form_.Amount_Text->set_ForeColor(look == Look::Warning ? 255 : 0x80000008u);
    form_.Amount_Text->set_FontBold(look == Look::Warning);
    // The caret goes to the end, so typed characters are appended.
    form_.Amount_Text->set_SelStart(static_cast<int>(text.size()));
  }

  Amount_Form form_;
};

TEST_F(EntryFields, TypedWholeNumbersAreCheckedAgainstTheirRange) {
  struct Case {
    const char* name;
    const char* before;
    Look before_look;
    const char* typed;
    const char* after;   // the box's text
    bool key_result;     // from the key press of the last character
    Look look;
  };
  // A result of false covers two outcomes. A letter or a point makes no whole number and never
  // enters the box, leaving the look alone; 150, -1 or eleven nines are numbers out of range,
  // which stay in the box and turn the look to warning. A lone sign is accepted because a number
  // may follow it.
  const Case cases[] = {
      {"a letter is refused and the look stays", "15", Look::Warning, "a", "15", false,
       Look::Warning},
      {"two digits within the range", "", Look::Normal, "15", "15", true, Look::Normal},
      {"a third digit beyond the maximum", "15", Look::Normal, "0", "150", false, Look::Warning},
      {"a lone minus", "", Look::Warning, "-", "-", true, Look::Normal},
      {"a lone plus", "", Look::Warning, "+", "+", true, Look::Normal},
      {"a signed number within the range", "+", Look::Normal, "7", "+7", true, Look::Normal},
      {"below the minimum", "-", Look::Normal, "1", "-1", false, Look::Warning},
      {"a point is no whole number", "1", Look::Normal, ".", "1", false, Look::Normal},
      {"eleven nines exceed 32 bits", "9999999999", Look::Normal, "9", "99999999999", false,
       Look::Warning},
      {"the bounds are included", "10", Look::Warning, "0", "100", true, Look::Normal},
      {"blanks around the number are trimmed", "", Look::Normal, " 5", " 5", true,
       Look::Normal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start_With(c.before, c.before_look);
    type(*form_.Amount_Text, c.typed);
    EXPECT_EQ(form_.Amount_Text->Text(), c.after);
    EXPECT_EQ(form_.last_key_result, c.key_result);
    // Expects 0 exactly when the result is false and both look and text are unchanged. For "15"
    // and "a" all three hold, so the key is taken away; for "15" and "0" the text becomes "150",
    // so the key must survive.
    EXPECT_EQ(form_.last_key_after == 0, !c.key_result && c.look == c.before_look &&
                                             std::string(c.after) == c.before)
        << "only a key that makes no whole number is taken away";
    EXPECT_EQ(Current_Look(), c.look);
  }
}

TEST_F(EntryFields, DeletingBackIntoTheRangeRestoresTheNormalLook) {
  Start_With("", Look::Normal);
  type(*form_.Amount_Text, "150");
  ASSERT_EQ(Current_Look(), Look::Warning);
  // Removing the last digit turns 150 into 15, which is within 0 to 100, so the warning must go
  // without a new digit being typed.
  key(*form_.Amount_Text, platform::VK_BACK);
  EXPECT_EQ(form_.Amount_Text->Text(), "15");
  EXPECT_TRUE(form_.last_change_result);
  EXPECT_EQ(Current_Look(), Look::Normal);
}

TEST_F(EntryFields, ADigitTypedOverASelectionIsJudgedOnTheReplacedText) {
  Start_With("150", Look::Warning);
  // Selects the "50" of "150", so typing 9 replaces both digits and gives "19".
  form_.Amount_Text->set_SelStart(1);
  form_.Amount_Text->set_SelLength(2);
  type(*form_.Amount_Text, "9");
  EXPECT_EQ(form_.Amount_Text->Text(), "19");
  EXPECT_TRUE(form_.last_key_result) << "judged on \"19\", not on \"1509\"";
  EXPECT_EQ(Current_Look(), Look::Normal);

  // The selection may be at the start too.
  Start_With("50", Look::Normal);
  // With the caret before "50" and nothing selected, the 3 goes in front and makes 350, above the
  // maximum.
  form_.Amount_Text->set_SelStart(0);
  form_.Amount_Text->set_SelLength(0);
  type(*form_.Amount_Text, "3");
  EXPECT_EQ(form_.Amount_Text->Text(), "350");
  EXPECT_FALSE(form_.last_key_result);
  EXPECT_EQ(Current_Look(), Look::Warning);
}

TEST_F(EntryFields, AnEmptyBoxIsAcceptableAndOtherModesCheckNothing) {
  Start_With("150", Look::Warning);
  // No key is pressed here, so it is the Change check alone that accepts the empty text and clears
  // the warning.
  form_.Amount_Text->set_Text("");
  EXPECT_TRUE(form_.last_change_result);
  EXPECT_EQ(Current_Look(), Look::Normal);

  form_.mode = 2;
  Start_With("", Look::Normal);
  // In mode 1 the "x" would be refused; here both characters go in and the look stays normal.
  type(*form_.Amount_Text, "x9");
  EXPECT_EQ(form_.Amount_Text->Text(), "x9");
  EXPECT_TRUE(form_.last_key_result);
  EXPECT_TRUE(form_.last_change_result);
  EXPECT_EQ(Current_Look(), Look::Normal);
}

TEST_F(EntryFields, FocusColoursFollowTheState) {
  struct Case {
    std::int32_t state;
    platform::OLE_COLOR color;
  };
  // A colour that neither state 1 nor state 0 sets, so a box that was left alone can be told from
  // one that was coloured.
  constexpr platform::OLE_COLOR unchanged = 0x00123456u;
  for (const Case& c : {Case{1, 0x80000005u}, Case{0, 0x8000000Fu}, Case{2, unchanged},
                        Case{-1, unchanged}}) {
    SCOPED_TRACE(c.state);
    form_.Next_Text->set_BackColor(unchanged);
    Set_Entry_Color(*form_.Next_Text, c.state);
    EXPECT_EQ(form_.Next_Text->BackColor(), c.color);
  }
}

TEST_F(EntryFields, EnterMovesToTheNextControlAndIsSwallowed) {
  std::vector<int> pressed;
  // With the number check off, the letter typed below is not refused by the form's own handler.
  form_.mode = 2;
  // Enter is handled in two stages: the key going down moves the focus, and the key press that
  // follows has its character removed.
  form_.Amount_Text->KeyDown.connect([](int& key_code, int shift) { Enter_To_Tab(key_code, shift); });
  form_.Amount_Text->KeyPress.connect([&](int& key_ascii) {
    Swallow_Enter(key_ascii);
    pressed.push_back(key_ascii);
  });
  key(*form_.Amount_Text, 'A');
  EXPECT_EQ(form_.ActiveControl(), form_.Amount_Text.get()) << "other keys stay in the box";
  form_.Amount_Text->SetFocus();
  key(*form_.Amount_Text, platform::VK_RETURN);
  EXPECT_EQ(form_.ActiveControl(), form_.Next_Text.get());

  // Only 13 becomes 0; a line feed (10), a letter and a key already taken away pass through
  // unchanged.
  for (auto [in, out] : {std::pair{13, 0}, std::pair{10, 10}, std::pair{65, 65}, std::pair{0, 0}}) {
    int code = in;
    Swallow_Enter(code);
    EXPECT_EQ(code, out) << in;
  }
}

}  // namespace
}  // namespace korvo
