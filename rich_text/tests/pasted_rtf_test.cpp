// Rich text as word processors put it on the clipboard: line breaks anywhere in the source,
// Unicode escapes with fallbacks, fields, tables, text in the code pages of other systems
// (Mac ones too) and text written in two spellings.
// Each fixture is a small file written for the case it shows.
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rich_text/rtf_reader.h"
#include "platform/core/testing/build_tree.h"

namespace korvo {
namespace {

// The style each read starts from. Its face name is one no test expects, so a run named "Calibri"
// must have got that from the font table. Color is not set here and keeps the initial value of
// Text_Style.
Text_Style Black_Default_Style() {
  Text_Style style;
  style.Font_Name = "Default Face";
  style.Size = 10.0f;
  style.Weight = 400;
  style.Outline_Color = -1;
  return style;
}

std::string Fixture(const std::string& name) {
  // Binary mode keeps CR and LF as they are in the file; the line breaks in the source are part of
  // what is tested.
  std::ifstream in(platform::test::source_path() + "/rich_text/tests/fixtures/" + name,
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that cannot be opened also ends up as an empty string, so this names the fixture at
  // fault. The check does not stop the test, which goes on with empty text.
  EXPECT_FALSE(text.str().empty()) << name;
  return text.str();
}

std::vector<Text_Run> Read_Pasted(const std::string& rtf) {
  std::vector<Text_Run> runs;
  // The count returned is not needed: when nothing is read, the fresh vector stays empty. That is
  // why tests check the size before they index. A scale of 1 leaves the sizes as written.
  Parse_Text_Runs(rtf, Text_Mode_RTF, runs, Black_Default_Style(), 1.0f);
  return runs;
}

// Joining hides where runs begin and end, so tests of formatting look at the runs themselves as
// well.
std::string Text_Of_Runs(const std::vector<Text_Run>& runs) {
  std::string text;
  for (const Text_Run& run : runs) text += run.Text;
  return text;
}

// RTF texts and the text each reads as.
struct Text_Case {
  const char* name;
  std::string rtf;
  std::string text;
};
// EXPECT_EQ lets the loop go on after a mismatch, so one failing row does not hide the rest; the
// name tells which row it was.
void Expect_Texts(std::span<const Text_Case> cases) {
  for (const Text_Case& c : cases) {
    EXPECT_EQ(Text_Of_Runs(Read_Pasted(c.rtf)), c.text) << c.name;
  }
}

// Were a line break counted as a fallback character, the skip would end too early and a real
// fallback character would be left in the text.
TEST(PastedRtf, LineBreaksInsideAFallbackAreNoFallbackCharacters) {
  EXPECT_EQ(Text_Of_Runs(Read_Pasted(Fixture("unicode_fallback_across_line_breaks.rtf"))),
            "\u65E5\u672C\r");
}

TEST(PastedRtf, DestinationsAfterALineBreakStayTables) {
  const std::vector<Text_Run> runs = Read_Pasted(Fixture("destinations_after_line_breaks.rtf"));
  // One run with exactly this text also shows that no font name or other table content leaked into
  // it. Color 255 is 0x0000FF: red sits in the low byte.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Text, "Hello\r");
  EXPECT_EQ(runs[0].Style.Font_Name, "Calibri");
  EXPECT_EQ(runs[0].Style.Color, 255);
}

TEST(PastedRtf, FieldsShowTheirResultsWithTheirFormatting) {
  const std::vector<Text_Run> runs = Read_Pasted(Fixture("field_results.rtf"));
  EXPECT_EQ(Text_Of_Runs(runs), "See our site or page 3.\r");
  // The runs are "See ", the link and " or page 3.\r". The page number has the style of the words
  // around it, so it joins them. 0xFF0000 is blue, and the underline must end with the link.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].Text, "our site");
  EXPECT_EQ(runs[1].Style.Underline, 1);
  EXPECT_EQ(runs[1].Style.Color, 0xFF0000);
  EXPECT_EQ(runs[2].Style.Underline, 0);
}

// In run text \x05 is a tab and \r ends a paragraph. The literals are split because a hex escape
// takes in each hex digit that follows: "\x05b" would be one character, not a tab and a "b".
TEST(PastedRtf, CellsEndWithATabAndRowsEndTheParagraph) {
  EXPECT_EQ(Text_Of_Runs(Read_Pasted(Fixture("table_cells_and_rows.rtf"))),
            "1st column\x05"
            "2nd column\x05\ra\x05"
            "b\x05\rAfter\r");
}

TEST(PastedRtf, BytesReadInTheCodePageOfTheFontOrTheDocument) {
  const std::vector<Text_Run> runs = Read_Pasted(Fixture("code_pages.rtf"));
  EXPECT_EQ(Text_Of_Runs(runs),
            "\u041F\u0440\u0438\u0432\u0435\u0442 "  // the font's Cyrillic set
            "caf\u00E9 "                             // a Western font in a Cyrillic document
            "\u0434\u0430 "                          // no set: the document's code page
            "\u0105 "                                // the Central European set
            "\u4E2D\u6587\r");                       // a double-byte Chinese set
  // The text comparison above does not stop the test, so this guards back() against an empty
  // vector.
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs.back().Style.Font_Name, "\u5B8B\u4F53") << "font names in bytes decode too";
}

TEST(PastedRtf, DoubleByteNamesAndTextAndBrokenPairs) {
  const std::vector<Text_Run> runs =
      Read_Pasted(Fixture("unicode_fallback_across_line_breaks.rtf"));
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs[0].Style.Font_Name, "\uFF2D\uFF33 \u660E\u671D");
  // In code page 932 the bytes 93 FA are one character. A lead byte followed by a plain "x" is
  // dropped without taking the "x" with it. Byte 7B is also the code of "{", but as the second
  // half of 96 7B it must complete the character and open no group.
  const Text_Case rows[] = {
      {"a pair", "{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa}", "\u65E5"},
      {"a line break between the bytes", "{\\rtf1\\ansi\\ansicpg932 \\'93\r\n\\'fa}", "\u65E5"},
      {"a lead byte left alone", "{\\rtf1\\ansi\\ansicpg932 \\'93x\\'96\\'7b}", "x\u672C"},
      {"a lead byte at the end", "{\\rtf1\\ansi\\ansicpg932 ok\\'93}", "ok"},
      {"an unknown code page reads as Western", "{\\rtf1\\ansi\\ansicpg99999 \\'e9}", "\u00E9"},
      {"without a code page, Western", "{\\rtf1\\ansi \\'80\\'e9}", "\u20AC\u00E9"},
      {"a NUL byte gives nothing", "{\\rtf1\\ansi\\ansicpg1251 a\\'00b}", "ab"},
  };
  Expect_Texts(rows);
}

TEST(PastedRtf, MacJapaneseTextReadsAsJapanese) {
  const std::vector<Text_Run> runs = Read_Pasted(Fixture("mac_japanese_paste.rtf"));
  // Three encodings meet in one paste: two come from the character sets of fonts, the last from
  // the document.
  EXPECT_EQ(Text_Of_Runs(runs),
            "\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8"  // the Mac Japanese set
            " caf\u00E9"                                        // the Mac Roman set
            " \u3042\r");                                       // the document's code page
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs[0].Style.Font_Name, "\u30D2\u30E9\u30AE\u30CE\u660E\u671D Pro W3");
}

TEST(PastedRtf, MacCodePagesAndCharacterSets) {
  const Text_Case rows[] = {
      {"a Mac document is Mac Roman", "{\\rtf1\\mac caf\\'8e \\'a5}", "caf\u00E9 \u2022"},
      {"its code page holds before \\mac", "{\\rtf1\\ansicpg10001\\mac \\'82\\'a0}", "\u3042"},
      {"Mac Korean", "{\\rtf1\\mac\\ansicpg10003 \\'c7\\'d1}", "\uD55C"},
      {"Mac Simplified Chinese", "{\\rtf1\\mac\\ansicpg10008 \\'d6\\'d0}", "\u4E2D"},
      {"Mac Traditional Chinese", "{\\rtf1\\mac\\ansicpg10002 \\'a4\\'a4}", "\u4E2D"},
      {"Mac Greek", "{\\rtf1\\mac\\ansicpg10006 \\'e1}", "\u03B1"},
      {"Mac Cyrillic", "{\\rtf1\\mac\\ansicpg10007 \\'e0}", "\u0430"},
      {"Mac Central European", "{\\rtf1\\mac\\ansicpg10029 \\'88}", "\u0105"},
      {"Mac Turkish", "{\\rtf1\\mac\\ansicpg10081 \\'da}", "\u011E"},
      {"a Mac set ICU lacks reads as Mac Roman", "{\\rtf1\\mac\\ansicpg10004 \\'8e}", "\u00E9"},
      {"a font's Mac Korean set",
       "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset79 A;}}\\f0 \\'c7\\'d1}", "\uD55C"},
      {"a font's Mac Cyrillic set",
       "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset89 A;}}\\f0 \\'e0}", "\u0430"},
      {"a font's Mac Hebrew set, which ICU lacks",
       "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset83 A;}}\\f0 \\'8e}", "\u00E9"},
      {"a new document is Western again", "{\\rtf1\\mac}{\\rtf1 \\'e9}", "\u00E9"},
  };
  Expect_Texts(rows);
}

TEST(PastedRtf, TextInTwoSpellingsReadsItsUnicodeSpelling) {
  EXPECT_EQ(Text_Of_Runs(Read_Pasted(Fixture("two_spellings.rtf"))), "[\u0393]\r");
  const Text_Case rows[] = {
      {"without a Unicode spelling, the ANSI one", "{\\rtf1 a{\\upr{[G]}}b}", "a[G]b"},
      {"text after the group", "{\\rtf1 {\\upr{x}{\\*\\ud{y}}}z}", "yz"},
      {"nested groups inside the Unicode spelling",
       "{\\rtf1 {\\upr{x}{\\*\\ud{{1}{2}}}}z}", "12z"},
      {"a Unicode spelling without a closing brace", "{\\rtf1 {\\upr{x}{\\*\\ud{y", "y"},
      {"a Unicode spelling on its own is skipped", "{\\rtf1 a{\\*\\ud{y}}b}", "ab"},
  };
  Expect_Texts(rows);
  // Both spellings switch bold on inside their own group. "y" must be bold from its own \b, and
  // "z" must be back at the default weight of 400, so neither group's style may leak out.
  const std::vector<Text_Run> runs = Read_Pasted("{\\rtf1 {\\upr{\\b x}{\\*\\ud{\\b y}}}z}");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].Style.Weight, 700);
  EXPECT_EQ(runs[1].Style.Weight, 400);
}

}  // namespace
}  // namespace korvo
