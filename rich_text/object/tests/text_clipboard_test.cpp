/*
 * Checks the text clipboard code by putting blocks on the application's clipboard and reading back
 * what the functions make of them. Paste tests place raw blocks with Place and compare the chosen
 * format, the mode, the block size and the parsed text. Copy tests go the other way and read the
 * placed bytes with Block, terminator included. The clipboard is shared by the whole application,
 * so the fixture clears it around each test.
 */
#include "rich_text/object/text_clipboard.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "platform/forms/clipboard.h"
#include "platform/forms/testing/forms_gtest.h"
#include "rich_text/rtf_reader.h"
#include "rich_text/rtf_writer.h"
#include "rich_text/testing/example_style.h"

namespace korvo {
namespace {

using platform::UINT;

using test::Arial;

// Copies the characters one for one, embedded 0 bytes included, and adds no terminator.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string Plain(const std::vector<Text_Run>& runs) { return Runs_Plain_Text(runs); }

class TextClipboardTest : public platform::test::FormsTest {
 protected:
  // Cleared before as well as after, so a test starts from an empty clipboard even when something
  // outside this fixture left text there.
  TextClipboardTest() { QGuiApplication::clipboard()->clear(); }
  ~TextClipboardTest() override { QGuiApplication::clipboard()->clear(); }

  // Puts the blocks on the clipboard as another program would.
  static void Place(const std::map<UINT, std::vector<std::uint8_t>>& blocks) {
    // A failed ASSERT returns from this helper only; the calling test runs on with whatever the
    // clipboard held.
    ASSERT_TRUE(platform::OpenClipboard(nullptr));
    // Without this, the formats of an earlier call would stay on offer: the "rich" RTF of the
    // first row below would win over the second row's plain text.
    platform::EmptyClipboard();
    for (const auto& [format, block] : blocks) platform::SetClipboardData(format, block);
    platform::CloseClipboard();
  }
  // Gives the block's bytes with the closing 0, so expected values append '\0'. The two markers
  // make a failed open or an absent format show up as a plain mismatch.
  static std::string Block(UINT format) {
    if (!platform::OpenClipboard(nullptr)) return "<closed>";
    const auto block = platform::GetClipboardData(format);
    platform::CloseClipboard();
    return block ? std::string(block->begin(), block->end()) : "<none>";
  }

  const Text_Clipboard_Formats formats_ = Register_Text_Clipboard_Formats();
};

TEST_F(TextClipboardTest, APasteTakesTheRichestFormatOnOffer) {
  const UINT rtf = formats_.Rich_Text;
  const UINT rich_edit = formats_.RichEdit_Objects;
  const UINT without = formats_.Rich_Text_Without_Objects;
  const auto rtf_of = [](const char* text) {
    return Bytes(std::string("{\\rtf1\\ansi ") + text + "}") ;
  };
  struct Row {
    std::map<UINT, std::vector<std::uint8_t>> blocks;
    UINT format;
    std::int32_t mode;
    std::string text;
  };
  // The last three rows remove the highest-ranked format one at a time, and the digit in each
  // block tells which one was read.
  const std::vector<Row> rows = {
      {{{rtf, rtf_of("rich")}, {platform::CF_TEXT, Bytes("plain")}}, rtf, Text_Mode_RTF, "rich"},
      {{{platform::CF_TEXT, Bytes("a\r\nb\tc")}}, platform::CF_TEXT, Text_Mode_Plain, "a\r\nb\tc"},
      {{{rich_edit, rtf_of("objects")}}, rich_edit, Text_Mode_RTF, "objects"},
      {{{rich_edit, rtf_of("1")}, {without, rtf_of("2")}, {rtf, rtf_of("3")},
        {platform::CF_TEXT, Bytes("4")}},
       rich_edit, Text_Mode_RTF, "1"},
      {{{without, rtf_of("2")}, {rtf, rtf_of("3")}, {platform::CF_TEXT, Bytes("4")}},
       without, Text_Mode_RTF, "2"},
      {{{rtf, rtf_of("3")}, {platform::CF_TEXT, Bytes("4")}}, rtf, Text_Mode_RTF, "3"},
  };
  for (const Row& row : rows) {
    Place(row.blocks);
    std::int32_t mode = -5;
    EXPECT_EQ(Text_Paste_Format(mode), row.format) << row.text;
    EXPECT_EQ(mode, row.mode) << row.text;
    std::vector<Text_Run> runs;
    // Plain text carries no styling, so its run can only get weight 700 from this default.
    Text_Style style = Arial();
    style.Weight = 700;
    EXPECT_EQ(Paste_Text_Runs(runs, style, 1.0f), 1) << row.text;
    EXPECT_EQ(Plain(runs), row.text);
    if (row.mode == Text_Mode_Plain) {
      EXPECT_EQ(runs[0].Style.Weight, 700) << "the default style";
    }
  }
}

// The odd start values 42 and -3 show that the out parameters are not written when the clipboard
// holds nothing.
TEST_F(TextClipboardTest, NothingUsableGivesNoRunsAndLeavesTheModeAlone) {
  Place({});
  std::int32_t mode = 42;
  EXPECT_EQ(Text_Paste_Format(mode), 0u);
  EXPECT_EQ(mode, 42);
  std::int64_t size = -3;
  EXPECT_EQ(Read_Text_Clipboard(mode, size), "");
  EXPECT_EQ(size, -3);
  // The run already in the vector survives because the paste returns before parsing when no block
  // was read.
  std::vector<Text_Run> runs{{"stays", Arial()}};
  EXPECT_EQ(Paste_Text_Runs(runs, Arial(), 1.0f), 0);
  EXPECT_EQ(Plain(runs), "stays");
}

TEST_F(TextClipboardTest, ACopyPlacesTheWritersRtfAndThePlainText) {
  Text_Style bold = Arial();
  bold.Weight = 700;
  std::vector<Text_Run> runs{{"Hi", Arial()}, {"!", bold}};
  Copy_Text_Runs(runs, 1.0f);
  // The second run differs only in weight, so just \b precedes its text; the space after \b ends
  // the control word and is not part of the text. RTF counts font sizes in half points, so \fs24
  // is 12 points.
  EXPECT_EQ(Block(formats_.Rich_Text),
            std::string("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss\\fcharset0\\fprq2\\fttruetype "
                        "Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                        "{\\f0\\fs24\\cf1\\outl0\\outlc-1\\b0\\i0\\ul0\\strike0 Hi\\b !}}") +
                '\0');
  EXPECT_EQ(Block(platform::CF_TEXT), std::string("Hi!") + '\0');

  // "Hi!" is still on the clipboard here, so finding no format afterwards proves that it was
  // removed.
  Copy_Text_Runs({}, 1.0f);
  std::int32_t mode = 0;
  EXPECT_EQ(Text_Paste_Format(mode), 0u) << "a copy of nothing empties the clipboard";
}

TEST_F(TextClipboardTest, BlocksEndAtTheirFirstZeroByteOrTheirSize) {
  for (const std::size_t length : {8u, 16u, 4096u}) {
    std::string text(length, 'x');
    // Cycling through the alphabet makes a shifted or cut text differ, which a row of equal
    // letters could hide. Length 8 gives "abcdefgh" in a block of 9 bytes.
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
    Put_Text_Clipboard("", text);
    EXPECT_EQ(Block(platform::CF_TEXT).size(), length + 1);
    std::int32_t mode = 0;
    std::int64_t size = 0;
    EXPECT_EQ(Read_Text_Clipboard(mode, size), text);
    EXPECT_EQ(size, static_cast<std::int64_t>(length + 1));
  }
  // The explicit lengths in the rows keep the embedded 0 byte, where a string built from the bare
  // literal would end.
  struct Row {
    std::string block;
    std::string text;
  };
  // Blocks of the program's own rich-text formats travel as they are.
  const Row rows[] = {{"{\\rtf1 no zero byte}", "{\\rtf1 no zero byte}"},
                      {std::string("{\\rtf1 early}\0late", 17), "{\\rtf1 early}"},
                      {std::string("\0{\\rtf1 hidden}", 16), ""}};
  // "{\rtf1 early}" has 13 bytes, so its size is 14. The block that begins with a 0 byte gives an
  // empty text but size 1, which still counts as a block read.
  for (const Row& row : rows) {
    Place({{formats_.RichEdit_Objects, Bytes(row.block)}});
    std::int32_t mode = 0;
    std::int64_t size = 0;
    EXPECT_EQ(Read_Text_Clipboard(mode, size), row.text);
    // The platform keeps a text block up to its first 0 byte and ends it with one.
    EXPECT_EQ(size, static_cast<std::int64_t>(row.text.size() + 1));
  }
}

TEST_F(TextClipboardTest, TextOutsideWindows1252GoesOutEscapedAndComesBackTheSame) {
  std::vector<Text_Run> runs{{"Café € ł", Arial()}};
  Copy_Text_Runs(runs, 1.0f);
  const std::string rtf = Block(formats_.Rich_Text);
  EXPECT_NE(rtf.find("Caf\xE9 \x80 \\u322?"), std::string::npos) << rtf;
  EXPECT_EQ(Block(platform::CF_TEXT), std::string("Café € ł") + '\0');

  std::vector<Text_Run> pasted;
  // Both formats are on the clipboard and RTF ranks first, so this paste reads the escapes back.
  ASSERT_EQ(Paste_Text_Runs(pasted, Arial(), 1.0f), 1);
  EXPECT_EQ(Plain(pasted), "Café € ł");
  EXPECT_EQ(pasted[0].Style.Size, 12.0f);

  // Placing only plain text also removes the RTF of the copy above, so the next paste has to
  // decode the UTF-8 block.
  Put_Text_Clipboard("", "Café € ł");
  pasted.clear();
  ASSERT_EQ(Paste_Text_Runs(pasted, Arial(), 1.0f), 1);
  EXPECT_EQ(Plain(pasted), "Café € ł");

  // RTF bytes are Windows-1252, never UTF-8: the two bytes of a UTF-8 "é" are two letters.
  Place({{formats_.Rich_Text, Bytes("{\\rtf1\\ansi \xC3\xA9}")}});
  pasted.clear();
  ASSERT_EQ(Paste_Text_Runs(pasted, Arial(), 1.0f), 1);
  EXPECT_EQ(Plain(pasted), "Ã©");
}

}  // namespace
}  // namespace korvo
