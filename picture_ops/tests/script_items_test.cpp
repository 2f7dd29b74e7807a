/*
 * Checks the text form of picture scripts, in which items such as "Crop(1,2,3,4)" are joined by
 * semicolons. The tests go from recognising names and codes, through building and parsing single
 * items, to splitting and joining whole scripts. Parsers return success and store their results
 * through reference arguments in reading order, so a failed parse can leave the earlier arguments
 * changed. Split and join share a list whose items start at index 1. Most tests are tables of rows
 * whose name appears in the failure message.
 */
#include "picture_ops/script_items.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korvo {
namespace {

// ---- names, channel letters and filters ----

TEST(ScriptItemNames, TypeComesFromTheLeadingNameComparedCaseBlind) {
  // The leading letters must form the whole name and something must follow them. "Crop1" therefore
  // has type 5, because the digit ends the name, while "Cropped" is a different word and "Text"
  // with nothing after it gives 0. Nothing may stand before the name, not even a blank. The
  // arguments play no part in the type.
  const struct {
    const char* name;
    const char* item;
    std::int32_t type;
  } rows[] = {
      {"conopt", "ConOpt(0.005,0.005,LUM)", 1},
      {"satval_lower_case", "satval(1,1)", 2},
      {"colbal_upper_case", "COLBAL(1,1,1)", 3},
      {"gamma", "Gamma(0,1,255,0,1,255,0,1,255)", 4},
      {"crop", "Crop(1,2,3,4)", 5},
      {"scale", "Scale(1,1,Box,0,0)", 6},
      {"unsharp", "uNsHaRp(1,1,1,1,1,K)", 7},
      {"blur", "Blur(1,1,K)", 8},
      {"text", "Text(\"x\")", 9},
      {"name_followed_by_a_digit_still_names_the_type", "Crop1", 5},
      {"name_alone_is_no_item", "Text", 0},
      {"empty_text", "", 0},
      {"blank_before_the_name", " Crop(1,2,3,4)", 0},
      {"longer_name", "Cropped(1,2,3,4)", 0},
      {"unknown_name", "Sharpen(1)", 0},
      {"starts_with_a_digit", "1Crop(1,2,3,4)", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Script_Item_Type(row.item), row.type);
  }
}

TEST(ScriptItemNames, DisplayNamesOfTheNineTypes) {
  // The position in this list is the type number, and the empty strings at 0 and 10 stand for
  // types outside 1 to 9. Display names can differ from the script's own words: type 7 is written
  // Unsharp in a script but shown as Sharpen.
  const std::vector<std::string> expected = {"",      "Contrast Optimize", "Saturation",
                                             "Color Balance", "Gamma", "Crop", "Scale",
                                             "Sharpen", "Blur", "Text", ""};
  for (std::int32_t type = 0; type <= 10; ++type) {
    EXPECT_EQ(Script_Item_Type_Name(type), expected[static_cast<std::size_t>(type)]) << type;
  }
  // Checked apart from the loop because -1 cannot index the list of expected names.
  EXPECT_EQ(Script_Item_Type_Name(-1), "");
}

TEST(ScriptItemNames, ChannelLettersInTheOrderRGBLCMYK) {
  // Each letter is one bit, from R as 1 up to K as 128 in the order RGBLCMYK. 136 is 128 + 8 and
  // gives "LK", and 112 is 16 + 32 + 64 and gives "CMY". Bits above 128 are ignored, so 257 reads
  // as 1.
  const struct {
    std::int32_t flags;
    const char* letters;
  } rows[] = {{0, ""},    {1, "R"},   {7, "RGB"}, {128, "K"}, {136, "LK"}, {255, "RGBLCMYK"},
              {112, "CMY"}, {256, ""}, {257, "R"}};
  for (const auto& row : rows) {
    EXPECT_EQ(Channel_Letters(row.flags), row.letters) << row.flags;
  }
}

TEST(ScriptItemNames, ChannelFlagsOfLettersAnywhereInAnyCase) {
  // The letters' bits are combined, not added, so "RR" stays 1. Other characters are skipped:
  // "1l2c" gives 8 + 16 = 24, and "xyz" gives 64 because the y counts.
  const struct {
    const char* name;
    const char* letters;
    std::int32_t flags;
  } rows[] = {
      {"lower_case", "rgb", 7},
      {"black", "K", 128},
      {"every_letter_in_reverse", "KYMCLBGR", 255},
      {"other_letters_ignored", "xyz", 64},
      {"repeated_letter", "RR", 1},
      {"mixed_with_digits", "1l2c", 24},
      {"empty", "", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Channel_Flags(row.letters), row.flags);
  }
}

TEST(ScriptItemNames, FilterNamesAndCodes) {
  const char* names[] = {"Box",     "Triangle", "Bell",     "Hermite",
                         "BSpline", "Lanczos2", "Lanczos3", "Mitchell"};
  // Codes start at 1 and the array at 0, hence the code - 1. Both directions are checked for each
  // filter.
  for (std::int32_t code = 1; code <= 8; ++code) {
    EXPECT_EQ(Filter_Name(code), names[code - 1]);
    EXPECT_EQ(Filter_Code(names[code - 1]), code);
  }
  EXPECT_EQ(Filter_Name(0), "");
  EXPECT_EQ(Filter_Name(9), "");
  // Case is ignored but the whole text must match, so the trailing blank in "Box " makes it
  // unknown. Unknown and empty names both give 0, which is also the code that has no name.
  EXPECT_EQ(Filter_Code("lanczos3"), 7);
  EXPECT_EQ(Filter_Code("BSPLINE"), 5);
  EXPECT_EQ(Filter_Code("Cubic"), 0);
  EXPECT_EQ(Filter_Code("Box "), 0);
  EXPECT_EQ(Filter_Code(""), 0);
}

// ---- builders ----

TEST(ScriptItemBuild, ItemTextsWithoutBlanks) {
  // Builders write odd values without refusing them. A ConOpt mode other than 1 or 2 falls back to
  // LUM, as mode 7 shows, but an unknown filter leaves an empty field, "800,600,,0,0", which the
  // Scale parser later rejects. Integers are written as given, negative or at the 32-bit limit.
  const struct {
    const char* name;
    std::string built;
    const char* expected;
  } rows[] = {
      {"conopt_lum", Build_ConOpt_Item(0.005f, 0.005f, 1), "ConOpt(0.005,0.005,LUM)"},
      {"conopt_rgb", Build_ConOpt_Item(0.01f, 0, 2), "ConOpt(0.01,0,RGB)"},
      {"conopt_other_mode_writes_lum", Build_ConOpt_Item(-1, 0.5f, 7), "ConOpt(-1,0.5,LUM)"},
      {"satval", Build_SatVal_Item(1.2f, 1), "SatVal(1.2,1)"},
      {"colbal", Build_ColBal_Item(1.05f, 0.95f, 1), "ColBal(1.05,0.95,1)"},
      {"gamma", Build_Gamma_Item(16, 2.2f, 235, 0, 1, 255, -5, 0.45f, 300),
       "Gamma(16,2.2,235,0,1,255,-5,0.45,300)"},
      {"crop", Build_Crop_Item(-1, 0, 10, 2147483647), "Crop(-1,0,10,2147483647)"},
      {"scale", Build_Scale_Item(800, 600, 7, 300, -1), "Scale(800,600,Lanczos3,300,-1)"},
      {"scale_unknown_filter_writes_no_name", Build_Scale_Item(800, 600, 0, 0, 0),
       "Scale(800,600,,0,0)"},
      {"unsharp", Build_Unsharp_Item(0.75f, 0.25f, 1.5f, 2, 5, 128),
       "Unsharp(0.75,0.25,1.5,2,5,K)"},
      {"unsharp_rgb", Build_Unsharp_Item(1, 1, 0.5f, 0, 0, 7), "Unsharp(1,1,0.5,0,0,RGB)"},
      {"blur_every_channel", Build_Blur_Item(1.5f, 2, 255), "Blur(1.5,2,RGBLCMYK)"},
      {"text_keeps_the_xml_unchanged",
       Build_Text_Item("<Paragraph Font='Arial'>a; b (c)</Paragraph>"),
       "Text(\"<Paragraph Font='Arial'>a; b (c)</Paragraph>\")"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.built, row.expected);
  }
}

TEST(ScriptItemBuild, RealsInGeneralFormatWithoutExponent) {
  // Reals keep seven significant digits, drop trailing zeros and are written out in full. 12345678
  // thus loses its last digit and becomes 12345680, and -1.5e-7 becomes -0.00000015 instead of
  // using an exponent.
  const struct {
    float value;
    const char* text;
  } rows[] = {
      {0.005f, "0.005"},        {0.75f, "0.75"},         {2.0f, "2"},
      {-0.5f, "-0.5"},          {1.0f / 3, "0.3333333"}, {123.456f, "123.456"},
      {0.0001f, "0.0001"},      {0.00001f, "0.00001"},   {-1.5e-7f, "-0.00000015"},
      {12345678.0f, "12345680"}, {1e7f, "10000000"},      {-2.5e9f, "-2500000000"},
      {0.0f, "0"},
  };
  for (const auto& row : rows) {
    // SatVal serves as the carrier because its second number can stay fixed at 1, leaving the
    // formatted real as the one varying part.
    EXPECT_EQ(Build_SatVal_Item(row.value, 1), std::string("SatVal(") + row.text + ",1)")
        << row.text;
  }
}

// ---- parsers ----

TEST(ScriptItemParse, ConOptModesBlanksAndCase) {
  // Blanks may surround delimiters and a repeated delimiter counts as one, so ",," separates 0.01
  // from 0.02 without an empty field between them. A number absent straight after the parenthesis
  // does not fail the item but reads as Missing_Script_Real. Text after the closing parenthesis is
  // ignored. The mode is read last, so an unknown or absent mode fails after both reals have been
  // stored. A malformed or too large first number stops the parse before anything is stored.
  const struct {
    const char* name;
    const char* item;
    bool ok;
    float shadow;
    float highlight;
    std::int32_t mode;
  } rows[] = {
      {"lower_case", "conopt(0.005,0.005,lum)", true, 0.005f, 0.005f, 1},
      {"blanks_around_delimiters", "ConOpt( 0.005 , 0.005 , RGB )", true, 0.005f, 0.005f, 2},
      {"repeated_delimiters", "ConOpt((0.01,,0.02,Rgb))", true, 0.01f, 0.02f, 2},
      {"text_after_the_item_ignored", "ConOpt(0.005,0.005,LUM) and more", true, 0.005f, 0.005f,
       1},
      {"missing_number_reads_the_sentinel", "ConOpt(,0.02,LUM)", true, Missing_Script_Real,
       0.02f, 1},
      {"signed_reals", "ConOpt(-1,+.5,LUM)", true, -1.0f, 0.5f, 1},
      {"unknown_mode", "ConOpt(0.005,0.005,HSV)", false, 0.005f, 0.005f, 0},
      {"missing_mode", "ConOpt(0.005,0.005,)", false, 0.005f, 0.005f, 0},
      {"blank_before_the_name", " ConOpt(0.005,0.005,LUM)", false, 0, 0, 0},
      {"other_item", "SatVal(0.005,0.005)", false, 0, 0, 0},
      {"name_alone", "ConOpt", false, 0, 0, 0},
      {"number_with_two_points", "ConOpt(1.2.3,0.005,LUM)", false, 0, 0, 0},
      {"number_of_signs_only", "ConOpt(+-,0.005,LUM)", false, 0, 0, 0},
      {"real_beyond_single_range", "ConOpt(1000000000000000000000000000000000000000,0,LUM)",
       false, 0, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Outputs restart at 0 for each row, so values from the row before cannot satisfy a check. In
    // a failing row, 0 does not tell an untouched output from a stored zero; a later test starts
    // from -9 for that.
    float shadow = 0, highlight = 0;
    std::int32_t mode = 0;
    EXPECT_EQ(Parse_ConOpt_Item(row.item, shadow, highlight, mode), row.ok);
    EXPECT_FLOAT_EQ(shadow, row.shadow);
    EXPECT_FLOAT_EQ(highlight, row.highlight);
    EXPECT_EQ(mode, row.mode);
  }
}

TEST(ScriptItemParse, ScaleFilterNames) {
  // Success does not mean that the filter is known: a word such as "Cubic" parses and yields 0,
  // while an absent word fails. Code that uses the result has to treat filter 0 as a case of its
  // own.
  const struct {
    const char* name;
    const char* item;
    bool ok;
    std::int32_t filter;
  } rows[] = {
      {"name_in_lower_case", "Scale(800,600,lanczos3,0,0)", true, 7},
      {"unknown_name_gives_filter_0", "Scale(800,600,Cubic,0,0)", true, 0},
      {"missing_name", "Scale(800,600,,0,0)", false, 0},
      {"name_with_digits", "Scale(800,600,Lanczos2,72,72)", true, 6},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::int32_t width = 0, height = 0, filter = 0, hres = 0, vres = 0;
    EXPECT_EQ(Parse_Scale_Item(row.item, width, height, filter, hres, vres), row.ok);
    EXPECT_EQ(filter, row.filter);
    // The failing row stops at the filter, so the sizes are checked just for items that parse.
    if (row.ok) {
      EXPECT_EQ(width, 800);
      EXPECT_EQ(height, 600);
    }
  }
}

TEST(ScriptItemParse, IntegersMustFitThirtyTwoBits) {
  // The limits are exact: 2147483647 is accepted and 2147483648 is not, with no wrapping or
  // clamping. One leading sign is allowed, and leading zeros do not switch to octal, so "007" is
  // 7. The smallest value is spelled -2147483647 - 1 because 2147483648 by itself does not fit a
  // 32-bit int.
  const struct {
    const char* name;
    const char* item;
    bool ok;
    std::int32_t left;
  } rows[] = {
      {"largest", "Crop(2147483647,0,0,0)", true, 2147483647},
      {"smallest", "Crop(-2147483648,0,0,0)", true, -2147483647 - 1},
      {"one_beyond_the_largest", "Crop(2147483648,0,0,0)", false, 0},
      {"one_below_the_smallest", "Crop(-2147483649,0,0,0)", false, 0},
      {"many_digits", "Crop(99999999999999999999,0,0,0)", false, 0},
      {"leading_plus", "Crop(+7,0,0,0)", true, 7},
      {"leading_zeros", "Crop(007,0,0,0)", true, 7},
      {"two_minus_signs", "Crop(--1,0,0,0)", false, 0},
      {"sign_after_the_digits", "Crop(1-,0,0,0)", false, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    EXPECT_EQ(Parse_Crop_Item(row.item, left, top, right, bottom), row.ok);
    EXPECT_EQ(left, row.left);
  }
}

TEST(ScriptItemParse, CropMissingNumbersAndTheClosingParenthesis) {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  // The absent first number still takes its place, so 2 goes to top and does not slide into left.
  EXPECT_TRUE(Parse_Crop_Item("Crop(,2,3,4)", left, top, right, bottom));
  EXPECT_EQ(left, Missing_Script_Integer);
  EXPECT_EQ(top, 2);
  EXPECT_EQ(bottom, 4);

  // A blank may stand between the name and its parenthesis, although one before the name would
  // spoil the item.
  EXPECT_TRUE(Parse_Crop_Item("crop ( 1 , 2 , 3 , 4 )", left, top, right, bottom));
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 3);

  // The last digits run into the end of the text, so they are no number, and no ")" follows.
  left = top = right = bottom = 0;
  // The zeros stored just above matter: the previous parse had left right at 3 and bottom at 4,
  // which could otherwise pass for results of this call.
  EXPECT_FALSE(Parse_Crop_Item("Crop(1,2,3,4", left, top, right, bottom));
  EXPECT_EQ(right, 3);
  EXPECT_EQ(bottom, Missing_Script_Integer);

  // A blank ends the last number, and closes the item as ")" does.
  EXPECT_TRUE(Parse_Crop_Item("Crop(1,2,3,4 ", left, top, right, bottom));
  EXPECT_EQ(bottom, 4);
}

TEST(ScriptItemParse, OutputsReadBeforeAFailureKeepTheirNewValues) {
  // -9 occurs in neither item and differs from what a successful read would store, so it marks
  // outputs that the parser never reached.
  std::int32_t left = -9, top = -9, right = -9, bottom = -9;
  EXPECT_FALSE(Parse_Crop_Item("Crop(1,2,x,4)", left, top, right, bottom));
  EXPECT_EQ(left, 1);
  EXPECT_EQ(top, 2);
  EXPECT_EQ(right, Missing_Script_Integer);  // the missing number is stored, the "x" fails
  EXPECT_EQ(bottom, -9);

  float shadow = -9, highlight = -9;
  std::int32_t mode = -9;
  // A malformed number is treated differently from an absent one. "1.2.3" ends the parse before
  // highlight is stored, so it keeps -9, whereas the "x" above first stored the missing value in
  // right.
  EXPECT_FALSE(Parse_ConOpt_Item("ConOpt(0.5,1.2.3,LUM)", shadow, highlight, mode));
  EXPECT_FLOAT_EQ(shadow, 0.5f);
  EXPECT_FLOAT_EQ(highlight, -9);
  EXPECT_EQ(mode, -9);
}

TEST(ScriptItemParse, UnsharpAndBlurChannels) {
  // The channel letters come last and must be present. In "K1" the letter is read and stored as
  // 128 before the digit fails the item, so a false result can come with channels already set.
  const struct {
    const char* name;
    const char* item;
    bool ok;
    std::int32_t channels;
  } rows[] = {
      {"unsharp_black", "Unsharp(0.75,0.25,1.5,2,5,K)", true, 128},
      {"unsharp_lower_case_rgb", "Unsharp(0.75,0.25,1.5,2,5,rgb)", true, 7},
      {"unsharp_missing_letters", "Unsharp(0.75,0.25,1.5,2,5,)", false, 0},
      {"unsharp_letters_then_digits", "Unsharp(0.75,0.25,1.5,2,5,K1)", false, 128},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    float lighten = 0, darken = 0, radius = 0;
    std::int32_t lighten_threshold = 0, darken_threshold = 0, channels = 0;
    EXPECT_EQ(Parse_Unsharp_Item(row.item, lighten, darken, radius, lighten_threshold,
                                 darken_threshold, channels),
              row.ok);
    EXPECT_EQ(channels, row.channels);
    // The rows share their first five numbers, and these are stored before the letters are looked
    // at, so the checks hold for failing rows too.
    EXPECT_FLOAT_EQ(lighten, 0.75f);
    EXPECT_FLOAT_EQ(darken, 0.25f);
    EXPECT_FLOAT_EQ(radius, 1.5f);
    EXPECT_EQ(lighten_threshold, 2);
    EXPECT_EQ(darken_threshold, 5);
  }

  // A letter that names no channel is still a letter, so "X" parses and gives 0. With no letters
  // at all the item fails. "lk" gives 8 + 128 = 136.
  const struct {
    const char* name;
    const char* item;
    bool ok;
    std::int32_t channels;
  } blur_rows[] = {
      {"unknown_letter_gives_no_channels", "Blur(1.5,2,X)", true, 0},
      {"luminance_and_black", "Blur(1.5,2,lk)", true, 136},
      {"missing_letters", "Blur(1.5,2)", false, 0},
  };
  for (const auto& row : blur_rows) {
    SCOPED_TRACE(row.name);
    float radius = 0;
    std::int32_t weight = 0, channels = 0;
    EXPECT_EQ(Parse_Blur_Item(row.item, radius, weight, channels), row.ok);
    EXPECT_EQ(channels, row.channels);
    EXPECT_FLOAT_EQ(radius, 1.5f);
    EXPECT_EQ(weight, 2);
  }
}

TEST(ScriptItemParse, SatValColBalAndGamma) {
  float s = 0, v = 0;
  EXPECT_TRUE(Parse_SatVal_Item("SatVal(1.2,1)", s, v));
  EXPECT_FLOAT_EQ(s, 1.2f);
  EXPECT_FLOAT_EQ(v, 1.0f);
  // One number is too few here; the absent second one fails the item.
  EXPECT_FALSE(Parse_SatVal_Item("SatVal(1.2)", s, v));

  float r = 0, g = 0, b = 0;
  EXPECT_TRUE(Parse_ColBal_Item("colbal(1.05, 0.95, 1)", r, g, b));
  EXPECT_FLOAT_EQ(r, 1.05f);
  EXPECT_FLOAT_EQ(g, 0.95f);
  EXPECT_FLOAT_EQ(b, 1.0f);
  // A semicolon is no delimiter inside an item, so the second number is not followed by what the
  // parser expects.
  EXPECT_FALSE(Parse_ColBal_Item("ColBal(1,1;1)", r, g, b));

  std::int32_t rb = 0, rw = 0, gb = 0, gw = 0, bb = 0, bw = 0;
  float rg = 0, gg = 0, bg = 0;
  // The nine values form three groups of integer, real, integer. The six integers differ from one
  // another, as do the three reals, so two swapped outputs would be noticed.
  EXPECT_TRUE(Parse_Gamma_Item("Gamma(16,2.2,235,0,1,255,5,0.45,250)", rb, rg, rw, gb, gg, gw,
                               bb, bg, bw));
  EXPECT_EQ(rb, 16);
  EXPECT_FLOAT_EQ(rg, 2.2f);
  EXPECT_EQ(rw, 235);
  EXPECT_EQ(gb, 0);
  EXPECT_FLOAT_EQ(gg, 1.0f);
  EXPECT_EQ(gw, 255);
  EXPECT_EQ(bb, 5);
  EXPECT_FLOAT_EQ(bg, 0.45f);
  EXPECT_EQ(bw, 250);
  // A real where a whole number belongs: "2.2" is no integer run, so the item stops there.
  EXPECT_FALSE(Parse_Gamma_Item("Gamma(2.2,2.2,235,0,1,255,5,0.45,250)", rb, rg, rw, gb, gg, gw,
                                bb, bg, bw));
  // The first group is complete, but the other six values are absent.
  EXPECT_FALSE(Parse_Gamma_Item("Gamma(0,1,255)", rb, rg, rw, gb, gg, gw, bb, bg, bw));
}

TEST(ScriptItemParse, TextItemCarriesTheQuotedXmlWhole) {
  // The quotes bound the content, so semicolons and parentheses within them are plain text.
  // "Text()" is a valid item with empty content, while unquoted content fails. The content is
  // stored before the closing parenthesis is looked for, so "Text(\"abc\"" fails and still returns
  // abc.
  const struct {
    const char* name;
    const char* item;
    bool ok;
    const char* xml;
  } rows[] = {
      {"xml_with_semicolons_and_parentheses",
       "Text(\"<Paragraph Font='Arial'>a;b) (c</Paragraph>\")", true,
       "<Paragraph Font='Arial'>a;b) (c</Paragraph>"},
      {"blanks_and_case", "text( \"abc\" ) ", true, "abc"},
      {"no_quotes_reads_empty_xml", "Text()", true, ""},
      {"unquoted_text", "Text(abc)", false, ""},
      {"no_closing_quote", "Text(\"abc)", false, ""},
      {"no_closing_parenthesis", "Text(\"abc\"", false, "abc"},
      {"other_item", "Crop(\"abc\")", false, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string xml;
    EXPECT_EQ(Parse_Text_Item(row.item, xml), row.ok);
    EXPECT_EQ(xml, row.xml);
  }
}

// ASSERT_TRUE ends the whole test at the first item that does not parse, so the blocks after it do
// not run.
TEST(ScriptItemParse, EveryBuilderWritesWhatItsParserReads) {
  {
    float a = 0, b = 0;
    std::int32_t mode = 0;
    // Seven digits need not restore a float bit for bit; EXPECT_FLOAT_EQ allows a difference of
    // four units in the last place.
    ASSERT_TRUE(Parse_ConOpt_Item(Build_ConOpt_Item(0.00001f, 123456.7f, 2), a, b, mode));
    EXPECT_FLOAT_EQ(a, 0.00001f);
    EXPECT_FLOAT_EQ(b, 123456.7f);
    EXPECT_EQ(mode, 2);
  }
  {
    float s = 0, v = 0;
    // Very large and very small reals are written as long plain decimals, and the parser has to
    // accept their full length: 1e-20 has nineteen zeros after the point before its 1.
    ASSERT_TRUE(Parse_SatVal_Item(Build_SatVal_Item(-3.5e12f, 1e-20f), s, v));
    EXPECT_FLOAT_EQ(s, -3.5e12f);
    EXPECT_FLOAT_EQ(v, 1e-20f);
  }
  {
    float r = 0, g = 0, b = 0;
    // 3.4e38 lies just under the largest float, about 3.403e38, so it must be accepted where the
    // oversized ConOpt number was refused.
    ASSERT_TRUE(Parse_ColBal_Item(Build_ColBal_Item(0.1f, 0.2f, 3.4e38f), r, g, b));
    EXPECT_FLOAT_EQ(r, 0.1f);
    EXPECT_FLOAT_EQ(g, 0.2f);
    EXPECT_FLOAT_EQ(b, 3.4e38f);
  }
  {
    std::int32_t v[6] = {};
    float f[3] = {};
    // The smallest and largest 32-bit integers have to survive the trip through text.
    ASSERT_TRUE(Parse_Gamma_Item(Build_Gamma_Item(-2147483647 - 1, 0.1f, 2147483647, 1, 2.5f, 2,
                                                  3, 4.25f, 4),
                                 v[0], f[0], v[1], v[2], f[1], v[3], v[4], f[2], v[5]));
    EXPECT_EQ(v[0], -2147483647 - 1);
    EXPECT_EQ(v[1], 2147483647);
    EXPECT_FLOAT_EQ(f[2], 4.25f);
  }
  {
    std::int32_t l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(Parse_Crop_Item(Build_Crop_Item(1, -2, 3, -4), l, t, r, b));
    EXPECT_EQ(t, -2);
    EXPECT_EQ(b, -4);
  }
  for (std::int32_t code = 1; code <= 8; ++code) {
    std::int32_t w = 0, h = 0, f = 0, x = 0, y = 0;
    ASSERT_TRUE(Parse_Scale_Item(Build_Scale_Item(640, 480, code, 300, 72), w, h, f, x, y));
    EXPECT_EQ(f, code);
    EXPECT_EQ(y, 72);
  }
  {
    std::int32_t w = 0, h = 0, f = 0, x = 0, y = 0;
    // Filter 0 does not make the round trip: the builder leaves the name empty and the parser
    // insists on one.
    EXPECT_FALSE(Parse_Scale_Item(Build_Scale_Item(640, 480, 0, 300, 72), w, h, f, x, y));
  }
  // Goes through each combination of the eight channel bits. 0 is left out because it has no
  // letters, and an item without letters does not parse.
  for (std::int32_t flags = 1; flags <= 255; ++flags) {
    float la = 0, da = 0, radius = 0;
    std::int32_t lt = 0, dt = 0, channels = 0;
    ASSERT_TRUE(Parse_Unsharp_Item(Build_Unsharp_Item(0.75f, 0.25f, 1.5f, 2, 5, flags), la, da,
                                   radius, lt, dt, channels));
    EXPECT_EQ(channels, flags);
    float blur_radius = 0;
    std::int32_t weight = 0, blur_channels = 0;
    ASSERT_TRUE(Parse_Blur_Item(Build_Blur_Item(2.5f, 128, flags), blur_radius, weight,
                                blur_channels));
    EXPECT_EQ(blur_channels, flags);
    EXPECT_EQ(weight, 128);
  }
  {
    // The entity must come back as written: the content is carried as text and not decoded as XML.
    const std::string xml = "<Paragraph Align='1'>x;y&amp;z</Paragraph><Paragraph/>";
    std::string read;
    ASSERT_TRUE(Parse_Text_Item(Build_Text_Item(xml), read));
    EXPECT_EQ(read, xml);
  }
}

// ---- whole scripts ----

std::vector<Script_Item> Items_Of(const std::string& script) {
  Script_Item_List list;
  std::int32_t count = -1;
  const std::int32_t returned = Split_Script_Items(script, list, count);
  EXPECT_EQ(returned, count);
  EXPECT_GT(list.size(), static_cast<std::size_t>(count));
  return std::vector<Script_Item>(list.begin() + 1, list.begin() + 1 + count);
}

TEST(ScriptSplit, ItemsAndTheirTypes) {
  const std::string text_item = "Text(\"<Paragraph>a;b</Paragraph>\")";
  // Pieces end at semicolons, except that a Text item reaches to its own end, past any semicolon
  // in its quotes. A Text item that does not parse has no known end and swallows the rest of the
  // script, here the Blur item. Pieces without a recognised type are dropped silently, among them
  // those starting with a blank and bare names. Only the name decides, so "Crop(a,b)" is kept
  // although its arguments are no numbers.
  const struct {
    const char* name;
    std::string script;
    std::vector<Script_Item> items;
  } rows[] = {
      {"two_items",
       "ConOpt(0.005,0.005,LUM);Unsharp(0.75,0.25,1.5,2,5,K)",
       {{1, "ConOpt(0.005,0.005,LUM)"}, {7, "Unsharp(0.75,0.25,1.5,2,5,K)"}}},
      {"piece_starting_with_a_blank_is_dropped",
       "ConOpt(0.005,0.005,LUM); SatVal(1.2,1)",
       {{1, "ConOpt(0.005,0.005,LUM)"}}},
      {"unknown_and_empty_pieces_are_dropped",
       "Foo(1);;Crop(1,2,3,4);Crop;",
       {{5, "Crop(1,2,3,4)"}}},
      {"names_in_any_case", "conopt(0.005,0.005,lum);BLUR(1,2,k)",
       {{1, "conopt(0.005,0.005,lum)"}, {8, "BLUR(1,2,k)"}}},
      {"text_item_with_semicolon_first", text_item + ";Crop(1,2,3,4)",
       {{9, text_item}, {5, "Crop(1,2,3,4)"}}},
      {"text_item_with_semicolon_between_others",
       "Crop(1,2,3,4);" + text_item + ";Blur(1,2,K)",
       {{5, "Crop(1,2,3,4)"}, {9, text_item}, {8, "Blur(1,2,K)"}}},
      {"two_text_items", text_item + ";" + text_item, {{9, text_item}, {9, text_item}}},
      {"text_item_with_blanks_before_its_quote", "Text( \"a;b\" );Crop(1,2,3,4)",
       {{9, "Text( \"a;b\" )"}, {5, "Crop(1,2,3,4)"}}},
      {"text_item_that_does_not_parse_runs_to_the_end", "Crop(1,2,3,4);Text(\"a;b;Blur(1,2,K)",
       {{5, "Crop(1,2,3,4)"}, {9, "Text(\"a;b;Blur(1,2,K)"}}},
      {"blanks_after_an_item_stay_in_its_text", "Crop(1,2,3,4) ;Blur(1,2,K)",
       {{5, "Crop(1,2,3,4) "}, {8, "Blur(1,2,K)"}}},
      {"items_are_not_checked", "Crop(a,b);Blur", {{5, "Crop(a,b)"}}},
      {"empty_script", "", {}},
      {"single_character", "C", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Items_Of(row.script), row.items);
  }
}

TEST(ScriptSplit, ListGrowsPastTenItems) {
  // Each item carries its position as the first number, so item 25 shows that growing the list
  // kept contents and order.
  std::string script;
  for (int i = 1; i <= 25; ++i) {
    if (i > 1) script += ";";
    script += Build_Crop_Item(i, 0, 0, 0);
  }
  Script_Item_List list;
  std::int32_t count = 0;
  EXPECT_EQ(Split_Script_Items(script, list, count), 25);
  // 25 items and the unused slot 0 need at least 26 entries.
  ASSERT_GE(list.size(), 26u);
  EXPECT_EQ(list[25].Text, "Crop(25,0,0,0)");
  EXPECT_EQ(Join_Script_Items(list, count), script);
}

TEST(ScriptSplit, SplitThenJoinGivesTheScriptBack) {
  // Exact return depends on the input: these scripts hold recognised items without surrounding
  // blanks. Splitting drops unknown pieces and joining trims blanks, so scripts with either would
  // come back changed.
  const char* scripts[] = {
      "ConOpt(0.005,0.005,LUM);Unsharp(0.75,0.25,1.5,2,5,K)",
      "Crop(10,20,30,40);Scale(800,600,Lanczos3,300,300);Text(\"<Paragraph>x;y</Paragraph>\")",
      "Text(\"a;b\");Gamma(0,1,255,0,1,255,0,1,255);Text(\"c;;d\");SatVal(1.2,1)",
  };
  for (const char* script : scripts) {
    Script_Item_List list;
    std::int32_t count = 0;
    Split_Script_Items(script, list, count);
    EXPECT_EQ(Join_Script_Items(list, count), script);
  }
}

TEST(ScriptJoin, TrimsBlanksAndKeepsSeparatorsOfEmptyItems) {
  const Script_Item_List list = {
      {}, {5, "  Crop(1,2,3,4) "}, {0, ""}, {8, "Blur(1,2,K)"}, {1, "never joined"}};
  // Joining starts at slot 1 and stops after the count, so the fourth item is left out. The empty
  // second item adds no text but still gets its separator, which gives the double semicolon.
  EXPECT_EQ(Join_Script_Items(list, 3), "Crop(1,2,3,4);;Blur(1,2,K)");
  EXPECT_EQ(Join_Script_Items(list, 1), "Crop(1,2,3,4)");
  EXPECT_EQ(Join_Script_Items(list, 0), "");
  // A count beyond the list joins what the list holds.
  EXPECT_EQ(Join_Script_Items(list, 99), "Crop(1,2,3,4);;Blur(1,2,K);never joined");
  // Nothing before an item means no separator before it.
  const Script_Item_List leading_empty = {{}, {0, " "}, {5, "Crop(1,2,3,4)"}};
  EXPECT_EQ(Join_Script_Items(leading_empty, 2), "Crop(1,2,3,4)");
}

}  // namespace
}  // namespace korvo
