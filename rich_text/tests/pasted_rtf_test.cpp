// Rich text as word processors put it on the clipboard: line breaks anywhere in the source,
// Unicode escapes with fallbacks, fields, tables and text in the code pages of other systems.
// Each fixture is a small file written for the case it shows.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rich_text/rtf_reader.h"
#include "platform/core/testing/build_tree.h"

namespace korvo {
namespace {

Text_Style Default_Style() {
  Text_Style style;
  style.Font_Name = "Default Face";
  style.Size = 10.0f;
  style.Weight = 400;
  style.Outline_Color = -1;
  return style;
}

std::string Fixture(const std::string& name) {
  std::ifstream in(platform::test::source_path() + "/rich_text/tests/fixtures/" + name,
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << name;
  return text.str();
}

std::vector<Text_Run> Read(const std::string& rtf) {
  std::vector<Text_Run> runs;
  Parse_Text_Runs(rtf, Text_Mode_RTF, runs, Default_Style(), 1.0f);
  return runs;
}

std::string Joined_Text(const std::vector<Text_Run>& runs) {
  std::string text;
  for (const Text_Run& run : runs) text += run.Text;
  return text;
}

TEST(PastedRtf, LineBreaksInsideAFallbackAreNoFallbackCharacters) {
  EXPECT_EQ(Joined_Text(Read(Fixture("unicode_fallback_across_line_breaks.rtf"))),
            "\u65E5\u672C\r");
}

TEST(PastedRtf, DestinationsAfterALineBreakStayTables) {
  const std::vector<Text_Run> runs = Read(Fixture("destinations_after_line_breaks.rtf"));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Text, "Hello\r");
  EXPECT_EQ(runs[0].Style.Font_Name, "Calibri");
  EXPECT_EQ(runs[0].Style.Color, 255);
}

TEST(PastedRtf, FieldsShowTheirResultsWithTheirFormatting) {
  const std::vector<Text_Run> runs = Read(Fixture("field_results.rtf"));
  EXPECT_EQ(Joined_Text(runs), "See our site or page 3.\r");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].Text, "our site");
  EXPECT_EQ(runs[1].Style.Underline, 1);
  EXPECT_EQ(runs[1].Style.Color, 0xFF0000);
  EXPECT_EQ(runs[2].Style.Underline, 0);
}

TEST(PastedRtf, CellsEndWithATabAndRowsEndTheParagraph) {
  EXPECT_EQ(Joined_Text(Read(Fixture("table_cells_and_rows.rtf"))),
            "1st column\x05" "2nd column\x05\ra\x05" "b\x05\rAfter\r");
}

TEST(PastedRtf, BytesReadInTheCodePageOfTheFontOrTheDocument) {
  const std::vector<Text_Run> runs = Read(Fixture("code_pages.rtf"));
  EXPECT_EQ(Joined_Text(runs),
            "\u041F\u0440\u0438\u0432\u0435\u0442 "  // the font's Cyrillic set
            "caf\u00E9 "                             // a Western font in a Cyrillic document
            "\u0434\u0430 "                          // no set: the document's code page
            "\u0105 "                                // the Central European set
            "\u4E2D\u6587\r");                       // a double-byte Chinese set
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs.back().Style.Font_Name, "\u5B8B\u4F53") << "font names in bytes decode too";
}

TEST(PastedRtf, DoubleByteNamesAndTextAndBrokenPairs) {
  const std::vector<Text_Run> runs = Read(Fixture("unicode_fallback_across_line_breaks.rtf"));
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs[0].Style.Font_Name, "\uFF2D\uFF33 \u660E\u671D");
  struct Row {
    const char* name;
    std::string rtf;
    std::string text;
  };
  const Row rows[] = {
      {"a pair", "{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa}", "\u65E5"},
      {"a line break between the bytes", "{\\rtf1\\ansi\\ansicpg932 \\'93\r\n\\'fa}", "\u65E5"},
      {"a lead byte left alone", "{\\rtf1\\ansi\\ansicpg932 \\'93x\\'96\\'7b}", "x\u672C"},
      {"a lead byte at the end", "{\\rtf1\\ansi\\ansicpg932 ok\\'93}", "ok"},
      {"an unknown code page reads as Western", "{\\rtf1\\ansi\\ansicpg99999 \\'e9}", "\u00E9"},
      {"without a code page, Western", "{\\rtf1\\ansi \\'80\\'e9}", "\u20AC\u00E9"},
      {"a NUL byte gives nothing", "{\\rtf1\\ansi\\ansicpg1251 a\\'00b}", "ab"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Joined_Text(Read(row.rtf)), row.text) << row.name;
  }
}

}  // namespace
}  // namespace korvo
