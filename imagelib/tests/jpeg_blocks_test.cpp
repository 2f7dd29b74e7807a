// The header's blocks read without libjpeg: what the parser takes, leaves incomplete or
// refuses; where a new description and script go and what they replace; which application
// blocks a save of new pixels carries over.
#include "imagelib/jpeg_blocks.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pelorix {
namespace {

using namespace std::string_literals;
using Bytes = std::vector<std::uint8_t>;

// Copies by the string's length, so zero bytes inside it survive. Literals that contain \0 or \x00
// need the s suffix for the same reason: as plain character pointers they would end at the first
// zero.
Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A marker segment: FF, the marker, the length and the data.
std::string Segment(std::uint8_t marker, const std::string& data) {
  // The length field counts its own two bytes and is stored high byte first, so 65 bytes of data
  // give 67, written 00 43. Data above 65533 bytes would not fit the field.
  const std::size_t length = data.size() + 2;
  // Starting from a std::string makes each + append a character; two chars alone would be added as
  // integers.
  return "\xFF"s + static_cast<char>(marker) + static_cast<char>(length >> 8) +
         static_cast<char>(length & 0xFF) + data;
}

const std::string kSOI = "\xFF\xD8"s;
const std::string kFrame = Segment(0xC0, "\x08\x00\x10\x00\x10\x01\x01\x11\x00"s);
const std::string kTables = Segment(0xDB, std::string(65, '\x01'));
// The scan segment is followed by two bytes of scan data and the end marker. Tests find where the
// header must end by taking this string's size off the total.
const std::string kScan = Segment(0xDA, "\x01\x01\x00\x00\x3F\x00"s) + "\x12\x34\xFF\xD9"s;

Header_Parse Parse(const std::string& bytes, Jpeg_Header& header) {
  return Parse_Jpeg_Header(Of(bytes), header);
}

TEST(JpegBlocks, TheParserTakesWellFormedHeadersOnlyAndAsksForMoreOfACutOne) {
  // Input that merely stops too early is Incomplete, while bytes that no continuation could repair
  // are Malformed. A length of 00 10 announces 16 bytes with only 4 present, so more input could
  // still help; a length of 1 cannot even cover its own field. A restart marker has no length, and
  // parsing goes on directly after it.
  const struct {
    const char* name;
    std::string bytes;
    Header_Parse expected;
  } cases[] = {
      {"empty", "", Header_Parse::Incomplete},
      {"start marker cut", "\xFF"s, Header_Parse::Incomplete},
      {"start marker alone", kSOI, Header_Parse::Incomplete},
      {"no start marker", "\xFF\xD9"s + kFrame + kScan, Header_Parse::Malformed},
      {"plain header", kSOI + kTables + kFrame + kScan, Header_Parse::Complete},
      {"fill bytes before a marker", kSOI + "\xFF\xFF"s + kFrame + kScan, Header_Parse::Complete},
      {"restart marker in the header", kSOI + "\xFF\xD0"s + kFrame + kScan,
       Header_Parse::Complete},
      {"bytes between segments", kSOI + kTables + "\x00"s + kFrame + kScan,
       Header_Parse::Malformed},
      {"stuffed zero as a marker", kSOI + "\xFF\x00"s + kFrame + kScan, Header_Parse::Malformed},
      {"second start marker", kSOI + kSOI + kFrame + kScan, Header_Parse::Malformed},
      {"end before any scan", kSOI + kFrame + "\xFF\xD9"s, Header_Parse::Malformed},
      {"scan before any frame", kSOI + kTables + kScan, Header_Parse::Malformed},
      {"length below two", kSOI + "\xFF\xE1\x00\x01"s + kFrame + kScan, Header_Parse::Malformed},
      {"length past the end", kSOI + "\xFF\xE1\x00\x10\x01\x02"s, Header_Parse::Incomplete},
      {"length cut", kSOI + "\xFF\xE1\x00"s, Header_Parse::Incomplete},
      {"only fill bytes after a segment", kSOI + kFrame + "\xFF\xFF\xFF"s,
       Header_Parse::Incomplete},
  };
  for (const auto& c : cases) {
    // A new header for each case, so no blocks are carried over from the one before.
    Jpeg_Header header;
    EXPECT_EQ(Parse(c.bytes, header), c.expected) << c.name;
  }
}

TEST(JpegBlocks, BlocksSpanTheirFillBytesAndTheScanStartsAtItsMarker) {
  // The first segment has 4 bytes of marker and length plus 8 of data, 12 in all. It follows the
  // two-byte start marker, so the next block begins at 2 + 12 = 14, on the first fill byte.
  const std::string bytes = kSOI + Segment(0xE1, "Exif\0\0II"s) + "\xFF\xFF"s + kFrame + kScan;
  Jpeg_Header header;
  ASSERT_EQ(Parse(bytes, header), Header_Parse::Complete);
  ASSERT_EQ(header.blocks.size(), 2u);
  EXPECT_EQ(header.blocks[0].marker, 0xE1);
  EXPECT_EQ(header.blocks[0].start, 2u);
  EXPECT_EQ(header.blocks[0].size, 12u);
  const Bytes data = Of(bytes);
  // A block records positions, not bytes, so it must be read against the same bytes that were
  // parsed. The marker and length are left out, which turns 12 bytes into 8.
  const auto exif = Block_Data(data, header.blocks[0]);
  EXPECT_EQ(std::string(exif.begin(), exif.end()), "Exif\0\0II"s);
  EXPECT_TRUE(Is_EXIF_Block(exif));
  EXPECT_EQ(header.blocks[1].marker, 0xC0);
  EXPECT_EQ(header.blocks[1].start, 14u) << "the fill bytes belong to the frame's block";
  EXPECT_EQ(header.blocks[1].size, kFrame.size() + 2);
  EXPECT_EQ(header.scan_start, bytes.size() - kScan.size());
}

// The spliced header of `bytes`, up to the scan.
std::string Spliced(const std::string& bytes, const std::string& comment,
                    const std::string& script) {
  // EXPECT is used since ASSERT returns without a value and cannot stand in a function that
  // returns a string.
  Jpeg_Header header;
  EXPECT_EQ(Parse(bytes, header), Header_Parse::Complete);
  Bytes out;
  EXPECT_TRUE(Splice_Jpeg_Texts(Of(bytes), header, comment, script, out));
  return std::string(out.begin(), out.end());
}

TEST(JpegBlocks, NewTextsReplaceTheOldOnesAfterTheLastApplicationBlockKept) {
  const std::string jfif = Segment(0xE0, "JFIF\0\x01\x02\x01\x01\x2C\x01\x2C\0\0"s);
  const std::string exif = Segment(0xE1, "Exif\0\0MM\0*"s);
  const std::string adobe = Segment(0xEE, "Adobe\0\x64\0\0\0\0\x01"s);
  const std::string profile = Segment(0xE2, "ICC_PROFILE\0\x01\x01profile"s);
  // The old description and script stand between blocks that are kept, so both have to be removed
  // from the middle. The script shares marker EE with the Adobe block, so the marker alone cannot
  // decide which of them goes.
  const std::string bytes = kSOI + jfif + Segment(0xFE, "old words") + exif + adobe +
                            Segment(0xEE, "Crop(1,2,3,4)") + profile + kTables + kFrame + kScan;

  EXPECT_EQ(Spliced(bytes, "new words", "Gamma(1.2)"),
            kSOI + jfif + exif + adobe + profile + Segment(0xFE, "new words") +
                Segment(0xEE, "Gamma(1.2)") + kTables + kFrame);
  EXPECT_EQ(Spliced(bytes, "", ""), kSOI + jfif + exif + adobe + profile + kTables + kFrame)
      << "empty texts leave their blocks out; the colour transform stays";
  EXPECT_EQ(Spliced(kSOI + kTables + Segment(0xFE, "a") + kFrame + kScan, "b", ""),
            kSOI + Segment(0xFE, "b") + kTables + kFrame)
      << "without application blocks the texts follow the start marker";

  // Spliced again, the file comes out the same: the texts do not wander.
  const std::string once = Spliced(bytes, "new words", "Gamma(1.2)");
  // The scan is put back first because the spliced result stops before it, and without a scan the
  // parser would report Incomplete.
  EXPECT_EQ(Spliced(once + kScan, "new words", "Gamma(1.2)"), once);
}

TEST(JpegBlocks, ATextLongerThanOneSegmentIsRefused) {
  const std::string bytes = kSOI + kFrame + kScan;
  Jpeg_Header header;
  ASSERT_EQ(Parse(bytes, header), Header_Parse::Complete);
  Bytes out;
  EXPECT_TRUE(Splice_Jpeg_Texts(Of(bytes), header, std::string(kMax_Block_Data, 'a'), "", out));
  // The accepted call above filled the buffer. Emptying it lets the last check show that the
  // refused calls wrote nothing.
  out.clear();
  EXPECT_FALSE(
      Splice_Jpeg_Texts(Of(bytes), header, std::string(kMax_Block_Data + 1, 'a'), "", out));
  EXPECT_FALSE(
      Splice_Jpeg_Texts(Of(bytes), header, "", std::string(kMax_Block_Data + 1, 'a'), out));
  EXPECT_TRUE(out.empty());
}

TEST(JpegBlocks, ASaveOfNewPixelsKeepsTheBlocksNoWriterOwns) {
  // E0, E1, E2 and EE each cover several kinds of block, so the start of the data has to be looked
  // at as well as the marker. The profile's literal is split before "data" because the d and a
  // would otherwise be read as further digits of the \x01 escape.
  const struct {
    const char* name;
    std::uint8_t marker;
    std::string data;
    bool kept;
  } blocks[] = {
      {"JFIF header", 0xE0, "JFIF\0\x01\x02"s, false},
      {"JFIF extension thumbnail", 0xE0, "JFXX\0\x10"s, false},
      {"another APP0", 0xE0, "AVI1\0"s, true},
      {"camera block", 0xE1, "Exif\0\0II*\0"s, false},
      {"XMP", 0xE1, "http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>"s, true},
      {"colour profile", 0xE2, "ICC_PROFILE\0\x01\x01" "data"s, true},
      {"multi-picture index", 0xE2, "MPF\0II*\0"s, false},
      {"IPTC", 0xED, "Photoshop 3.0\08BIM\x04\x04"s, true},
      {"colour transform", 0xEE, "Adobe\0\x64\0\0\0\0\x01"s, false},
      {"image script", 0xEE, "Crop(1,2,3,4)"s, false},
      {"APP15", 0xEF, "anything"s, true},
      {"description", 0xFE, "words"s, false},
  };
  std::string bytes = kSOI;
  for (const auto& b : blocks) bytes += Segment(b.marker, b.data);
  bytes += kFrame + kScan;
  Jpeg_Header header;
  ASSERT_EQ(Parse(bytes, header), Header_Parse::Complete);
  const std::vector<Application_Block> kept = Foreign_Application_Blocks(Of(bytes), header);
  // Built in table order and without marker or length bytes, so the comparison also checks that
  // kept blocks stay in file order.
  std::vector<Application_Block> expected;
  for (const auto& b : blocks) {
    if (b.kept) expected.push_back({b.marker, Of(b.data)});
  }
  // Stops on a mismatch, since the loop uses one index for both lists.
  ASSERT_EQ(kept.size(), expected.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i].marker, expected[i].marker) << i;
    EXPECT_EQ(kept[i].data, expected[i].data) << i;
  }
}

}  // namespace
}  // namespace pelorix
