/*
 * Runs small RTF and plain texts through Parse_Text_Runs and compares the styled runs that come
 * back with expected ones. Most tests are tables of rows whose name is printed on failure, so one
 * loop covers many inputs. Read_Runs parses with a fixed default style, and Joined_Text drops the
 * run boundaries where the text alone matters. The default style has values the inputs do not set,
 * so a property that was left alone can be told from one that was read. Later tests cover what
 * lasts beyond a group or a read, the clock, the text modes and very deep nesting.
 */
#include "rich_text/rtf_reader.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/testing/fake_clock.h"

namespace korvo {
namespace {

using namespace std::string_literals;

// The three low bytes of Color differ on purpose: red is 0x11 in the lowest byte, green 0x22, blue
// 0x33. A component that the input leaves out can so be recognised; \red255 alone must give
// 0x003322FF. An Outline_Color of -1 means no outline colour.
Text_Style Coloured_Default_Style() {
  Text_Style style;
  style.Font_Name = "Default Face";
  style.Size = 10.0f;
  style.Weight = 400;
  style.Color = 0x00332211;
  style.Outline_Color = -1;
  return style;
}

// Each call parses into a new vector, so no runs carry over between rows. The returned count is
// dropped; tests that index the result check its size first. At scale 1 a size is half the \fs
// parameter.
std::vector<Text_Run> Read_Runs(std::string_view rtf, float scale = 1.0f) {
  std::vector<Text_Run> runs;
  Parse_Text_Runs(rtf, Text_Mode_RTF, runs, Coloured_Default_Style(), scale);
  return runs;
}

// Joins the runs without a separator. A test that uses this cannot see where one run ends and the
// next begins.
std::string Joined_Text(const std::vector<Text_Run>& runs) {
  std::string text;
  for (const Text_Run& run : runs) text += run.Text;
  return text;
}

TEST(RtfReader, ReadsTheDialectsDocument) {
  std::vector<Text_Run> runs;
  // The semicolon right after \colortbl closes entry 0, so the red entry is number 1 and \cf1
  // picks it. \fs24 counts half units and gives 12. The blank after \par delimits the word and is
  // not text, hence "Hi\rthere". Nothing changes the style after "Hi", so all the text is one run.
  const std::int32_t count = Parse_Text_Runs(
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "\\f0\\fs24\\cf1 Hi\\par there}",
      Text_Mode_RTF, runs, Coloured_Default_Style(), 1.0f);
  ASSERT_EQ(count, 1);
  // An ASSERT ends the test here if it fails, which keeps runs[0] below from reading past an empty
  // vector.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Text, "Hi\rthere");
  EXPECT_EQ(runs[0].Style.Font_Name, "Arial");
  EXPECT_EQ(runs[0].Style.Family, 32);
  EXPECT_EQ(runs[0].Style.Size, 12.0f);
  // Red is the lowest byte of a colour, so pure red is 255.
  EXPECT_EQ(runs[0].Style.Color, 255);
}

TEST(RtfReader, ReadsTextSymbolsAndSkippedGroups) {
  struct Row {
    const char* name;
    std::string rtf;
    std::string text;
  };
  const Row rows[] = {
      {"any case of par breaks the line", "{\\rtf1 a\\PAR b\\par c\\Line d}", "a\rb\rc\rd"},
      {"hexadecimal escape is a Windows-1252 character", "{\\rtf1 caf\\'e9 \\'80}",
       "caf\xC3\xA9 \xE2\x82\xAC"},
      {"a non-digit counts zero in a hexadecimal escape", "\\'5q", "P"},
      {"hexadecimal escape cut short by the end", "ab\\'4", "ab\x04"},
      {"an escaped NUL gives nothing", "{\\rtf1 a\\'00b}", "ab"},
      {"source line breaks are not text", "{\\rtf1 a\r\nb}", "ab"},
      {"escaped carriage return is a line break", "{\\rtf1 a\\\rb}", "a\rb"},
      {"escaped line feed is a line break", "{\\rtf1 a\\\nb}", "a\rb"},
      {"unknown destination behind an asterisk is skipped", "{\\rtf1 a{\\*\\shpinst text}b}",
       "ab"},
      {"asterisk before text is skipped", "{\\rtf1 a{\\*text}b}", "ab"},
      {"footnote is skipped", "{\\rtf1 a{\\footnote text {nested}}b}", "ab"},
      {"footnote separator is skipped", "{\\rtf1 a{\\ftnsep x}b}", "ab"},
      {"ordinary groups are read", "{\\rtf1 a{b{c}}d}", "abcd"},
      {"bin skips its data, braces included", "{\\rtf1 a\\bin3 x{}b}", "ab"},
      {"bin data inside a skipped group does not close it", "{\\rtf1 a{\\*\\x \\bin1 }}b}",
       "ab"},
      {"bin with a negative count skips nothing", "{\\rtf1 a\\bin-5 b}", "ab"},
      {"bin past the end stops at the end", "{\\rtf1 a\\bin99999999999 b}", "a"},
      {"unicode escape with its fallback", "{\\rtf1 \\u8364?}", "\xE2\x82\xAC"},
      {"unicode escape written as negative", "{\\rtf1 \\u-3?}", "\xEF\xBF\xBD"},
      {"surrogate pair is one character", "{\\rtf1 \\u-10179?\\u-8704?}", "\xF0\x9F\x98\x80"},
      {"lone low surrogate is replaced", "\\u-9216?x", "\xEF\xBF\xBDx"},
      {"high surrogate without its pair is replaced", "\\u-10179?x", "\xEF\xBF\xBDx"},
      {"unicode zero gives nothing", "a\\u0?b", "ab"},
      {"uc2 skips two fallback characters", "{\\rtf1\\uc2\\u322 xyz}", "\xC5\x82z"},
      {"uc0 skips nothing", "{\\rtf1\\uc0\\u322 x}", "\xC5\x82x"},
      {"a hexadecimal fallback counts as one", "\\u322\\'b3x", "\xC5\x82x"},
      {"fallback stops at the group's end", "{\\rtf1{\\uc3\\u322 a}b}", "\xC5\x82" "b"},
      {"uc ends with its group", "{\\rtf1{\\uc0 x}\\u322 ab}", "x\xC5\x82" "b"},
      {"an unclosed document still gives its break", "{\\rtf1\\ansi Hi\\par", "Hi\r"},
      {"one blank after a word delimits it, a second is text", "{\\rtf1\\b  x}", " x"},
      {"a brace that closes nothing is text", "a}b", "a}b"},
      {"plain text loses its line breaks", "line one\r\nline two", "line oneline two"},
      {"special words", "\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote",
       "\xE2\x80\x94\xE2\x80\x93\xE2\x80\xA2\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D"},
      {"tab, spaces and hyphen", "a\\tab b\\~c\\_d\\emspace e", "a\x05" "b c-d e"},
      {"escaped braces and backslash", "\\{\\}\\\\", "{}\\"},
      {"optional hyphen and subentry give nothing", "a\\-b\\:c", "abc"},
      {"unknown word and its parameter are dropped", "\\xyz123 a", "a"},
      {"recognised words without effect", "\\qc\\plain\\v x", "x"},
      {"a lone backslash at the end", "a\\", "a"},
      {"a brace at the very end", "a{", "a"},
      {"non-ASCII text is kept", "{\\rtf1 \xC5\x82\xC3\xB3" "d\xC5\xBA}", "\xC5\x82\xC3\xB3" "d\xC5\xBA"},
      {"bytes that are not UTF-8 read as Windows-1252", "{\\rtf1 caf\xE9}", "caf\xC3\xA9"},
  };
  // EXPECT lets the loop go on after a failing row, so one run of the test reports them all.
  for (const Row& row : rows) EXPECT_EQ(Joined_Text(Read_Runs(row.rtf)), row.text) << row.name;
}

TEST(RtfReader, StyleChangesEndWithTheirGroup) {
  // The closing brace brings back the style from before the group, so the weight returns to 400
  // and a second run starts. The blank after the brace follows no control word and is therefore
  // text.
  const std::vector<Text_Run> runs = Read_Runs("{\\b bold} plain");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].Text, "bold");
  EXPECT_EQ(runs[0].Style.Weight, 700);
  EXPECT_EQ(runs[1].Text, " plain");
  EXPECT_EQ(runs[1].Style.Weight, 400);
}

TEST(RtfReader, CharacterPropertyWords) {
  struct Row {
    const char* name;
    std::string rtf;
    float scale;
    // Holds the expectations for the row, called with the style of the single run.
    std::function<void(const Text_Style&)> check;
  };
  // Entry 0 is the empty one before the first semicolon, so \cf1 is blue, 0xFF0000, and \cf2 is
  // green, 0x00FF00.
  const std::string colors = "{\\colortbl;\\red0\\green0\\blue255;\\red0\\green255\\blue0;}";
  // \fs25 at scale 2 gives 25 / 2 / 2 = 6.25, and \outl5 gives 5 / 4 = 1.25. Components are
  // clamped to 0 to 255, so red 300, green -4 and blue 9 make 0x000900FF. A bad index acts
  // differently for the two colours: \cf leaves the text colour as it was, while \outlc sets the
  // outline colour to -1.
  const Row rows[] = {
      {"b alone is bold", "\\b x", 1, [](const Text_Style& s) { EXPECT_EQ(s.Weight, 700); }},
      {"b1 is bold", "\\b1 x", 1, [](const Text_Style& s) { EXPECT_EQ(s.Weight, 700); }},
      {"b0 is normal", "\\b\\b0 x", 1, [](const Text_Style& s) { EXPECT_EQ(s.Weight, 400); }},
      {"switches", "\\i\\ul\\strike x", 1,
       [](const Text_Style& s) {
         EXPECT_EQ(s.Italic, 1);
         EXPECT_EQ(s.Underline, 1);
         EXPECT_EQ(s.Strike_Through, 1);
       }},
      {"switches off", "\\i\\i0\\ul2\\ul0 x", 1,
       [](const Text_Style& s) {
         // \i stands before \i0 in the input, so a 0 here shows that the parameter switched the
         // property off again.
         EXPECT_EQ(s.Italic, 0);
         EXPECT_EQ(s.Underline, 0);
       }},
      {"size is divided by the text scale", "\\fs25 x", 2,
       [](const Text_Style& s) { EXPECT_EQ(s.Size, 6.25f); }},
      {"a text scale of zero makes the size 1", "\\fs25 x", 0,
       [](const Text_Style& s) { EXPECT_EQ(s.Size, 1.0f); }},
      {"a huge size saturates", "\\fs99999999999999999999 x", 1,
       [](const Text_Style& s) { EXPECT_EQ(s.Size, 2147483647.0f / 2.0f); }},
      {"outline width in quarters", "\\outl5 x", 1,
       [](const Text_Style& s) { EXPECT_EQ(s.Outline_Width, 1.25f); }},
      {"colour from the table", colors + "\\cf2 x", 1,
       [](const Text_Style& s) { EXPECT_EQ(s.Color, 0x00FF00); }},
      {"colour index past the table leaves the colour", colors + "\\cf9 x", 1,
       [](const Text_Style& s) { EXPECT_EQ(s.Color, 0x00332211); }},
      {"colour without a table leaves the colour", "\\cf1 x", 1,
       [](const Text_Style& s) { EXPECT_EQ(s.Color, 0x00332211); }},
      {"a hugely negative colour index leaves the colour", colors + "\\cf-99999999999 x", 1,
       [](const Text_Style& s) { EXPECT_EQ(s.Color, 0x00332211); }},
      {"outline colour from the table", colors + "\\outlc1 x", 1,
       [](const Text_Style& s) { EXPECT_EQ(s.Outline_Color, 0xFF0000); }},
      {"outline colour past the table is none", colors + "\\outlc9 x", 1,
       [](const Text_Style& s) { EXPECT_EQ(s.Outline_Color, -1); }},
      {"negative outline colour is none", colors + "\\outlc1\\outlc-1 x", 1,
       [](const Text_Style& s) { EXPECT_EQ(s.Outline_Color, -1); }},
      {"colour components left out keep the default's", "{\\colortbl;\\red255;}\\cf1 x", 1,
       [](const Text_Style& s) { EXPECT_EQ(s.Color, 0x003322FF); }},
      {"colour components are clamped", "{\\colortbl;\\red300\\green-4\\blue9;}\\cf1 x", 1,
       [](const Text_Style& s) { EXPECT_EQ(s.Color, 0x000900FF); }},
      {"leading semicolon makes entry 0 the default colour",
       "{\\colortbl;\\red1\\green2\\blue3;}\\cf1\\cf0 x", 1,
       [](const Text_Style& s) { EXPECT_EQ(s.Color, 0x00332211); }},
      {"character set word", "\\cchs238 x", 1,
       [](const Text_Style& s) { EXPECT_EQ(s.Charset, 238); }},
  };
  for (const Row& row : rows) {
    const std::vector<Text_Run> runs = Read_Runs(row.rtf, row.scale);
    // A failure here ends the whole test, not just this row, because the lines below index
    // runs[0].
    ASSERT_EQ(runs.size(), 1u) << row.name;
    EXPECT_EQ(runs[0].Text, "x") << row.name;
    // The expectations inside check do not know the row, so the trace adds its name to their
    // messages. It has to be set before the call.
    SCOPED_TRACE(row.name);
    row.check(runs[0].Style);
  }
}

TEST(RtfReader, FontTable) {
  struct Row {
    const char* name;
    std::string rtf;
    std::function<void(const Text_Style&)> check;
  };
  // An entry ends at its semicolon, with or without a group of its own. Once the table closes,
  // text starts in font 0 until an \f word picks another. A face name is cut at 255 characters,
  // and a tab inside a name is dropped, so "Long\tFace" reads as "LongFace".
  const Row rows[] = {
      {"bare entries, the second chosen",
       "{\\fonttbl\\f0\\froman Times;\\f1\\fswiss\\fprq2\\fcharset238\\fttruetype Arial;}\\f1 x",
       [](const Text_Style& s) {
         EXPECT_EQ(s.Font_Name, "Arial");
         EXPECT_EQ(s.Family, 32);
         EXPECT_EQ(s.Pitch, 2);
         EXPECT_EQ(s.Charset, 238);
         EXPECT_EQ(s.Font_Type, 1);
         // The number follows the \f1 that was chosen after the table; text without that word
         // would be in font 0, Times.
         EXPECT_EQ(s.Font_Number, 1);
       }},
      {"text after the table starts in font 0",
       "{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss Arial;}}x",
       [](const Text_Style& s) {
         // No \f word follows the table, yet the font is not the default style's face: reading a
         // font table selects font 0.
         EXPECT_EQ(s.Font_Name, "Times");
         EXPECT_EQ(s.Family, 16);
       }},
      {"alternate name and inner blanks kept",
       "{\\fonttbl{\\f0\\fnil{\\*\\falt Alt Name}\\ftnil Face  Two ;}}x",
       [](const Text_Style& s) {
         // The blank after \ftnil is its delimiter, but those inside the name and before the
         // semicolon are kept. The text of the \falt group goes to the alternate name and does not
         // mix with this one.
         EXPECT_EQ(s.Font_Name, "Face  Two ");
         EXPECT_EQ(s.Alternate_Font_Name, "Alt Name");
         EXPECT_EQ(s.Font_Type, 0);
       }},
      {"name from a name group", "{\\fonttbl{\\f0{\\*\\fname Long\tFace}\\fswiss;}}x",
       [](const Text_Style& s) { EXPECT_EQ(s.Font_Name, "LongFace"); }},
      {"other groups in the table are skipped",
       "{\\fonttbl{\\f0\\fswiss{\\*\\panose 020b0604020202020204}Arial;}}x",
       [](const Text_Style& s) { EXPECT_EQ(s.Font_Name, "Arial"); }},
      {"a font number not in the table leaves the font",
       "{\\fonttbl{\\f0\\fswiss Arial;}}\\f7 x",
       [](const Text_Style& s) { EXPECT_EQ(s.Font_Name, "Arial"); }},
      {"a very long face name is cut", "{\\fonttbl{\\f0 " + std::string(300, 'a') + ";}}x",
       [](const Text_Style& s) { EXPECT_EQ(s.Font_Name, std::string(255, 'a')); }},
      {"a table without an entry gives an empty font 0", "{\\fonttbl\\f3\\fswiss Arial}x",
       [](const Text_Style& s) {
         // "Arial" is not followed by a semicolon, so no entry is completed. Neither its number 3
         // nor its name nor its family reaches the style.
         EXPECT_EQ(s.Font_Number, 0);
         EXPECT_EQ(s.Font_Name, "");
         EXPECT_EQ(s.Family, 0);
       }},
  };
  for (const Row& row : rows) {
    const std::vector<Text_Run> runs = Read_Runs(row.rtf);
    ASSERT_EQ(runs.size(), 1u) << row.name;
    EXPECT_EQ(runs[0].Text, "x") << row.name;
    SCOPED_TRACE(row.name);
    row.check(runs[0].Style);
  }
}

TEST(RtfReader, TablesLastForOneRead) {
  // Only the tables matter here, so the runs are dropped. If they outlived the call, the next read
  // would find blue for \cf1 and Arial for \f0.
  Read_Runs("{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}{\\fonttbl{\\f0 Arial;}}}");
  const std::vector<Text_Run> runs = Read_Runs("\\cf1\\f0 x");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Style.Color, 0x00332211);
  EXPECT_EQ(runs[0].Style.Font_Name, "Default Face");
}

TEST(RtfReader, DateWordsUseTheClock) {
  platform::FakeClock clock(36526.5);  // 1 January 2000, noon
  // Declared after the clock, so it is destroyed before the clock it was given.
  platform::ScopedClock installed(clock);
  struct Row {
    const char* word;
    const char* text;
  };
  const Row rows[] = {{"\\chdate", "1/1/2000 12:00:00 PM"},
                      {"\\chdpl", "Saturday, January 01, 2000"},
                      {"\\chdpa", "1/1/2000"},
                      {"\\chtime", "12:00:00 PM"}};
  for (const Row& row : rows) EXPECT_EQ(Joined_Text(Read_Runs(row.word)), row.text) << row.word;
}

TEST(RtfReader, PlainTextModeAndNulCharacters) {
  struct Row {
    const char* name;
    std::string text;
    std::int32_t mode;
    std::string expected;
  };
  // The s suffix keeps the NULs inside the strings; a plain literal would end at the first one.
  // Text is cut at its last NUL in both modes, so "ab\0  " loses its blanks too. In RTF an earlier
  // NUL is dropped by itself: "a\0b\0" is first cut to "a\0b" and then read as "ab".
  const Row rows[] = {
      {"plain text is one run, unchanged", "a\r\nb\\par{", Text_Mode_Plain, "a\r\nb\\par{"},
      {"plain empty text is one empty run", "", Text_Mode_Plain, ""},
      {"plain text is cut at its last NUL", "ab\0  "s, Text_Mode_Plain, "ab"},
      {"RTF is cut at its last NUL", "{\\rtf1 ab}\0\0  "s, Text_Mode_RTF, "ab"},
      {"a NUL before the last is not text", "a\0b\0"s, Text_Mode_RTF, "ab"},
  };
  for (const Row& row : rows) {
    std::vector<Text_Run> runs;
    // Plain empty text still counts as one run, unlike empty RTF, which gives none.
    ASSERT_EQ(Parse_Text_Runs(row.text, row.mode, runs, Coloured_Default_Style(), 1.0f), 1)
        << row.name;
    EXPECT_EQ(runs[0].Text, row.expected) << row.name;
    EXPECT_EQ(runs[0].Style.Font_Name, "Default Face") << row.name;
  }
}

TEST(RtfReader, NothingReadLeavesTheRunsAlone) {
  struct Row {
    const char* name;
    std::string text;
    std::int32_t mode;
  };
  // The first row has tables but no text. Mode 2 is neither of the two modes used elsewhere here.
  const Row rows[] = {
      {"empty document", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}}", Text_Mode_RTF},
      {"empty text", "", Text_Mode_RTF},
      {"unknown mode", "text", 2},
  };
  for (const Row& row : rows) {
    // The run put in beforehand shows whether a read that returns 0 clears or changes the vector.
    std::vector<Text_Run> runs{{"kept", Coloured_Default_Style()}};
    EXPECT_EQ(Parse_Text_Runs(row.text, row.mode, runs, Coloured_Default_Style(), 1.0f), 0)
        << row.name;
    ASSERT_EQ(runs.size(), 1u) << row.name;
    EXPECT_EQ(runs[0].Text, "kept") << row.name;
  }
}

TEST(RtfReader, TextAtAnyDepthIsKeptAndStylesEndWithTheirGroups) {
  // Wraps the inner text in the given number of brace pairs: depth 2 and "x" give "{{x}}".
  const auto nested = [](int depth, const std::string& inner) {
    return std::string(static_cast<std::size_t>(depth), '{') + inner +
           std::string(static_cast<std::size_t>(depth), '}');
  };
  // Mail programs wrap HTML in thousands of nested groups.
  EXPECT_EQ(Joined_Text(Read_Runs(nested(100, "x") + "y")), "xy");
  EXPECT_EQ(Joined_Text(Read_Runs(nested(5000, "x") + "y")), "xy");
  const std::vector<Text_Run> runs =
      Read_Runs("{\\rtf1 a{\\b " + nested(3000, "deep") + " bold} plain}");
  // The runs are "a", "deep bold" and " plain". The 3000 inner groups inherit the bold and change
  // nothing, so closing them must not split "deep" from " bold".
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].Text, "deep bold");
  EXPECT_EQ(runs[1].Style.Weight, 700);
  EXPECT_EQ(runs[2].Text, " plain");
  EXPECT_EQ(runs[2].Style.Weight, 400);
  // Far deeper than any stack would allow by recursion, and never closed.
  EXPECT_EQ(Joined_Text(Read_Runs("a" + std::string(200000, '{') + "x")), "ax");
}

TEST(RtfReader, AppendJoinsTextOfEqualStyle) {
  Text_Style bold = Coloured_Default_Style();
  bold.Weight = 700;
  std::vector<Text_Run> runs;
  Append_Text_Run("a", Coloured_Default_Style(), runs);
  Append_Text_Run("b", Coloured_Default_Style(), runs);
  Append_Text_Run("c", bold, runs);
  // "b" joins "a" because their styles are equal; "c" differs in weight and starts a run.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].Text, "ab");
  EXPECT_EQ(runs[1].Text, "c");
}

}  // namespace
}  // namespace korvo
