/*
 * Table-driven checks for turning typed page settings into values. Margins and gamma series arrive
 * as texts and come back as either an error message or, when no message is returned, numbers in an
 * output argument. Header and footer parts make a round trip instead: a stored code and text
 * become a box with a selection and a typing field, and reading the box gives a code and text
 * again, not always the ones that went in.
 */
#include "print/page_settings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korvo {
namespace {

// The message is compared whole, so the lone \r in its middle counts as part of the expected text.
std::string Margin_Message(const std::string& field) {
  return field +
         " contains invalid characters,\rmust be given in decimal inches, 0.25 or 1, for example.";
}

TEST(PageSettings, MarginsAreDecimalInches) {
  struct Case {
    Margin_Texts texts;
    std::optional<std::string> message;
    std::array<float, 4> values;
  };
  // Fields are checked in order and the first bad one names the message: "1,5" reports Page Feed
  // Offset although three more bad texts follow it. A sign, a missing leading zero and extra zeros
  // are accepted; a trailing space, a lone "-" or "." and an empty text are not.
  const std::vector<Case> cases = {
      {{"0.25", "1", "-0.5", ".5"}, std::nullopt, {0.25f, 1, -0.5f, 0.5f}},
      {{"0", "+2", "0.125", "00.75"}, std::nullopt, {0, 2, 0.125f, 0.75f}},
      {{"1,5", "x", "x", "x"}, Margin_Message("Page Feed Offset"), {}},
      {{"1", "0.25.", "x", "x"}, Margin_Message("Binding Margin"), {}},
      {{"1", "1", "0.5 ", "x"}, Margin_Message("Additional Margin"), {}},
      {{"1", "1", "1", "abc"}, Margin_Message("Picture Margin"), {}},
      {{"1", "-", "1", "1"}, Margin_Message("Binding Margin"), {}},
      {{"1", "1", ".", "1"}, Margin_Message("Additional Margin"), {}},
      {{"1", "1", "1", std::string(50, '9')}, Margin_Message("Picture Margin"), {}},
      {{"", "1", "1", "1"}, Margin_Message("Page Feed Offset"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts[0] + " " + c.texts[1] + " " + c.texts[2] + " " + c.texts[3]);
    // No row expects a 9, so a leftover 9 shows a value that was not written. With "1", "1", "1",
    // "abc" even the three good margins must stay unwritten.
    std::array<float, 4> values = {9, 9, 9, 9};
    EXPECT_EQ(Check_Margins(c.texts, values), c.message);
    if (!c.message) {
      EXPECT_EQ(values, c.values);
    } else {
      EXPECT_EQ(values, (std::array<float, 4>{9, 9, 9, 9})) << "nothing read on a failure";
    }
  }
}

TEST(PageSettings, GammaSeriesMessagesComeInOrder) {
  const std::string bounds = " gamma must be between 0.25 and 4.00.";
  struct Case {
    std::string count, minimum, maximum;
    std::optional<std::string> message;
    Gamma_Series_Values values;
  };
  // A count halfway between two whole numbers goes to the even one: 2.5 gives 2 and 3.5 gives 4.
  // Both gamma bounds are themselves allowed, and minimum may equal maximum. With minimum "x" and
  // maximum "9" both are bad, yet only the minimum is reported.
  const std::vector<Case> cases = {
      {"3", "0.5", "1.5", std::nullopt, {3, 0.5f, 1.5f}},
      {"2.5", "0.25", "4", std::nullopt, {2, 0.25f, 4}},
      {"3.5", "1", "1", std::nullopt, {4, 1, 1}},
      {"0", "0.5", "1.5", "Gamma series count must be at least one.", {}},
      {"abc", "0.5", "1.5", "Gamma series count must be at least one.", {}},
      {"99999999999", "0.5", "1.5", "Gamma series count must be at least one.", {}},
      {"3", "0.2", "1.5", "Gamma series minimum" + bounds, {}},
      {"3", "x", "9", "Gamma series minimum" + bounds, {}},
      {"3", "1", "4.01", "Gamma series maximum" + bounds, {}},
      {"3", "2", "1",
       "Gamma series maximum gamma must be greater than or equal to series minimum gamma.", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count + " " + c.minimum + " " + c.maximum);
    Gamma_Series_Values values;
    EXPECT_EQ(Check_Gamma_Series(c.count, c.minimum, c.maximum, values), c.message);
    if (!c.message) {
      EXPECT_EQ(values.Count, c.values.Count);
      EXPECT_EQ(values.Minimum, c.values.Minimum);
      EXPECT_EQ(values.Maximum, c.values.Maximum);
    }
  }
}

TEST(PageSettings, HeaderAndFooterBoxesRoundTrip) {
  struct Case {
    const char* what;
    std::int32_t code;
    std::string text;
    bool footer;
    // The box shown, as its parts: GCC 12 takes a box built inside this table's braces for
    // one whose text may be read uninitialised, and an optimised build stops on that warning.
    std::int32_t shown_selected;
    const char* shown_typed;
    std::int32_t code_back;
    std::string text_back;
  };
  // A listed choice drops its old text: code 7 with "stale" comes back as 7 with "". An unknown
  // code does not survive the trip; 9 returns as 1 from a header and as 0 from a footer.
  const std::vector<Case> cases = {
      {"a free text", 1, "Holiday", false, -1, "Holiday", 1, "Holiday"},
      {"page of pages", 7, "stale", false, 6, "", 7, ""},
      {"none in a footer", 0, "", true, 0, "", 0, ""},
      {"an unknown header code opens blank", 9, "x", false, -1, "", 1, ""},
      {"an unknown footer code opens at None", 9, "x", true, 0, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Header_Footer_Box box = Header_Footer_Box_For(c.code, c.text, c.footer);
    EXPECT_EQ(box.Selected, c.shown_selected);
    EXPECT_EQ(box.Typed, c.shown_typed);
    // Neither starting value is expected back in any row, so the reader has to write both outputs,
    // even when the text it gives is empty.
    std::int32_t code = -5;
    std::string text = "before";
    Read_Header_Footer_Box(box, code, text);
    EXPECT_EQ(code, c.code_back);
    EXPECT_EQ(text, c.text_back);
  }
  // Emptying the typing field of a free-text part gives code 1 with an empty text.
  Header_Footer_Box emptied = Header_Footer_Box_For(1, "Holiday", false);
  emptied.Typed.clear();
  std::int32_t code = 0;
  std::string text = "x";
  Read_Header_Footer_Box(emptied, code, text);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace korvo
