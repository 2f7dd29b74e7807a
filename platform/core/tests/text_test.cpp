/*
 * Pins down how text is decoded, converted, cut and compared. Non-ASCII inputs and results are
 * spelled as hex escapes, so the exact bytes are visible and don't depend on the source encoding.
 * Decoding turns arbitrary bytes into UTF-8, which the conversions, byte cuts and case-blind
 * comparisons then take as input.
 */
#include "platform/core/text.h"

#include <gtest/gtest.h>

namespace platform::text {
namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string utf8;
};

TEST(TextDecoding, KeepsUtf8AndReadsOtherBytesAsWindows1252) {
  // The fallback works per byte, not on the whole string: C3 A9 E9 keeps its valid pair C3 A9 and
  // rereads just E9, giving C3 A9 C3 A9.
  const DecodeCase cases[] = {
      {"plain ascii", "abc", "abc"},
      {"valid utf8 kept", "caf\xC3\xA9", "caf\xC3\xA9"},
      {"latin1 byte from a windows file", "caf\xE9", "caf\xC3\xA9"},
      {"euro sign 0x80", "\x80 5", "\xE2\x82\xAC 5"},
      {"curly quotes 0x93 0x94", "\x93hi\x94", "\xE2\x80\x9Chi\xE2\x80\x9D"},
      {"undefined 0x81 becomes C1 control", "\x81", "\xC2\x81"},
      {"bom dropped", "\xEF\xBB\xBFx", "x"},
      {"truncated sequence falls back per byte", "\xC3", "\xC3\x83"},
      {"overlong slash is not utf8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"encoded surrogate is not utf8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"mixed valid and invalid", "\xC3\xA9\xE9", "\xC3\xA9\xC3\xA9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode_text(c.bytes), c.utf8) << c.name;
    EXPECT_TRUE(is_valid_utf8(decode_text(c.bytes))) << c.name;
  }
}

TEST(TextDecoding, Windows1252RoundTripsEveryDefinedByte) {
  // Zero is left out. Undefined bytes are included: 0x81 decodes to U+0081 and has to come back as
  // 0x81.
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(to_cp1252(decode_text(byte)), byte) << "byte " << b;
  }
  EXPECT_EQ(to_cp1252("\xE2\x86\x92"), "?") << "an arrow has no Windows-1252 byte";
}

TEST(TextDecoding, Utf16CountsSurrogatePairs) {
  const std::string text = "a\xF0\x9F\x98\x80z";  // a, U+1F600, z
  // U+1F600 needs two UTF-16 units, so 1 + 2 + 1 gives 4, while length counts it once.
  EXPECT_EQ(to_u16(text).size(), 4u);
  EXPECT_EQ(from_u16(to_u16(text)), text);
  EXPECT_EQ(length(text), 3u);
}

TEST(TextDecoding, ByteCutsNeverSplitACharacter) {
  const std::string text = "ab\xC3\xA9\xE2\x82\xAC";  // a b e-acute euro
  EXPECT_EQ(cut_bytes(text, 3), "ab");
  EXPECT_EQ(cut_bytes(text, 4), "ab\xC3\xA9");
  // The euro fills bytes 4 to 6, so a limit of 6 would lose its last byte; the cut moves back to
  // 4.
  EXPECT_EQ(cut_bytes(text, 6), "ab\xC3\xA9");
  EXPECT_EQ(cut_bytes(text, 7), text);
}

TEST(TextComparison, FoldsCaseTheSameOnEveryMachine) {
  EXPECT_TRUE(equal_az("IMG_1.JPG", "img_1.jpg"));
  EXPECT_FALSE(equal_az("\xC3\x89", "\xC3\xA9")) << "a-z folding leaves accented letters";
  EXPECT_EQ(compare_case_blind("\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89"), 0);
  EXPECT_LT(compare_case_blind("apple", "Banana"), 0);
  EXPECT_GT(compare_case_blind("ab", "A"), 0);
  // Letters fold to lower case before comparing, so they sort after the signs between the
  // two cases; text with any other letter is compared by its folded code points.
  EXPECT_GT(compare_case_blind("Z", "["), 0);
  // '_' is 0x5F, between 'A' (0x41) and 'a' (0x61), so folding to upper case would reverse this
  // result.
  EXPECT_LT(compare_case_blind("_", "A"), 0);
  EXPECT_EQ(compare_case_blind("IMG_1.JPG", "img_1.jpg"), 0);
  EXPECT_LT(compare_case_blind("Zebra", "\xC3\xA9"), 0);
  EXPECT_GT(compare_case_blind("\xC3\xA9t\xC3\xA9", "\xC3\x89T"), 0);
  EXPECT_EQ(case_fold("STRASSE"), "strasse");
}

}  // namespace
}  // namespace platform::text
