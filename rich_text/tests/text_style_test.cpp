/*
 * Table-driven checks of when two text styles or paragraph geometries count as the same, and of
 * how rotations convert between tenths of a degree and radians. Four tests loop over rows of
 * inputs and expected results, building fresh values for each row so that no row depends on an
 * earlier one. The row's name or input is streamed into the assertion to tell which row failed.
 * Size arithmetic is checked by direct calls.
 */
#include "rich_text/text_style.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace korvo {
namespace {

// Italic, Underline and Strike_Through stay at their default 0, so rows that set them to 1 make a
// real change. A new row must also pick a value that differs from this base.
Text_Style Base_Style() {
  Text_Style style;
  style.Font_Number = 3;
  style.Font_Type = 1;
  style.Font_Name = "Arial";
  style.Alternate_Font_Name = "Times New Roman";
  style.Charset = 0;
  style.Pitch = 2;
  style.Family = 32;
  style.Size = 0.025f;
  style.Weight = 400;
  style.Color = 0x0000FF;
  style.Outline_Color = -1;
  style.Outline_Width = 0.0f;
  return style;
}

TEST(TextStyle, StyleEqualityLooksAtEveryFieldButTheFontNumber) {
  struct Row {
    const char* name;
    std::function<void(Text_Style&)> change;
    bool fonts_equal;
    bool styles_equal;
  };
  // A changed font field breaks both results, because the font is part of the style; from size
  // downwards only the style differs. nextafter moves Size to the adjacent float, so this row
  // fails if the comparison gains a tolerance.
  const Row rows[] = {
      {"font number only", [](Text_Style& s) { s.Font_Number = 9; }, true, true},
      {"face name differs only in case", [](Text_Style& s) { s.Font_Name = "ARIAL"; }, false,
       false},
      {"alternate name", [](Text_Style& s) { s.Alternate_Font_Name = ""; }, false, false},
      {"font type", [](Text_Style& s) { s.Font_Type = 0; }, false, false},
      {"character set", [](Text_Style& s) { s.Charset = 238; }, false, false},
      {"pitch", [](Text_Style& s) { s.Pitch = 1; }, false, false},
      {"family", [](Text_Style& s) { s.Family = 16; }, false, false},
      {"size by the last bit", [](Text_Style& s) { s.Size = std::nextafter(s.Size, 1.0f); },
       true, false},
      {"weight", [](Text_Style& s) { s.Weight = 700; }, true, false},
      {"italic", [](Text_Style& s) { s.Italic = 1; }, true, false},
      {"underline", [](Text_Style& s) { s.Underline = 1; }, true, false},
      {"strike-through", [](Text_Style& s) { s.Strike_Through = 1; }, true, false},
      {"colour", [](Text_Style& s) { s.Color = 0; }, true, false},
      {"outline colour", [](Text_Style& s) { s.Outline_Color = 0; }, true, false},
      {"outline width", [](Text_Style& s) { s.Outline_Width = 0.25f; }, true, false},
  };
  for (const Row& row : rows) {
    Text_Style changed = Base_Style();
    row.change(changed);
    EXPECT_EQ(Fonts_Equal(Base_Style(), changed), row.fonts_equal) << row.name;
    EXPECT_EQ(Styles_Equal(Base_Style(), changed), row.styles_equal) << row.name;
  }
}

TEST(TextStyle, ParagraphAttributesCompareEscapementByWholeTurns) {
  Paragraph_Attributes base;
  base.width = 300;
  base.height = 40;
  base.orgx = 100.0f;
  base.orgy = 50.0f;
  base.orgpx = 0.5f;
  base.scalex = 1.0f;
  struct Row {
    const char* name;
    std::function<void(Paragraph_Attributes&, Paragraph_Attributes&)> change;
    bool layout_only;
    bool equal;
  };
  // The escapement rows follow the C++ remainder, which keeps the sign: 3700 % 3600 is 100, but
  // -100 stays -100 and so differs from 3500. Normalize_Escapement would bring both of those to
  // -100, so it cannot stand in for this comparison.
  const Row rows[] = {
      {"3700 matches 100", [](auto& a, auto& b) { a.escape = 3700, b.escape = 100; }, true, true},
      {"-100 does not match 3500", [](auto& a, auto& b) { a.escape = -100, b.escape = 3500; },
       true, false},
      {"drag point ignored for layout", [](auto& a, auto&) { a.Drag_X = 5.0f; }, true, true},
      {"drag point counts otherwise", [](auto& a, auto&) { a.Drag_X = 5.0f; }, false, false},
      {"active element counts otherwise", [](auto& a, auto&) { a.Active_Element = 3; }, false,
       false},
      {"no-wrap flag never counts", [](auto& a, auto&) { a.AlterWidth = true; }, false, true},
      {"horizontal scale", [](auto& a, auto&) { a.scalex = 2.0f; }, true, false},
      {"anchor inside the frame", [](auto& a, auto&) { a.orgpy = 1.0f; }, true, false},
      {"leading", [](auto& a, auto&) { a.leading = 1; }, true, false},
      {"alignment", [](auto& a, auto&) { a.align = 2; }, true, false},
  };
  for (const Row& row : rows) {
    Paragraph_Attributes a = base, b = base;
    row.change(a, b);
    EXPECT_EQ(Paragraph_Attributes_Equal(a, b, row.layout_only), row.equal) << row.name;
  }
}

TEST(TextStyle, NormalizeEscapementGivesTheValueInMinusOneTurnToZero) {
  struct Row {
    std::int32_t escapement;
    std::int32_t expected;
  };
  // Whole turns depend on the sign: 3600 and 7200 give 0, while -3600 and -7200 give -3600. Other
  // values land strictly between, as 450 - 3600 = -3150.
  const Row rows[] = {{0, 0},       {900, -2700},   {-900, -900},   {1800, -1800},
                      {-1800, -1800}, {2700, -900},  {3600, 0},      {7200, 0},
                      {-3600, -3600}, {-7200, -3600}, {450, -3150},  {-4500, -900}};
  for (const Row& row : rows) {
    EXPECT_EQ(Normalize_Escapement(row.escapement), row.expected) << row.escapement;
  }
  for (const std::int32_t far : {std::numeric_limits<std::int32_t>::max(),
                                 std::numeric_limits<std::int32_t>::min(), 123456789}) {
    const std::int32_t value = Normalize_Escapement(far);
    EXPECT_GE(value, -3600) << far;
    EXPECT_LE(value, 0) << far;
    // Widened to 64 bits because subtracting a negative value from the largest int32 would
    // overflow.
    EXPECT_EQ((std::int64_t{far} - value) % 3600, 0) << far;
  }
}

TEST(TextStyle, EscapementsAndRadiansTurnOppositeWays) {
  EXPECT_EQ(Escapement_To_Radians(0), 0.0);
  EXPECT_EQ(Escapement_To_Radians(-3600), Two_Pi);
  // 900 is the same rotation as -2700, and the sign flips on conversion, giving 270 degrees.
  EXPECT_NEAR(Escapement_To_Radians(900), 3.0 * Pi / 2.0, 1e-12);
  EXPECT_NEAR(Escapement_To_Radians(-900), Pi / 2.0, 1e-12);

  struct Row {
    const char* name;
    double angle;
    std::int32_t expected;
  };
  // One tenth of a degree is Pi / 1800, so 0.4 of it rounds to 0. -Pi / 2 first becomes 3 * Pi / 2
  // and then -2700.
  const Row rows[] = {
      {"zero", 0.0, 0},
      {"three quarter turns", 3.0 * Pi / 2.0, -2700},
      {"a full turn stays a full turn", Two_Pi, -3600},
      {"negative angles come round first", -Pi / 2.0, -2700},
      {"a fraction of a tenth rounds to the nearest", 0.4 * Pi / 1800.0, 0},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), 0},
      {"infinite", std::numeric_limits<double>::infinity(), 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Radians_To_Escapement(row.angle), row.expected) << row.name;
  }
}

TEST(TextStyle, SizeArithmeticOfTheFontSizeProperty) {
  EXPECT_EQ(Divide_Or_One(12.0f, 0.0f), 1.0f);
  EXPECT_EQ(Divide_Or_One(12.0f, 2.0f), 6.0f);
  EXPECT_EQ(Divide_Or_One(20.0f, 500.0f), 0.04f);
  // 0.04f is slightly below 0.04; the product is exactly 20 only after rounding to single
  // precision.
  EXPECT_EQ(Multiply_Singles(0.04f, 500.0f), 20.0f);
}

}  // namespace
}  // namespace korvo
