/*
 * Compares the RTF that Write_RTF makes from styled runs with exact expected strings, then reads
 * it back through Parse_Text_Runs. The output is a header, a font table, a colour table and one
 * group with the text, in which a run after the first states just what changed. Both tables are
 * built from the runs, so the tests look at shared entries and their order as well as at the text.
 * Escaping, rounding and font entries have tables of their own. The last test ties writer and
 * reader together: both must use the same text scale for sizes to survive.
 */
#include "rich_text/rtf_writer.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/colors.h"
#include "rich_text/rtf_reader.h"
#include "rich_text/testing/example_style.h"

namespace korvo {
namespace {

using namespace std::string_literals;

using test::Arial;

// Takes the style by value, so the caller's style stays as it was and the changed copy is
// returned.
Text_Style With(Text_Style style, const std::function<void(Text_Style&)>& change) {
  change(style);
  return style;
}

// The start of the output when all runs use the plain Arial style, whose red is the one colour in
// the table. It ends where the group with the text begins.
const std::string kArialHeader =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss\\fcharset0\\fprq2\\fttruetype Arial;}}"
    "{\\colortbl;\\red255\\green0\\blue0;}";

TEST(RtfWriter, WritesTheDialectByteForByte) {
  std::vector<Text_Run> runs{{"Hi", Arial()}};
  // The first run spells out each property, even those that are off, such as \b0 and \outlc-1, so
  // the result does not depend on the reader's default style.
  EXPECT_EQ(Write_RTF(runs, 1.0f),
            kArialHeader + "{\\f0\\fs24\\cf1\\outl0\\outlc-1\\b0\\i0\\ul0\\strike0 Hi}}");

  runs.push_back({"!", With(Arial(), [](Text_Style& s) { s.Weight = 700; })});
  // The second run differs in weight alone and so adds just \b and its delimiting blank before the
  // "!".
  EXPECT_EQ(Write_RTF(runs, 1.0f),
            kArialHeader + "{\\f0\\fs24\\cf1\\outl0\\outlc-1\\b0\\i0\\ul0\\strike0 Hi\\b !}}");
}

TEST(RtfWriter, NoRunsGiveNoText) {
  std::vector<Text_Run> runs;
  // Without runs there is not even a header; the result is an empty string.
  EXPECT_EQ(Write_RTF(runs, 1.0f), "");
}

TEST(RtfWriter, EqualFontsShareOneEntryWhateverTheirNumbers) {
  // The runs come with font numbers 5, 9 and 2 for one and the same font. Entries are matched by
  // what the font is, so a, b and d share entry 0 and "Courier New" gets entry 1.
  std::vector<Text_Run> runs{
      {"a", With(Arial(), [](Text_Style& s) { s.Font_Number = 5; })},
      {"b", With(Arial(), [](Text_Style& s) { s.Font_Number = 9, s.Italic = 1; })},
      {"c", With(Arial(), [](Text_Style& s) { s.Font_Name = "Courier New", s.Family = 48; })},
      {"d", With(Arial(), [](Text_Style& s) { s.Font_Number = 2; })},
  };
  EXPECT_EQ(Write_RTF(runs, 1.0f),
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss\\fcharset0\\fprq2\\fttruetype Arial;}"
            "{\\f1\\fmodern\\fcharset0\\fprq2\\fttruetype Courier New;}}"
            "{\\colortbl;\\red255\\green0\\blue0;}"
            "{\\f0\\fs24\\cf1\\outl0\\outlc-1\\b0\\i0\\ul0\\strike0 a\\i b\\f1\\i0 c\\f0 d}}");
  // Write_RTF stores the new table numbers in the runs it was given. That is why it takes a vector
  // it can change, and why a caller who needs the old numbers must pass a copy.
  EXPECT_EQ(runs[0].Style.Font_Number, 0);
  EXPECT_EQ(runs[1].Style.Font_Number, 0);
  EXPECT_EQ(runs[2].Style.Font_Number, 1);
  EXPECT_EQ(runs[3].Style.Font_Number, 0);
}

TEST(RtfWriter, ColourTableHasOneEntryPerColourInOrderOfUse) {
  const auto colored = [](std::int32_t color, std::int32_t outline, float width) {
    // Captures by value, so the change holds its own copies of the three arguments.
    return With(Arial(), [=](Text_Style& s) {
      s.Color = color;
      s.Outline_Color = outline;
      s.Outline_Width = width;
    });
  };
  struct Row {
    const char* name;
    std::vector<Text_Run> runs;
    std::string table;
    std::string content;
  };
  // Colours have red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue. Each run adds
  // its text colour first and then its outline colour, if these are not in the table yet. When the
  // colour changes, \cf, \outl and \outlc are written again together, even if the outline stayed
  // the same. An outline of 0.5 is written as 0.5 * 4 = 2.
  const Row rows[] = {
      {"red, blue, red",
       {{"a", colored(0x0000FF, -1, 0)}, {"b", colored(0xFF0000, -1, 0)},
        {"c", colored(0x0000FF, -1, 0)}},
       "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}",
       "{\\f0\\fs24\\cf1\\outl0\\outlc-1\\b0\\i0\\ul0\\strike0 a\\cf2\\outl0\\outlc-1 b"
       "\\cf1\\outl0\\outlc-1 c}}"},
      {"outline in the text colour adds no entry",
       {{"a", colored(0x00FF00, 0x00FF00, 0.5f)}},
       "{\\colortbl;\\red0\\green255\\blue0;}",
       "{\\f0\\fs24\\cf1\\outl2\\outlc1\\b0\\i0\\ul0\\strike0 a}}"},
      {"outline colour gets its own entry after the text colour",
       {{"a", colored(0x0000FF, 0x000000, 0.25f)}, {"b", colored(0x000000, -1, 0)}},
       "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}",
       "{\\f0\\fs24\\cf1\\outl1\\outlc2\\b0\\i0\\ul0\\strike0 a\\cf2\\outl0\\outlc-1 b}}"},
      {"text colour found as an earlier outline colour",
       {{"a", colored(0x0000FF, 0x00FF00, 0.25f)}, {"b", colored(0x00FF00, -1, 0)}},
       "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}",
       "{\\f0\\fs24\\cf1\\outl1\\outlc2\\b0\\i0\\ul0\\strike0 a\\cf2\\outl0\\outlc-1 b}}"},
      {"a system colour is written as its current colour",
       {{"a", colored(static_cast<std::int32_t>(platform::vbHighlight), -1, 0)}},
       "{\\colortbl;\\red0\\green0\\blue128;}",
       "{\\f0\\fs24\\cf1\\outl0\\outlc-1\\b0\\i0\\ul0\\strike0 a}}"},
  };
  const std::string fonts = "{\\fonttbl{\\f0\\fswiss\\fcharset0\\fprq2\\fttruetype Arial;}}";
  for (const Row& row : rows) {
    // The rows are const and Write_RTF changes the runs it gets, so it works on a copy.
    std::vector<Text_Run> runs = row.runs;
    EXPECT_EQ(Write_RTF(runs, 1.0f), "{\\rtf1\\ansi" + fonts + row.table + row.content)
        << row.name;
  }
}

TEST(RtfWriter, SizesAndOutlinesAreRounded) {
  struct Row {
    const char* name;
    float size;
    float scale;
    float outline;
    std::string words;
  };
  // Sizes are doubled and a half goes to the even number: 10.25 gives 20.5 and then 20, 10.75
  // gives 21.5 and then 22. The text scale is a factor too: 0.04 * 500 * 2 = 40. Outline widths
  // are cut down instead: 0.2 * 4 = 0.8 becomes 0 and 0.3 * 4 = 1.2 becomes 1. Twice 3.0e9 does
  // not fit the parameter, so it stops at 2147483647.
  const Row rows[] = {
      {"a half goes to the even size below", 10.25f, 1, 0, "\\fs20\\cf1\\outl0\\"},
      {"a half goes to the even size above", 10.75f, 1, 0, "\\fs22\\cf1\\outl0\\"},
      {"size times the text scale", 0.04f, 500, 0, "\\fs40\\cf1\\outl0\\"},
      {"outline quarters round down", 12, 1, 0.3f, "\\fs24\\cf1\\outl1\\"},
      {"outline just below a quarter", 12, 1, 0.2f, "\\fs24\\cf1\\outl0\\"},
      {"a size beyond the parameter range saturates", 3.0e9f, 1, 0,
       "\\fs2147483647\\cf1\\outl0\\"},
  };
  for (const Row& row : rows) {
    std::vector<Text_Run> runs{{"x", With(Arial(), [&](Text_Style& s) {
                                  s.Size = row.size;
                                  s.Outline_Width = row.outline;
                                })}};
    const std::string rtf = Write_RTF(runs, row.scale);
    // The expected words end in a backslash, the start of the next control word. Without it \outl1
    // would also match a longer number such as \outl12.
    EXPECT_NE(rtf.find("{\\f0" + row.words), std::string::npos) << row.name << ": " << rtf;
  }
}

TEST(RtfWriter, EscapesRunText) {
  struct Row {
    const char* name;
    std::string text;
    std::string rtf;
  };
  const Row rows[] = {
      {"line break", "a\rb", "a\\line b"},
      {"tab held as character 5", "a\x05" "b", "a\\tab b"},
      {"backslash and braces", "\\{}", "\\\\\\{\\}"},
      {"typographic characters",
       "\xE2\x80\x94\xE2\x80\x93\xE2\x80\xA2\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D",
       "\\emdash \\endash \\bullet \\lquote \\rquote \\ldblquote \\rdblquote "},
      {"Windows-1252 characters stay as they are", "caf\xC3\xA9 \xE2\x82\xAC",
       "caf\xC3\xA9 \xE2\x82\xAC"},
      {"other characters become Unicode escapes", "\xC5\x82\xC3\xB3" "d\xC5\xBA",
       "\\u322?\xC3\xB3" "d\\u378?"},
      {"characters above 32767 are written signed", "\xE4\xB8\xAD\xEF\xBF\xBD",
       "\\u20013?\\u-3?"},
      {"characters beyond 16 bits become a surrogate pair", "\xF0\x9F\x98\x80",
       "\\u-10179?\\u-8704?"},
      {"a NUL is left out", "a\0b"s, "ab"},
  };
  for (const Row& row : rows) EXPECT_EQ(Escape_RTF_Text(row.text), row.rtf) << row.name;
}

TEST(RtfWriter, FontTableEntries) {
  struct Row {
    const char* name;
    std::function<void(Text_Style&)> change;
    std::string entry;
  };
  // A family without a word of its own, such as 17, is written as \fnil. A semicolon in a name
  // would end the entry early, and braces or a backslash would be read as RTF, so "A;b{c}\d" is
  // written as "Abcd". The alternate name goes into its own group ahead of the font technology
  // word.
  const Row rows[] = {
      {"family 0", [](Text_Style& s) { s.Family = 0; },
       "{\\f0\\fnil\\fcharset0\\fprq2\\fttruetype Arial;}"},
      {"family 16", [](Text_Style& s) { s.Family = 16; },
       "{\\f0\\froman\\fcharset0\\fprq2\\fttruetype Arial;}"},
      {"family 48", [](Text_Style& s) { s.Family = 48; },
       "{\\f0\\fmodern\\fcharset0\\fprq2\\fttruetype Arial;}"},
      {"family 64", [](Text_Style& s) { s.Family = 64; },
       "{\\f0\\fscript\\fcharset0\\fprq2\\fttruetype Arial;}"},
      {"family 80", [](Text_Style& s) { s.Family = 80; },
       "{\\f0\\fdecor\\fcharset0\\fprq2\\fttruetype Arial;}"},
      {"unknown family", [](Text_Style& s) { s.Family = 17; },
       "{\\f0\\fnil\\fcharset0\\fprq2\\fttruetype Arial;}"},
      {"no font technology, charset and pitch",
       [](Text_Style& s) { s.Font_Type = 0, s.Charset = 238, s.Pitch = 1; },
       "{\\f0\\fswiss\\fcharset238\\fprq1\\ftnil Arial;}"},
      {"names written without surrounding blanks",
       [](Text_Style& s) { s.Font_Name = "  Face  ", s.Alternate_Font_Name = " Alt "; },
       "{\\f0\\fswiss\\fcharset0\\fprq2{\\*\\falt Alt}\\fttruetype Face;}"},
      {"characters that would end the entry are left out",
       [](Text_Style& s) { s.Font_Name = "A;b{c}\\d"; },
       "{\\f0\\fswiss\\fcharset0\\fprq2\\fttruetype Abcd;}"},
  };
  for (const Row& row : rows) {
    std::vector<Text_Run> runs{{"x", With(Arial(), row.change)}};
    // With the opening of the table in front and the colour table behind, the match also shows
    // that this is the table's sole entry.
    EXPECT_NE(Write_RTF(runs, 1.0f).find("{\\fonttbl" + row.entry + "}{\\colortbl"),
              std::string::npos)
        << row.name;
  }
}

TEST(RtfWriter, PlainTextJoinsTheRunsUnchanged) {
  const std::vector<Text_Run> runs{{"Hi", Arial()}, {"\r\x05!", Arial()}};
  // Nothing is converted: the line break stays \r and a tab stays character 5.
  EXPECT_EQ(Runs_Plain_Text(runs), "Hi\r\x05!");
  EXPECT_EQ(Runs_Plain_Text({}), "");
}

TEST(RtfWriter, WhatIsWrittenReadsBackAsTheSameRuns) {
  const Text_Style arial = Arial();
  const Text_Style bold = With(arial, [](Text_Style& s) { s.Weight = 700; });
  const Text_Style italic = With(arial, [](Text_Style& s) { s.Italic = 1; });
  // Font_Type 0 is written as \ftnil, and Pitch 0 must come back as 0 and not as Arial's pitch.
  const Text_Style times = With(arial, [](Text_Style& s) {
    s.Font_Name = "Times New Roman", s.Family = 16, s.Font_Type = 0, s.Pitch = 0;
  });
  const Text_Style alternate = With(arial, [](Text_Style& s) {
    s.Font_Name = "Liberation Sans", s.Alternate_Font_Name = "Times New Roman";
  });
  const Text_Style central = With(arial, [](Text_Style& s) { s.Charset = 238, s.Pitch = 1; });
  // Widths are stored in whole quarters, so 1.25 becomes 5 and returns exactly. A width of 0.3
  // would return as 0.25.
  const Text_Style outlined = With(arial, [](Text_Style& s) {
    s.Outline_Color = 0x00FF00, s.Outline_Width = 1.25f;
  });
  // Text and outline have the same colour here, so both must find their way back from one shared
  // table entry.
  const Text_Style outlined_same = With(arial, [](Text_Style& s) {
    s.Outline_Color = s.Color, s.Outline_Width = 0.5f;
  });
  const Text_Style width_only = With(arial, [](Text_Style& s) { s.Outline_Width = 0.75f; });
  const Text_Style marked = With(arial, [](Text_Style& s) {
    s.Underline = 1, s.Strike_Through = 1, s.Color = 0x123456;
  });
  const auto sized = [&](float size) {
    return With(arial, [=](Text_Style& s) { s.Size = size; });
  };
  struct Row {
    const char* name;
    std::vector<Text_Run> runs;
    float scale;
  };
  // Neighbouring runs within a row differ in style, since the reader joins equal ones and the
  // count would no longer match. Sizes are chosen to survive rounding: 8 at scale 2.5 is written
  // as 8 * 2.5 * 2 = 40 and read as 40 / 2 / 2.5 = 8.
  const Row rows[] = {
      {"one plain run", {{"Hi", arial}}, 1},
      {"bold and italic neighbours", {{"a", arial}, {"b", bold}, {"c", italic}, {"d", arial}}, 1},
      {"fonts with and without technology and alternate name",
       {{"a", times}, {"b", alternate}, {"c", arial}, {"d", times}}, 1},
      {"character set and pitch", {{"a", central}, {"b", arial}}, 1},
      {"outlines", {{"a", outlined}, {"b", outlined_same}, {"c", width_only}, {"d", arial}}, 1},
      {"underline, strike-through and colour", {{"a", marked}, {"b", arial}, {"c", marked}}, 1},
      {"sizes at a picture's text scale", {{"a", sized(8.0f)}, {"b", sized(2.0f)}}, 2.5f},
      {"sizes in half units", {{"a", sized(10.5f)}, {"b", sized(7.0f)}}, 1},
      {"text that needs escaping",
       {{"back\\slash {braces}\rline\x05tab", arial},
        {"\xE2\x80\x94\xE2\x80\x9Cquoted\xE2\x80\x9D\xE2\x80\xA2", bold},
        {"caf\xC3\xA9 \xE2\x82\xAC \xC5\x82\xC3\xB3" "d\xC5\xBA \xE4\xB8\xAD \xF0\x9F\x98\x80",
         italic}},
       1},
  };
  for (const Row& row : rows) {
    // Written from a copy because Write_RTF renumbers the fonts, while row.runs serves as the
    // expectation below.
    std::vector<Text_Run> written = row.runs;
    const std::string rtf = Write_RTF(written, row.scale);
    std::vector<Text_Run> read;
    // The default style for reading is unlike the written ones, so a property missing from the RTF
    // would show up as a difference.
    Text_Style unrelated;
    unrelated.Font_Name = "Unrelated";
    unrelated.Size = 99.0f;
    ASSERT_EQ(Parse_Text_Runs(rtf, Text_Mode_RTF, read, unrelated, row.scale),
              static_cast<int>(row.runs.size()))
        << row.name << ": " << rtf;
    // Runs_Equal leaves font numbers out of the comparison, so the numbers given by the table do
    // not matter here.
    EXPECT_TRUE(Runs_Equal(read, row.runs)) << row.name << ": " << rtf;
  }
}

}  // namespace
}  // namespace korvo
