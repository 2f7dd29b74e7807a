/*
 * Checks how runs of styled text are broken into lines, measured, aligned and placed, and how the
 * fonts for the runs are built. A layout call reads the runs and attributes, fills the lines with
 * caret places and offsets, and writes the resulting height, and in some cases the width, back
 * into the attributes. Expected widths are mostly measured with the same font building and
 * measuring functions that are under test elsewhere here, not written as pixel numbers. A
 * fixed-pitch face lets the wrapping tables count in characters.
 */
#include "rich_text/layout/paragraph_layout.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/handles.h"
#include "platform/core/text.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

namespace korvo::paragraph_layout_test {
namespace {

using platform::LOGFONT;

Text_Run Styled_Run(std::string text, float size = 20.0f, std::string face = "Liberation Mono") {
  Text_Run run;
  run.Text = std::move(text);
  run.Style.Font_Name = std::move(face);
  run.Style.Size = size;
  run.Style.Weight = 400;
  return run;
}

// Only the width and scale are set here, because the layout computes the height itself.
Paragraph_Attributes Frame(std::int32_t width) {
  Paragraph_Attributes a;
  a.width = width;
  a.scalex = 1.0f;
  return a;
}

// The running extents the layout's own fonts give for a run at a horizontal scale.
std::vector<std::int32_t> Extents(const Text_Run& run, float scalex = 1.0f) {
  // Entry i is the distance from the start of the run to the end of character i + 1. The first
  // entry is therefore one advance and the last is the width of the whole text.
  std::vector<LOGFONT> fonts;
  Build_Run_Fonts(std::vector<Text_Run>{run}, fonts, {}, 1.0f, scalex, 0);
  std::vector<std::int32_t> extents;
  platform::SIZE size{};
  std::int32_t ascent = 0, descent = 0;
  EXPECT_TRUE(Measure_Run_Text(nullptr, run.Text, fonts[0], extents, size, ascent, descent));
  return extents;
}

// The advance of one Liberation Mono character at 20 pixels: every character has it.
std::int32_t Mono_Advance() { return Extents(Styled_Run("M"))[0]; }

// The characters a line places, read from its after-places.
std::string Line_Text(const std::vector<Text_Run>& runs, const Text_Line& line) {
  std::u32string text;
  for (const Caret_Position& p : line.Positions) {
    // Places before a character are skipped, otherwise a line opening with (1, 4, before) and (1,
    // 4, after) would yield its first character twice. The range check also drops the end place of
    // a text that closes with a line break, whose run number is one past the last run.
    if (!p.After || p.Run < 1 || p.Run > static_cast<std::int32_t>(runs.size())) continue;
    // Run and character numbers count from 1, and characters are code points rather than bytes, so
    // the text is widened before it is indexed.
    const std::u32string chars = platform::text::to_u32(runs[p.Run - 1].Text);
    if (p.Char >= 1 && p.Char <= static_cast<std::int32_t>(chars.size())) text += chars[p.Char - 1];
  }
  return platform::text::from_u32(text);
}

std::vector<std::string> Line_Texts(const std::vector<Text_Run>& runs,
                                    const std::vector<Text_Line>& lines) {
  std::vector<std::string> texts;
  for (const Text_Line& line : lines) texts.push_back(Line_Text(runs, line));
  return texts;
}

// The attributes are a reference because the layout writes its results into them. The lines are a
// copy, so an earlier layout can be passed in and kept by the caller when the text is not wrapped
// again.
std::vector<Text_Line> Lay_Out(const std::vector<Text_Run>& runs, Paragraph_Attributes& a,
                               bool rewrap = true, std::vector<Text_Line> lines = {}) {
  Layout_Paragraph(runs, a, 1.0f, lines, rewrap);
  return lines;
}

TEST(ParagraphLayoutTest, BreaksLinesAtBlanksWordsAndLineBreaks) {
  const std::int32_t a = Mono_Advance();
  struct Case {
    std::string name;
    std::vector<std::string> runs;
    std::int32_t width;  // in character advances
    bool alter_width;
    std::vector<std::string> lines;
  };
  // A break consumes one character, so three blanks leave two at the end of "aa  ", which is 4
  // advances in a frame of 3. In the case across runs, "aa" plus a blank plus "bbbb" needs 7 of 6
  // advances, so the whole word moves down even though it comes from three runs; "bbbb c" then
  // fits exactly.
  const std::vector<Case> cases = {
      {"wraps at the blank before a word that does not fit", {"aaa bbb ccc"}, 8, false,
       {"aaa bbb", "ccc"}},
      {"a word that fits exactly stays", {"aaa bbb"}, 7, false, {"aaa bbb"}},
      {"only the last of several blanks breaks, the others stay beyond the width",
       {"aa   bb"}, 3, false, {"aa  ", "bb"}},
      {"a word longer than the width breaks between characters", {"abcdefghij"}, 4, false,
       {"abcd", "efghi", "j"}},
      {"the word is measured across runs without blanks", {"aa b", "bb", "b c"}, 6, false,
       {"aa", "bbbb c"}},
      {"line breaks always break and are consumed", {"ab\ncd\re"}, 50, false, {"ab", "cd", "e"}},
      {"a break character ending a run opens the next run", {"ab ", "cd"}, 3, false,
       {"ab", "cd"}},
      {"with AlterWidth lines end only at line breaks", {"aaa bbb ccc\rdd"}, 2, true,
       {"aaa bbb ccc", "dd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Text_Run> runs;
    for (const std::string& text : c.runs) runs.push_back(Styled_Run(text));
    Paragraph_Attributes attributes = Frame(c.width * a);
    attributes.AlterWidth = c.alter_width;
    const std::vector<Text_Line> lines = Lay_Out(runs, attributes);
    EXPECT_EQ(Line_Texts(runs, lines), c.lines);
    // A line opens with a place before its first character at offset 0, followed by one place
    // after each character, so place k sits at k advances. Offsets start again at 0 on a wrapped
    // line. The assertions come first because front() on an empty vector is undefined.
    for (const Text_Line& line : lines) {
      ASSERT_EQ(line.Position_X.size(), line.Positions.size());
      ASSERT_FALSE(line.Positions.empty());
      EXPECT_FALSE(line.Positions.front().After);
      EXPECT_EQ(line.Position_X.front(), 0);
      for (std::size_t k = 1; k < line.Position_X.size(); ++k) {
        EXPECT_EQ(line.Position_X[k], static_cast<std::int32_t>(k) * a);
      }
    }
  }
}

TEST(ParagraphLayoutTest, ContinuationLinesStartWithTheCharacterThatDidNotFit) {
  const std::vector<Text_Run> runs = {Styled_Run("abcdef")};
  Paragraph_Attributes attributes = Frame(3 * Mono_Advance());
  const std::vector<Text_Line> lines = Lay_Out(runs, attributes);
  ASSERT_EQ(lines.size(), 2u);
  // Where a word is split, the same point in the text has two places: after character 3 at the end
  // of the first line, and before character 4 at the start of the second.
  EXPECT_EQ(lines[1].Positions[0], (Caret_Position{1, 4, false}));
  EXPECT_EQ(lines[1].Positions[1], (Caret_Position{1, 4, true}));
  EXPECT_EQ(lines[0].Positions.back(), (Caret_Position{1, 3, true}));
}

TEST(ParagraphLayoutTest, AFirstCharacterWiderThanTheFrameLeavesTheFirstLineEmpty) {
  const std::vector<Text_Run> runs = {Styled_Run("ab")};
  Paragraph_Attributes attributes = Frame(Mono_Advance() / 2);
  const std::vector<Text_Line> lines = Lay_Out(runs, attributes);
  ASSERT_EQ(lines.size(), 3u);
  // The first line keeps only the place before "a", because nothing fits. The following lines take
  // one character each although it is wider than the frame, so the text still gets placed.
  EXPECT_EQ(lines[0].Positions, (std::vector<Caret_Position>{{1, 1, false}}));
  EXPECT_EQ(Line_Texts(runs, lines), (std::vector<std::string>{"", "a", "b"}));
}

TEST(ParagraphLayoutTest, ATextEndingInALineBreakGetsAnEmptyLastLine) {
  const std::vector<Text_Run> runs = {Styled_Run("ab"), Styled_Run("cd\r")};
  Paragraph_Attributes attributes = Frame(1000);
  attributes.leading = 4;
  const std::vector<Text_Line> lines = Lay_Out(runs, attributes);
  ASSERT_EQ(lines.size(), 2u);
  // The text has two runs, so run 3 is one past the end and marks the place after the final break.
  // The character number stays at 3, the break itself.
  EXPECT_EQ(lines[1].Positions, (std::vector<Caret_Position>{{3, 3, true}}));
  EXPECT_EQ(lines[1].Position_X, (std::vector<std::int32_t>{0}));
  EXPECT_EQ(lines[1].Ascent, 0);
  EXPECT_EQ(lines[1].Descent, 0);
  // The empty line has no ascent or descent, so only the previous descent and the leading separate
  // the two baselines. With a 20-pixel first line the height is 20 + 4 = 24.
  EXPECT_EQ(lines[1].Y, lines[0].Y + lines[0].Descent + 4);
  EXPECT_EQ(attributes.height, lines[1].Y);
}

TEST(ParagraphLayoutTest, AlterWidthMakesTheWidthTheLongestLineOverTheScale) {
  struct Case {
    float scalex;
  };
  for (const Case& c : {Case{1.0f}, Case{2.0f}, Case{0.5f}}) {
    SCOPED_TRACE(c.scalex);
    const std::vector<Text_Run> runs = {Styled_Run("aaa bbb\rccccccccc\rd")};
    const std::vector<std::int32_t> extents = Extents(runs[0], c.scalex);
    const std::int32_t advance = extents[0];
    // The given width of 5 is narrower than a line of this text and must not cause wrapping: with
    // AlterWidth it is replaced.
    Paragraph_Attributes attributes = Frame(5);
    attributes.scalex = c.scalex;
    attributes.AlterWidth = true;
    const std::vector<Text_Line> lines = Lay_Out(runs, attributes);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].Position_X.back(), 9 * advance);
    // The stored width leaves out the horizontal scale, while the measured offsets include it. The
    // longest line, nine characters, is therefore divided by the scale and rounded to the nearest
    // whole number.
    EXPECT_EQ(attributes.width, static_cast<std::int32_t>(std::nearbyint(9 * advance / c.scalex)));
  }
}

TEST(ParagraphLayoutTest, WithoutRewrapThePlacesStayAndAWideLineWidensTheFrame) {
  const std::int32_t a = Mono_Advance();
  std::vector<Text_Run> runs = {Styled_Run("aaaa bbbb")};
  Paragraph_Attributes attributes = Frame(20 * a);
  std::vector<Text_Line> lines = Lay_Out(runs, attributes);
  ASSERT_EQ(lines.size(), 1u);
  // Copies are kept because the next call replaces the lines.
  const std::vector<Caret_Position> places = lines[0].Positions;
  const std::vector<std::int32_t> offsets = lines[0].Position_X;

  // Doubling the size shows what is measured again without rewrapping: ascent, descent and height
  // follow the new font, while the caret places and their offsets stay as they were.
  runs[0].Style.Size = 40.0f;
  attributes.width = 2 * a;
  attributes.orgx = 100.0f;
  attributes.orgy = 50.0f;
  lines = Lay_Out(runs, attributes, false, lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Positions, places);
  EXPECT_EQ(lines[0].Position_X, offsets);
  EXPECT_EQ(lines[0].Ascent + lines[0].Descent, 40);
  EXPECT_EQ(attributes.height, 40);
  EXPECT_EQ(lines[0].X, 100);
  EXPECT_EQ(lines[0].Y, 50 + lines[0].Ascent);
  // The frame was narrowed to 2 advances, but the kept line still ends at 9, so the width grows to
  // hold it.
  EXPECT_EQ(attributes.width, 9 * a);
}

TEST(ParagraphLayoutTest, AlignsPlacesAndSpacesTheLines) {
  const std::int32_t a = Mono_Advance();
  struct Case {
    std::string name;
    std::int32_t align;
    std::int32_t extra;  // W - L of the line "ab"
    std::int32_t x;
  };
  // Here W - L is the frame width less the line width. Right alignment starts the line at that
  // difference and centring at half of it, cut towards zero: 5 gives 2 and -5 gives -2, where
  // rounding down would give -3. An alignment number outside the known ones acts as left.
  const std::vector<Case> cases = {
      {"left", 0, 5, 0},          {"right", 1, 5, 5},         {"right, narrower frame", 1, -5, -5},
      {"centre", 2, 5, 2},        {"centre, narrower frame", 2, -5, -2},
      {"centre, even", 2, 6, 3},  {"unknown alignment", 7, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Text_Run> runs = {Styled_Run("ab")};
    Paragraph_Attributes attributes = Frame(100 * a);
    // The wide frame keeps "ab" on one line in the first layout, whose places the second layout
    // then reuses.
    std::vector<Text_Line> lines = Lay_Out(runs, attributes);
    // A narrower frame without rewrapping keeps the line, so W - L may be negative.
    attributes.width = 2 * a + c.extra;
    attributes.align = c.align;
    lines = Lay_Out(runs, attributes, false, lines);
    EXPECT_EQ(lines[0].X, c.x);
  }

  // The breaks fall inside the runs, so the lines are "a", "bc" and "d", and the middle one mixes
  // sizes 20 and 30.
  const std::vector<Text_Run> runs = {Styled_Run("a\rb", 20.0f), Styled_Run("c\rd", 30.0f)};
  Paragraph_Attributes attributes = Frame(100 * a);
  attributes.leading = 7;
  const std::vector<Text_Line> lines = Lay_Out(runs, attributes);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].Y, lines[0].Ascent);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Y is a baseline, so the step between lines is the descent above, the leading and the ascent
    // below. With cells of 20, 30 and 30 and two leadings of 7 the paragraph is 94 high.
    EXPECT_EQ(lines[i].Y, lines[i - 1].Y + lines[i - 1].Descent + 7 + lines[i].Ascent);
  }
  // The middle line touches both runs and takes the larger metrics.
  EXPECT_EQ(lines[0].Ascent + lines[0].Descent, 20);
  EXPECT_EQ(lines[1].Ascent + lines[1].Descent, 30);
  EXPECT_EQ(attributes.height, lines[2].Y + lines[2].Descent);
  for (const Text_Line& line : lines) {
    EXPECT_EQ(line.Text_Align, 24);
  }
}

TEST(ParagraphLayoutTest, RunFontsFollowTheStyleTheScaleAndTheTransform) {
  Text_Run run = Styled_Run("x", 10.0f, "  Liberation Sans ");
  run.Style.Weight = 700;
  run.Style.Italic = 1;
  run.Style.Underline = 2;  // only 1 counts as on
  run.Style.Strike_Through = 1;
  run.Style.Charset = 2;
  run.Style.Pitch = 2;
  run.Style.Family = 32;
  std::vector<LOGFONT> fonts;
  Build_Run_Fonts(std::vector<Text_Run>{run}, fonts, {}, 2.5f, 1.0f, 450);
  ASSERT_EQ(fonts.size(), 1u);
  const LOGFONT& lf = fonts[0];
  // Size times text scale is 10 * 2.5 = 25. The height is positive, which GDI reads as the cell
  // height, ascent plus descent, and the other tests rely on this when they expect those two to
  // add up to the size.
  EXPECT_EQ(lf.lfHeight, 25);
  EXPECT_EQ(lf.lfWidth, 0);
  EXPECT_EQ(lf.lfEscapement, 450);
  EXPECT_EQ(lf.lfOrientation, 450);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 0);
  EXPECT_EQ(lf.lfStrikeOut, 1);
  EXPECT_EQ(lf.lfCharSet, 2);
  EXPECT_EQ(lf.lfOutPrecision, 7);
  EXPECT_EQ(lf.lfClipPrecision, 16);
  EXPECT_EQ(lf.lfQuality, 2);
  // Pitch and family share one byte: 2 and 32 combine to 34.
  EXPECT_EQ(lf.lfPitchAndFamily, 34);
  // The blanks around the face name in the style are trimmed before it reaches the font.
  EXPECT_STREQ(lf.lfFaceName, "Liberation Sans");

  // Half-pixel sizes round to even; a transform's vertical scale carries the height.
  const std::vector<Transform_Entry> zoom = {{Transform_Scale, 0, 0, 3.0f, 3.0f, 0}};
  struct Case {
    float size;
    std::vector<Transform_Entry> transform;
    std::int32_t height;
  };
  // 10.5 goes down to 10 and 11.5 up to 12, so halves go to the even neighbour. In the last case
  // the transform's scale of 3 makes 10 * 3 = 30.
  for (const Case& c : {Case{10.5f, {}, 10}, Case{11.5f, {}, 12}, Case{10.0f, zoom, 30}}) {
    Build_Run_Fonts(std::vector<Text_Run>{Styled_Run("x", c.size)}, fonts, c.transform, 1.0f, 1.0f, 0);
    EXPECT_EQ(fonts[0].lfHeight, c.height) << c.size;
  }
  // The vector still holds the font of the last case, so this also shows that old entries are
  // cleared.
  Build_Run_Fonts({}, fonts, {}, 1.0f, 1.0f, 0);
  EXPECT_TRUE(fonts.empty());
}

TEST(ParagraphLayoutTest, AHorizontalScaleSetsTheWidthFromTheAverageCharacter) {
  const Text_Run run = Styled_Run("x", 40.0f, "Liberation Sans");
  std::vector<LOGFONT> fonts;
  // At scale 1 the font has a width of 0, which leaves the choice to the font mapper. Its average
  // character width, read below, is the base the scaled widths are worked out from.
  Build_Run_Fonts(std::vector<Text_Run>{run}, fonts, {}, 1.0f, 1.0f, 0);
  const platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  const platform::HFONT font = platform::CreateFontIndirect(&fonts[0]);
  const platform::HGDIOBJ old = platform::SelectObject(dc, font);
  platform::TEXTMETRIC metrics{};
  ASSERT_TRUE(platform::GetTextMetrics(dc, &metrics));
  // GDI objects must not be deleted while selected, so the old font goes back into the DC before
  // the new one and then the DC are deleted.
  platform::SelectObject(dc, old);
  platform::DeleteObject(font);
  platform::DeleteDC(dc);

  struct Case {
    float scalex;
    std::int32_t width;
  };
  // Scale 1 keeps the width at 0 instead of writing out the average. Other scales multiply the
  // average and round it to a whole number.
  for (const Case& c : {Case{1.0f, 0}, Case{0.5f, static_cast<std::int32_t>(std::nearbyint(
                                                    0.5 * metrics.tmAveCharWidth))},
                        Case{2.0f, 2 * metrics.tmAveCharWidth}}) {
    SCOPED_TRACE(c.scalex);
    Build_Run_Fonts(std::vector<Text_Run>{run}, fonts, {}, 1.0f, c.scalex, 0);
    EXPECT_EQ(fonts[0].lfWidth, c.width);
  }
  // The layout measures with the scaled font: half the width, about half the advances.
  Paragraph_Attributes attributes = Frame(1000);
  attributes.scalex = 0.5f;
  const std::vector<Text_Run> runs = {Styled_Run("MMMM")};
  const std::vector<Text_Line> lines = Lay_Out(runs, attributes);
  // The offsets are the 0 at the line start followed by the four running extents, taken from a
  // font of the same scale.
  EXPECT_EQ(lines[0].Position_X, (std::vector<std::int32_t>{0, Extents(runs[0], 0.5f)[0],
                                                           Extents(runs[0], 0.5f)[1],
                                                           Extents(runs[0], 0.5f)[2],
                                                           Extents(runs[0], 0.5f)[3]}));
  EXPECT_LT(lines[0].Position_X.back(), Extents(runs[0])[3]);
}

TEST(ParagraphLayoutTest, AnEscapementTurnsTheLineStartsAboutTheAnchorOnly) {
  const std::vector<Text_Run> runs = {Styled_Run("ab\rcd\ref")};
  Paragraph_Attributes flat = Frame(1000);
  flat.orgx = 300.0f;
  flat.orgy = 200.0f;
  // The upright layout is the reference, so the turned one can be checked without knowing the
  // font's metrics.
  const std::vector<Text_Line> upright = Lay_Out(runs, flat);
  Paragraph_Attributes turned = flat;
  turned.escape = 900;
  const std::vector<Text_Line> lines = Lay_Out(runs, turned);
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    // A quarter turn counter-clockwise on a y-down screen takes (dx, dy) to (dy, -dx).
    EXPECT_EQ(lines[i].X, 300 + (upright[i].Y - 200));
    // An upright start at (300, 216) would go to (316, 200): lines that ran downwards now follow
    // each other to the right.
    EXPECT_EQ(lines[i].Y, 200 - (upright[i].X - 300));
    // Offsets are measured along the baseline, so a turn leaves them alone and affects only where
    // each line starts.
    EXPECT_EQ(lines[i].Position_X, upright[i].Position_X);
    EXPECT_EQ(lines[i].Escapement, 900);
  }
}

TEST(ParagraphLayoutTest, MeasuresCellsCharactersAndEmptyRuns) {
  // A run of size 20 at text scale 1 has a 20-pixel cell; the text scale multiplies.
  for (const float scale : {1.0f, 2.0f}) {
    // The size is divided by the scale that the layout multiplies in again, so both rounds must
    // end with a 20-pixel cell.
    const std::vector<Text_Run> runs = {Styled_Run("x", 20.0f / scale, "Liberation Sans")};
    Paragraph_Attributes attributes = Frame(1000);
    std::vector<Text_Line> lines;
    Layout_Paragraph(runs, attributes, scale, lines, true);
    EXPECT_EQ(lines[0].Ascent + lines[0].Descent, 20) << scale;
  }

  // "é" and "€" are one character each, measured by code point.
  const std::vector<Text_Run> runs = {Styled_Run("Café €", 20.0f, "Liberation Sans"), Styled_Run(""),
                                      Styled_Run("ab", 20.0f, "Liberation Sans")};
  Paragraph_Attributes attributes = Frame(1000);
  const std::vector<Text_Line> lines = Lay_Out(runs, attributes);
  ASSERT_EQ(lines.size(), 1u);
  const std::vector<std::int32_t> first = Extents(runs[0]);
  const std::vector<std::int32_t> last = Extents(runs[2]);
  // "Café €" is 6 characters but 9 bytes in UTF-8, so a count by bytes would fail here, before the
  // entries are indexed below.
  ASSERT_EQ(first.size(), 6u);
  // The empty run adds no place, so the run number jumps from 1 to 3. Only the line start has a
  // place before a character; a change of run does not add another.
  const std::vector<Caret_Position> places = {{1, 1, false}, {1, 1, true}, {1, 2, true},
                                              {1, 3, true},  {1, 4, true}, {1, 5, true},
                                              {1, 6, true},  {3, 1, true}, {3, 2, true}};
  EXPECT_EQ(lines[0].Positions, places);
  // The extents of the third run start at 0 again, so the width of the first run is added to them
  // to continue the line.
  const std::vector<std::int32_t> offsets = {0,        first[0], first[1],
                                             first[2], first[3], first[4],
                                             first[5], first[5] + last[0], first[5] + last[1]};
  EXPECT_EQ(lines[0].Position_X, offsets);
}

TEST(ParagraphLayoutTest, NothingChangesWithoutRuns) {
  Paragraph_Attributes attributes = Frame(100);
  attributes.height = 17;
  // Two lines, one with a marked X, and a height of 17 stand for an earlier layout, so clearing or
  // recomputing would show.
  std::vector<Text_Line> lines(2);
  lines[0].X = 5;
  Layout_Paragraph({}, attributes, 1.0f, lines, true);
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].X, 5);
  EXPECT_EQ(attributes.height, 17);
}

TEST(ParagraphLayoutTest, OutOfRangeFontBytesAreBuiltAsZero) {
  struct Case {
    std::string name;
    std::int32_t charset, pitch, family;
    int expected_charset, expected_pitch_family;
  };
  // The charset is checked alone, but pitch and family are checked as one combined byte: a pitch
  // of -1 with family 32 gives 0, not 32. In range they add up, 1 + 16 = 17 and 2 + 48 = 50, and
  // 255 is still accepted as a charset.
  const std::vector<Case> cases = {
      {"charset 300", 300, 0, 0, 0, 0},   {"charset -1", -1, 1, 16, 0, 17},
      {"pitch -1", 0, -1, 32, 0, 0},      {"family 512", 2, 0, 512, 2, 0},
      {"in range", 255, 2, 48, 255, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Text_Run> runs = {Styled_Run("abc")};
    runs[0].Style.Charset = c.charset;
    runs[0].Style.Pitch = c.pitch;
    runs[0].Style.Family = c.family;
    std::vector<LOGFONT> fonts;
    Build_Run_Fonts(runs, fonts, {}, 1.0f, 1.0f, 0);
    EXPECT_EQ(fonts[0].lfCharSet, c.expected_charset);
    EXPECT_EQ(fonts[0].lfPitchAndFamily, c.expected_pitch_family);
    // The layout goes on, and can be repeated.
    Paragraph_Attributes attributes = Frame(1000);
    std::vector<Text_Line> lines = Lay_Out(runs, attributes);
    lines = Lay_Out(runs, attributes);
    // Three characters give four places: one before the first and one after each.
    EXPECT_EQ(lines[0].Position_Count(), 4);
  }
}

TEST(ParagraphLayoutTest, ExtremeGeometrySaturatesAtTheLongRange) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::string name;
    std::int32_t width;
    float scalex;
    std::int32_t leading;
    float orgx;
    std::int32_t align;
    bool alter_width;
  };
  // Signed overflow and converting a float too large for the integer are both undefined in C++, so
  // results must be held to the range. The doubled width is 4,000,000,000, beyond the 32-bit
  // maximum of 2,147,483,647; centred, half of it still fits.
  const std::vector<Case> cases = {
      {"a huge width doubled", 2000000000, 2.0f, 0, 0.0f, 1, false},
      {"a huge width centred", 2000000000, 2.0f, 0, 0.0f, 2, false},
      {"a leading near the limit", 1000, 1.0f, kMax - 5, 0.0f, 0, false},
      {"a negative leading near the limit", 1000, 1.0f, kMin + 5, 0.0f, 0, false},
      {"an anchor far outside", 1000, 1.0f, 0, 1e30f, 0, false},
      {"a tiny scale with AlterWidth", 1000, 1e-30f, 0, 0.0f, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Text_Run> runs = {Styled_Run("ab\rcd\ref")};
    Paragraph_Attributes attributes = Frame(c.width);
    attributes.scalex = c.scalex;
    attributes.leading = c.leading;
    attributes.orgx = c.orgx;
    attributes.align = c.align;
    attributes.AlterWidth = c.alter_width;
    const std::vector<Text_Line> lines = Lay_Out(runs, attributes);
    ASSERT_EQ(lines.size(), 3u);
    // The checks find their case by its values, so changing such a number in the table silently
    // drops the check. Cases without one only have to finish with three lines. Here the 20-pixel
    // line plus the leading already passes the limit, so the height stays at it too.
    if (c.leading == kMax - 5) {
      EXPECT_EQ(lines[2].Y, kMax);
      EXPECT_EQ(attributes.height, kMax);
    }
    if (c.orgx == 1e30f) {
      EXPECT_EQ(lines[0].X, kMax);
    }
    if (c.alter_width) {
      // The line length is divided by the scale of 1e-30, which goes far beyond the range and
      // stops at the maximum.
      EXPECT_EQ(attributes.width, kMax);
    }
    if (c.width == 2000000000 && c.align == 1) {
      EXPECT_EQ(lines[0].X, kMax);
    }
  }
}

TEST(ParagraphLayoutTest, MeasuringReportsEmptyTextsAndLeavesNoObjects) {
  // The first DC makes the stock system font, which lives for the whole run.
  platform::DeleteDC(platform::CreateCompatibleDC(nullptr));
  // The counts are taken after the DC above, so the stock font is already included and does not
  // look like a leak at the end.
  const std::size_t fonts_before = platform::live_objects(platform::ObjectKind::Font);
  const std::size_t dcs_before = platform::live_objects(platform::ObjectKind::DC);
  std::vector<LOGFONT> fonts;
  Build_Run_Fonts(std::vector<Text_Run>{Styled_Run("abc")}, fonts, {}, 1.0f, 0.75f, 0);
  // The outputs start with distinct non-zero values, so the checks after the empty text prove that
  // a refused call leaves them as they were.
  std::vector<std::int32_t> extents = {7};
  platform::SIZE size{3, 4};
  std::int32_t ascent = 5, descent = 6;
  EXPECT_FALSE(Measure_Run_Text(nullptr, "", fonts[0], extents, size, ascent, descent));
  EXPECT_EQ(extents, (std::vector<std::int32_t>{7}));
  EXPECT_EQ(size.cx, 3);
  EXPECT_EQ(ascent, 5);
  EXPECT_TRUE(Measure_Run_Text(nullptr, "abc", fonts[0], extents, size, ascent, descent));
  EXPECT_EQ(extents.size(), 3u);
  // The total width agrees with the last running extent, since both measure the whole text.
  EXPECT_EQ(size.cx, extents.back());
  EXPECT_EQ(ascent + descent, 20);
  Paragraph_Attributes attributes = Frame(50);
  // A scale other than 1 also needs the average character width, so whatever the layout creates
  // for that is included in the counts below.
  attributes.scalex = 0.75f;
  Lay_Out({Styled_Run("some words to wrap"), Styled_Run("more")}, attributes);
  EXPECT_EQ(platform::live_objects(platform::ObjectKind::Font), fonts_before);
  EXPECT_EQ(platform::live_objects(platform::ObjectKind::DC), dcs_before);
}

TEST(ParagraphLayoutTest, CharacterClassesAndFaces) {
  struct Case {
    std::string text;
    bool blank;
    bool is_break;
    bool newline;
  };
  // A text is blank only if it holds nothing but blanks, and the empty text counts as blank
  // without being a break. Line breaks are breaks but not blanks. " a" shows the difference: it
  // starts with a blank, so it is a break, but it is not blank as a whole.
  const std::vector<Case> cases = {
      {"", true, false, false},     {" ", true, true, false},   {"\t", true, true, false},
      {" \t ", true, true, false},  {"\r", false, true, true},  {"\n", false, true, true},
      {"a", false, false, false},   {"é", false, false, false}, {" a", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(Is_Blank_Text(c.text), c.blank);
    // Starting with the opposite of the expected value proves that the flag is written in both
    // directions.
    bool newline = !c.newline;
    EXPECT_EQ(Is_Break_Character(c.text, newline), c.is_break);
    EXPECT_EQ(newline, c.newline);
  }
  // The result is a character number counted from 1, with 0 for no break found. The texts with "é"
  // show that it counts characters, not bytes: the tab in "é\té" is number 2 although it is the
  // third byte.
  EXPECT_EQ(Find_Next_Break("ab cd", 1), 3);
  EXPECT_EQ(Find_Next_Break("ab cd", 4), 0);
  EXPECT_EQ(Find_Next_Break("é\té", 0), 2);
  EXPECT_EQ(Find_Next_Break("éé\r", 2), 3);
  EXPECT_EQ(Find_Next_Break("", 1), 0);

  Text_Line line;
  // A place and its offset are appended together, which keeps the two vectors of a line the same
  // length.
  Add_Line_Position(line, 2, 3, true, 17);
  Add_Line_Position(line, 2, 4, false, 21);
  EXPECT_EQ(line.Positions, (std::vector<Caret_Position>{{2, 3, true}, {2, 4, false}}));
  EXPECT_EQ(line.Position_X, (std::vector<std::int32_t>{17, 21}));

  Text_Style style;
  style.Font_Number = 9;
  style.Font_Type = 1;
  style.Pitch = 2;
  style.Family = 32;
  // Setting a face resets what belonged to the old one, type, pitch and family, and takes the
  // charset from the platform. The font number is left at 9.
  Set_Style_Font_Face(style, "Liberation Serif");
  EXPECT_EQ(style.Font_Name, "Liberation Serif");
  EXPECT_EQ(style.Alternate_Font_Name, "Times New Roman");
  EXPECT_EQ(style.Charset, 0);
  EXPECT_EQ(style.Font_Type, 0);
  EXPECT_EQ(style.Pitch, 0);
  EXPECT_EQ(style.Family, 0);
  EXPECT_EQ(style.Font_Number, 9);
  EXPECT_EQ(style.Charset, platform::face_charset("Liberation Serif"));
}

}  // namespace
}  // namespace korvo::paragraph_layout_test
